-- Payment-form pick list: entries of exactly 16 characters.
CREATE TABLE PG (PG TEXT);
CREATE INDEX PG_PG ON PG (PG COLLATE FOLD);
