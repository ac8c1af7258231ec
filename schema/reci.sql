-- Receipts: one row per receipt number ("00000"). R4 is the date as ISO text, R9 an INTEGER
-- amount in ten-thousandths of a real (Money), empty when none was typed. R15..R21 keep the
-- issuer as it was on the day the receipt was saved.
CREATE TABLE RECI (
  CODIGO TEXT NOT NULL,
  R2 TEXT, R3 TEXT, R4 TEXT, R5 TEXT, R6 TEXT, R7 TEXT, R8 TEXT, R9 INTEGER, R10 TEXT, R11 TEXT,
  R12 TEXT, R13 TEXT, R15 TEXT, R16 TEXT, R17 TEXT, R18 TEXT, R19 TEXT, R20 TEXT, R21 TEXT
);
CREATE UNIQUE INDEX RECI_CODIGO ON RECI (CODIGO);
-- The numbering reads the greatest number from here.
CREATE INDEX RECI_CODIGO_NUM ON RECI (CAST(CODIGO AS INTEGER));
-- The search lists a period of dates, optionally of one payer named exactly.
CREATE INDEX RECI_R4 ON RECI (R4);
CREATE INDEX RECI_R2 ON RECI (R2, R4);
