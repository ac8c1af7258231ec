-- Ticket settings: one row. A1 company name, A9 address, A4 phone/fax, A6 city/UF, A11 title,
-- P6 closing message, NR blank lines fed at the end.
CREATE TABLE C30 (A1 TEXT, A4 TEXT, A6 TEXT, A9 TEXT, A11 TEXT, P6 TEXT, NR TEXT);
INSERT INTO C30 (A1, A4, A6, A9, A11, P6, NR) VALUES ('', '', '', '', '', '', '');
