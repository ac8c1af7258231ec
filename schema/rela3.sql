-- Work table of the account reports by date, by account plan and by name; each station fills and
-- empties only its own rows (INSTANCE). D2, D3 and PG are ISO dates, D5 and VP INTEGER
-- ten-thousandths, copied as the accounts hold them; DI and DF the bounds as shown (dd/MM/yyyy).
CREATE TABLE Rela3 (
  INSTANCE TEXT,
  D2 TEXT, D3 TEXT, D4 TEXT, D5 INTEGER, D6 TEXT, D7 TEXT, D8 TEXT, D9 TEXT, D10 TEXT,
  PG TEXT, VP INTEGER, DVP TEXT, EMPRESA TEXT, RELA TEXT, DI TEXT, DF TEXT, TIPO TEXT
);
CREATE INDEX Rela3_INSTANCE ON Rela3 (INSTANCE);
