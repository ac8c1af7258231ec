-- The clauses of consignment: one row with the eight lines, laid out here and only edited.
CREATE TABLE A1 (cc1 TEXT, cc2 TEXT, cc3 TEXT, cc4 TEXT, cc5 TEXT, cc6 TEXT, cc7 TEXT, cc8 TEXT);
INSERT INTO A1 (cc1, cc2, cc3, cc4, cc5, cc6, cc7, cc8) VALUES ('', '', '', '', '', '', '', '');
