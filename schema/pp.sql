-- Work table of the per-sub-account totals of a group (PC); each station fills and empties only
-- its own rows (INSTANCE). Every value is the text shown on the screen.
CREATE TABLE PP (
  INSTANCE TEXT,
  Codigo TEXT, DI TEXT, DF TEXT, GRUPO TEXT, TIPO TEXT, NOME TEXT, PLANO TEXT, VALOR TEXT
);
CREATE INDEX PP_INSTANCE ON PP (INSTANCE);
