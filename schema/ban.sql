-- Bank movements (Ban.Mdb). E1 is the account's CODIGO of BANCOS; D1 and D4 are ISO dates; D5
-- (amount) and D7 (tax of a debit, NULL when none) are INTEGER ten-thousandths.
CREATE TABLE BAN (
  Codigo TEXT NOT NULL,
  E1 TEXT, E2 TEXT, E3 TEXT, E4 TEXT,
  D1 TEXT, D2 TEXT, D3 TEXT, D4 TEXT, D5 INTEGER, D6 TEXT, D7 INTEGER, D20 TEXT
);
CREATE UNIQUE INDEX BAN_CODIGO ON BAN (Codigo);
CREATE INDEX BAN_CODIGO_NUM ON BAN (CAST(Codigo AS INTEGER));
-- The statement selects one account's movements by due or operation date; the totals columns
-- ride along so the balances read the index alone.
CREATE INDEX BAN_E1_D4 ON BAN (E1, D4, D2, D5, D6, D7);
CREATE INDEX BAN_E1_D1 ON BAN (E1, D1, D2, D5, D6, D7);
-- The cash flow and results read every account's movements by due date.
CREATE INDEX BAN_D4 ON BAN (D4);
-- The greatest number ever given (see common/core/numbering.h): a deleted document's number is
-- never given again. A file laid out before the mark existed is seeded from its greatest number
-- when the table is added.
CREATE TABLE NUMERACAO (TABELA TEXT NOT NULL, ULTIMO INTEGER NOT NULL);
CREATE UNIQUE INDEX NUMERACAO_TABELA ON NUMERACAO (TABELA);
INSERT INTO NUMERACAO (TABELA, ULTIMO) SELECT 'BAN', COALESCE(MAX(CAST(Codigo AS INTEGER)), 0) FROM BAN;
-- Sums of the movements by due date and kind, kept by the triggers below inside the transaction of
-- every movement written: the balances over years read these instead of every movement.
CREATE TABLE BAN_Dia (
  D4 TEXT NOT NULL, D2 TEXT NOT NULL, D5 INTEGER NOT NULL DEFAULT 0, N INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX BAN_Dia_chave ON BAN_Dia (D4, D2);
INSERT INTO BAN_Dia (D4, D2, D5, N)
  SELECT COALESCE(D4, ''), COALESCE(D2, ''), SUM(COALESCE(D5, 0)), COUNT(*) FROM BAN
  GROUP BY COALESCE(D4, ''), COALESCE(D2, '');
CREATE TRIGGER BAN_Dia_inclui AFTER INSERT ON BAN BEGIN
  INSERT INTO BAN_Dia (D4, D2, D5, N) VALUES (COALESCE(NEW.D4, ''), COALESCE(NEW.D2, ''), COALESCE(NEW.D5, 0), 1)
    ON CONFLICT (D4, D2) DO UPDATE SET D5 = D5 + excluded.D5, N = N + 1;
END;
CREATE TRIGGER BAN_Dia_exclui AFTER DELETE ON BAN BEGIN
  UPDATE BAN_Dia SET D5 = D5 - COALESCE(OLD.D5, 0), N = N - 1
    WHERE D4 = COALESCE(OLD.D4, '') AND D2 = COALESCE(OLD.D2, '');
END;
CREATE TRIGGER BAN_Dia_altera AFTER UPDATE OF D2, D4, D5 ON BAN BEGIN
  UPDATE BAN_Dia SET D5 = D5 - COALESCE(OLD.D5, 0), N = N - 1
    WHERE D4 = COALESCE(OLD.D4, '') AND D2 = COALESCE(OLD.D2, '');
  INSERT INTO BAN_Dia (D4, D2, D5, N) VALUES (COALESCE(NEW.D4, ''), COALESCE(NEW.D2, ''), COALESCE(NEW.D5, 0), 1)
    ON CONFLICT (D4, D2) DO UPDATE SET D5 = D5 + excluded.D5, N = N + 1;
END;
