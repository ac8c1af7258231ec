-- Product lines of the tooling documents (VEN1.MDB), one row per line in the order of the screen
-- (linha). A1 is the document number; P1 the quantity; P3 and P4 (unit price and line total)
-- INTEGER ten-thousandths.
CREATE TABLE VEN1 (
  A1 TEXT NOT NULL, linha INTEGER, CD TEXT, P1 TEXT, P2 TEXT, P3 INTEGER, P4 INTEGER
);
CREATE INDEX VEN1_A1 ON VEN1 (A1, linha);
