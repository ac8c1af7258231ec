-- Work table of the order listings and of the counter sale's movement and ranking prints
-- (R22V, R22VV and the order reports); each station fills and empties only its own rows
-- (INSTANCE). N keeps the order the rows were added in. The fields carry no declared type: a
-- filler stores a grid's text as shown ("1.234,50") or an amount as INTEGER ten-thousandths, and
-- each keeps what it was given.
CREATE TABLE Rela14 (
  INSTANCE TEXT, N INTEGER,
  CODIGO, DATA, NOME, VALOR, VENDEDOR, A1, A2, A3, A4, A5, A46, A47, EMPE, embala, TIPO, DI, DF
);
CREATE INDEX Rela14_INSTANCE ON Rela14 (INSTANCE, N);
