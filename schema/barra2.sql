-- The register of numbered labels of the stock movement (barra2.mdb). NOME is the label number,
-- seven digits; CONTA the document key (number, "-", the supplier's first 50 characters);
-- DOCUMENTO the stored code of the movement that wrote the row.
CREATE TABLE BARRA (
  CODIGO TEXT, DES TEXT, CONTA TEXT, NOME TEXT, DOCUMENTO TEXT
);
CREATE UNIQUE INDEX BARRA_NOME ON BARRA (NOME);
CREATE INDEX BARRA_NOME_NUM ON BARRA (CAST(NOME AS INTEGER));
CREATE INDEX BARRA_CONTA ON BARRA (CONTA);
CREATE INDEX BARRA_DOCUMENTO ON BARRA (DOCUMENTO);
