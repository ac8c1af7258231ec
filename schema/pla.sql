-- Order follow-up sheet (PLA.Mdb): at most one payment row per order. DATA an ISO date; V1 the
-- amount paid and V2 the balance, INTEGER ten-thousandths (Money).
CREATE TABLE PLA (CODIGO TEXT NOT NULL, DATA TEXT, V1 INTEGER, V2 INTEGER);
CREATE UNIQUE INDEX PLA_CODIGO ON PLA (CODIGO);
