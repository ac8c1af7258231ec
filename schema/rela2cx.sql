-- Work table of the cash day print (cximpe); each station fills and empties only its own rows
-- (INSTANCE). N keeps the order the rows were added in; A1 is an ISO date; DE, CR, limi and SALDO
-- INTEGER ten-thousandths.
CREATE TABLE Rela2 (
  INSTANCE TEXT, N INTEGER,
  CODIGO TEXT, A1 TEXT, hora TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A6 TEXT, limi INTEGER, NOME TEXT,
  SALDO INTEGER, DE INTEGER, CR INTEGER, L TEXT
);
CREATE INDEX Rela2_INSTANCE ON Rela2 (INSTANCE);
