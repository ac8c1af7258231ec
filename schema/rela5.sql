-- Work table of the bank statement print (R8); each station fills and empties only its own
-- rows (INSTANCE). Amounts are INTEGER ten-thousandths (CC, DD empty when not of that kind);
-- dates ISO text.
CREATE TABLE Rela2 (
  INSTANCE TEXT,
  CODIGO TEXT, E2 TEXT, E3 TEXT, E4 TEXT, D1 TEXT, D2 TEXT, D3 TEXT, D4 TEXT, DOC TEXT, NOME TEXT,
  D6 TEXT, D12 INTEGER, CC INTEGER, DD INTEGER, LIMI INTEGER, SL INTEGER, D10 INTEGER, D11 INTEGER,
  DI TEXT, DF TEXT
);
CREATE INDEX Rela2_INSTANCE ON Rela2 (INSTANCE);
