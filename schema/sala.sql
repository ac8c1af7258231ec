-- Employees and salespeople; X2 is the seller list of every screen. X11 (salary) is an INTEGER
-- amount in ten-thousandths of a real (Money); the other fields are text.
CREATE TABLE SALA (
  X1 TEXT, X2 TEXT, X3 TEXT, X4 TEXT, X5 TEXT, X6 TEXT, X7 TEXT, X8 TEXT, X9 TEXT, X10 TEXT,
  X11 INTEGER, X12 TEXT, X13 TEXT, X14 TEXT, X15 TEXT, X16 TEXT, X17 TEXT, X18 TEXT, X19 TEXT,
  X20 TEXT, X21 TEXT
);
CREATE UNIQUE INDEX SALA_X1 ON SALA (X1);
CREATE INDEX SALA_X2 ON SALA (X2 COLLATE FOLD);
