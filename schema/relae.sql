-- Work table of the product reports and price tables, and of the sales exits by group (RelaE.MDB);
-- each station fills and empties only its own rows (INSTANCE). Prices, cost and sale values are
-- INTEGER amounts in ten-thousandths (Money); stock, minimum and quantity REAL; DATA an ISO date.
CREATE TABLE ESTO (
  INSTANCE TEXT,
  NOME TEXT, CODIGO TEXT, E5 TEXT, E6 TEXT, E30 REAL, E8 INTEGER, E25 REAL,
  E22 INTEGER, E18 INTEGER, E10 INTEGER, PRODUTO TEXT, TP TEXT, G TEXT, GRUPO TEXT,
  DI TEXT, DF TEXT, DATA TEXT, QTDA REAL, COD TEXT, VENDA INTEGER, CUSTO INTEGER, RETORNO TEXT
);
CREATE INDEX ESTO_INSTANCE ON ESTO (INSTANCE);
