-- Holidays: A1 the day and month "ddmm" (they recur every year), A2 the name.
CREATE TABLE AGE (A1 TEXT, A2 TEXT);
CREATE INDEX AGE_A1 ON AGE (A1, A2);
