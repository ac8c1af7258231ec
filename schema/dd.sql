-- Operation lines of the tooling documents' internal follow-up (DD.MDB), one row per operation in
-- the order of the screen (linha), keyed by the document number CD. Each row repeats the shop
-- lines X1 to X3, the twelve free texts D8 to D19 and the header copies the work order prints;
-- A6 is an ISO date, D7 the value in INTEGER ten-thousandths.
CREATE TABLE DD (
  CD TEXT NOT NULL, linha INTEGER,
  X1 TEXT, X2 TEXT, X3 TEXT,
  D1 TEXT, D2 TEXT, D3 TEXT, D4 TEXT, D5 TEXT, D6 TEXT, D7 INTEGER,
  D8 TEXT, D9 TEXT, D10 TEXT, D11 TEXT, D12 TEXT, D13 TEXT, D14 TEXT, D15 TEXT, D16 TEXT,
  D17 TEXT, D18 TEXT, D19 TEXT,
  A4 TEXT, A5 TEXT, A6 TEXT, A7 TEXT, A8 TEXT, A9 TEXT, A10 TEXT, A11 TEXT, A13 TEXT, A14 TEXT,
  A15 TEXT
);
CREATE INDEX DD_CD ON DD (CD, linha);
