-- The support call log (ATE.Mdb): one row per call. codigo is the seven-digit call number,
-- A1 the customer's name as typed or chosen, A2 the ISO date of the call.
CREATE TABLE CADA (
  codigo TEXT NOT NULL,
  A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT
);
CREATE UNIQUE INDEX CADA_codigo ON CADA (codigo);
-- The numbering reads the greatest code from here.
CREATE INDEX CADA_codigo_NUM ON CADA (CAST(codigo AS INTEGER));
-- The calls of one customer in the order they were taken.
CREATE INDEX CADA_A1 ON CADA (A1 COLLATE FOLD, codigo);
