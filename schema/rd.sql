-- Numbering mode (rd.Mdb): one row that comes with the installation and is only edited;
-- "LOCAL" or "REDE", shared by the order, budget and service-order screens of every station.
CREATE TABLE rd (rd TEXT);
INSERT INTO rd (rd) VALUES ('LOCAL');
