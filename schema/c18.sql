-- Pick list: one entry per row. The positions of service orders (shared with the sales orders'):
-- "Aberta" is what an order opens at and "Executado" the one that moves stock when it closes.
CREATE TABLE A1 (A1 TEXT);
CREATE INDEX A1_A1 ON A1 (A1 COLLATE FOLD);
INSERT INTO A1 (A1) VALUES ('Aberta');
INSERT INTO A1 (A1) VALUES ('Executado');
