-- The fleet's own receivables, one open row per revenue line of a trip; the layout of CADA of
-- Contas.Mdb. D2 and D3 are ISO dates, D5 INTEGER ten-thousandths.
CREATE TABLE Cada (
  CODIGO TEXT NOT NULL,
  D1 TEXT, D2 TEXT, D3 TEXT, D4 TEXT, D5 INTEGER, D6 TEXT, D7 TEXT, D8 TEXT, D9 TEXT, D10 TEXT,
  NOME TEXT, GRUPO TEXT, BX TEXT,
  PG TEXT, VP INTEGER, DVP TEXT, G1 INTEGER, G2 INTEGER, G3 INTEGER
);
CREATE UNIQUE INDEX Cada_CODIGO ON Cada (CODIGO);
CREATE INDEX Cada_CODIGO_NUM ON Cada (CAST(CODIGO AS INTEGER));
-- A vehicle's revenues of a period: the plate without regard to case, by due date.
CREATE INDEX Cada_D4 ON Cada (D4 COLLATE FOLD, D3, D5);
