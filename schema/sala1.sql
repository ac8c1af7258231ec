-- Payroll line descriptions (SALA1.mdb): one entry per row, kept in capitals.
CREATE TABLE A1 (A1 TEXT);
CREATE INDEX A1_A1 ON A1 (A1 COLLATE FOLD);
