-- Work table of the customer lists and labels; each station fills and empties only its own
-- rows (INSTANCE).
CREATE TABLE Rela (
  INSTANCE TEXT,
  NOME TEXT, APELIDO TEXT, FONE TEXT, CIDADE TEXT, EMPRESA TEXT, TIPO TEXT, T TEXT,
  RUA TEXT, DR TEXT, BAIRRO TEXT, CEP TEXT
);
CREATE INDEX Rela_INSTANCE ON Rela (INSTANCE);
