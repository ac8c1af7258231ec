-- Instalment plans of the computer-assembly budget (CDPAR.Mdb): A1 plan name (one row per name,
-- matched without regard to case), A2 coefficient per instalment, A3 number of instalments.
CREATE TABLE CDPAR (A1 TEXT, A2 REAL, A3 INTEGER);
CREATE UNIQUE INDEX CDPAR_A1 ON CDPAR (A1 COLLATE FOLD);
