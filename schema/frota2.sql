-- The revenue lines of the fleet trips, several rows per trip, in ITEM order. d1 is an ISO
-- date, d4 INTEGER ten-thousandths. CONTA is the code of the account row the line posted
-- (Cada of RECEBE.Mdb), so a line is posted once however often its trip is saved.
CREATE TABLE frota (CODIGO TEXT NOT NULL, ITEM INTEGER, d1 TEXT, d2 TEXT, d3 TEXT, d4 INTEGER, CONTA TEXT);
CREATE INDEX frota_CODIGO ON frota (CODIGO, ITEM);
