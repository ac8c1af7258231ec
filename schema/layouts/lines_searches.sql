-- Search indexes of the order and budget lines: type and date, customer, position, seller,
-- supplier (a number's lines are read through PEDIDO_CODIGO).
CREATE INDEX PEDIDO_A10_A3 ON PEDIDO (A10, A3);
CREATE INDEX PEDIDO_A1 ON PEDIDO (A1, A3);
CREATE INDEX PEDIDO_A22 ON PEDIDO (A22, A3);
CREATE INDEX PEDIDO_A18 ON PEDIDO (A18, A3);
CREATE INDEX PEDIDO_COMBO2 ON PEDIDO (COMBO2, A3);
