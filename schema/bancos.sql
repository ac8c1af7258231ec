-- Bank accounts (Bancos.Mdb). B2 holds a salted hash of the upper-cased access text, never the
-- text itself. B7 (limit) and B21 (tax percentage) are INTEGER ten-thousandths; B20 an ISO date.
CREATE TABLE BANCOS (
  CODIGO TEXT NOT NULL,
  B2 TEXT, B3 TEXT, B4 TEXT, B5 TEXT, B6 TEXT, B7 INTEGER, B8 TEXT, B9 TEXT, B10 TEXT,
  B11 TEXT, B12 TEXT, B13 TEXT, B14 TEXT, B15 TEXT, B16 TEXT, B17 TEXT, B18 TEXT, B19 TEXT,
  B20 TEXT, B21 INTEGER
);
CREATE UNIQUE INDEX BANCOS_CODIGO ON BANCOS (CODIGO);
CREATE INDEX BANCOS_CODIGO_NUM ON BANCOS (CAST(CODIGO AS INTEGER));
CREATE INDEX BANCOS_B4 ON BANCOS (B4 COLLATE FOLD);
-- The keyed look-up value of each account's access text (an HMAC under the folder's own random
-- key, named by KID), so that finding an account by its text checks one hash, not every one.
CREATE TABLE BANCOS_CHAVE (
  CODIGO TEXT NOT NULL, KID TEXT NOT NULL, CHAVE TEXT NOT NULL
);
CREATE UNIQUE INDEX BANCOS_CHAVE_CODIGO ON BANCOS_CHAVE (CODIGO);
CREATE INDEX BANCOS_CHAVE_CHAVE ON BANCOS_CHAVE (CHAVE, KID);
