-- Receipts plan of the orders (pedirec.MDB): one row per receipt of an order; a1 the order
-- number, x1 the due date (ISO), x5 INTEGER ten-thousandths (Money); lanc the code of the cash
-- entry or account the row was posted as, so a corrected order does not post it again.
CREATE TABLE pedirec (a1 TEXT NOT NULL, x1 TEXT, x2 TEXT, x3 TEXT, x4 TEXT, x5 INTEGER, lanc TEXT);
CREATE INDEX pedirec_a1 ON pedirec (a1);
