-- Margins of the 30-per-sheet label layout without bars (MARGEM.Mdb): one row that comes with
-- the installation and is only edited; top, left and right in whole millimetres, as text. The
-- installed values are the layout's own margins.
CREATE TABLE MARGEM (M1 TEXT, M2 TEXT, M3 TEXT);
INSERT INTO MARGEM (M1, M2, M3) VALUES ('13', '5', '4');
