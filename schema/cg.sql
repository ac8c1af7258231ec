-- Account plan: the main groups, one name per row (the editor stores them upper-cased).
CREATE TABLE A1 (A1 TEXT);
CREATE INDEX A1_A1 ON A1 (A1 COLLATE FOLD);
