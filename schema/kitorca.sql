-- Computer-assembly budgets (kitorca.Mdb): one row per budget line with the budget's header
-- repeated on every row; a budget is the rows sharing CODIGO, its lines in the order stored.
-- A5 is an ISO date; A2, A39, P1, P2, P5, V1..V3 INTEGER ten-thousandths of a real (Money);
-- P4 the plan's coefficient. MODO (pricing mode: empty = cost, "v" = sale price) and XX (the
-- margin percentage) are kept with the budget so that a loaded budget is priced as it was saved.
CREATE TABLE KITORCA (
  CODIGO TEXT, A1 TEXT, A2 INTEGER, A3 TEXT, A5 TEXT, A6 TEXT, A7 TEXT, A8 TEXT, A9 TEXT,
  A10 TEXT, A11 TEXT, O1 TEXT, O2 TEXT, O3 TEXT, O4 TEXT, O5 TEXT, O6 TEXT,
  P1 INTEGER, P2 INTEGER, P3 TEXT, P4 REAL, P5 INTEGER, E1 TEXT, E2 TEXT, E3 TEXT,
  A39 INTEGER, D1 TEXT, D2 TEXT, V1 INTEGER, V2 INTEGER, V3 INTEGER, MODO TEXT, XX REAL
);
CREATE INDEX KITORCA_CODIGO ON KITORCA (CODIGO);
CREATE INDEX KITORCA_CODIGO_NUM ON KITORCA (CAST(CODIGO AS INTEGER));
CREATE INDEX KITORCA_A6 ON KITORCA (A6);
CREATE INDEX KITORCA_A3 ON KITORCA (A3);
