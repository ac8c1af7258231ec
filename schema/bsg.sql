-- Groups of the supplier price base (bsg.MDB): one row per distinct four-character group.
CREATE TABLE a1 (a1 TEXT);
CREATE INDEX a1_a1 ON a1 (a1);
