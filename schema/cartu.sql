-- Names and values noted on the cartridge control screen.
CREATE TABLE ADI (A3 TEXT, A4 TEXT);
CREATE INDEX ADI_A3 ON ADI (A3);
