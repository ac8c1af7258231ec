-- Work table of the cash period reports (R5, PLA, PLAX); each station fills and empties only its
-- own rows (INSTANCE). N keeps the order the rows were added in; A1, DI and DF are ISO dates;
-- DE, CR and SALDO INTEGER ten-thousandths (DE, CR empty when not of that kind).
CREATE TABLE Rela2 (
  INSTANCE TEXT, N INTEGER,
  CODIGO TEXT, A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A6 TEXT, DI TEXT, DF TEXT, NOME TEXT,
  SALDO INTEGER, DE INTEGER, CR INTEGER, L TEXT
);
CREATE INDEX Rela2_INSTANCE ON Rela2 (INSTANCE);
