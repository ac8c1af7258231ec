-- Agenda pick list of groups: one value per row.
CREATE TABLE AGE (AGE TEXT);
CREATE INDEX AGE_AGE ON AGE (AGE COLLATE FOLD);
