-- Goods invoice lines (GR.Mdb): one row per line of a note (Codigo = NF.A1), LINHA its place on
-- the screen. A31 a number; A32, A33 and the IPI value A37 INTEGER ten-thousandths (Money); the
-- ICMS rate A34 and the IPI rate A36 as typed.
CREATE TABLE GR (
  Codigo TEXT NOT NULL, LINHA INTEGER NOT NULL,
  A27 TEXT, A28 TEXT, A29 TEXT, A35 TEXT, A30 TEXT, A31 REAL, A32 INTEGER, A33 INTEGER,
  A34 TEXT, A36 TEXT, A37 INTEGER
);
CREATE INDEX GR_Codigo ON GR (Codigo, LINHA);
