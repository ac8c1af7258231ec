-- Work table of the agenda search print (AGENDAk): the period, the group and the listed rows in
-- list order; each station fills and empties only its own rows (INSTANCE).
CREATE TABLE AGE (
  INSTANCE TEXT,
  linha INTEGER,
  Codigo INTEGER, DI TEXT, DF TEXT, GRUPO TEXT, A1 TEXT
);
CREATE INDEX AGE_INSTANCE ON AGE (INSTANCE);
