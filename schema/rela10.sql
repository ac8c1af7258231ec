-- Work table of the prints of the accounts of one name and of the accounts by account plan
-- (rela11, rela12, rela10); each station fills and empties only its own rows (INSTANCE). Every
-- value is the text shown on the screen.
CREATE TABLE rela (
  INSTANCE TEXT,
  Codigo TEXT, DI TEXT, DF TEXT, TIPO TEXT, GRUPO TEXT, PLANO TEXT, VENC TEXT, DOC TEXT,
  VALOR TEXT, VL TEXT, CONTROLE TEXT, HISTO TEXT, CLIENTE TEXT
);
CREATE INDEX rela_INSTANCE ON rela (INSTANCE);
