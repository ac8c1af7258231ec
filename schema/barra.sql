-- Labels waiting to be printed on sheets (BARRA.Mdb). CODIGO is the product code framed by
-- asterisks (Code 39's start and stop). Rows of a stock movement carry its document number in
-- CONTA and its stored code in DOCUMENTO; price labels leave both empty.
CREATE TABLE BARRA (
  CODIGO TEXT, DES TEXT, VALOR TEXT, NOME TEXT, CONTA TEXT, DOCUMENTO TEXT
);
CREATE INDEX BARRA_CONTA ON BARRA (CONTA);
CREATE INDEX BARRA_DOCUMENTO ON BARRA (DOCUMENTO);
