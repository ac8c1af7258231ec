-- Products (Esto.Mdb). Amounts are INTEGER ten-thousandths of a real (Money); percentages and
-- quantities are REAL; E4 is an ISO date. A NULL amount or quantity is a field never filled
-- (rows added by other screens), shown and written back as empty. CST, a column of our own, is
-- the tax situation code the counter sale hands to the fiscal-coupon export (S5 is a photo).
CREATE TABLE ESTO (
  CODIGO TEXT NOT NULL,
  E2 TEXT, E3 TEXT, E4 TEXT, E5 TEXT, E6 TEXT, E7 TEXT,
  E8 INTEGER, E9 TEXT, E10 INTEGER, E11 REAL, E12 INTEGER, E13 REAL, E14 INTEGER,
  E15 REAL, E16 INTEGER, E17 REAL, E18 INTEGER, E19 INTEGER, E20 REAL, E21 INTEGER, E22 INTEGER,
  E23 TEXT, E24 TEXT, E25 REAL, E26 TEXT, E27 TEXT, E28 TEXT, E29 TEXT, E30 REAL,
  G1 REAL, G2 REAL, K1 TEXT, K2 TEXT, NOME TEXT,
  S1 TEXT, S2 TEXT, S3 TEXT, S4 TEXT, S5 TEXT, S6 TEXT, ST TEXT,
  CST TEXT
);
CREATE UNIQUE INDEX esto_codigo ON ESTO (CODIGO COLLATE FOLD);
-- The greatest numeric code (the automatic code) read from one index entry.
CREATE INDEX esto_codigo_num ON ESTO (CAST(CODIGO AS INTEGER));
CREATE INDEX esto_e2 ON ESTO (E2 COLLATE FOLD);
CREATE INDEX esto_e3 ON ESTO (E3 COLLATE FOLD);
-- The description and group indexes also carry the columns of the stock listing, so a listing
-- over the whole registry reads one index in order instead of visiting every row.
CREATE INDEX esto_e5 ON ESTO (E5 COLLATE FOLD, CODIGO, E30, E25, E19, E22, E26, ST);
CREATE INDEX esto_e26 ON ESTO (E26, CODIGO COLLATE FOLD, E30, E5, E19, E22, ST);
-- A brand's products in the order of their codes (the readjustment goes through them so).
CREATE INDEX esto_e7 ON ESTO (E7, CODIGO COLLATE FOLD);
-- Readjustments under way (a table of our own): what is readjusted, by how much and how far the
-- work got, written in the same transaction as each of its steps. The work goes through the
-- products of the brand or group in the order of their codes, up to ATE (the greatest code when it
-- began); one cut off midway is finished later from the product after ULTIMO, so no product is
-- readjusted twice. A row goes with the step that ends its work. POR 'MARCA' (E7) or 'GRUPO' (E26);
-- VALOR 'VENDA' (E22) or 'CUSTO' (E8 and the chain); R and D the percentages as INTEGER
-- ten-thousandths; INICIO and PASSO (the last step) ISO date and time; ESTACAO the machine.
CREATE TABLE REAJUSTE (
  ID INTEGER PRIMARY KEY,
  POR TEXT NOT NULL, ESCOLHA TEXT NOT NULL, VALOR TEXT NOT NULL,
  R INTEGER NOT NULL, D INTEGER NOT NULL,
  ATE TEXT, ULTIMO TEXT, FEITOS INTEGER NOT NULL, TOTAL INTEGER NOT NULL,
  INICIO TEXT NOT NULL, PASSO TEXT, ESTACAO TEXT
);
-- A new readjustment looks for one of the same products not finished.
CREATE INDEX REAJUSTE_POR ON REAJUSTE (POR, ESCOLHA);
