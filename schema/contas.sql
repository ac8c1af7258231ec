-- Accounts payable and receivable: one row per account (one instalment is one account).
-- D2, D3 and PG are ISO dates; D5 (amount), VP (paid), G3 (interest) and G2 (interest rate per
-- day) are INTEGER ten-thousandths. BX is "A" open, "F" settled.
CREATE TABLE CADA (
  CODIGO TEXT NOT NULL,
  D1 TEXT, D2 TEXT, D3 TEXT, D4 TEXT, D5 INTEGER, D6 TEXT, D7 TEXT, D8 TEXT, D9 TEXT, D10 TEXT,
  NOME TEXT, GRUPO TEXT, BX TEXT,
  PG TEXT, VP INTEGER, DVP TEXT, G1 INTEGER, G2 INTEGER, G3 INTEGER
);
CREATE UNIQUE INDEX CADA_CODIGO ON CADA (CODIGO);
CREATE INDEX CADA_CODIGO_NUM ON CADA (CAST(CODIGO AS INTEGER));
-- Open or settled, payable or receivable, by due date: the due-today count and the credit check.
-- It also holds what the cash flow and the results statement read (the open payables' codes; a
-- year's settled accounts in due-date and code order with their history), so those reads never
-- visit the rows of a book of years.
CREATE INDEX CADA_BX_D1_D3 ON CADA (BX, D1, D3, CODIGO, D5, VP, D6);
-- Accounts of one name; the exact-case screens narrow by it, then compare exactly.
CREATE INDEX CADA_D9 ON CADA (D9 COLLATE FOLD, D3);
-- Accounts of one document (the fleet's vehicle plate, an invoice) by due date.
CREATE INDEX CADA_D4 ON CADA (D4, D3);
-- Whether a document already has an account of one history (a contract's month billed), answered
-- from the index alone: a contract billed for years has an account per month under its number.
CREATE INDEX CADA_D4_D6 ON CADA (D4, D6);
-- One side's accounts of a vehicle plate by due date (the fleet's period summary), the plate
-- without regard to case.
CREATE INDEX CADA_D1_D4 ON CADA (D1, D4 COLLATE FOLD, D3, D5);
CREATE INDEX CADA_PG ON CADA (PG);
-- Settled accounts by issue date.
CREATE INDEX CADA_D2 ON CADA (D2);
CREATE INDEX CADA_D8 ON CADA (D8 COLLATE FOLD);
CREATE INDEX CADA_GRUPO ON CADA (GRUPO COLLATE FOLD);
-- A payable's scheduled bank debit (BAN.Codigo of Ban.Mdb), posted when it was entered: settling
-- the payable through the bank makes that debit the payment, and the cash flow counts the open
-- payable and not also its debit.
CREATE TABLE CADA_BAN (CODIGO TEXT NOT NULL, BAN TEXT NOT NULL);
CREATE UNIQUE INDEX CADA_BAN_CODIGO ON CADA_BAN (CODIGO);
-- Count, amount and paid sums by mark, operation and due date, kept by the triggers below inside
-- the transaction of every account written: the totals of a list by due date and the open
-- balances of the cash flow read these instead of every account.
CREATE TABLE CADA_Dia (
  BX TEXT NOT NULL, D1 TEXT NOT NULL, D3 TEXT NOT NULL,
  N INTEGER NOT NULL DEFAULT 0, D5 INTEGER NOT NULL DEFAULT 0, VP INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX CADA_Dia_chave ON CADA_Dia (BX, D1, D3);
INSERT INTO CADA_Dia (BX, D1, D3, N, D5, VP)
  SELECT COALESCE(BX, ''), COALESCE(D1, ''), COALESCE(D3, ''), COUNT(*), SUM(COALESCE(D5, 0)), SUM(COALESCE(VP, 0))
  FROM CADA GROUP BY COALESCE(BX, ''), COALESCE(D1, ''), COALESCE(D3, '');
CREATE TRIGGER CADA_Dia_inclui AFTER INSERT ON CADA BEGIN
  INSERT INTO CADA_Dia (BX, D1, D3, N, D5, VP)
    VALUES (COALESCE(NEW.BX, ''), COALESCE(NEW.D1, ''), COALESCE(NEW.D3, ''), 1, COALESCE(NEW.D5, 0), COALESCE(NEW.VP, 0))
    ON CONFLICT (BX, D1, D3) DO UPDATE SET N = N + 1, D5 = D5 + excluded.D5, VP = VP + excluded.VP;
END;
CREATE TRIGGER CADA_Dia_exclui AFTER DELETE ON CADA BEGIN
  UPDATE CADA_Dia SET N = N - 1, D5 = D5 - COALESCE(OLD.D5, 0), VP = VP - COALESCE(OLD.VP, 0)
    WHERE BX = COALESCE(OLD.BX, '') AND D1 = COALESCE(OLD.D1, '') AND D3 = COALESCE(OLD.D3, '');
END;
CREATE TRIGGER CADA_Dia_altera AFTER UPDATE OF BX, D1, D3, D5, VP ON CADA BEGIN
  UPDATE CADA_Dia SET N = N - 1, D5 = D5 - COALESCE(OLD.D5, 0), VP = VP - COALESCE(OLD.VP, 0)
    WHERE BX = COALESCE(OLD.BX, '') AND D1 = COALESCE(OLD.D1, '') AND D3 = COALESCE(OLD.D3, '');
  INSERT INTO CADA_Dia (BX, D1, D3, N, D5, VP)
    VALUES (COALESCE(NEW.BX, ''), COALESCE(NEW.D1, ''), COALESCE(NEW.D3, ''), 1, COALESCE(NEW.D5, 0), COALESCE(NEW.VP, 0))
    ON CONFLICT (BX, D1, D3) DO UPDATE SET N = N + 1, D5 = D5 + excluded.D5, VP = VP + excluded.VP;
END;
