-- Product code mode: one row, "SEM CÓDIGO" or "CÓDIGO AUTOMÁTICO".
CREATE TABLE tr (
  tr TEXT
);
INSERT INTO tr (tr) VALUES ('SEM CÓDIGO');
