-- Standard observation lines of a new computer-assembly budget (KITOBE.Mdb): a single row,
-- laid out with the installation; its editor changes it and never adds or deletes one.
CREATE TABLE KITOBE (O1 TEXT, O2 TEXT, O3 TEXT, O4 TEXT, O5 TEXT, O6 TEXT);
INSERT INTO KITOBE (O1, O2, O3, O4, O5, O6) VALUES ('', '', '', '', '', '');
