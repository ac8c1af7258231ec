-- Service-order headers (OS.Mdb): one row per order, numbered "00000" (and on past 99999).
-- O2 (opening), O12 (closing) and D1 (purchase) are ISO dates; O23 is the time the opening
-- screen was loaded; every other field is text as the screens show it.
CREATE TABLE OS (
  CODIGO TEXT,
  O1 TEXT, O2 TEXT, O3 TEXT, O4 TEXT, O5 TEXT, O6 TEXT, O7 TEXT, O8 TEXT, O9 TEXT, O10 TEXT, O11 TEXT,
  O12 TEXT, O13 TEXT, O14 TEXT, O15 TEXT, O16 TEXT, O17 TEXT, O18 TEXT, O19 TEXT, O20 TEXT, O21 TEXT,
  O22 TEXT, O23 TEXT,
  T1 TEXT, T3 TEXT, SERVI TEXT, D1 TEXT, D2 TEXT
);
CREATE UNIQUE INDEX OS_CODIGO ON OS (CODIGO);
CREATE INDEX OS_CODIGO_NUM ON OS (CAST(CODIGO AS INTEGER));
-- The history search compares the name and the serial exactly; the order searches compare
-- names, technicians, phones and addresses by their beginning without regard to case.
CREATE INDEX OS_O1 ON OS (O1);
CREATE INDEX OS_O1_FOLD ON OS (O1 COLLATE FOLD);
CREATE INDEX OS_O15 ON OS (O15, O1);
CREATE INDEX OS_O2 ON OS (O2);
CREATE INDEX OS_O12 ON OS (O12);
-- The lists by position and for the site read in number order (longer numbers after shorter).
CREATE INDEX OS_O21 ON OS (O21, LENGTH(CODIGO), CODIGO);
CREATE INDEX OS_T3 ON OS (T3 COLLATE FOLD);
CREATE INDEX OS_O4 ON OS (O4 COLLATE FOLD);
CREATE INDEX OS_O6 ON OS (O6 COLLATE FOLD);
CREATE INDEX OS_O18 ON OS (O18, LENGTH(CODIGO), CODIGO);
