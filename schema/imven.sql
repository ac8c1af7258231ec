-- Work table of the tooling quote and delivery receipt prints (IMVEN.mdb): the document as the
-- screen shows it, one row per product line (linha), the header repeated on each; each station
-- fills and empties only its own rows (INSTANCE). A6 is an ISO date; A21, P3 and P4 INTEGER
-- ten-thousandths.
CREATE TABLE IMVEN (
  INSTANCE TEXT, linha INTEGER,
  X1 TEXT, X2 TEXT, X3 TEXT,
  A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT, A6 TEXT, A7 TEXT, A8 TEXT, A9 TEXT, A10 TEXT,
  A11 TEXT, A12 TEXT, A13 TEXT, A14 TEXT, A15 TEXT, A16 TEXT, A20 TEXT, A21 INTEGER,
  CD TEXT, P1 TEXT, P2 TEXT, P3 INTEGER, P4 INTEGER
);
CREATE INDEX IMVEN_INSTANCE ON IMVEN (INSTANCE, linha);
