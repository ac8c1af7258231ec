#pragma once
// The bank slip: typed onto the bank's pre-printed form by the dot-matrix printer, byte for byte;
// nothing stored per slip. Its settings (instruction lines, first-line text, top margin) live in
// BLO.Mdb.

#include "common/core/printerport.h"
#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace documents {

inline const QString kSlipSettingsFile = QStringLiteral("BLO.Mdb");
inline const QString kSlipNoPayer = QStringLiteral("Selecione o Cliente antes de imprimir");

struct SlipSettings {
    QStringList lines{QString(), QString(), QString(), QString(), QString()};  // A1..A5
    QString firstLine;   // text4
    QString margin;      // Text5
    QString other;       // TEXT6
};
// The settings row; nullopt inside when the table has none.
db::Read<std::optional<SlipSettings>> readSlipSettings();
// Stores the settings, adding the row when there is none.
db::Result saveSlipSettings(const SlipSettings& s);

struct Slip {
    QString firstLine;             // Text4
    int margin = 0;                // Text5
    QDate due, documentDate;       // A6, A7
    QString documentNumber, kind, acceptance;  // A9, Text1, Text2
    std::optional<Money> value;    // A10; none: nothing printed at its place
    QStringList instructions;      // A11..A14 (printed)
    QString payer, street, cnpj, city, state, postalCode;  // A1, A2, A16, A4, A5, A3
};
printerport::Document slipDocument(const Slip& slip);

// The payer's fields from the customer record (A1 as stored, A2, A4, A16, A5, A3); nullopt when
// there is no such customer or the read failed (*error set).
struct SlipPayer {
    QString name, street, city, cnpj, state, postalCode;
};
std::optional<SlipPayer> slipPayer(const QString& name, QString* error = nullptr);
// The stored total of an order ("00012"); nullopt inside when no such order.
db::Read<std::optional<Money>> orderValue(const QString& number);

} // namespace documents
