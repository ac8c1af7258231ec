-- Foundry tooling models (prod.Mdb), one row per model number e1 (typed, kept as typed, unique
-- without regard to case). e3 is INTEGER ten-thousandths of a real (Money), e4 an ISO date; the
-- rest is text (e6 to e9 are not used).
CREATE TABLE ESTO (
  e1 TEXT NOT NULL, e2 TEXT, e3 INTEGER, e4 TEXT, e5 TEXT, e6 TEXT, e7 TEXT, e8 TEXT, e9 TEXT,
  e10 TEXT, e11 TEXT, e12 TEXT, e13 TEXT, e14 TEXT, e15 TEXT, e16 TEXT, e17 TEXT, e18 TEXT,
  e19 TEXT, e20 TEXT, e21 TEXT
);
CREATE UNIQUE INDEX prod_e1 ON ESTO (e1 COLLATE FOLD);
CREATE INDEX prod_e2 ON ESTO (e2 COLLATE FOLD);
CREATE INDEX prod_e5 ON ESTO (e5 COLLATE FOLD);
