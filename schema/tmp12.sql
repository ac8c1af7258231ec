-- Work table of the results statement print (TMPRE); each station fills and empties only its own
-- rows (INSTANCE). N keeps the order the rows were added in; every other value is the text the
-- screen shows.
CREATE TABLE a1 (
  INSTANCE TEXT, N INTEGER,
  X1 TEXT, X2 TEXT, X4 TEXT, DI TEXT, DF TEXT, X5 TEXT, X6 TEXT, X7 TEXT, X8 TEXT, A1 TEXT
);
CREATE INDEX a1_INSTANCE ON a1 (INSTANCE);
