-- Search indexes of the order and budget headers: type and period, supplier, seller.
CREATE INDEX TLPED_TP_DATA ON TLPED (TP, DATA);
CREATE INDEX TLPED_FORNE ON TLPED (FORNE, DATA);
CREATE INDEX TLPED_VENDEDOR ON TLPED (VENDEDOR, DATA);
