/*
 * Keeps a workshop document that is spread over three files: a header row, its product lines and
 * its operation lines, tied together by the number that toolingNumberText normalises.
 * readToolingDocument is the one reader of a whole document: loading, the stale checks of save and
 * delete, and the read-back after a save all go through it, so the snapshots built from its
 * results have the same form. Save and delete compare and write inside one transaction. The rest
 * serves the screens: filtered lists, lookups of addressee, product and shop, and the refill of
 * the print table.
 */
#include "frontdesk/core/tooling.h"

#include "common/core/instance.h"
#include "common/core/numbering.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "products/core/product.h"
#include "registries/core/customer.h"
#include "shell/core/company.h"

namespace frontdesk {

namespace {

const QString kSupplierListFile = QStringLiteral("FORNE.Mdb");
const QString kTotalCaption = QStringLiteral("TOTAL");

QString invalidAmount(const QString& caption)
{
    return QStringLiteral("O valor do campo [%1] não é válido.").arg(caption);
}

// The list's condition and values of a filter; each text compared as the old engine did.
QString listWhere(const ToolingListFilter& f, QVariantList& params)
{
    // An empty filter text adds no condition, so a filter with nothing set gives an empty string
    // and the callers must then leave out WHERE. Values are appended in the order of their
    // placeholders: with a position and a type set, the result is "A3 = ? COLLATE FOLD AND A2 = ?
    // COLLATE FOLD" and params holds the position, then the type. A caller that adds placeholders
    // of its own must put them after these.
    QStringList conds;
    if (!f.position.isEmpty()) {
        conds << QStringLiteral("A3 = ? COLLATE FOLD");
        params << f.position;
    }
    if (!f.addressee.isEmpty()) {
        conds << QStringLiteral("A4 = ? COLLATE FOLD");
        params << f.addressee;
    }
    if (!f.type.isEmpty()) {
        conds << QStringLiteral("A2 = ? COLLATE FOLD");
        params << f.type;
    }
    return conds.join(QStringLiteral(" AND "));
}

// Reads a one-column query into a list. A failed read also gives an empty list, so a caller that
// must tell it from an empty table has to pass error and look at it.
QStringList column(const QString& file, const QString& sql, QString* error)
{
    const auto rows = db::selectRows(file, sql, {}, error);
    QStringList out;
    if (rows)
        for (const QVariantMap& r : *rows) out << db::text(r, r.firstKey());
    return out;
}

} // namespace

// A1 and A21 are left out on purpose: the key and the total are handled apart wherever these
// columns are looped over. A column added here is at once loaded, compared in snapshots, saved in
// the header and printed. The list is built on the first call and then shared.
const QStringList& toolingHeaderColumns()
{
    static const QStringList cols = [] {
        QStringList c;
        for (int i = 2; i <= 16; ++i) c << QStringLiteral("A%1").arg(i);
        c << QStringLiteral("A20");
        return c;
    }();
    return cols;
}

// Gives the stored form of a number, which lookups and comparisons in this code rely on. "OS 12/3"
// becomes "0123"; "12345" is already wider than four digits and is kept whole, not cut.
QString toolingNumberText(const QString& typed)
{
    QString digits;
    for (const QChar c : typed)
        if (fmt::isAsciiDigit(c)) digits += c;
    if (digits.isEmpty()) return {};
    return digits.length() >= kToolingNumberWidth ? digits : digits.rightJustified(kToolingNumberWidth, '0');
}

// Only a proposal for the screen: another station may store the same number before this document
// is saved, so saveToolingDocument checks it again inside its transaction.
QString proposedToolingNumber()
{
    return db::proposedNumber(kToolingFile, kToolingTable, QStringLiteral("A1"), kToolingNumberWidth);
}

namespace {

// The header, product lines and operation lines of a number, read inside tx.
ToolingLoad readToolingDocument(db::Transaction& tx, const QString& n)
{
    // Callers must test result before found: a failed read returns early with found still false,
    // which would otherwise look like a missing document.
    ToolingLoad out;
    out.document.number = n;
    const QString op = QStringLiteral("leitura do documento");
    auto head = tx.select(QStringLiteral("SELECT * FROM %1 WHERE A1 = ?").arg(tx.table(kToolingFile, kToolingTable)), {n},
                          op, kToolingFile);
    if (!head) {
        out.result = tx.status();
        return out;
    }
    if (head->next()) {
        out.found = true;
        const QVariantMap r = head->row();
        for (const QString& c : toolingHeaderColumns()) out.document.header[c] = db::text(r, c);
        // Replaces the text the loop above put in A6, so the date has the same display form that a
        // save parses back.
        out.document.header["A6"] = dates::toDisplay(dates::fromVariant(r.value("A6")));
        // A null total stays an empty text and is not shown as a zero amount.
        out.document.total = r.value("A21").isNull() ? QString() : fmt::money(Money::fromVariant(r.value("A21")));
    }
    auto lines = tx.select(QStringLiteral("SELECT CD, P1, P2, P3, P4 FROM %1 WHERE A1 = ? ORDER BY A1, linha")
                               .arg(tx.table(kToolingLinesFile, kToolingLinesTable)),
                           {n}, op, kToolingLinesFile);
    if (!lines) {
        out.result = tx.status();
        return out;
    }
    while (lines->next()) {
        const ToolingProductLine l{lines->str(0), lines->str(1), lines->str(2), Money::fromVariant(lines->value(3)),
                                   Money::fromVariant(lines->value(4))};
        // Summed from the lines themselves, apart from the header's total, which the user may have
        // changed by hand.
        out.linesTotal += l.total;
        out.document.products << l;
    }
    auto ops = tx.select(QStringLiteral("SELECT * FROM %1 WHERE CD = ? ORDER BY CD, linha")
                             .arg(tx.table(kToolingOpsFile, kToolingOpsTable)),
                         {n}, op, kToolingOpsFile);
    if (!ops) {
        out.result = tx.status();
        return out;
    }
    while (ops->next()) {
        const QVariantMap r = ops->row();
        out.document.operations << ToolingOperation{db::text(r, "D1"), db::text(r, "D2"), db::text(r, "D3"),
                                                    db::text(r, "D4"), db::text(r, "D5"), db::text(r, "D6"),
                                                    Money::fromVariant(r.value("D7"))};
        // The twelve notes are repeated on the operation rows. Clearing them for each row leaves
        // those of the last one and keeps the list from growing past twelve. Without operation
        // rows the notes stay empty.
        out.document.notes.clear();
        for (int i = 8; i <= 19; ++i) out.document.notes << db::text(r, QStringLiteral("D%1").arg(i));
    }
    out.hasOperations = !out.document.operations.isEmpty();
    return out;
}

} // namespace

// Both sides of a stale check must come from this function. Its keys carry the column names of the
// tables, with the lines grouped under VEN1 and DD; a field left out here could change at another
// station without being noticed.
db::Snapshot toolingSnapshot(const ToolingDocument& d)
{
    db::Snapshot s;
    s.key = d.number;
    for (const QString& c : toolingHeaderColumns()) s.row[c] = d.value(c);
    s.row["A21"] = d.total;
    // The first note, index 0, goes to D8 and the twelfth, index 11, to D19, the same mapping the
    // reader and the save use.
    for (int i = 0; i < d.notes.size(); ++i) s.row[QStringLiteral("D%1").arg(8 + i)] = d.notes[i];
    QList<db::SnapshotRow>& products = s.lines["VEN1"];
    for (const ToolingProductLine& l : d.products)
        products << db::SnapshotRow{{"CD", l.code}, {"P1", l.quantity}, {"P2", l.description},
                                    {"P3", l.unit.toString()}, {"P4", l.total.toString()}};
    QList<db::SnapshotRow>& operations = s.lines["DD"];
    for (const ToolingOperation& o : d.operations)
        operations << db::SnapshotRow{{"D1", o.quantity},     {"D2", o.description}, {"D3", o.operation},
                                      {"D4", o.operatorName}, {"D5", o.start},       {"D6", o.end},
                                      {"D7", o.value.toString()}};
    return s;
}

ToolingLoad loadToolingDocument(const QString& number)
{
    const QString n = toolingNumberText(number);
    // A text without digits names no document, so the files are not opened.
    if (n.isEmpty()) return ToolingLoad{};
    // One read transaction over the three files, so a save at another station is seen whole or
    // not at all.
    db::Transaction tx({kToolingFile, kToolingLinesFile, kToolingOpsFile}, false);
    if (!tx.ok()) {
        ToolingLoad out;
        out.document.number = n;
        out.result = tx.status();
        return out;
    }
    return readToolingDocument(tx, n);
}

// The quantity must be a whole number: "3" at a unit price of 10,50 gives a total of 31,50, while
// "2,5" or an empty quantity gives nullopt, as does a product that times cannot return.
std::optional<ToolingProductLine> toolingProductLine(const QString& code, const QString& quantity,
                                                     const QString& description, const QString& unitText)
{
    const std::optional<Money> unit = Money::parse(unitText.trimmed());
    if (!unit) return std::nullopt;
    bool ok = false;
    const qlonglong q = quantity.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    const std::optional<Money> total = unit->times(double(q));
    if (!total) return std::nullopt;
    return ToolingProductLine{code, quantity.trimmed(), description, *unit, *total};
}

std::optional<Money> toolingTotal(const QString& totalText)
{
    return Money::parse(totalText.trimmed());
}

std::optional<ToolingMissing> missingToolingField(const ToolingDocument& d)
{
    // The order here decides which message the user sees first: addressee, then type, then
    // position. A text of spaces counts as empty.
    static const QList<ToolingMissing> required{
        {QStringLiteral("A4"), QStringLiteral("O campo [Para], não pode ficar em branco.")},
        {QStringLiteral("A2"), QStringLiteral("O campo [Tipo], não pode ficar em branco.")},
        {QStringLiteral("A3"), QStringLiteral("O campo [Posição], não pode ficar em branco.")},
    };
    for (const ToolingMissing& f : required)
        if (d.value(f.column).trimmed().isEmpty()) return f;
    return std::nullopt;
}

ToolingSaved saveToolingDocument(const ToolingDocument& d, const QString& ownNumber, const db::Snapshot* loaded,
                                 bool overwrite)
{
    ToolingSaved out;
    auto fail = [&out](const QString& message) {
        out.result = db::Result::failure(message);
        return out;
    };
    // The required fields and the total are checked before the transaction opens, so a document
    // refused here touches no file.
    if (const auto missing = missingToolingField(d)) return fail(missing->message);
    const std::optional<Money> total = toolingTotal(d.total);
    if (!total) return fail(invalidAmount(kTotalCaption));
    const ToolingShop& shop = d.shop;

    db::Transaction tx({kToolingFile, kToolingLinesFile, kToolingOpsFile});
    if (!tx.ok()) return fail(tx.error());
    const QString shown = toolingNumberText(d.number);
    const QString own = toolingNumberText(ownNumber);
    QString number;
    // Both numbers are in normalised form, so "7" and "0007" count as the same document. If the
    // user changed the number on the screen, the two differ and the document is saved as a new
    // one, leaving the one it was loaded from as it is.
    if (!own.isEmpty() && own == shown) {
        number = own;
        const ToolingLoad now = readToolingDocument(tx, own);
        if (!now.result) return fail(now.result.message);
        // A document that is no longer found is reported as deleted even with overwrite set,
        // because overwrite only reaches the comparison of a stored one.
        out.stale = now.found ? db::staleness(loaded, toolingSnapshot(now.document), overwrite) : db::Stale::Deleted;
        // Returns before the first write, so a stale document leaves the three files unchanged.
        if (out.stale != db::Stale::No) return out;
    } else {
        // A new document never replaces a stored one: a number taken meanwhile moves to the next,
        // and so does one another document had (deleted since), so nothing inherits its number.
        bool taken = shown.isEmpty();
        // An empty number goes straight to the next free one and, having nothing to replace, gives
        // no renumbering notice.
        if (!taken) {
            const auto stored = db::rowByKey(tx, kToolingFile, kToolingTable, QStringLiteral("A1"), shown);
            if (!stored) return fail(tx.error());
            // Two levels: the outer optional is empty when the read failed, the inner one when no
            // row has the number.
            taken = stored->has_value();
        }
        if (!taken) {
            const std::optional<bool> given = db::numberGiven(tx, kToolingFile, kToolingTable, shown);
            if (!given) return fail(tx.error());
            taken = *given;
        }
        if (taken) {
            number = db::nextNumber(tx, kToolingFile, kToolingTable, QStringLiteral("A1"), kToolingNumberWidth);
            if (number.isEmpty()) return fail(tx.error());
            if (!shown.isEmpty())
                out.renumbered = QStringLiteral("O número %1 já foi usado; o documento foi gravado com o número %2.")
                                     .arg(shown, number);
        } else {
            number = shown;
            // A free number typed by the user is recorded as given too. Without this, numberGiven
            // could not tell after a deletion that it had been used.
            if (!db::raiseMark(tx, kToolingFile, kToolingTable, number)) return fail(tx.error());
        }
    }

    QVariantMap head;
    for (const QString& c : toolingHeaderColumns()) head[c] = d.value(c);
    // The number settled above, which may differ from d.number after a renumbering; the rows of
    // all three files must carry this one.
    head["A1"] = number;
    // Must follow the loop, which stores A6 as the typed text; here it becomes a date value.
    head["A6"] = dates::bind(dates::fromDisplay(d.value("A6").trimmed()));
    head["A21"] = total->toVariant();
    if (!db::saveByKey(tx, kToolingFile, kToolingTable, QStringLiteral("A1"), number, head)) return fail(tx.error());

    // The lines are replaced as a whole and numbered again from 1, so no gap is left by removed
    // ones. The reader sorts by linha, which keeps the order of the screen.
    QList<QVariantMap> lines;
    int line = 0;
    for (const ToolingProductLine& l : d.products)
        lines << QVariantMap{{"A1", number}, {"linha", ++line}, {"CD", l.code}, {"P1", l.quantity},
                             {"P2", l.description}, {"P3", l.unit.toVariant()}, {"P4", l.total.toVariant()}};
    if (!db::replaceRows(tx, kToolingLinesFile, kToolingLinesTable, QStringLiteral("A1"), number, lines))
        return fail(tx.error());

    // Each operation line carries the shop lines, the free texts and a copy of the header, for the
    // work order printed from these rows alone.
    QVariantMap common{{"CD", number}, {"X1", shop.name}, {"X2", shop.phones}, {"X3", shop.address}};
    // value gives an empty text past the end of the list, so a document with fewer than twelve
    // notes still fills D8 to D19.
    for (int i = 8; i <= 19; ++i) common[QStringLiteral("D%1").arg(i)] = d.notes.value(i - 8);
    for (const char* c : {"A4", "A5", "A7", "A8", "A9", "A10", "A11", "A13", "A14", "A15"})
        common[QLatin1String(c)] = d.value(QLatin1String(c));
    // Taken from the header row as the converted date; it is left out of the list above because
    // d.value would give the typed text.
    common["A6"] = head["A6"];
    QList<QVariantMap> ops;
    line = 0;
    for (const ToolingOperation& o : d.operations) {
        QVariantMap r = common;
        r["linha"] = ++line;
        r["D1"] = o.quantity;
        r["D2"] = o.description;
        r["D3"] = o.operation;
        r["D4"] = o.operatorName;
        r["D5"] = o.start;
        r["D6"] = o.end;
        r["D7"] = o.value.toVariant();
        ops << r;
    }
    if (!db::replaceRows(tx, kToolingOpsFile, kToolingOpsTable, QStringLiteral("CD"), number, ops))
        return fail(tx.error());
    // Read back before the commit, so no other station's save can slip in between. The snapshot
    // must hold the texts as the reader forms them: a total typed in another form than fmt::money
    // gives would otherwise differ at the next save and make the document look changed.
    const ToolingLoad stored = readToolingDocument(tx, number);
    if (!stored.result) return fail(stored.result.message);
    const db::Result committed = tx.commit();
    if (!committed) return fail(committed.message);
    out.number = number;
    out.stored = toolingSnapshot(stored.document);
    return out;
}

// A number without digits counts as done, with nothing deleted. Without a loaded snapshot the rows
// are deleted unchecked; with one, a difference stops the deletion, as there is no overwrite here.
db::WriteOutcome deleteToolingDocument(const QString& number, const db::Snapshot* loaded)
{
    const QString n = toolingNumberText(number);
    if (n.isEmpty()) return db::WriteOutcome::written(n);
    db::Transaction tx({kToolingFile, kToolingLinesFile, kToolingOpsFile});
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    if (loaded) {
        const ToolingLoad now = readToolingDocument(tx, n);
        if (!now.result) return db::WriteOutcome::failed(now.result);
        const db::Stale s = now.found ? db::staleness(loaded, toolingSnapshot(now.document), false) : db::Stale::Deleted;
        if (s != db::Stale::No) return db::WriteOutcome::staleAs(s);
    }
    db::deleteRows(tx, kToolingFile, kToolingTable, QStringLiteral("A1"), n) &&
        db::deleteRows(tx, kToolingLinesFile, kToolingLinesTable, QStringLiteral("A1"), n) &&
        db::deleteRows(tx, kToolingOpsFile, kToolingOpsTable, QStringLiteral("CD"), n);
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(n) : db::WriteOutcome::failed(r);
}

// Pages by key and not by offset: the caller passes the number of the last row it has, so rows
// added or deleted before that point neither repeat nor skip others. After "0009" comes "0010",
// since the zero padding makes text order follow number order among four-digit numbers.
std::optional<QList<ToolingListRow>> toolingListPage(const ToolingListFilter& f, const QString& after, int count,
                                                     QString* error)
{
    QVariantList params;
    const QString conds = listWhere(f, params);
    const QString where = QStringLiteral(" WHERE ") + (conds.isEmpty() ? QString() : conds + QStringLiteral(" AND ")) +
                          QStringLiteral("A1 > ?");
    // A null text binds as NULL, which no number follows.
    params << (after.isEmpty() ? QStringLiteral("") : after) << count;
    const auto rows = db::selectRows(kToolingFile,
                                     QStringLiteral("SELECT A1, A2, A3, A4, A14, A21 FROM VENDA") + where +
                                         QStringLiteral(" ORDER BY A1 LIMIT ?"),
                                     params, error);
    if (!rows) return std::nullopt;
    QList<ToolingListRow> out;
    out.reserve(rows->size());
    for (const QVariantMap& r : *rows)
        out << ToolingListRow{db::text(r, "A2"), db::text(r, "A3"), db::text(r, "A14"), db::text(r, "A4"),
                              db::text(r, "A1"), fmt::money(Money::fromVariant(r.value("A21")))};
    return out;
}

// Uses the same conditions as toolingListPage, so count and total cover the whole filtered list
// and not just the pages loaded so far.
ToolingListSummary toolingListSummary(const ToolingListFilter& f)
{
    ToolingListSummary out;
    QVariantList params;
    const QString where = listWhere(f, params);
    QString error;
    const auto rows = db::selectRows(kToolingFile,
                                     QStringLiteral("SELECT COUNT(*) AS n, SUM(A21) AS t FROM VENDA") +
                                         (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                                     params, &error);
    if (!rows) {
        out.result = db::Result::failure(error);
        return out;
    }
    // The aggregate gives one row even when no document matches, with a count of 0 and a NULL sum.
    if (!rows->isEmpty()) {
        out.count = rows->first().value("n").toInt();
        out.total = Money::fromVariant(rows->first().value("t"));
    }
    return out;
}

QStringList toolingPositions(QString* error)
{
    return column(kToolingPositions.file, QStringLiteral("SELECT A1 FROM A1 ORDER BY A1 COLLATE FOLD"), error);
}

QStringList toolingSupplierNames(QString* error)
{
    return column(kSupplierListFile, QStringLiteral("SELECT C2 FROM CADA ORDER BY C2 COLLATE FOLD"), error);
}

// Blank names are turned away before the registry is searched; otherwise the name is passed on as
// typed, without trimming. The street joins A9 and A10 with a space that stays even when A10 is
// empty.
std::optional<ToolingAddressee> toolingAddressee(const QString& name)
{
    if (name.trimmed().isEmpty()) return std::nullopt;
    const auto row = registries::customerByField(QStringLiteral("A1"), name);
    if (!row) return std::nullopt;
    const QVariantMap& r = *row;
    return ToolingAddressee{db::text(r, "A8"), db::text(r, "A9") + QLatin1Char(' ') + db::text(r, "A10"),
                            db::text(r, "A11"), db::text(r, "A12"), db::text(r, "A13"), db::text(r, "A4"),
                            db::text(r, "A6")};
}

std::optional<ToolingProduct> toolingProduct(const QString& code)
{
    if (code.trimmed().isEmpty()) return std::nullopt;
    const std::optional<products::Product> p = products::loadProduct(code.trimmed());
    if (!p) return std::nullopt;
    // A price text that is no amount does not hide the product: it is shown with a zero price.
    const std::optional<Money> price = Money::parse(p->value(QStringLiteral("E22")));
    return ToolingProduct{p->value(QStringLiteral("E5")), fmt::money(price.value_or(Money()))};
}

ToolingShop toolingShop()
{
    const shell::Company c = shell::company();
    // Skips blank parts so that no double spaces appear: "a", " " and "b" give "a b", and a
    // company with only a phone gets no trailing space.
    const auto joined = [](const QStringList& parts) {
        QStringList kept;
        for (const QString& p : parts)
            if (!p.trimmed().isEmpty()) kept << p.trimmed();
        return kept.join(QLatin1Char(' '));
    };
    return ToolingShop{c.nome, joined({c.fone, c.fax}), joined({c.endereco, c.site, c.cidade, c.uf})};
}

// Prints the document as passed in, saved or not. Emptying and refilling share one transaction, so
// a failure on the way commits no half-filled print. A document without product lines leaves no
// rows to print.
db::Result fillToolingPrint(const ToolingDocument& d, const ToolingShop& shop)
{
    const std::optional<Money> total = toolingTotal(d.total);
    if (!total) return db::Result::failure(invalidAmount(kTotalCaption));
    db::Transaction tx(kToolingPrintFile);
    if (!tx.ok()) return tx.status();
    if (!workrows::empty(tx, kToolingPrintFile, kToolingPrintTable)) return tx.status();
    // The fields common to the printed rows; each product line starts from a copy, so a row
    // carries the whole header and the total.
    QVariantMap head{{"X1", shop.name}, {"X2", shop.phones}, {"X3", shop.address}, {"A1", d.number},
                     {"A21", total->toVariant()}};
    for (const QString& c : toolingHeaderColumns()) head[c] = d.value(c);
    // As in the save, this must follow the loop so that the date replaces the typed text.
    head["A6"] = dates::bind(dates::fromDisplay(d.value("A6").trimmed()));
    int line = 0;
    for (const ToolingProductLine& l : d.products) {
        QVariantMap r = head;
        r["linha"] = ++line;
        r["CD"] = l.code;
        r["P1"] = l.quantity;
        r["P2"] = l.description;
        r["P3"] = l.unit.toVariant();
        r["P4"] = l.total.toVariant();
        if (!workrows::add(tx, kToolingPrintFile, kToolingPrintTable, r)) return tx.status();
    }
    return tx.commit();
}

} // namespace frontdesk
