/*
 * Cartridge rows are read, entered, moved between statuses and paid here, over the shared db
 * layer. Reads that yield a Cartridge run through one helper that adds the column list and maps
 * the rows, so callers supply just the SQL tail and its values. Writes open a transaction over the
 * files they touch and report its commit. A cartridge is stored as open, gets a status that may
 * raise product stock once, and is then paid, unless the entry already debited the cash book. The
 * PAGO mark and the ESTOQUE flag in the row keep payment and stock from happening twice.
 */
#include "service/core/cartridges.h"

#include "cash/core/entries.h"
#include "common/dates.h"
#include "common/format.h"
#include "products/core/stock.h"

namespace service {

namespace {

const QString kProductsFile = QStringLiteral("Esto.Mdb");
// cartridgeOf looks values up by these names, so a column added to one must be added to the other.
// ESTOQUE is left out: it matters to saveCartridgeStatus alone, which reads it itself.
const QString kColumns = QStringLiteral("Codigo, NR, C1, C2, C3, C4, C5, CC6, DATA, PS, DT, TT, PAGO");

Cartridge cartridgeOf(const QVariantMap& r)
{
    Cartridge c;
    c.codigo = db::text(r, "Codigo");
    c.nr = db::text(r, "NR");
    c.customer = db::text(r, "C1");
    c.phone = db::text(r, "C2");
    c.description = db::text(r, "C3");
    c.quantity = r.value("C4").toDouble();
    c.value = Money::fromVariant(r.value("C5"));
    c.ident = db::text(r, "CC6");
    c.date = dates::fromIso(db::text(r, "DATA"));
    c.status = db::text(r, "PS");
    c.testDate = db::text(r, "DT");
    c.technician = db::text(r, "TT");
    // Exactly "S" means paid. NULL, as saveEntry leaves it without a debit, counts as unpaid.
    c.paid = db::text(r, "PAGO") == QLatin1String("S");
    return c;
}

// The tail goes into the SQL text as it stands, so it must be built from fixed SQL, with values
// passed through params in the order of their placeholders.
db::Read<QList<Cartridge>> cartridges(const QString& tail, const QVariantList& params = {})
{
    QString error;
    auto rows = db::selectRows(kCartridgeFile, QStringLiteral("SELECT %1 FROM CARTU %2").arg(kColumns, tail), params, &error);
    // A failed read stays a failure instead of becoming an empty list, so a caller can tell a
    // storage error from no cartridges.
    if (!rows) return db::Read<QList<Cartridge>>::failure(error);
    QList<Cartridge> out;
    for (const QVariantMap& r : *rows) out << cartridgeOf(r);
    return db::Read<QList<Cartridge>>::of(out);
}

// Three outcomes: a failure, an empty optional when no row matches, or the row. Since LIMIT 1 is
// appended last, a tail that can match several rows must bring its own ORDER BY to settle which
// one is meant.
db::Read<std::optional<Cartridge>> firstCartridge(const QString& tail, const QVariantList& params)
{
    auto r = cartridges(tail + QStringLiteral(" LIMIT 1"), params);
    if (!r) return db::Read<std::optional<Cartridge>>::failure(r.error);
    if (r->isEmpty()) return db::Read<std::optional<Cartridge>>::of(std::nullopt);
    return db::Read<std::optional<Cartridge>>::of(r->first());
}

// Three spaces, one dash and 23 groups of two spaces and a dash: 3 + 1 + 69 = 73 characters.
QString rule73()
{
    QString s = QStringLiteral("   ");
    for (int i = 0; i < 24; ++i) s += i ? QStringLiteral("  -") : QStringLiteral("-");
    return s;
}

// Cuts long text but does not pad short text: "01" stays two characters, so the columns after it
// shift with the length of what is printed.
QString cut31(const QString& s) { return s.left(31); }

} // namespace

// kCartridgeApproved, the status that moves stock in saveCartridgeStatus, is not one of these.
QStringList fixedCartridgeStatuses()
{
    return {QStringLiteral("TESTADO - OK - A PAGAR"), QStringLiteral("TESTADO - OK - PAGO"),
            QStringLiteral("TESTADO - REPROVADO"), kCartridgeOpen};
}

QString quantityText(double q)
{
    return fmt::number(q, QStringLiteral("00"));
}

db::Read<std::optional<Cartridge>> cartridgeByNr(const QString& nr)
{
    return firstCartridge(QStringLiteral("WHERE NR = ?"), {nr});
}

// An identification may occur on several cartridges; the order by NR then picks the lowest control
// number. The search for an empty one tests NULL as well as '', because NULL never equals '' in
// SQL.
db::Read<std::optional<Cartridge>> cartridgeByIdent(const QString& ident)
{
    // An empty identification finds the first cartridge entered without one.
    if (ident.isEmpty()) return firstCartridge(QStringLiteral("WHERE CC6 IS NULL OR CC6 = '' ORDER BY NR"), {});
    return firstCartridge(QStringLiteral("WHERE CC6 = ? ORDER BY NR"), {ident});
}

db::Read<QList<Cartridge>> entryCartridges(const QString& codigo)
{
    return cartridges(QStringLiteral("WHERE Codigo = ? ORDER BY NR"), {codigo});
}

// SQL drops the products without a group, and the group name is compared here after toUpper, so
// "Remanufaturados" counts too. stockTable applies the same test; change both together or the pick
// list and the stock table will differ.
db::Read<QStringList> cartridgeProducts()
{
    QString error;
    auto rows = db::selectRows(kProductsFile,
                               QStringLiteral("SELECT E5, E26 FROM ESTO WHERE E26 IS NOT NULL ORDER BY E5 COLLATE FOLD"),
                               {}, &error);
    if (!rows) return db::Read<QStringList>::failure(error);
    QStringList out;
    for (const QVariantMap& r : *rows)
        if (db::text(r, "E26").toUpper() == kCartridgeGroup) out << db::text(r, "E5");
    return db::Read<QStringList>::of(out);
}

// An empty optional means that no product has this description, which is not the same as a product
// whose cost is zero.
db::Read<std::optional<Money>> productCost(const QString& description)
{
    QString error;
    auto rows = db::selectRows(kProductsFile, QStringLiteral("SELECT E8 FROM ESTO WHERE E5 = ? COLLATE FOLD LIMIT 1"),
                               {description}, &error);
    if (!rows) return db::Read<std::optional<Money>>::failure(error);
    if (rows->isEmpty()) return db::Read<std::optional<Money>>::of(std::nullopt);
    return db::Read<std::optional<Money>>::of(Money::fromVariant(rows->first().value("E8")));
}

// Numbers, cartridge rows and cash debit share one transaction, so an entry is stored whole or not
// at all. The lines share one entry number, while each gets a control number of its own.
EntryOutcome saveEntry(const Entry& e)
{
    EntryOutcome out;
    QStringList files{kCartridgeFile};
    // The cash file joins the transaction just when a debit will be posted; an entry without one
    // leaves it alone.
    if (e.debit) files << cash::kCashFile;
    db::Transaction tx(files);
    out.codigo = db::nextKey(tx, kCartridgeFile, kCartridgeTable, QStringLiteral("Codigo"), 6);
    QString nr = db::nextKey(tx, kCartridgeFile, kCartridgeTable, QStringLiteral("NR"), 8);
    for (const EntryLine& l : e.lines) {
        if (!tx.ok()) break;
        // A line stands for one cartridge: C4 is fixed at 1, so three equal cartridges need three
        // lines, each with its own NR, identification and later status.
        db::insertRow(tx, kCartridgeFile, kCartridgeTable,
                      {{"Codigo", out.codigo}, {"NR", nr}, {"C1", e.customer.toUpper()}, {"C2", e.phone.toUpper()},
                       {"C3", l.description}, {"C4", 1.0}, {"C5", l.value.toVariant()}, {"CC6", l.ident},
                       {"DATA", dates::bind(e.today)}, {"PS", kCartridgeOpen},
                       // Paid from the cash book now: the payment panel must not pay it again.
                       {"PAGO", e.debit ? QVariant(QStringLiteral("S")) : QVariant()}});
        out.total += l.value;
        // nextKey was asked once, before the first insert, so the number is stepped here. Without
        // this, two lines would carry the same NR, by which status, payment and deletion find a
        // cartridge.
        nr = db::keyAfter(nr, 8);
    }
    // This has to follow the loop, which builds the amount: lines of 10 and 15 post one debit of
    // 25. The entry number goes in as the document and ties the cash entry to its cartridges.
    if (e.debit && tx.ok()) {
        cash::Entry c;
        c.date = e.today;
        c.operation = cash::kDebit;
        c.document = out.codigo;
        c.amount = out.total;
        c.history = e.customer;
        c.plano = QStringLiteral("Compra cartuchos.");
        cash::appendEntry(tx, c);
    }
    out.result = tx.commit();
    // Nothing was stored, so no entry number is handed out for a voucher. The total is left as
    // summed.
    if (!out.result) out.codigo.clear();
    return out;
}

QStringList voucherLines(const Voucher& v, const QDateTime& now)
{
    const QString rule = rule73();
    QStringList l{QStringLiteral(" "), rule};
    // value(i) gives an empty string past the end of the list, so a header with fewer than four
    // lines still takes four lines on paper.
    for (int i = 0; i < 4; ++i) l << QStringLiteral("  ") + v.header.value(i);
    l << rule << QStringLiteral("   Comprovante - Nr.:") + v.codigo << rule;
    l << QStringLiteral("  ") + dates::toDisplay(now.date()) + QString(25, QLatin1Char(' '))
             + now.time().toString(QStringLiteral("HH:mm"));
    l << QStringLiteral("   Cliente: ") + v.customer + QStringLiteral("     ") + v.phone << rule;
    l << QStringLiteral("  Cartucho               Quant. - Vlr.Unit. - Sub.Total");
    for (const EntryLine& x : v.lines) {
        l << QStringLiteral("  ") + cut31(x.description);
        // The quantity is the fixed text "01" and the value is printed twice, because a line is
        // one cartridge: at 15, the unit price is 15 and so is the subtotal.
        l << QStringLiteral("  ") + cut31(QStringLiteral("01")) + QStringLiteral("     x   ") + QStringLiteral(" ")
                 + cut31(x.value.toString()) + QStringLiteral("  =  ") + cut31(x.value.toString());
    }
    // Count and total are printed as the caller set them, not worked out from the lines, so the
    // caller must keep them in step.
    l << rule << QStringLiteral("    Total a pagar:  ") + QString::number(v.count) + QStringLiteral("  R$ ") + v.total.toString();
    l << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ");
    l << QStringLiteral("  ") + QString(31, QLatin1Char('-')) << QStringLiteral("  Ass. cliente")
      << QStringLiteral("  Vendedor: ") + v.seller << QStringLiteral(" ") << QStringLiteral(" ");
    return l;
}

db::Read<std::optional<TicketSettings>> ticketSettings()
{
    QString error;
    auto rows = db::selectRows(kTicketFile, QStringLiteral("SELECT A1, A4, A6, A9, A11, P6, NR FROM C30 ORDER BY A1 LIMIT 1"),
                               {}, &error);
    if (!rows) return db::Read<std::optional<TicketSettings>>::failure(error);
    if (rows->isEmpty()) return db::Read<std::optional<TicketSettings>>::of(std::nullopt);
    const QVariantMap& r = rows->first();
    // The values fill TicketSettings by position, so their order must follow the order of its
    // fields.
    return db::Read<std::optional<TicketSettings>>::of(TicketSettings{
        db::text(r, "A1"), db::text(r, "A4"), db::text(r, "A6"), db::text(r, "A9"), db::text(r, "A11"),
        db::text(r, "P6"), db::text(r, "NR")});
}

db::Result saveTicketSettings(const TicketSettings& t)
{
    db::Transaction tx(kTicketFile);
    const QString table = tx.table(QStringLiteral("C30"));
    // Both statements below bind this one list, so their column lists must keep the same order.
    const QVariantList values{t.a1, t.a4, t.a6, t.a9, t.a11, t.p6, t.nr};
    // The count decides between changing and adding. If it can't be read, neither statement runs
    // and the commit reports the outcome.
    auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, QStringLiteral("leitura"), kTicketFile);
    if (q && q->next() && q->value(0).toInt() > 0) {
        // The inner query uses the same order as ticketSettings, so the row written is the row
        // that was read. Going through rowid limits the change to one row even if A1 repeats.
        tx.exec(QStringLiteral("UPDATE %1 SET A1 = ?, A4 = ?, A6 = ?, A9 = ?, A11 = ?, P6 = ?, NR = ? WHERE rowid = "
                               "(SELECT rowid FROM %1 ORDER BY A1 LIMIT 1)")
                    .arg(table),
                values, QStringLiteral("gravação"), kTicketFile);
    } else if (q) {
        tx.exec(QStringLiteral("INSERT INTO %1 (A1, A4, A6, A9, A11, P6, NR) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(table),
                values, QStringLiteral("gravação"), kTicketFile);
    }
    return tx.commit();
}

// Products and cartridges lie in different files, so they are read separately and joined in memory
// by description.
db::Read<QList<StockRow>> stockTable()
{
    QString error;
    auto rows = db::selectRows(kProductsFile,
                               QStringLiteral("SELECT E5, E8, E26, E30 FROM ESTO WHERE E26 IS NOT NULL ORDER BY E5 COLLATE FOLD"),
                               {}, &error);
    if (!rows) return db::Read<QList<StockRow>>::failure(error);
    // Adds up the open quantities per description: two open rows with C4 = 1 give Q = 2.
    auto open = db::selectRows(kCartridgeFile,
                               QStringLiteral("SELECT C3, SUM(C4) AS Q FROM CARTU WHERE PS = ? GROUP BY C3"),
                               {kCartridgeOpen}, &error);
    if (!open) return db::Read<QList<StockRow>>::failure(error);
    QHash<QString, double> openBy;
    for (const QVariantMap& r : *open) openBy.insert(db::text(r, "C3"), r.value("Q").toDouble());
    QList<StockRow> out;
    for (const QVariantMap& r : *rows) {
        if (db::text(r, "E26").toUpper() != kCartridgeGroup) continue;
        const QString d = db::text(r, "E5");
        // A product with no open cartridges is missing from the hash, and value(d) then gives 0,
        // so it is still listed.
        out << StockRow{d, Money::fromVariant(r.value("E8")), openBy.value(d), r.value("E30").toDouble()};
    }
    return db::Read<QList<StockRow>>::of(out);
}

db::Read<QList<Cartridge>> openCartridges(OpenOrder order)
{
    switch (order) {
    case OpenOrder::Everything: return cartridges(QStringLiteral("ORDER BY NR"));
    case OpenOrder::Customer: return cartridges(QStringLiteral("WHERE PS = ? ORDER BY C1, NR"), {kCartridgeOpen});
    // Both orders leave the switch for the query below: open cartridges by control number.
    case OpenOrder::Table:
    case OpenOrder::Number: break;
    }
    return cartridges(QStringLiteral("WHERE PS = ? ORDER BY NR"), {kCartridgeOpen});
}

namespace {
// A non-empty condition holds exactly one placeholder, to be bound to kCartridgeOpen; an empty one
// needs no parameter. Pages, counts and the prefix search share it so that they agree on what a
// list contains.
QString listFilter(CartridgeList list)
{
    switch (list) {
    case CartridgeList::OpenByNumber:
    case CartridgeList::OpenByCustomer: return QStringLiteral("PS = ?");
    // PS <> ? is not true for a NULL status, so such rows need their own test. The brackets keep
    // the OR together when callers add further conditions with AND.
    case CartridgeList::Payable: return QStringLiteral("(PS IS NULL OR PS <> ?)");
    case CartridgeList::All: break;
    }
    return {};
}
} // namespace

// Pages continue from the last row shown instead of skipping a number of rows: after NR 00000120
// with count 50 come the next 50 higher numbers. Rows added or deleted earlier in the list
// therefore don't shift the page.
db::Read<QList<Cartridge>> cartridgePage(CartridgeList list, const Cartridge* after, int count)
{
    QStringList where;
    QVariantList params;
    if (const QString f = listFilter(list); !f.isEmpty()) {
        where << f;
        params << kCartridgeOpen;
    }
    const bool byCustomer = list == CartridgeList::OpenByCustomer;
    if (after) {
        if (byCustomer) {
            // Customers repeat, so NR breaks the tie: after ANA 00000005 comes ANA 00000009, then
            // BIA 00000002. The COALESCE here must match the one in ORDER BY, or rows with a NULL
            // customer would be lost between pages.
            const db::KeysetAfter next = db::keysetAfter(QStringLiteral("COALESCE(C1, '')"), QStringLiteral("NR"), after->customer,
                                                         after->nr);
            where << next.sql;
            params << next.params;
        } else {
            where << QStringLiteral("NR > ?");
            params << after->nr;
        }
    }
    QString tail = where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND "));
    tail += byCustomer ? QStringLiteral(" ORDER BY COALESCE(C1, ''), NR") : QStringLiteral(" ORDER BY NR");
    tail += QStringLiteral(" LIMIT ?");
    // The placeholders are positional: status filter first, then the continuation, and the limit
    // last.
    params << count;
    return cartridges(tail, params);
}

db::Read<int> cartridgeCount(CartridgeList list)
{
    const QString f = listFilter(list);
    QString error;
    auto rows = db::selectRows(kCartridgeFile,
                               QStringLiteral("SELECT COUNT(*) AS N FROM CARTU") + (f.isEmpty() ? QString() : QStringLiteral(" WHERE ") + f),
                               f.isEmpty() ? QVariantList{} : QVariantList{kCartridgeOpen}, &error);
    if (!rows) return db::Read<int>::failure(error);
    return db::Read<int>::of(rows->isEmpty() ? 0 : rows->first().value(QStringLiteral("N")).toInt());
}

db::Read<QString> firstPayableNumber(const QString& prefix)
{
    QString error;
    // Numbers starting with the prefix sort directly from the prefix on, so checking one row is
    // enough. For prefix 0000012, a first hit of 00000125 is returned; a first hit of 00000131
    // proves that none starts with it.
    auto rows = db::selectRows(kCartridgeFile,
                               QStringLiteral("SELECT NR FROM CARTU WHERE %1 AND NR >= ? ORDER BY NR LIMIT 1")
                                   .arg(listFilter(CartridgeList::Payable)),
                               {kCartridgeOpen, prefix}, &error);
    if (!rows) return db::Read<QString>::failure(error);
    const QString nr = rows->isEmpty() ? QString() : db::text(rows->first(), QStringLiteral("NR"));
    return db::Read<QString>::of(nr.startsWith(prefix) ? nr : QString());
}

// Both end dates are included. A status that is set but empty still filters on the empty text;
// just an absent optional lists all statuses.
db::Read<QList<Cartridge>> periodCartridges(const QDate& from, const QDate& to, const std::optional<QString>& status)
{
    if (status) return cartridges(QStringLiteral("WHERE PS = ? AND DATA >= ? AND DATA <= ? ORDER BY NR"),
                                  {*status, dates::bind(from), dates::bind(to)});
    return cartridges(QStringLiteral("WHERE DATA >= ? AND DATA <= ? ORDER BY C1, NR"), {dates::bind(from), dates::bind(to)});
}

// ESTOQUE = "S" remembers that this cartridge was already added to stock. Approving it adds 1 and
// sets the flag; moving it to another status and approving it again changes the status alone.
// Leaving the approved status does not take the unit back.
db::Result saveCartridgeStatus(const StatusSave& s, bool* found)
{
    if (found) *found = false;
    db::Transaction tx({kCartridgeFile, kProductsFile});
    const QString table = tx.table(kCartridgeFile, kCartridgeTable);
    auto q = tx.select(QStringLiteral("SELECT C3, ESTOQUE FROM %1 WHERE NR = ?").arg(table), {s.nr},
                       QStringLiteral("leitura dos cartuchos"), kCartridgeFile);
    if (!q) return tx.commit();
    // The transaction ends with nothing written, and found stays false. It is false after a failed
    // read too, so the result has to be looked at first.
    if (!q->next()) return tx.commit();
    if (found) *found = true;
    const QString description = q->str(0);
    bool entered = q->str(1) == QLatin1String("S");
    if (s.status == kCartridgeApproved && !entered) {
        auto p = tx.select(QStringLiteral("SELECT CODIGO FROM %1 WHERE E5 = ? COLLATE FOLD LIMIT 1")
                               .arg(tx.table(kProductsFile, QStringLiteral("ESTO"))),
                           {description}, QStringLiteral("leitura dos produtos"), kProductsFile);
        // When no product has this description the status is still saved and the flag stays unset,
        // so a later save as approved tries the stock again.
        if (p && p->next()) {
            const QString code = p->str(0);
            if (products::changeStock(tx, code, 1) == products::StockChange::Changed) entered = true;
        }
    }
    QString sql = QStringLiteral("UPDATE %1 SET PS = ?, TT = ?, ESTOQUE = ?").arg(table);
    QVariantList params{s.status, s.technician, entered ? QStringLiteral("S") : QString()};
    // The column and its value are added together, ahead of the number for WHERE, to keep
    // placeholders and parameters aligned.
    if (!s.testDate.isEmpty()) {
        sql += QStringLiteral(", DT = ?");
        params << s.testDate;
    }
    params << s.nr;
    tx.exec(sql + QStringLiteral(" WHERE NR = ?"), params, QStringLiteral("gravação do cartucho"), kCartridgeFile);
    return tx.commit();
}

// Removes the cartridge row alone: stock added on approval and cash debits already posted stay as
// they are.
db::Result deleteCartridge(const QString& nr)
{
    db::Transaction tx(kCartridgeFile);
    db::deleteRows(tx, kCartridgeFile, kCartridgeTable, QStringLiteral("NR"), nr);
    return tx.commit();
}

db::Result addCartridgeNote(const QString& name, const QString& value)
{
    db::Transaction tx(kCartridgeNotesFile);
    db::insertRow(tx, kCartridgeNotesFile, QStringLiteral("ADI"), {{"A3", name.toUpper()}, {"A4", value}});
    return tx.commit();
}

db::Result deleteCartridgeNote(const QString& name)
{
    db::Transaction tx(kCartridgeNotesFile);
    const QString table = tx.table(QStringLiteral("ADI"));
    // Names may repeat; the rowid subquery removes one row per call.
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 WHERE A3 = ? LIMIT 1)").arg(table), {name},
            QStringLiteral("exclusão"), kCartridgeNotesFile);
    return tx.commit();
}

// Missing, open and already paid cartridges all come back as an empty optional. This is an early
// check for the screen; payCartridges tests the same conditions again when it writes.
db::Read<std::optional<Cartridge>> payableCartridge(const QString& nr)
{
    auto r = cartridgeByNr(nr);
    if (!r) return r;
    if (*r && ((*r)->status == kCartridgeOpen || (*r)->paid)) return db::Read<std::optional<Cartridge>>::of(std::nullopt);
    return r;
}

// All or nothing: if the third of three cartridges is no longer payable, the marks on the first
// two are rolled back and no cash entry is made. The total is posted as given, not summed from the
// rows. A number listed twice is refused too, since its second pass reads the mark just set.
PaymentOutcome payCartridges(const QStringList& nrs, Money total, const QString& plano, const QDate& today)
{
    PaymentOutcome out;
    db::Transaction tx({kCartridgeFile, cash::kCashFile});
    const QString table = tx.table(kCartridgeFile, kCartridgeTable);
    for (const QString& nr : nrs) {
        auto q = tx.select(QStringLiteral("SELECT PS, PAGO FROM %1 WHERE NR = ?").arg(table), {nr},
                           QStringLiteral("leitura dos cartuchos"), kCartridgeFile);
        if (!q) break;
        // Checked again under the write lock: another station may have paid it meanwhile.
        if (!q->next() || q->str(0) == kCartridgeOpen || q->str(1) == QLatin1String("S")) {
            // This path leaves result unset, so callers must test unavailable before they look at
            // it.
            out.unavailable = true;
            tx.rollback();
            return out;
        }
        tx.exec(QStringLiteral("UPDATE %1 SET PAGO = 'S' WHERE NR = ?").arg(table), {nr},
                QStringLiteral("gravação do cartucho"), kCartridgeFile);
    }
    cash::Entry c;
    c.date = today;
    c.operation = cash::kDebit;
    c.type = QStringLiteral("CARTUCHO");
    c.amount = total;
    c.history = QStringLiteral("REC.PGTO. CARTUCHO");
    c.plano = plano;
    if (tx.ok()) out.cashNumber = cash::appendEntry(tx, c);
    out.result = tx.commit();
    // A cash number from a failed commit belongs to no stored entry, so it is not passed on.
    if (!out.result) out.cashNumber.clear();
    return out;
}

// Lays out the receipt as plain text lines and leaves printing to the caller. The total is printed
// as given, and the time comes in as an argument, so the same input gives the same document.
printerport::Document paymentReceipt(const QList<ReceiptLine>& rows, Money total, const QDateTime& now)
{
    const QString rule = QStringLiteral("  ") + QString(53, QLatin1Char('-'));
    printerport::Document d;
    d.line(QStringLiteral(" ")).line(rule).line(QStringLiteral("   COMPROVANTE DE PAGAMENTO DE CARTUCHO(S)")).line(rule);
    d.line(QStringLiteral("  ") + dates::toDisplay(now.date()) + QString(25, QLatin1Char(' '))
           + now.time().toString(QStringLiteral("HH:mm")));
    d.line(rule).line(QStringLiteral("  Nr. Controle   Status                     - Sub.Total"));
    for (const ReceiptLine& r : rows)
        d.line(QStringLiteral("  ") + cut31(r.nr) + QStringLiteral("   ") + cut31(r.status) + QStringLiteral(" ")
               + cut31(r.value.toString()));
    d.line(rule).line(QStringLiteral("                     TOTAL: ") + QStringLiteral("  R$ ") + total.toString());
    for (int i = 0; i < 4; ++i) d.line(QStringLiteral(" "));
    d.line(QStringLiteral("  Recebi o valor acima , referente ao pagamento do(s)")).line(QStringLiteral("  acima indicados."));
    for (int i = 0; i < 6; ++i) d.line(QStringLiteral(" "));
    // 28 spaces and 28 dashes put the signature line on the right half of the page, above its
    // caption.
    d.line(QString(28, QLatin1Char(' ')) + QString(28, QLatin1Char('-')));
    d.line(QStringLiteral("                                     Ass. Cliente"));
    for (int i = 0; i < 6; ++i) d.line(QStringLiteral(" "));
    return d;
}

} // namespace service
