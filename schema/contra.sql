-- Maintenance contracts (CONTRA.Mdb): one row per machine, the contract fields repeated; C2 (the
-- contract number) groups the rows. C3 and C4 are ISO dates, C6 an INTEGER amount in
-- ten-thousandths of a real (Money). C9 is the machine's serial number.
CREATE TABLE CONTRA (
  C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, C6 INTEGER, C7 TEXT, C8 TEXT, C9 TEXT
);
CREATE INDEX CONTRA_C2 ON CONTRA (C2);
CREATE INDEX CONTRA_C9 ON CONTRA (C9 COLLATE FOLD);
-- The contract search by customer.
CREATE INDEX CONTRA_C1 ON CONTRA (C1 COLLATE FOLD);
