-- The "Pago em" list of the counter sale: how the amount handed over was paid.
CREATE TABLE VENTP (A1 TEXT);
CREATE INDEX VENTP_A1 ON VENTP (A1 COLLATE FOLD);
