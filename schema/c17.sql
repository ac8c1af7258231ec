-- Print observations of the service orders (C17.Mdb): one row, CODIGO "1"; A1 below the
-- receipts, A2 below the order forms.
CREATE TABLE C17 (CODIGO TEXT, A1 TEXT, A2 TEXT);
CREATE UNIQUE INDEX C17_CODIGO ON C17 (CODIGO);
INSERT INTO C17 (CODIGO, A1, A2) VALUES ('1', '', '');
