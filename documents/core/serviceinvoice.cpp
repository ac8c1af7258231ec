/*
 * Moves a service invoice between the screen's text map and its row in SERVI2. Reading turns the
 * row into texts and takes a snapshot of that same row. Saving converts the texts back before any
 * transaction is opened, then settles the number, compares the snapshot where one applies, and
 * writes, all in one transaction. A5 is the key throughout, and one field list drives the
 * conversion and the snapshots, so what is shown and what is compared stay in step. The other
 * functions add up line totals, page through the list and copy a customer's address into the
 * invoice's fields.
 */
#include "documents/core/serviceinvoice.h"

#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "registries/core/customer.h"

namespace documents {

namespace {

const QString kA4 = QStringLiteral("A4");
const QString kA5 = QStringLiteral("A5");

// The storage's own message already says "Operação não realizada." and why.
db::Result notDone(const QString& message)
{
    // An empty message would tell the user nothing, so the general text takes its place.
    return db::Result::failure(message.isEmpty() ? QString::fromUtf8(db::kNotDone) : message);
}

// Walks the field list, not the row, so the map holds a key for each of the seventy fields. A NULL
// amount becomes blank text while a stored zero goes through Money, which keeps the two apart on
// screen.
ServiceInvoice invoiceFromRow(const QVariantMap& row)
{
    ServiceInvoice f;
    for (const QString& field : serviceInvoiceFields()) {
        const QVariant v = row.value(field);
        if (field == kA4)
            f[field] = dates::isoToDisplay(db::text(row, field));
        else if (isServiceInvoiceAmount(field))
            f[field] = v.isNull() ? QString() : Money::fromVariant(v).toString();
        else
            f[field] = db::text(row, field);
    }
    return f;
}

// The outer optional is empty when the read failed, the inner one when no row has the number, so
// callers test them in that order. Reading through the caller's transaction keeps the check and
// the write that follows together.
std::optional<std::optional<db::Snapshot>> invoiceSnapshot(db::Transaction& tx, const QString& number)
{
    return db::rowSnapshot(tx, kServiceInvoiceFile, kServiceInvoiceTable, kA5, number, serviceInvoiceFields());
}

} // namespace

QStringList serviceInvoiceFields()
{
    QStringList f;
    for (int i = 1; i <= 70; ++i) f << QStringLiteral("A%1").arg(i);
    return f;
}

bool isServiceInvoiceAmount(const QString& field)
{
    // mid(1) drops the letter, and toInt gives 0 for text that is no number, which falls outside
    // the ranges. "A48" gives 48 and is an amount; "A56" gives 56 and is not.
    const int n = field.mid(1).toInt();
    return field.startsWith(QLatin1Char('A')) && ((n >= 40 && n <= 55) || n == 57 || n == 58);
}

QStringList serviceLineTotalFields()
{
    QStringList f;
    for (int i = 48; i <= 55; ++i) f << QStringLiteral("A%1").arg(i);
    return f;
}

QString invoiceNumberText(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return {};
    // One character that is no digit leaves the number unpadded: "12B" stays "12B", while " 12 "
    // becomes "0012". Padding makes "7" and "0007" the same key.
    for (const QChar c : t)
        if (!fmt::isAsciiDigit(c)) return t;
    return t.size() >= 4 ? t : t.rightJustified(4, QLatin1Char('0'));
}

QString proposedServiceInvoiceNumber()
{
    // The width 4 matches the padding in invoiceNumberText and the nextKey call of the save, so
    // proposed, typed and stored numbers have one form.
    return db::proposedKey(kServiceInvoiceFile, kServiceInvoiceTable, kA5, 4);
}

QString numberTakenNotice(const QString& proposed, const QString& stored)
{
    return QStringLiteral("O número %1 já foi usado; a nota foi gravada com o número %2.").arg(proposed, stored);
}

ServiceInvoice newServiceInvoice(const QDate& today)
{
    ServiceInvoice f;
    // Gives each field an entry first, so that the ones not set below are blank rather than
    // absent.
    for (const QString& field : serviceInvoiceFields()) f[field] = QString();
    f[QStringLiteral("A3")] = kIssued;
    f[kA4] = dates::toDisplay(today);
    f[QStringLiteral("A58")] = QStringLiteral("0,00");
    return f;
}

db::Read<std::optional<ServiceInvoiceDocument>> readServiceInvoice(const QString& number)
{
    using R = db::Read<std::optional<ServiceInvoiceDocument>>;
    db::Transaction tx(kServiceInvoiceFile, false);
    if (!tx.ok()) return R::failure(notDone(tx.error()).message);
    auto q = tx.select(QStringLiteral("SELECT * FROM SERVI2 WHERE A5 = ?"), {number},
                       QStringLiteral("leitura de nota fiscal de serviço"), kServiceInvoiceFile);
    if (!q) return R::failure(notDone(tx.error()).message);
    // A number without an invoice is a successful read with an empty value, which callers can tell
    // from a failed one.
    if (!q->next()) return R::of(std::nullopt);
    const QVariantMap row = q->row();
    ServiceInvoiceDocument d;
    d.invoice = invoiceFromRow(row);
    // Taken from the same row as the texts, so a later comparison is against exactly what the
    // screen was given.
    d.snapshot = db::Snapshot::fromRow(number, row, serviceInvoiceFields());
    return R::of(d);
}

// Refuses bad input before the transaction exists. After that there are three cases: a proposed or
// empty number is checked and perhaps replaced, a loaded invoice is compared with the row now
// stored, and any other number is written without a comparison.
db::WriteOutcome saveServiceInvoice(const ServiceInvoice& invoice, bool proposed, const db::Snapshot* loaded,
                                    bool overwrite, const QDate& today)
{
    using W = db::WriteOutcome;
    if (invoice.value(QStringLiteral("A6")).trimmed().isEmpty()) return W::failed(db::Result::failure(kCompanyRequired));
    QVariantMap fields;
    for (const QString& field : serviceInvoiceFields()) {
        const QString text = invoice.value(field);
        if (field == kA4) {
            const QDate d = dates::fromDisplay(text);
            // ISO text sorts in date order, which the ordering and paging of serviceInvoicePage
            // rely on.
            fields[field] = dates::toIso(d.isValid() ? d : today);
        } else if (isServiceInvoiceAmount(field)) {
            if (text.trimmed().isEmpty()) {
                // NULL comes back as blank text in invoiceFromRow, so a blank amount survives
                // saving and reloading without turning into zero.
                fields[field] = QVariant();
                continue;
            }
            const auto m = Money::parse(text.trimmed());
            if (!m) return W::failed(db::Result::failure(QStringLiteral("Valor inválido: %1.").arg(field)));
            if (m->outOfRange()) return W::failed(db::Result::failure(QString::fromUtf8(kOutOfRangeMessage)));
            fields[field] = m->toVariant();
        } else {
            fields[field] = text;
        }
    }

    db::Transaction tx(kServiceInvoiceFile);
    if (!tx.ok()) return W::failed(notDone(tx.error()));
    // Padded before the comparison below, so a loaded "0007" still matches when the box says "7".
    QString number = invoiceNumberText(invoice.value(kA5));
    if (loaded && loaded->key != number) loaded = nullptr;  // another number: an invoice of its own
    if (number.isEmpty() || proposed) {
        bool taken = false;
        if (!number.isEmpty()) {
            const auto now = invoiceSnapshot(tx, number);
            if (!now) return W::failed(notDone(tx.error()));
            taken = now->has_value();
        }
        // A free proposal is kept. If "0012" was offered but is stored by now, the invoice gets a
        // new number instead of replacing the other one.
        if (number.isEmpty() || taken) number = db::nextKey(tx, kServiceInvoiceFile, kServiceInvoiceTable, kA5, 4);
        // nextKey returns just a text, so the transaction's state is tested before that number is
        // used.
        if (!tx.ok()) return W::failed(notDone(tx.error()));
    } else if (loaded) {
        const auto now = invoiceSnapshot(tx, number);
        if (!now) return W::failed(notDone(tx.error()));
        const db::Stale st = db::staleness(loaded, *now, overwrite);
        if (st != db::Stale::No) return W::staleAs(st);
    }
    // A number typed by the user replaces the invoice stored under it, as the screen always did.
    fields[kA5] = number;
    // The conversion loop had put the typed text in A5; the settled number has replaced it, so the
    // column and the key agree.
    db::saveByKey(tx, kServiceInvoiceFile, kServiceInvoiceTable, kA5, number, fields);
    const db::Result r = tx.commit();
    if (!r) return W::failed(notDone(r.message));
    return W::written(number);
}

db::WriteOutcome deleteServiceInvoice(const db::Snapshot& loaded)
{
    using W = db::WriteOutcome;
    db::Transaction tx(kServiceInvoiceFile);
    if (!tx.ok()) return W::failed(notDone(tx.error()));
    const auto now = invoiceSnapshot(tx, loaded.key);
    if (!now) return W::failed(notDone(tx.error()));
    // With false there is no overwrite choice: a row that differs from the loaded one ends in a
    // stale outcome before anything is deleted.
    const db::Stale st = db::staleness(&loaded, *now, false);
    if (st != db::Stale::No) return W::staleAs(st);
    db::deleteRows(tx, kServiceInvoiceFile, kServiceInvoiceTable, kA5, loaded.key);
    const db::Result r = tx.commit();
    return r ? W::written(loaded.key) : W::failed(notDone(r.message));
}

// Stops at the first text that does not read, and total then holds just the lines before it, so
// look at invalid first. For "10,00", "" and "x" invalid is 2; it stays -1 when the sum is
// complete.
InvoiceSum sumLineTotals(const QStringList& totals)
{
    InvoiceSum s;
    for (int i = 0; i < totals.size(); ++i) {
        const QString t = totals.at(i).trimmed();
        if (t.isEmpty()) continue;
        const auto m = Money::parse(t);
        if (!m) {
            s.invalid = i;
            return s;
        }
        s.total += *m;
    }
    return s;
}

std::optional<QList<QStringList>> serviceInvoicePage(bool newestFirst, const QStringList* after, int count,
                                                     QString* error)
{
    // Keyset paging over the date index: (A4, A5) after the last row shown.
    const QString cmp = newestFirst ? QStringLiteral("<") : QStringLiteral(">");
    // The comparison and the direction must turn together, or the next page would start on the
    // wrong side of the last row.
    const QString dir = newestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QString where;
    QVariantList params;
    // Without a full last row this is the first page. Newest first after number 0012, the
    // condition takes earlier dates and, on the same date, numbers below 0012, so invoices sharing
    // a date are neither repeated nor skipped.
    if (after && after->size() >= 6) {
        where = QStringLiteral("WHERE A4 %1 ? OR (A4 = ? AND A5 %1 ?) ").arg(cmp);
        // Bound in the order of the question marks: the date twice, then the number. Cells 5 and 0
        // are the ISO date and A5 in the rows built below, so changing that cell order breaks the
        // paging.
        params << after->at(5) << after->at(5) << after->at(0);
    }
    params << count;
    const auto rows = db::selectRows(
        kServiceInvoiceFile,
        QStringLiteral("SELECT A5, A4, A6, A58, A3 FROM SERVI2 %1ORDER BY A4 %2, A5 %2 LIMIT ?").arg(where, dir), params,
        error);
    if (!rows) return std::nullopt;
    QList<QStringList> out;
    for (const QVariantMap& r : *rows) {
        const QString iso = db::text(r, kA4);
        out << QStringList{db::text(r, kA5), dates::isoToDisplay(iso), db::text(r, QStringLiteral("A6")),
                           Money::fromVariant(r.value(QStringLiteral("A58"))).toString(), db::text(r, QStringLiteral("A3")),
                           iso};
    }
    return out;
}

db::Read<std::optional<QMap<QString, QString>>> customerAddressBlock(const QString& name)
{
    using R = db::Read<std::optional<QMap<QString, QString>>>;
    QString error;
    const auto row = registries::customerByField(QStringLiteral("A1"), name, &error);
    // No row can mean a failed read or an unknown name; the error text tells which.
    if (!row) {
        if (!error.isEmpty()) return R::failure(error);
        return R::of(std::nullopt);
    }
    const auto t = [&](const char* f) { return db::text(*row, QString::fromLatin1(f)); };
    QMap<QString, QString> block;
    // The keys on the left are invoice fields, the names on the right customer columns. The same
    // name means different things on each side: the customer's A9 and A10 go into the invoice's
    // A7.
    block[QStringLiteral("A7")] = t("A9") + QLatin1Char(' ') + t("A10");
    block[QStringLiteral("A8")] = t("A11");
    block[QStringLiteral("A9")] = t("A12");
    block[QStringLiteral("A10")] = t("A13");
    block[QStringLiteral("A11")] = t("A14");
    block[QStringLiteral("A12")] = t("A16");
    block[QStringLiteral("A13")] = t("A23");
    block[QStringLiteral("A14")] = t("A25");
    return R::of(block);
}

} // namespace documents
