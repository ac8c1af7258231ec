-- The cartridge status list: one status per row; "APROVADO" is the one that puts a cartridge
-- into stock.
CREATE TABLE A1 (A1 TEXT);
CREATE INDEX A1_A1 ON A1 (A1 COLLATE FOLD);
INSERT INTO A1 (A1) VALUES ('APROVADO');
