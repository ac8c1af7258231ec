/*
 * Loads, saves, deletes and searches tooling models, each held in memory as a map from field name
 * to the text shown on screen. Rows read from the table pass through one conversion to that form,
 * which also lets a save compare the model as it was loaded with the row as it stands now. Saving
 * turns the texts back into stored values and writes them in a single transaction. If the row has
 * changed meanwhile, the save stops and asks, and the caller repeats it with the overwrite
 * confirmed.
 */
#include "products/core/tooling.h"
#include "common/db.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/money.h"

namespace products {

namespace {
const QString kTable = QStringLiteral("ESTO");

// The loop copies each field as plain text; e3 and e4 must come after it, because they replace
// that text with the display form. A NULL amount shows as "0,00" and an invalid date as empty.
ToolingModel fromRow(const QVariantMap& r)
{
    ToolingModel m;
    m["e1"] = db::text(r, "e1");
    for (const QString& f : toolingFields()) m[f] = db::text(r, f);
    m["e3"] = r.value("e3").isNull() ? QStringLiteral("0,00") : fmt::money(Money::fromVariant(r.value("e3")));
    const QDate d = dates::fromVariant(r.value("e4"));
    m["e4"] = d.isValid() ? dates::toDisplay(d) : QString();
    return m;
}
} // namespace

// This list drives both reading and writing, so a field added here is loaded, compared and saved,
// in upper case unless saveModel treats it apart. The key e1 is left out and handled separately.
const QStringList& toolingFields()
{
    static const QStringList f = {"e2",  "e3",  "e4",  "e5",  "e10", "e11", "e12", "e13",
                                  "e14", "e15", "e16", "e17", "e18", "e19", "e20", "e21"};
    return f;
}

// An empty number, an unknown number and a failed read all give nullopt; error is handed only to
// the read.
std::optional<ToolingModel> loadModel(const QString& number, QString* error)
{
    if (number.isEmpty()) return std::nullopt;
    const auto rows = db::selectRows(kToolingFile, QStringLiteral("SELECT * FROM ESTO WHERE e1 = ? COLLATE FOLD LIMIT 1"),
                                     {number}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    return fromRow(rows->first());
}

ModelSave saveModel(const ToolingModel& m, const std::optional<ToolingModel>& loaded, bool overwriteConfirmed)
{
    ModelSave out;
    auto fail = [&out](const QString& message) {
        out.ok = false;
        out.message = message;
        return out;
    };
    const QString number = m.value("e1");
    if (number.trimmed().isEmpty()) return fail(QStringLiteral("O campo [Código], não pode ficar em branco."));
    const QString value = m.value("e3").trimmed();
    // An empty amount is saved as zero, while text that cannot be parsed is refused before the
    // transaction opens.
    const auto amount = value.isEmpty() ? std::optional<Money>(Money()) : Money::parse(value);
    if (!amount) return fail(QStringLiteral("Valor inválido: VALOR."));
    QVariantMap row;
    // Upper-cases everything first; the amount and date are then replaced by their stored values,
    // and the number keeps the case typed.
    for (const QString& f : toolingFields()) row[f] = m.value(f).toUpper();
    row["e1"] = number;
    row["e3"] = amount->toVariant();
    row["e4"] = dates::bind(dates::fromDisplay(m.value("e4").trimmed()));
    row["e6"] = QString();

    db::Transaction tx(kToolingFile);
    if (!tx.ok()) return fail(tx.error());
    const QString table = tx.table(kTable);
    auto q = tx.select(QStringLiteral("SELECT * FROM %1 WHERE e1 = ? COLLATE FOLD LIMIT 1").arg(table), {number});
    if (!q) return fail(tx.error());
    const bool found = q->next();
    // The checks for a deleted or changed row apply only while the number is still the one loaded,
    // case aside: "M10" saved as "m10" is checked, "M11" is not.
    if (loaded && loaded->value("e1").compare(number, Qt::CaseInsensitive) == 0) {
        if (!found) return fail(kDeletedModel);
        if (!overwriteConfirmed && db::recordChanged(*loaded, fromRow(q->row()))) {
            out.ok = false;
            out.ask = true;
            out.message = db::kChangedMeanwhile;
            return out;
        }
    }
    if (found) {
        // The row keeps its number as stored: saving "m10" over "M10" updates the other fields and
        // leaves "M10".
        const QString storedNumber = q->str(QStringLiteral("e1"));
        QStringList sets;
        QVariantList params;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
            if (it.key() == QLatin1String("e1")) continue;
            sets << QStringLiteral("%1 = ?").arg(it.key());
            params << it.value();
        }
        // The WHERE value must be bound last, after the values of the SET list.
        params << storedNumber;
        tx.exec(QStringLiteral("UPDATE %1 SET %2 WHERE e1 = ? COLLATE FOLD").arg(table, sets.join(QStringLiteral(", "))),
                params);
    } else {
        db::insertRow(tx, kToolingFile, kTable, row);
    }
    // The results of the update and the insert are not looked at; the commit decides whether the
    // save succeeded.
    const db::Result r = tx.commit();
    if (!r) return fail(r.message);
    return out;
}

db::Result deleteModel(const QString& number)
{
    db::Transaction tx(kToolingFile);
    if (!tx.ok()) return tx.status();
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE e1 = ? COLLATE FOLD").arg(tx.table(kTable)), {number});
    return tx.commit();
}

// Text that is not a number counts as 0.
int modelCount() { return db::selectText(kToolingFile, QStringLiteral("SELECT COUNT(*) FROM ESTO")).toInt(); }

// Empty text lists every model. Searches by number sort by number, the others by name and then
// number; nullopt means the read failed, an empty list that nothing matched.
std::optional<QList<QStringList>> findModels(ModelSearch by, const QString& typed, QString* error)
{
    QString sql = QStringLiteral("SELECT * FROM ESTO");
    QVariantList params;
    const QString field = by == ModelSearch::Name ? QStringLiteral("e2")
                          : by == ModelSearch::Number ? QStringLiteral("e1")
                                                      : QStringLiteral("e5");
    if (!typed.isEmpty()) {
        sql += QStringLiteral(" WHERE %1 LIKE ? ESCAPE '\\'").arg(field);
        params << db::startsPattern(typed);
    }
    sql += QStringLiteral(" ORDER BY %1 COLLATE FOLD, e1 COLLATE FOLD").arg(by == ModelSearch::Number ? QStringLiteral("e1") : QStringLiteral("e2"));
    const auto rows = db::selectRows(kToolingFile, sql, params, error);
    if (!rows) return std::nullopt;
    QList<QStringList> out;
    for (const QVariantMap& r : *rows) {
        const ToolingModel m = fromRow(r);
        // The order of these columns is fixed: number, e2, e5, date, amount.
        out << QStringList{m.value("e1"), m.value("e2"), m.value("e5"), m.value("e4"), m.value("e3")};
    }
    return out;
}

} // namespace products
