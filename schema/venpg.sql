-- Payment forms of the counter sale: one row per form, every field the text the registry screen
-- writes. k1 is the name every reader looks a form up by, as typed (letter case and accents
-- count); Cd (the fiscal-coupon code) is only ever kept, never written by the program.
CREATE TABLE venpg (
  k1 TEXT NOT NULL, k2 TEXT, k3 TEXT, k4 TEXT, k5 TEXT, k6 TEXT, k7 TEXT, k8 TEXT, Cd TEXT
);
CREATE UNIQUE INDEX venpg_k1 ON venpg (k1);
