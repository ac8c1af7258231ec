-- Order stock log (indi.Mdb): one row per item line taken out by an order or back by its
-- reversal; only ever added to. data an ISO date; A5 the quantity; valor INTEGER
-- ten-thousandths (Money).
CREATE TABLE indi (controle TEXT NOT NULL, data TEXT, A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 REAL, A6 TEXT,
  valor INTEGER);
CREATE UNIQUE INDEX indi_controle ON indi (controle);
CREATE INDEX indi_controle_NUM ON indi (CAST(controle AS INTEGER));
