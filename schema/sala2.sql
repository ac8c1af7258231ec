-- The three company lines that head every payroll receipt: one row that comes with the
-- installation and is only edited.
CREATE TABLE SALA (A1 TEXT, A2 TEXT, A3 TEXT);
INSERT INTO SALA (A1, A2, A3) VALUES ('', '', '');
