-- The positions of the tooling documents, kept in capitals.
CREATE TABLE A1 (A1 TEXT);
CREATE INDEX A1_A1 ON A1 (A1 COLLATE FOLD);
