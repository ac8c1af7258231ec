-- Supplier quotations of the products (forne.mdb). DATA is an ISO date, VALOR an INTEGER amount
-- in ten-thousandths (Money).
CREATE TABLE forne (
  CODIGO TEXT NOT NULL,
  DATA TEXT, COD TEXT, PRODUTO TEXT, FORNECEDOR TEXT, FONE TEXT, CONTATO TEXT,
  VALOR INTEGER, PE TEXT, CONDICAO TEXT
);
CREATE UNIQUE INDEX forne_codigo ON forne (CODIGO);
CREATE INDEX forne_cod ON forne (COD COLLATE FOLD);
-- Supplier names read by the tooling quote screen.
CREATE TABLE CADA (
  C2 TEXT
);
