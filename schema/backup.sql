-- Backup reminder: exit counter and the date (ISO) from which the reminder shows.
CREATE TABLE a1 (conta TEXT, data TEXT);
INSERT INTO a1 (conta, data) VALUES ('0', '');
