-- The agenda: one row per dated entry. A1 is an ISO date; A2 the hour "01:00" .. "24:45" or a
-- sector ("COMERCIAL", "00"), listed as text.
CREATE TABLE AGENDA (
  CODIGO TEXT NOT NULL,
  A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT, OB TEXT
);
CREATE UNIQUE INDEX AGENDA_CODIGO ON AGENDA (CODIGO);
-- The numbering reads the greatest code from here.
CREATE INDEX AGENDA_CODIGO_NUM ON AGENDA (CAST(CODIGO AS INTEGER));
-- A day or a period in hour order.
CREATE INDEX AGENDA_A1 ON AGENDA (A1, A2);
-- Every entry in hour order.
CREATE INDEX AGENDA_A2 ON AGENDA (A2);
