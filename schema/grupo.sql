-- Account plan: one row per sub-account (A2) with its main group (A1). A sub-account names one
-- row of the whole file whatever its letter case, so it determines its group.
CREATE TABLE A1 (A1 TEXT, A2 TEXT);
CREATE UNIQUE INDEX A1_A2 ON A1 (A2 COLLATE FOLD);
CREATE INDEX A1_A1 ON A1 (A1, A2);
