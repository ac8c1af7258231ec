/*
 * Turns typed amounts and entries into stored cash book entries, and stored entries into rows of
 * text for a grid. Writes check the typed text first and reach postEntry only when it passes, so a
 * refused input stores nothing. Reads go through gridRow, whose hidden trailing cells let
 * entryOfGridRow rebuild the entry and let allEntriesPage continue after the last row shown. The
 * cell order is therefore shared by these three functions and gridHeaders, and has to change in
 * all of them together.
 */
#include "cash/core/cashbook.h"

#include "common/dates.h"
#include "common/format.h"

#include <QSqlError>
#include <QTime>

namespace cash {

namespace {

std::optional<Money> parseAmount(const QString& typed)
{
    return Money::parse(typed.trimmed());
}

// Shared by opening and closing: dates the entry today and uses the current time as its document
// number. Type, plano and nome stay unset.
SaveOutcome postMovement(const QString& amount, const QString& operation, const QString& history)
{
    SaveOutcome out;
    const auto m = parseAmount(amount);
    if (!m) {
        out.result = db::Result::failure(QStringLiteral("O valor digitado não é válido."));
        return out;
    }
    Entry e;
    e.date = dates::currentDate();
    e.operation = operation;
    e.document = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    e.amount = *m;
    e.history = history;
    out.result = postEntry(e);
    // Read after postEntry, so that it picks up a code set on the entry there.
    out.codigo = e.codigo;
    return out;
}

} // namespace

QStringList gridHeaders()
{
    return {QStringLiteral("Data"),       QStringLiteral("Operação"), QStringLiteral("Nº Doc."),
            QStringLiteral("Tipo"),       QStringLiteral("Valor"),    QStringLiteral("Descritivo"),
            QStringLiteral("Lançamento"), QStringLiteral("Centro de custos")};
}

// The eight cells under the headers come first, then four hidden ones: ISO date, codigo, raw
// amount and nome, at indexes 8 to 11.
QStringList gridRow(const Entry& e)
{
    return {dates::toDisplay(e.date), e.operation, e.document, e.type, fmt::number(e.amount, QStringLiteral("###,###.00")),
            e.history, e.codigo, e.plano, dates::toIso(e.date), e.codigo, QString::number(e.amount.raw()), e.nome};
}

Entry entryOfGridRow(const QStringList& row)
{
    Entry e;
    // A row without the hidden cells yields a default Entry, so callers must be ready for an empty
    // codigo.
    if (row.size() < kGridColumns + 4) return e;
    e.date = dates::fromIso(row.at(kGridColumns));
    e.operation = row.at(1);
    e.document = row.at(2);
    e.type = row.at(3);
    // Taken from the raw cell, because the visible amount is formatted text.
    e.amount = Money::fromRaw(row.at(kGridColumns + 2).toLongLong());
    e.history = row.at(5);
    e.codigo = row.at(kGridColumns + 1);
    e.plano = row.at(7);
    e.nome = row.at(kGridColumns + 3);
    return e;
}

std::optional<Day> loadDay(const QDate& day, QString* error)
{
    const auto entries = dayEntries(day, error);
    if (!entries) return std::nullopt;
    Day d;
    for (const Entry& e : *entries) {
        d.rows << gridRow(e);
        // An entry with any other operation is still listed but enters neither sum.
        if (e.operation == kCredit) d.sums.credits += e.amount;
        else if (e.operation == kDebit) d.sums.debits += e.amount;
    }
    return d;
}

std::optional<QList<QStringList>> allEntriesPage(const QStringList* last, int count, QString* error)
{
    // Keyset paging on (A1, codigo): each page is a short read through the date index.
    QString where;
    QVariantList params;
    // With no last row, or one too short to hold the key, the condition stays empty and the first
    // page is read.
    if (last && last->size() > kGridColumns + 1) {
        const QString iso = last->at(kGridColumns);
        const QString codigo = last->at(kGridColumns + 1);
        // Undated entries sort before dated ones and NULL fails ordinary comparisons, so after an
        // undated row come the undated ones with a higher codigo, then all the dated ones.
        if (iso.isEmpty()) {
            where = QStringLiteral("WHERE (A1 IS NULL AND codigo > ?) OR A1 IS NOT NULL");
            params << codigo;
        } else {
            const db::KeysetAfter after = db::keysetAfter(QStringLiteral("A1"), QStringLiteral("codigo"), iso, codigo);
            where = QStringLiteral("WHERE ") + after.sql;
            params << after.params;
        }
    }
    const auto entries =
        readEntries(QStringLiteral("SELECT %1 FROM Cada %2 ORDER BY A1, codigo LIMIT %3").arg(kEntryColumns, where).arg(count),
                    params, error);
    if (!entries) return std::nullopt;
    QList<QStringList> rows;
    rows.reserve(entries->size());
    for (const Entry& e : *entries) rows << gridRow(e);
    return rows;
}

// The first failed check decides the message and the field to focus.
SaveOutcome saveTypedEntry(const TypedEntry& typed)
{
    SaveOutcome out;
    if (typed.history.isEmpty()) {
        out.result = db::Result::failure(QStringLiteral("O campo [Histórico], não pode ficar em branco."));
        out.field = QStringLiteral("A2");
        return out;
    }
    if (typed.operation.isEmpty()) {
        out.result = db::Result::failure(QStringLiteral("O campo [Operação], não pode ficar em branco."));
        out.field = QStringLiteral("A2");
        return out;
    }
    const auto amount = parseAmount(typed.amount);
    if (!amount) {
        out.result = db::Result::failure(QStringLiteral("O valor digitado não é válido."));
        out.field = QStringLiteral("A5");
        return out;
    }
    Entry e;
    e.date = dates::fromDisplay(typed.date);
    // A missing or unreadable date is not refused; the entry goes to today.
    if (!e.date.isValid()) e.date = dates::currentDate();
    e.operation = typed.operation;
    e.document = typed.document;
    e.type = typed.type;
    e.amount = *amount;
    e.history = typed.history;
    e.plano = typed.plano;
    e.nome = typed.nome;
    out.result = postEntry(e);
    out.codigo = e.codigo;
    out.entry = e;
    return out;
}

SaveOutcome postOpening(const QString& amount)
{
    return postMovement(amount, kCredit, QStringLiteral("Abertura de cx - saldo inicial."));
}

SaveOutcome postClosing(const QString& amount)
{
    return postMovement(amount, kDebit, QStringLiteral("Fechamento de cx - retirada."));
}

} // namespace cash
