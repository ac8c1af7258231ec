-- Optical orders (osfe.mdb): one row per order, keyed by its seven-digit number k3. Every column
-- holds the text of the screen field of the same name, except k2 (entry date, ISO text) and k7 to
-- k9 (total, deposit, balance: INTEGER ten-thousandths). posted_deposit and posted_balance keep
-- what the saves of the order have posted to the cash book and the receivables, so a later save
-- posts only what is new.
CREATE TABLE OSFE (
  k1 TEXT, k2 TEXT, k3 TEXT NOT NULL, k4 TEXT, k5 TEXT, k6 TEXT, k7 INTEGER, k8 INTEGER,
  k9 INTEGER, k10 TEXT, k11 TEXT, k12 TEXT, k13 TEXT, k14 TEXT, k15 TEXT, k16 TEXT,
  k17 TEXT, k18 TEXT, k19 TEXT, k20 TEXT, k21 TEXT, k22 TEXT, k23 TEXT, k24 TEXT,
  k25 TEXT, k26 TEXT, k27 TEXT, k28 TEXT, k29 TEXT, k30 TEXT, k31 TEXT, k32 TEXT,
  k33 TEXT, k34 TEXT, k35 TEXT, k36 TEXT, k37 TEXT, k38 TEXT, k39 TEXT, k40 TEXT,
  k41 TEXT, k42 TEXT, k43 TEXT, k44 TEXT, k45 TEXT, k46 TEXT, k47 TEXT, k48 TEXT,
  k49 TEXT, k50 TEXT, k51 TEXT, n1 TEXT, n2 TEXT, n3 TEXT,
  posted_deposit INTEGER NOT NULL DEFAULT 0,
  posted_balance INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX OSFE_K3 ON OSFE (k3);
CREATE INDEX OSFE_K3_NUM ON OSFE (CAST(k3 AS INTEGER));
CREATE INDEX OSFE_K2 ON OSFE (k2);
-- The order's history and searches compare names, sellers and positions exactly; the customer
-- registry's history finds a name without regard to case.
CREATE INDEX OSFE_K1 ON OSFE (k1, k2);
CREATE INDEX OSFE_K1_FOLD ON OSFE (k1 COLLATE FOLD);
CREATE INDEX OSFE_K40 ON OSFE (k40, k2);
CREATE INDEX OSFE_K49 ON OSFE (k49, k2);
-- Tooling quotes, service orders and purchase orders (VENDA): one header row per document, keyed
-- by its four-digit number A1. Text as typed on the screen, except A6 (date, ISO text) and A21
-- (total, INTEGER ten-thousandths). The lists compare type, position and addressee as the old
-- engine did, without regard to case.
CREATE TABLE VENDA (
  A1 TEXT NOT NULL, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT, A6 TEXT, A7 TEXT, A8 TEXT, A9 TEXT,
  A10 TEXT, A11 TEXT, A12 TEXT, A13 TEXT, A14 TEXT, A15 TEXT, A16 TEXT, A20 TEXT, A21 INTEGER
);
CREATE UNIQUE INDEX VENDA_A1 ON VENDA (A1);
CREATE INDEX VENDA_A1_NUM ON VENDA (CAST(A1 AS INTEGER));
CREATE INDEX VENDA_A2 ON VENDA (A2 COLLATE FOLD, A1);
CREATE INDEX VENDA_A3 ON VENDA (A3 COLLATE FOLD, A1);
CREATE INDEX VENDA_A4 ON VENDA (A4 COLLATE FOLD, A1);
-- The greatest number ever given (see common/core/numbering.h): a deleted or reversed document's
-- number is never given again. A file laid out before the mark existed is seeded from its
-- greatest number when the table is added.
CREATE TABLE NUMERACAO (TABELA TEXT NOT NULL, ULTIMO INTEGER NOT NULL);
CREATE UNIQUE INDEX NUMERACAO_TABELA ON NUMERACAO (TABELA);
INSERT INTO NUMERACAO (TABELA, ULTIMO) SELECT 'OSFE', COALESCE(MAX(CAST(k3 AS INTEGER)), 0) FROM OSFE;
INSERT INTO NUMERACAO (TABELA, ULTIMO) SELECT 'VENDA', COALESCE(MAX(CAST(A1 AS INTEGER)), 0) FROM VENDA;
