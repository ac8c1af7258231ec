-- Web-shop transfer database (net1.MDB): the products marked for the site, emptied and refilled
-- by every export; every field is text, prices with a decimal comma and no thousands point.
CREATE TABLE net1 (
  a1 TEXT, a2 TEXT, a3 TEXT, a4 TEXT, a5 TEXT, a6 TEXT, a7 TEXT,
  DESTAQUE TEXT, foto2 TEXT, foto3 TEXT, geral TEXT
);
