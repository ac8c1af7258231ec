-- Fleet trips, one row per trip. c1, c4, c6 are ISO dates; c3 (trips), c11 (km), c12 (litres) and
-- c13 (km per litre) are numbers the period summary adds up; td, tr, sd are INTEGER
-- ten-thousandths.
CREATE TABLE frota (
  CODIGO TEXT NOT NULL,
  c1 TEXT, c2 TEXT, c3 INTEGER, c4 TEXT, c5 TEXT, c6 TEXT, c7 TEXT, c8 TEXT, c9 TEXT, c10 TEXT,
  c11 REAL, c12 REAL, c13 REAL, c14 TEXT, c15 TEXT,
  td INTEGER, tr INTEGER, sd INTEGER, X1 TEXT, X2 TEXT
);
CREATE UNIQUE INDEX frota_CODIGO ON frota (CODIGO);
CREATE INDEX frota_CODIGO_NUM ON frota (CAST(CODIGO AS INTEGER));
-- The period summary: one grouped read of the trips of a period, covered by this index.
CREATE INDEX frota_c1 ON frota (c1, c2, c11, c3, c12, c13);
-- The search tab's three prefix filters, each in its own order (letter case aside).
CREATE INDEX frota_c5 ON frota (c5 COLLATE FOLD, CODIGO);
CREATE INDEX frota_c2 ON frota (c2 COLLATE FOLD, CODIGO);
CREATE INDEX frota_c15 ON frota (c15 COLLATE FOLD, CODIGO);
