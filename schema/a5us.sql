-- Users and their permission lines; a2 holds a salted hash of the password, never the password.
CREATE TABLE a1 (a1 TEXT, a2 TEXT, a4 TEXT, a5 TEXT);
CREATE INDEX a1_a1 ON a1 (a1 COLLATE FOLD);
CREATE INDEX a1_a2 ON a1 (a2);
