-- Bank slip settings: one row (the five instruction lines A1..A5, the first-line text text4, the
-- top-margin lines Text5 and the number TEXT6). The installation brings it with empty lines and a
-- margin of "0".
CREATE TABLE CADA (
  A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT, text4 TEXT, Text5 TEXT, TEXT6 TEXT
);
INSERT INTO CADA (A1, A2, A3, A4, A5, text4, Text5, TEXT6) VALUES ('', '', '', '', '', '', '0', '');
