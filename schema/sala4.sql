-- Payroll receipts (sala4.Mdb): one row per receipt line, the receipt's header, totals, bases and
-- company lines repeated on each; m1 (the employee's code) identifies the receipt. m13..m23 are
-- INTEGER amounts (Money); the other fields are text.
CREATE TABLE sala (
  m1 TEXT, m2 TEXT, m3 TEXT, m4 TEXT, m5 TEXT, m6 TEXT, m7 TEXT, m8 TEXT, m9 TEXT, m10 TEXT,
  m11 TEXT, m12 TEXT, m13 INTEGER, m14 INTEGER, m15 INTEGER, m16 INTEGER, m17 INTEGER, m18 INTEGER,
  m19 INTEGER, m20 INTEGER, m21 INTEGER, m22 INTEGER, m23 INTEGER, a1 TEXT, a2 TEXT, a3 TEXT
);
CREATE INDEX sala_m1 ON sala (m1);
CREATE INDEX sala_m2 ON sala (m2 COLLATE FOLD);
