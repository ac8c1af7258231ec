-- Composition slots of the computer-assembly budget (KITCD.Mdb): A1 the slot name, one row per
-- name (letter case not counted), A2 its product group (an entry of the group list C14.Mdb).
CREATE TABLE KITCD (A1 TEXT, A2 TEXT);
CREATE UNIQUE INDEX KITCD_A1 ON KITCD (A1 COLLATE FOLD);
