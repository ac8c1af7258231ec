-- Promissory note work table: the note of each station's last front print, one row per station
-- (ESTACAO, the machine's name), kept until that station's next front print so its back can be
-- printed at any later time.
CREATE TABLE P1IMP (
  ESTACAO TEXT NOT NULL,
  CODi TEXT, A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT, A6 TEXT, A7 TEXT, A8 TEXT, A9 TEXT, A10 TEXT,
  A11 TEXT, A12 TEXT, A14 TEXT, A15 TEXT, A16 TEXT, A17 TEXT, A18 TEXT, A19 TEXT
);
CREATE UNIQUE INDEX P1IMP_ESTACAO ON P1IMP (ESTACAO);
