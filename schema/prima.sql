-- Composition of the composed products (PRIMA.MDB). Q1 is the quantity of the component in one
-- unit of the product; VC and VC1 are INTEGER amounts in ten-thousandths (Money).
CREATE TABLE PRIMA (
  ID INTEGER PRIMARY KEY,
  CD TEXT, XF TEXT, Q2 TEXT, Q3 TEXT, Q1 REAL, Q4 TEXT, VC INTEGER, VC1 INTEGER
);
CREATE INDEX prima_cd ON PRIMA (CD COLLATE FOLD);
CREATE INDEX prima_q2 ON PRIMA (Q2 COLLATE FOLD);
