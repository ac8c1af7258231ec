-- Natures of operation (NATU.Mdb): A1 the CFOP code, A2 the name, A3 the ICMS rate (% as typed,
-- may be empty); A4 and A5 kept for the old file's width.
CREATE TABLE natu (A1 TEXT NOT NULL, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT);
CREATE UNIQUE INDEX natu_A1 ON natu (A1);
CREATE INDEX natu_A2 ON natu (A2 COLLATE FOLD);
