-- Service-order labour lines (OSER.MDB): SS2 (value) is an INTEGER amount in ten-thousandths of
-- a real (Money), SS3 (hours) a number.
CREATE TABLE OSER (CODIGO TEXT, SS1 TEXT, SS2 INTEGER, SS3 REAL);
CREATE INDEX OSER_CODIGO ON OSER (CODIGO);
