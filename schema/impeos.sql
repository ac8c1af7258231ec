-- Work table of the graphic receipt of a service order (IMPEOS.Mdb): every field is text as the
-- opening screen shows it; each station fills and empties only its own rows (INSTANCE).
CREATE TABLE IMPEOS (
  INSTANCE TEXT,
  CODIGO TEXT, NOME TEXT, FONE TEXT, END TEXT, CIDADE TEXT,
  O1 TEXT, O2 TEXT, O3 TEXT, O4 TEXT, O5 TEXT, O6 TEXT, O7 TEXT, O8 TEXT, O9 TEXT, O10 TEXT, O11 TEXT,
  O13 TEXT, O14 TEXT, O15 TEXT, O16 TEXT, O17 TEXT, O18 TEXT, O19 TEXT, O20 TEXT, O22 TEXT, O23 TEXT,
  T1 TEXT, XX TEXT
);
CREATE INDEX IMPEOS_INSTANCE ON IMPEOS (INSTANCE);
