-- Kits (KIT.Mdb): one row per component; a kit is the rows sharing NOME (stored in capitals),
-- read in the order they were stored. QTDA is the component's quantity per kit; K3 and K4 are
-- INTEGER ten-thousandths of a dollar (Money); COMI the commission percentage.
CREATE TABLE KIT (
  NOME TEXT, COD TEXT, DESCRICAO TEXT, QTDA REAL, K3 INTEGER, K4 INTEGER, COMI REAL,
  N1 TEXT, N2 TEXT, N3 TEXT
);
CREATE INDEX KIT_NOME ON KIT (NOME COLLATE FOLD);
