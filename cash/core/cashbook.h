#pragma once
// The cash book screen's work: the rows of a day or of the whole book as grid rows, the totals,
// the typed entry and the opening and closing of the cash.

#include "cash/core/entries.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <optional>

namespace cash {

// Grid columns: "Data", "Operação", "Nº Doc.", "Tipo", "Valor", "Descritivo", "Lançamento",
// "Centro de custos"; a grid row carries hidden cells after them: the ISO date and number where
// the next page of the whole book starts, then the exact amount and the company name, so that the
// entry a row showed can be told from one stored later under its number.
QStringList gridHeaders();
inline constexpr int kGridColumns = 8;
QStringList gridRow(const Entry& e);
// The entry a grid row was made from.
Entry entryOfGridRow(const QStringList& row);

// A day as the screen shows it: its rows in number order and its sums.
struct Day {
    QList<QStringList> rows;
    Sums sums;
};
std::optional<Day> loadDay(const QDate& day, QString* error = nullptr);

// The whole book in date order, a page at a time: the rows after `last` (a grid row; nullptr for
// the first page).
std::optional<QList<QStringList>> allEntriesPage(const QStringList* last, int count, QString* error = nullptr);

// The entry as typed on the screen.
struct TypedEntry {
    QString date;       // A1 "dd/MM/yyyy"
    QString operation;  // A2
    QString document;   // A3
    QString type;       // A4
    QString amount;     // A5 as typed
    QString history;    // A6
    QString plano;      // Combo1
    QString nome;       // the company name shown
};
// Checks and appends it. On failure nothing is stored and the message says why; `field` names
// the field the focus goes to ("A2", "A5") or is empty.
struct SaveOutcome {
    db::Result result;
    QString codigo;
    QString field;
    Entry entry;  // as stored
};
SaveOutcome saveTypedEntry(const TypedEntry& typed);

// Opening ("Abertura de cx - saldo inicial.", a credit) or closing ("Fechamento de cx -
// retirada.", a debit) of the cash with the amount typed, dated today, the time in A3.
SaveOutcome postOpening(const QString& amount);
SaveOutcome postClosing(const QString& amount);

} // namespace cash
