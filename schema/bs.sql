-- Supplier price base (bs.MDB): one row per item of the last import of the supplier's price file.
-- CODIGO is the item code without leading zeros (digits only); VALOR (reais), VV (dollars, the
-- price plus the import margin) and NV (the new value given in the price table) are INTEGER
-- ten-thousandths (Money); ps "SIM" marks the item for the printed price table.
CREATE TABLE bs (
  CODIGO TEXT, DESCRICAO TEXT, VALOR INTEGER, ps TEXT, NV INTEGER, VV INTEGER
);
CREATE INDEX bs_codigo ON bs (CODIGO);
CREATE INDEX bs_descricao ON bs (DESCRICAO COLLATE FOLD);
CREATE INDEX bs_ps ON bs (ps);
