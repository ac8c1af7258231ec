-- Work table of the counter sale's instalment booklet (CARNE): two rows per instalment, the
-- values as the sale screen showed them (its instalment grid may have been typed over), so they
-- are kept as text. linha keeps the order they were written in; each station fills and empties
-- only its own rows (INSTANCE).
CREATE TABLE Carne (
  INSTANCE TEXT,
  linha INTEGER,
  Empresa TEXT, CLIENTE TEXT, Compra TEXT, PGTO TEXT, PARCELA TEXT, VLRPARCELA TEXT,
  NUMPARCELA INTEGER, VENC TEXT
);
CREATE INDEX Carne_INSTANCE ON Carne (INSTANCE);
