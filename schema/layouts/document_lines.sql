-- Document lines (PEDIDO): one row per item line, the header repeated on every row. LINHA
-- numbers the lines in the order of the item grid, so a document reads back as it was shown.
-- A3 is an ISO date; A39, A42, A44, A45, A47, IP, P6, P7 and P8 INTEGER ten-thousandths (Money);
-- A41, A43, A46 and IPI percentages; P1 the quantity; BAIXA the quantity the order's save took out
-- of stock (0 when it took none), which its reversal gives back.
CREATE TABLE PEDIDO (
  Codigo TEXT NOT NULL,
  LINHA INTEGER NOT NULL,
  A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A6 TEXT, A7 TEXT, A8 TEXT, A9 TEXT, A10 TEXT,
  A11 TEXT, A12 TEXT, A13 TEXT, A14 TEXT, A15 TEXT, A18 TEXT, A19 TEXT, A22 TEXT, A23 TEXT,
  A24 TEXT, A25 TEXT, A36 TEXT, A37 TEXT, A38 TEXT,
  A39 INTEGER, A41 REAL, A42 INTEGER, A43 REAL, A44 INTEGER, A45 INTEGER, A46 REAL, A47 INTEGER,
  IP INTEGER, COMBO2 TEXT,
  P1 REAL, P2 TEXT, P3 TEXT, P4 TEXT, P6 INTEGER, P7 INTEGER, P8 INTEGER, IPI REAL,
  BAIXA REAL
);
CREATE UNIQUE INDEX PEDIDO_CODIGO ON PEDIDO (Codigo, LINHA);
CREATE INDEX PEDIDO_A3 ON PEDIDO (A3);
