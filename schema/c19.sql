-- Machine history (C19.Mdb), one row per serial number; GAR (warranty end) is an ISO date. A
-- serial is the same machine however its letters were typed.
CREATE TABLE C19 (CODIGO TEXT, HISTO TEXT, EQUI TEXT, MARCA TEXT, NOME TEXT, GAR TEXT);
CREATE UNIQUE INDEX C19_CODIGO ON C19 (CODIGO COLLATE FOLD);
