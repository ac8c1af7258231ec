/*
 * Lays out a bank slip as printer lines and supplies the data around it. slipDocument turns a
 * filled Slip into a printerport::Document without touching the database; slipPayer and orderValue
 * look up a customer's fields and an order's total. The remaining texts are kept in a settings
 * table that readSlipSettings and saveSlipSettings treat as holding one row.
 */
#include "documents/core/bankslip.h"

#include "common/db.h"
#include "common/format.h"
#include "documents/core/papers.h"
#include "orders/core/documents.h"

namespace documents {

namespace {

const QString kTable = QStringLiteral("CADA");

// Demands the exact length and ASCII digits only, so a text that already has separators passes
// through the masks unchanged.
bool allDigits(const QString& t, int size)
{
    if (t.size() != size) return false;
    for (QChar c : t)
        if (!fmt::isAsciiDigit(c)) return false;
    return true;
}

// The form's number masks: a text of exactly the mask's digits is shaped, any other stays.
QString cnpjOnForm(const QString& t)
{
    // "11111111222233" becomes "11111111/2222-33".
    return allDigits(t, 14) ? t.left(8) + '/' + t.mid(8, 4) + '-' + t.right(2) : t;
}
QString postalCodeOnForm(const QString& t)
{
    // "01234567" becomes "01234-567".
    return allDigits(t, 8) ? t.left(5) + '-' + t.right(3) : t;
}

QString dateOnForm(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

db::Read<std::optional<SlipSettings>> readSlipSettings()
{
    using R = db::Read<std::optional<SlipSettings>>;
    QString error;
    const auto rows = db::selectRows(kSlipSettingsFile, QStringLiteral("SELECT * FROM CADA LIMIT 1"), {}, &error);
    if (!rows) return R::failure(error);
    // An empty table is a successful read with nothing inside, which callers can tell from a
    // failed one.
    if (rows->isEmpty()) return R::of(std::nullopt);
    const QVariantMap& r = rows->first();
    SlipSettings s;
    for (int i = 0; i < 5; ++i) s.lines[i] = db::text(r, QStringLiteral("A%1").arg(i + 1));
    s.firstLine = db::text(r, "text4");
    s.margin = db::text(r, "Text5");
    s.other = db::text(r, "TEXT6");
    return R::of(s);
}

db::Result saveSlipSettings(const SlipSettings& s)
{
    db::Transaction tx(kSlipSettingsFile);
    QVariantMap row;
    // value(i) gives an empty text past the end, so a list shorter than five is accepted.
    for (int i = 0; i < 5; ++i) row[QStringLiteral("A%1").arg(i + 1)] = s.lines.value(i);
    row["text4"] = s.firstLine;
    row["Text5"] = s.margin;
    row["TEXT6"] = s.other;
    auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tx.table(kTable)));
    const bool exists = q && q->next() && q->value(0).toLongLong() > 0;
    // If the count cannot be read, neither statement runs, because it is not known whether to
    // update or insert. Counting and writing share the transaction.
    if (q) {
        // The UPDATE has no WHERE, since the table is meant to hold one row; with more, all would
        // receive these values.
        if (exists)
            tx.exec(QStringLiteral("UPDATE %1 SET A1 = ?, A2 = ?, A3 = ?, A4 = ?, A5 = ?, text4 = ?, Text5 = ?, TEXT6 = ?")
                        .arg(tx.table(kTable)),
                    {row["A1"], row["A2"], row["A3"], row["A4"], row["A5"], row["text4"], row["Text5"], row["TEXT6"]});
        else
            db::insertRow(tx, kSlipSettingsFile, kTable, row);
    }
    return tx.commit();
}

printerport::Document slipDocument(const Slip& s)
{
    using printerport::Line;
    const QString dc2(printerport::kDc2Char);
    printerport::Document d;
    // Prints one line more than the margin: 0 gives one, 3 gives four, and a negative margin
    // counts as 0. From here on the number and order of lines is the layout: one added or dropped
    // shifts everything below it on the pre-printed form.
    for (int i = 0; i <= std::max(0, s.margin); ++i) d.line(QStringLiteral(" "));
    d.plainLine(QStringLiteral(" "));
    d.line(Line().text(s.firstLine).at(98, dateOnForm(s.due)).dc2());
    d.plainLine(QStringLiteral(" ")).plainLine(QStringLiteral(" "));
    d.line(Line()
               .text(QStringLiteral("  ") + dateOnForm(s.documentDate))
               .at(20, s.documentNumber)
               .at(53, s.kind)
               .at(65, s.acceptance)
               .dc2());
    d.plainLine(QStringLiteral(" "));
    // Without a value the line is still sent, with empty text, so the lines below keep their
    // places.
    d.line(Line().at(98, s.value ? fmt::number(*s.value, QStringLiteral("###,###.00")) : QString()).dc2());
    d.plainLine(QStringLiteral(" ")).plainLine(QStringLiteral(" "));
    // Four lines are printed whatever the list holds; missing instructions leave only the indent.
    for (int i = 0; i < 4; ++i) d.line(QStringLiteral("  ") + fmt::removeAccents(s.instructions.value(i)) + dc2);
    d.line(QStringLiteral(" ")).line(QStringLiteral(" "));
    QString payer = QStringLiteral("     ") + fmt::removeAccents(s.payer);
    // An input mask with nothing typed in it counts as no number, like an empty text.
    if (!s.cnpj.isEmpty() && s.cnpj != QLatin1String("________/____-__")) payer += QStringLiteral(" - ") + cnpjOnForm(s.cnpj);
    d.line(payer + dc2);
    d.line(QStringLiteral("     ") + fmt::removeAccents(s.street));
    d.line(QStringLiteral("     ") + fmt::removeAccents(s.city) + QStringLiteral("  ") + postalCodeOnForm(s.postalCode) +
           QStringLiteral(" ") + fmt::removeAccents(s.state));
    for (int i = 0; i < 5; ++i) d.plainLine(QStringLiteral("           "));
    return d;
}

std::optional<SlipPayer> slipPayer(const QString& name, QString* error)
{
    const auto row = customerNamed(name, error);
    // Covers both an unknown customer and a failed read; error is what tells them apart.
    if (!row) return std::nullopt;
    const QVariantMap& c = *row;
    // Filled by position: the columns must stay in the member order of SlipPayer, name, street,
    // city, cnpj, state, postal code. All are strings, so the compiler would not notice a swap.
    return SlipPayer{db::text(c, "A1"), db::text(c, "A9"), db::text(c, "A12"),
                     db::text(c, "A23"), db::text(c, "A13"), db::text(c, "A14")};
}

db::Read<std::optional<Money>> orderValue(const QString& number)
{
    using R = db::Read<std::optional<Money>>;
    // Three outcomes: failure when the read fails, an empty optional when the order does not
    // exist, otherwise its VALOR.
    const auto doc = orders::storedDocument(orders::Copy::Orders, number);
    if (!doc.ok()) return R::failure(doc.error);
    if (!doc.value) return R::of(std::nullopt);
    return R::of(Money::fromVariant(doc.value->header.value("VALOR")));
}

} // namespace documents
