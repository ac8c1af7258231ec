-- Exchange rate of the dollar: one row, reais per dollar as text with a decimal comma.
CREATE TABLE A1 (A1 TEXT);
INSERT INTO A1 (A1) VALUES ('1,00');
