-- Counter sale instalments (c50x.Mdb): one row per instalment of a sale, in the order of the
-- screen's instalment grid (linha). vencimento is an ISO date; valor INTEGER ten-thousandths.
CREATE TABLE C50 (
  numero TEXT NOT NULL,
  linha INTEGER NOT NULL,
  parcela TEXT, vencimento TEXT, documento TEXT, valor INTEGER, forma TEXT
);
CREATE UNIQUE INDEX C50_numero ON C50 (numero, linha);
