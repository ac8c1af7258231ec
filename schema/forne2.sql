-- Contact people of the suppliers (CD = the supplier's code), in the order they were entered.
CREATE TABLE CLI (
  CD TEXT, A1 TEXT, A2 TEXT, A3 TEXT
);
CREATE INDEX CLI_CD ON CLI (CD);
