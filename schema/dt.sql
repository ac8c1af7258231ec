-- One date per account entered through the accounts screens (ISO text); nothing reads it.
CREATE TABLE Dt (
  Dt TEXT
);
