-- Pick list of the service orders' payment conditions: one entry per row.
CREATE TABLE A1 (A1 TEXT);
CREATE INDEX A1_A1 ON A1 (A1 COLLATE FOLD);
