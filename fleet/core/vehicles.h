#pragma once
// The vehicle registry: table veiculo of veiculo.Mdb, one row per plate (x1), all fields text.

#include "common/result.h"

#include <QList>
#include <QString>
#include <optional>

namespace fleet {

inline const QString kVehicleFile = QStringLiteral("veiculo.Mdb");
inline const QString kVehicleTable = QStringLiteral("veiculo");
inline const QString kNoPlate = QStringLiteral("A placa do veículo não foi digitada.");

struct Vehicle {
    QString plate;        // x1
    QString description;  // x2
    QString year;         // x3
    QString colour;       // x4
    QString renavam;      // x5
    QString chassis;      // x6
    QString notes;        // x7
};

// Every vehicle in plate order.
db::Read<QList<Vehicle>> readVehicles();
// The vehicle of a plate (letter case aside); an empty optional when none is stored.
db::Read<std::optional<Vehicle>> readVehicle(const QString& plate);
// Replaces the row of the plate (whatever its letter case) by the one given, in one transaction.
// An empty plate is refused with kNoPlate and stores nothing.
db::Result saveVehicle(const Vehicle& v);
// Deletes the row of the plate; nothing happens when there is none.
db::Result deleteVehicle(const QString& plate);

} // namespace fleet
