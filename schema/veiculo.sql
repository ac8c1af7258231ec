-- Vehicles, keyed by plate (x1), which the fleet trips name; a plate is one vehicle whatever its
-- letter case.
CREATE TABLE veiculo (x1 TEXT NOT NULL, x2 TEXT, x3 TEXT, x4 TEXT, x5 TEXT, x6 TEXT, x7 TEXT);
CREATE UNIQUE INDEX veiculo_x1 ON veiculo (x1 COLLATE FOLD);
