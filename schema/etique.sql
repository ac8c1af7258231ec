-- The sender of the shipping labels (ETIQUE.Mdb): one row of four address lines that comes with
-- the installation and is edited by the sender print.
CREATE TABLE ETIQUE (A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT);
INSERT INTO ETIQUE (A1, A2, A3, A4) VALUES ('', '', '', '');
