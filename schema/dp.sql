-- Trade bills (duplicatas): one row per bill number as typed. A2 and A4 are INTEGER amounts in
-- ten-thousandths of a real (Money), A5 the due date as ISO text. R15..R20 keep the issuer as it
-- was on the day the bill was saved.
CREATE TABLE DP (
  CODIGO TEXT NOT NULL,
  A2 INTEGER, A3 TEXT, A4 INTEGER, A5 TEXT, A6 TEXT, A7 TEXT, A8 TEXT, A9 TEXT, A10 TEXT,
  A11 TEXT, A12 TEXT, A13 TEXT, A14 TEXT, A15 TEXT, A16 TEXT, A17 TEXT,
  R15 TEXT, R16 TEXT, R17 TEXT, R18 TEXT, R19 TEXT, R20 TEXT
);
CREATE UNIQUE INDEX DP_CODIGO ON DP (CODIGO);
-- The search lists a period of due dates, optionally of one customer named exactly.
CREATE INDEX DP_A5 ON DP (A5);
CREATE INDEX DP_A9 ON DP (A9, A5);
