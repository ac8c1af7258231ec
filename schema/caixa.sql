-- Cash book: one row per credit or debit. A1 is an ISO date; A5 INTEGER ten-thousandths of a
-- real. Balances are summed from the rows through the day sums below, never typed in.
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
-- The greatest number ever given (see common/core/numbering.h): a deleted or reversed document's
-- number is never given again. A file laid out before the mark existed is seeded from its
-- greatest number when the table is added.
CREATE TABLE NUMERACAO (TABELA TEXT NOT NULL, ULTIMO INTEGER NOT NULL);
CREATE UNIQUE INDEX NUMERACAO_TABELA ON NUMERACAO (TABELA);
INSERT INTO NUMERACAO (TABELA, ULTIMO) SELECT 'Cada', COALESCE(MAX(CAST(codigo AS INTEGER)), 0) FROM Cada;
-- Sums and listings of one sub-account.
CREATE INDEX Cada_PLANO ON Cada (PLANO COLLATE FOLD, A1, A2, A5);
-- Day sums of the book by operation, kept by the triggers below inside the transaction of every
-- row written, so that a balance over years reads a few thousand sums instead of the book.
CREATE TABLE Cada_Dia (
  A1 TEXT NOT NULL, A2 TEXT NOT NULL, A5 INTEGER NOT NULL DEFAULT 0, N INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX Cada_Dia_chave ON Cada_Dia (A1, A2);
INSERT INTO Cada_Dia (A1, A2, A5, N)
  SELECT COALESCE(A1, ''), COALESCE(A2, ''), SUM(COALESCE(A5, 0)), COUNT(*) FROM Cada
  GROUP BY COALESCE(A1, ''), COALESCE(A2, '');
CREATE TRIGGER Cada_Dia_inclui AFTER INSERT ON Cada BEGIN
  INSERT INTO Cada_Dia (A1, A2, A5, N) VALUES (COALESCE(NEW.A1, ''), COALESCE(NEW.A2, ''), COALESCE(NEW.A5, 0), 1)
    ON CONFLICT (A1, A2) DO UPDATE SET A5 = A5 + excluded.A5, N = N + 1;
END;
CREATE TRIGGER Cada_Dia_exclui AFTER DELETE ON Cada BEGIN
  UPDATE Cada_Dia SET A5 = A5 - COALESCE(OLD.A5, 0), N = N - 1
    WHERE A1 = COALESCE(OLD.A1, '') AND A2 = COALESCE(OLD.A2, '');
END;
CREATE TRIGGER Cada_Dia_altera AFTER UPDATE OF A1, A2, A5 ON Cada BEGIN
  UPDATE Cada_Dia SET A5 = A5 - COALESCE(OLD.A5, 0), N = N - 1
    WHERE A1 = COALESCE(OLD.A1, '') AND A2 = COALESCE(OLD.A2, '');
  INSERT INTO Cada_Dia (A1, A2, A5, N) VALUES (COALESCE(NEW.A1, ''), COALESCE(NEW.A2, ''), COALESCE(NEW.A5, 0), 1)
    ON CONFLICT (A1, A2) DO UPDATE SET A5 = A5 + excluded.A5, N = N + 1;
END;
