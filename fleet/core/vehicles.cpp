/*
 * Stores vehicles as text rows of veiculo, reading and replacing them by plate. Reads map rows to
 * Vehicle by column name and keep a failed query apart from an empty result; writes run their SQL
 * in a db::Transaction, whose commit gives the result the caller sees. Plates are matched and
 * sorted under COLLATE FOLD throughout, so letter case does not tell two of them apart.
 */
#include "fleet/core/vehicles.h"
#include "common/db.h"

namespace fleet {

namespace {

// saveVehicle binds its seven values in this order, so a column added or moved here has to change
// there too.
const QString kColumns = QStringLiteral("x1, x2, x3, x4, x5, x6, x7");

Vehicle vehicleOf(const QVariantMap& r)
{
    return {db::text(r, "x1"), db::text(r, "x2"), db::text(r, "x3"), db::text(r, "x4"),
            db::text(r, "x5"), db::text(r, "x6"), db::text(r, "x7")};
}

} // namespace

db::Read<QList<Vehicle>> readVehicles()
{
    QString error;
    const auto rows = db::selectRows(kVehicleFile,
                                     QStringLiteral("SELECT %1 FROM veiculo ORDER BY x1 COLLATE FOLD").arg(kColumns), {}, &error);
    if (!rows) return db::Read<QList<Vehicle>>::failure(error);
    QList<Vehicle> out;
    for (const QVariantMap& r : *rows) out << vehicleOf(r);
    return db::Read<QList<Vehicle>>::of(out);
}

db::Read<std::optional<Vehicle>> readVehicle(const QString& plate)
{
    QString error;
    const auto rows = db::selectRows(
        kVehicleFile, QStringLiteral("SELECT %1 FROM veiculo WHERE x1 = ? COLLATE FOLD").arg(kColumns), {plate}, &error);
    if (!rows) return db::Read<std::optional<Vehicle>>::failure(error);
    if (rows->isEmpty()) return db::Read<std::optional<Vehicle>>::of(std::nullopt);
    return db::Read<std::optional<Vehicle>>::of(vehicleOf(rows->first()));
}

db::Result saveVehicle(const Vehicle& v)
{
    if (v.plate.trimmed().isEmpty()) return db::Result::failure(kNoPlate);
    db::Transaction tx(kVehicleFile);
    // Deleting first lets one path serve new and changed vehicles: saving ABC1234 over a stored
    // abc1234 leaves one row, in the new case.
    tx.exec(QStringLiteral("DELETE FROM veiculo WHERE x1 = ? COLLATE FOLD"), {v.plate}, QStringLiteral("gravação do veículo"),
            kVehicleFile);
    tx.exec(QStringLiteral("INSERT INTO veiculo (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kColumns),
            {v.plate, v.description, v.year, v.colour, v.renavam, v.chassis, v.notes}, QStringLiteral("gravação do veículo"),
            kVehicleFile);
    return tx.commit();
}

db::Result deleteVehicle(const QString& plate)
{
    db::Transaction tx(kVehicleFile);
    tx.exec(QStringLiteral("DELETE FROM veiculo WHERE x1 = ? COLLATE FOLD"), {plate}, QStringLiteral("exclusão do veículo"),
            kVehicleFile);
    return tx.commit();
}

} // namespace fleet
