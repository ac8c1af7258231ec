-- Services price list; the service-order closing looks a service up by its description A1.
-- A2 (price) is an INTEGER amount in ten-thousandths of a real (Money).
CREATE TABLE SERVI (
  COD TEXT, A1 TEXT, A2 INTEGER
);
CREATE UNIQUE INDEX SERVI_COD ON SERVI (COD);
CREATE INDEX SERVI_COD_NUM ON SERVI (CAST(COD AS INTEGER));
CREATE INDEX SERVI_A1 ON SERVI (A1 COLLATE FOLD);
