-- Work table of the optical order list print (TMP8): the search period and the rows of the search
-- grid as they were shown; each station fills and empties only its own rows (INSTANCE).
CREATE TABLE TMP (
  INSTANCE TEXT,
  linha INTEGER,
  d1 TEXT, d2 TEXT, A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT
);
CREATE INDEX TMP_INSTANCE ON TMP (INSTANCE);
