-- Shipping labels and the tag registry of the sales orders (ETI.Mdb), side by side. A label row
-- (R1 to R4, R9, R10) is a station's work row, tagged with its INSTANCE; tag rows (a1 document
-- number, a2 customer name, a3 tag number) carry no instance and stay until a tag is removed.
CREATE TABLE ETI (
  R1 TEXT, R2 TEXT, R3 TEXT, R4 TEXT, R9 TEXT, R10 TEXT,
  a1 TEXT, a2 TEXT, a3 TEXT,
  INSTANCE TEXT
);
CREATE INDEX ETI_INSTANCE ON ETI (INSTANCE);
CREATE INDEX ETI_a3 ON ETI (a3);
CREATE INDEX ETI_a2 ON ETI (a2 COLLATE FOLD);
