-- The cartridges bought back: one row per cartridge. Codigo is the entry (voucher) number, NR the
-- cartridge's own control number; DATA an ISO date; C5 Money (ten-thousandths); C4 the quantity.
-- ESTOQUE and PAGO are marks of ours: "S" once the approved cartridge entered stock, and once it
-- was paid on the payment panel (each happens at most once).
CREATE TABLE CARTU (
  Codigo TEXT NOT NULL, NR TEXT NOT NULL,
  C1 TEXT, C2 TEXT, C3 TEXT, C4 REAL, C5 INTEGER, CC6 TEXT, DATA TEXT,
  PS TEXT, DT TEXT, TT TEXT, ESTOQUE TEXT, PAGO TEXT
);
CREATE UNIQUE INDEX CARTU_NR ON CARTU (NR);
CREATE INDEX CARTU_NR_NUM ON CARTU (CAST(NR AS INTEGER));
CREATE INDEX CARTU_Codigo ON CARTU (Codigo);
CREATE INDEX CARTU_Codigo_NUM ON CARTU (CAST(Codigo AS INTEGER));
CREATE INDEX CARTU_DATA ON CARTU (DATA);
CREATE INDEX CARTU_CC6 ON CARTU (CC6);
CREATE INDEX CARTU_PS ON CARTU (PS, NR);
CREATE INDEX CARTU_C3 ON CARTU (C3, PS);
