-- The shop's four standard lines of a goods invoice's additional data (fixo.MDB): one row that
-- comes with the installation.
CREATE TABLE fixo (a1 TEXT, a2 TEXT, a3 TEXT, a4 TEXT);
INSERT INTO fixo (a1, a2, a3, a4) VALUES ('', '', '', '');
