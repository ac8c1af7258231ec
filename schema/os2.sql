-- Service-order closing record (OS2.Mdb): one row per part line, the order's header and closing
-- data repeated on each. Amounts (T1, T11 to T15, T25) are INTEGER ten-thousandths of a real
-- (Money); T6 (quantity) and T17 (hours) are numbers; O2, T16, FE and RE are ISO dates.
CREATE TABLE OS2 (
  CODIGO TEXT,
  O1 TEXT, O2 TEXT, O3 TEXT, O4 TEXT, O5 TEXT, O6 TEXT, O7 TEXT, O8 TEXT, O9 TEXT, O10 TEXT, O11 TEXT,
  O13 TEXT, O14 TEXT, O15 TEXT, O16 TEXT, O17 TEXT, O18 TEXT, O19 TEXT, O20 TEXT, O21 TEXT, O22 TEXT,
  T1 INTEGER, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 REAL, T7 TEXT, T8 TEXT, T9 TEXT,
  T11 INTEGER, T12 INTEGER, T13 INTEGER, T14 INTEGER, T15 INTEGER, T16 TEXT, T17 REAL,
  T18 TEXT, T19 TEXT, T22 TEXT, T25 INTEGER, FE TEXT, RE TEXT, DI TEXT
);
CREATE INDEX OS2_CODIGO ON OS2 (CODIGO);
CREATE INDEX OS2_O2 ON OS2 (O2);
-- What the saves of an order at "Executado" took from stock, per product code, so that the next
-- save moves only the difference.
CREATE TABLE OSESTO (CODIGO TEXT, T7 TEXT, QT REAL);
CREATE INDEX OSESTO_CODIGO ON OSESTO (CODIGO);
