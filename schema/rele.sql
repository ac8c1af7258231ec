-- Work table of the entry reports by group (Rele.Mdb); each station fills and empties only its own
-- rows (INSTANCE). TIPO is the line's movement type; ENTQTDA and ENTVALOR repeat the quantity and
-- the line's value (quantity x unit value) on entry lines only, so that the totals never count an
-- exit as an entry. VLUNIT and ENTVALOR are INTEGER amounts in ten-thousandths (Money).
CREATE TABLE Rele (
  INSTANCE TEXT,
  a1 TEXT, RELA TEXT, DI TEXT, DF TEXT, QTDA REAL, A2 TEXT, A3 TEXT, VLUNIT INTEGER, A4 TEXT,
  TIPO TEXT, ENTQTDA REAL, ENTVALOR INTEGER
);
CREATE INDEX Rele_INSTANCE ON Rele (INSTANCE);
