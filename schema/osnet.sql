-- Service orders for the shop's site (osnet.MDB): the closing rows of every order, emptied and
-- refilled by every export; every field is text (a1 the order number without leading zeros).
CREATE TABLE net (
  a1 TEXT, a2 TEXT, a3 TEXT, a4 TEXT, a5 TEXT, a6 TEXT, a7 TEXT, a8 TEXT, a9 TEXT, a10 TEXT,
  a11 TEXT, a12 TEXT
);
