-- Work table of the service-order period lists (Rela4.Mdb): one row per order listed, every
-- field text as printed; each station fills and empties only its own rows (INSTANCE).
CREATE TABLE Rela (
  INSTANCE TEXT,
  CODIGO TEXT, DATA TEXT, HORA TEXT, CLIENTE TEXT, TIPO TEXT, EQUIPAMENTO TEXT, POSICAO TEXT,
  EMPE TEXT, DI TEXT, DF TEXT, T15 TEXT
);
CREATE INDEX Rela_INSTANCE ON Rela (INSTANCE);
