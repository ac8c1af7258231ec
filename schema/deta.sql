-- Detail lines of the products (deta.MDB); ID keeps the lines in the order they were stored.
CREATE TABLE deta (
  ID INTEGER PRIMARY KEY,
  cd TEXT, a1 TEXT
);
CREATE INDEX deta_cd ON deta (cd COLLATE FOLD);
CREATE INDEX deta_a1 ON deta (a1);
