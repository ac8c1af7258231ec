/*
 * Rebuilds the price base from a fixed-column text, in one transaction that also covers the
 * product file when products are asked for. importPriceFile decodes the bytes, cuts them into
 * lines, has readPriceFileLine sort and read each, then prices and inserts the items. Groups are
 * gathered on the way and stored in order at the end. The counters travel with the transaction's
 * result, and the closing message is made from the unread count.
 */
#include "orders/core/pricebaseimport.h"
#include "orders/core/pricebase.h"

#include "common/core/printerport.h"
#include "common/db.h"
#include "products/core/product.h"
#include "products/core/supplierproduct.h"

#include <QSet>
#include <algorithm>

namespace orders {

namespace {

// Accepts ASCII digits only, because the callers get the digit's value by subtracting '0'.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Digits and blanks of columns [from, to] (1-based) as a number; nullopt when another character
// stands there, the columns are missing, or (unless blankIsZero) no digit is found.
std::optional<qint64> digitsAt(const QString& line, int from, int to, bool blankIsZero)
{
    if (line.size() < to) return std::nullopt;
    qint64 v = 0;
    bool any = false;
    for (int i = from - 1; i < to; ++i) {
        const QChar c = line.at(i);
        // Blanks are passed over wherever they stand, so "  1 250" reads as 1250.
        if (c == QLatin1Char(' ')) continue;
        if (!isDigit(c)) return std::nullopt;
        v = v * 10 + (c.unicode() - '0');
        any = true;
    }
    if (!any && !blankIsZero) return std::nullopt;
    return v;
}

Money plusPercent(Money base, double pct) { return base + base * (pct / 100.0); }

} // namespace

PriceFileLine readPriceFileLine(const QString& line, PriceFileItem* item)
{
    if (line.trimmed().isEmpty()) return PriceFileLine::Skipped;
    // Column 10 is index 9. Since a digit there ends the reading here, the code below can only
    // take its digits from columns 5 to 9.
    if (line.size() >= 10 && isDigit(line.at(9))) return PriceFileLine::Skipped;
    // The code: digits of columns 5–10, blanks ignored, up to the first other character.
    qint64 code = 0;
    bool any = false;
    for (int i = 4; i < 10 && i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == QLatin1Char(' ')) continue;
        // Another character ends the code without spoiling the line: "00123-" gives 123. Only a
        // code with no digit before that point is unreadable.
        if (!isDigit(c)) break;
        code = code * 10 + (c.unicode() - '0');
        any = true;
    }
    if (!any) return PriceFileLine::Unreadable;
    // The whole part needs a digit, while blank cents count as zero: "    125" and "50" give
    // 125.50. Column 80 is not looked at.
    const auto whole = digitsAt(line, 73, 79, false);
    const auto cents = digitsAt(line, 81, 82, true);
    if (!whole || !cents) return PriceFileLine::Unreadable;
    // The item is filled only after every check has passed, so it is left untouched for a skipped
    // or unreadable line. The line has at least 82 characters by now, so the cuts below are full
    // length.
    item->code = QString::number(code);
    item->description = line.mid(13, 56);
    item->group = line.mid(13, 4);
    item->price = Money::fromReais(*whole) + Money::fromCents(*cents);
    return PriceFileLine::Item;
}

Money priceBaseCost(Money price, double margin) { return plusPercent(price, margin); }

PriceImportDone importPriceFile(const QByteArray& bytes, const PriceImportSettings& s,
                                const std::function<void(int)>& progress)
{
    PriceImportDone done;
    QStringList files{kPriceBaseFile, kPriceBaseGroupsFile};
    // The product file joins the transaction only on request, so its writes are committed together
    // with the base.
    if (s.products) files << products::kProductFile;
    db::Transaction tx(files);
    const QString bs = tx.table(kPriceBaseFile, QStringLiteral("bs"));
    const QString groups = tx.table(kPriceBaseGroupsFile, QStringLiteral("a1"));
    // The old rows are deleted inside the transaction, so a failed import does not leave an
    // emptied base.
    tx.exec(QStringLiteral("DELETE FROM %1").arg(groups), {}, QStringLiteral("limpeza dos grupos"), kPriceBaseGroupsFile);
    tx.exec(QStringLiteral("DELETE FROM %1").arg(bs), {}, QStringLiteral("limpeza da base"), kPriceBaseFile);
    const QString insert =
        QStringLiteral("INSERT INTO %1 (CODIGO, DESCRICAO, VALOR, ps, NV, VV) VALUES (?, ?, ?, ?, ?, ?)").arg(bs);
    const double rate = s.rate.toDouble();
    QSet<QString> seenGroups;
    QStringList groupOrder;
    // Windows-1252 uses one byte per character, so columns counted in the decoded text match those
    // of the file.
    const QString text = printerport::fromWindows1252(bytes);
    qsizetype start = 0;
    while (tx.ok() && start < text.size()) {
        // A line ends at CR LF, LF or a CR alone: an item after a stray CR is a line of its own,
        // read or counted as unread, never lost inside the line before it.
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('\n') && text.at(end) != QLatin1Char('\r')) ++end;
        const QStringView view = QStringView(text).mid(start, end - start);
        start = end + 1;
        if (end < text.size() && text.at(end) == QLatin1Char('\r') && start < text.size() && text.at(start) == QLatin1Char('\n'))
            ++start;
        PriceFileItem item;
        switch (readPriceFileLine(view.toString(), &item)) {
        // These continues act on the while loop, whose start has already moved past the line; the
        // break leaves only the switch.
        case PriceFileLine::Skipped: continue;
        case PriceFileLine::Unreadable: ++done.unreadable; continue;
        case PriceFileLine::Item: break;
        }
        ++done.items;
        if (progress && done.items % 500 == 0) progress(done.items);
        // A price of 100.00 with a margin of 10 and a rate of 5.00 gives VV 110.00 in dollars and
        // VALOR 550.00 in reais.
        const Money vv = plusPercent(item.price, s.margin);
        const Money value = vv * rate;
        if (vv.outOfRange() || value.outOfRange()) {
            // A price past the range of an amount is a line that does not read.
            --done.items;
            ++done.unreadable;
            continue;
        }
        // Each row starts with the print flag "NÃO" and a zero new value, so what
        // storePriceTableItem saved earlier does not outlive an import.
        tx.exec(insert, {item.code, item.description, value.toVariant(), QStringLiteral("NÃO"), Money().toVariant(),
                         vv.toVariant()},
                QStringLiteral("gravação da base"), kPriceBaseFile);
        if (s.products) {
            products::SupplierProduct p;
            p.code = item.code;
            p.description = item.description;
            p.group = item.group;
            p.price = item.price;
            p.margin = s.margin;
            p.cost = vv;
            // The three prices each start from the cost, not from one another, and stay in
            // dollars: a cost of 110.00 with 10, 20 and 30 gives 121.00, 132.00 and 143.00.
            p.price1 = plusPercent(vv, s.margin1);
            p.price2 = plusPercent(vv, s.margin2);
            p.price3 = plusPercent(vv, s.margin3);
            p.today = s.today;
            switch (products::writeSupplierProduct(tx, p)) {
            case products::SupplierProductWritten::Added: ++done.productsAdded; break;
            case products::SupplierProductWritten::Updated: ++done.productsUpdated; break;
            default: break;
            }
        }
        if (!seenGroups.contains(item.group)) {
            seenGroups.insert(item.group);
            groupOrder << item.group;
        }
    }
    std::sort(groupOrder.begin(), groupOrder.end());
    for (const QString& g : groupOrder)
        tx.exec(QStringLiteral("INSERT INTO %1 (a1) VALUES (?)").arg(groups), {g}, QStringLiteral("gravação dos grupos"),
                kPriceBaseGroupsFile);
    // Reports the final count, which the calls at every 500 items may not have reached; it comes
    // before the commit.
    if (progress) progress(done.items);
    done.result = tx.commit();
    // Nothing was stored, so the stored counts return to zero; the unread count still describes
    // the file and is kept.
    if (!done.result) {
        done.items = 0;
        done.productsAdded = done.productsUpdated = 0;
    }
    return done;
}

// Looks at the unread count and not at done.result, so the caller must check the result before
// showing this text.
QString priceImportMessage(const PriceImportDone& done)
{
    const QString ok = QStringLiteral("Operação realizada.");
    if (done.unreadable == 0) return ok;
    if (done.unreadable == 1) return ok + QStringLiteral(" 1 linha não lida.");
    return ok + QStringLiteral(" %1 linhas não lidas.").arg(done.unreadable);
}

} // namespace orders
