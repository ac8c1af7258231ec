-- Counter sale lines (c50.Mdb): one row per line with the sale's header repeated on every row.
-- numero is the sale's six-digit number; linha numbers its lines in the order of the screen
-- (newest first), so a sale reads back as it was shown. data is an ISO date; total, total1,
-- entrada, saldo, troco, unitario, subtotal and custo are INTEGER ten-thousandths (Money);
-- quantidade, desconto, acrescimo and nrpar are numbers. baixou is 1 when the save lowered the
-- product's stock by the line, so a reversal gives back exactly what was taken.
CREATE TABLE c50 (
  numero TEXT NOT NULL,
  linha INTEGER NOT NULL,
  tabela TEXT, vendedor TEXT, nominal TEXT, documento TEXT, telefone TEXT,
  data TEXT, hora TEXT, forma TEXT,
  total INTEGER, desconto REAL, acrescimo REAL, total1 INTEGER, entrada INTEGER, pagoem TEXT,
  saldo INTEGER, troco INTEGER, nrpar INTEGER,
  quantidade REAL, codigo TEXT, descricao TEXT, unitario INTEGER, subtotal INTEGER, custo INTEGER,
  baixou INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX c50_numero ON c50 (numero, linha);
-- The numbering reads the greatest number from here.
CREATE INDEX c50_numero_num ON c50 (CAST(numero AS INTEGER));
CREATE INDEX c50_data ON c50 (data);
-- Sales of one seller, customer or payment form, by date.
CREATE INDEX c50_vendedor ON c50 (vendedor COLLATE FOLD, data);
CREATE INDEX c50_nominal ON c50 (nominal COLLATE FOLD, data);
CREATE INDEX c50_forma ON c50 (forma COLLATE FOLD, data);
-- The greatest number ever given (see common/core/numbering.h): a deleted or reversed document's
-- number is never given again. A file laid out before the mark existed is seeded from its
-- greatest number when the table is added.
CREATE TABLE NUMERACAO (TABELA TEXT NOT NULL, ULTIMO INTEGER NOT NULL);
CREATE UNIQUE INDEX NUMERACAO_TABELA ON NUMERACAO (TABELA);
INSERT INTO NUMERACAO (TABELA, ULTIMO) SELECT 'c50', COALESCE(MAX(CAST(numero AS INTEGER)), 0) FROM c50;
