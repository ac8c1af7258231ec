-- Cash book: one row per credit or debit. A1 is an ISO date; A5 INTEGER ten-thousandths of a
-- real. Balances are summed from the rows, never stored.
CREATE TABLE Cada (
  codigo TEXT NOT NULL,
  A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 INTEGER NOT NULL DEFAULT 0, A6 TEXT, PLANO TEXT, NOME TEXT
);
CREATE UNIQUE INDEX Cada_codigo ON Cada (codigo);
-- The numbering reads the greatest number from here.
CREATE INDEX Cada_codigo_num ON Cada (CAST(codigo AS INTEGER));
-- Day and period sums read this index alone; the day and the whole book are listed in its order.
CREATE INDEX Cada_A1 ON Cada (A1, codigo, A2, A5);
-- The general balance reads only the amounts of each operation.
CREATE INDEX Cada_A2 ON Cada (A2, A5);
-- Sums and listings of one sub-account.
CREATE INDEX Cada_PLANO ON Cada (PLANO COLLATE FOLD, A1);
-- The greatest number ever given (see common/core/numbering.h): a deleted or reversed document's
-- number is never given again. A file laid out before the mark existed is seeded from its
-- greatest number when the table is added.
CREATE TABLE NUMERACAO (TABELA TEXT NOT NULL, ULTIMO INTEGER NOT NULL);
CREATE UNIQUE INDEX NUMERACAO_TABELA ON NUMERACAO (TABELA);
INSERT INTO NUMERACAO (TABELA, ULTIMO) SELECT 'Cada', COALESCE(MAX(CAST(codigo AS INTEGER)), 0) FROM Cada;
