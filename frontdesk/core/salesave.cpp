/*
 * Stores a counter sale with its instalments, stock, cash and receivables, reads it back, steps
 * through sale numbers and reverses a sale. saveSale first completes and checks the sheet in
 * memory, then does all its writing in one transaction with a single commit at the end. Each
 * stored line repeats the sale's heading values, so loadSale can take them from the first row. The
 * save marks in baixou the lines that lowered stock, and reverseSale relies on that mark to return
 * the right quantities. reverseSale works on the sale, instalment and product files only.
 */
#include "frontdesk/core/salesave.h"

#include "accounts/core/accounts.h"
#include "cash/core/entries.h"
#include "common/core/numbering.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"
#include "common/snapshot.h"
#include "frontdesk/core/paymentforms.h"
#include "products/core/product.h"
#include "products/core/stock.h"

#include <QTime>

namespace frontdesk {

namespace {

// Only the flag is trimmed and upper-cased, so word must be given in capitals: " sim " matches
// "SIM". It is read as UTF-8 because of the accent in "NÃO".
bool says(const QString& flag, const char* word)
{
    return flag.trimmed().toUpper() == QString::fromUtf8(word);
}

// nullopt means the text is no number. Where an empty cell has to be refused, saveSale tests for
// that separately.
std::optional<Money> amountOf(const QString& text)
{
    return Money::parse(text.trimmed());
}

// A number kept as REAL, written back as the screen shows a typed number ("10", "5,5").
QString numberText(const QVariant& v)
{
    // An empty column gives an empty box, not "0".
    if (v.isNull()) return {};
    return plainNumber(Money::fromDouble(v.toDouble()));
}

// A text that is no number becomes a null column instead of stopping the save; used for the
// discount and the surcharge.
QVariant numberOf(const QString& text)
{
    const std::optional<Money> m = amountOf(text);
    return m ? QVariant(m->toDouble()) : QVariant();
}

// row counts from 0, the message from 1, as the clerk counts.
QString lineQuantityError(int row) { return QStringLiteral("Quantidade inválida no item %1.").arg(row + 1); }

// Puts the transaction's name for the sale table in place of %1; the values themselves stay as ?
// parameters.
QString saleSql(const QString& sql, db::Transaction& tx)
{
    return sql.arg(tx.table(kSaleFile, kSaleTable));
}

} // namespace

// Splits the sale into at most two cash credits. With a total of 100,00 and 30,00 paid, 30,00 goes
// in under paidIn and 70,00 under the form, if the form takes the balance as cash. With 120,00
// paid, a single credit of 100,00 results and the 20,00 of change is left out.
QList<CashCredit> cashCredits(const Money& total, const Money& paid, const QString& form, const QString& paidIn,
                              const QString& toCash, const QString& toReceivables)
{
    QList<CashCredit> out;
    const QString paidType = paidIn.trimmed().isEmpty() ? QStringLiteral("0") : paidIn;
    // The change handed back is no income: the cash receives at most the total.
    const Money atCounter = paid > total ? total : paid;
    if (atCounter > Money()) out << CashCredit{atCounter, paidType};
    // The balance is counted once: as receivables when the form posts instalments, else in the
    // cash only when the form takes it as cash (a card, a cheque).
    const bool balanceToCash = !says(toReceivables, "SIM") && !says(toCash, "NÃO");
    if (balanceToCash && total - atCounter > Money()) out << CashCredit{total - atCounter, form};
    return out;
}

// Takes the sheet by value, because it fills in defaults and instalments as it goes. The completed
// sheet is handed back in out.sheet after the commit only; a refusal carries its reason and
// message, and the caller's own sheet is unchanged.
SaleSaved saveSale(SaleSheet s)
{
    SaleSaved out;
    auto refuse = [&out](SaveRefusal why, const QString& message) {
        out.refusal = why;
        out.result = db::Result::failure(message);
        return out;
    };
    // An empty paid box means nothing was paid. It is filled here so that the check on the amount
    // below refuses only texts that are no number and negative amounts.
    if (s.paid.trimmed().isEmpty()) s.paid = QStringLiteral("0,00");
    if (s.lines.isEmpty()) return refuse(SaveRefusal::NoItems, kNoItems);
    if (s.form.trimmed().isEmpty()) return refuse(SaveRefusal::NoPaymentForm, kNoPaymentForm);
    // The terms applied are those of the form named, as stored now, whether or not its box was
    // left: the form shown at opening posts as its settings say.
    {
        QString error;
        const std::optional<PaymentForm> f = paymentForm(s.form, &error);
        // A failed read stops the save, while a form that is simply not found does not: the sheet
        // then keeps the terms it came with.
        if (!error.isEmpty()) return refuse(SaveRefusal::Failed, error);
        if (f) {
            s.toCash = f->toCash;
            s.costCentre = f->costCentre;
            s.toReceivables = f->toReceivables;
            // No instalment count: the form's box was never left, so its count and first due
            // date were never shown either.
            if (s.instalmentCount.trimmed().isEmpty() && s.instalments.isEmpty()) {
                bool ok = false;
                const int n = f->instalments.trimmed().toInt(&ok);
                // A count that is empty, zero or no number is passed over here and becomes "1"
                // with the other defaults below.
                if (ok && n > 0) s.instalmentCount = QString::number(n);
                if (const std::optional<QDate> due = firstDueDate(f->firstDueDays, dates::currentDate()))
                    s.firstDue = dates::toDisplay(*due);
            }
        }
    }

    // The closing values: empty ones take their defaults. The balance and change are those of the
    // amount paid, so the stored sale never says it owes nothing when it was not paid.
    if (s.subtotal.trimmed().isEmpty()) s.subtotal = fmt::money(linesTotal(s.lines));
    // Must follow the subtotal's default, since an empty total takes over the subtotal.
    if (s.total.trimmed().isEmpty()) s.total = s.subtotal;
    const std::optional<Money> total = amountOf(s.total);
    const std::optional<Money> paid = amountOf(s.paid);
    const std::optional<Money> subtotal = amountOf(s.subtotal);
    // An amount paid below zero (pasted into the box) would post more than the sale to the cash.
    if (!paid || *paid < Money()) return refuse(SaveRefusal::BadPaid, kBadPaid);
    if (!total || !subtotal) return refuse(SaveRefusal::Failed, QString::fromUtf8(db::kNotDone));
    const PaidSplit split = splitPaid(*total, *paid);
    // The split fills only the boxes left empty: total 100,00 with 30,00 paid gives a balance of
    // 70,00. A balance or change already on the sheet is kept.
    if (s.balance.trimmed().isEmpty()) s.balance = fmt::money(split.balance);
    if (s.change.trimmed().isEmpty()) s.change = fmt::money(split.change);
    // With "0" in place, an empty discount or surcharge is stored as zero and not as null.
    for (QString* f : {&s.discount, &s.surcharge, &s.paidIn})
        if (f->trimmed().isEmpty()) *f = QStringLiteral("0");
    if (s.instalmentCount.trimmed().isEmpty()) s.instalmentCount = QStringLiteral("1");
    if (s.toCash.trimmed().isEmpty()) s.toCash = QStringLiteral("SIM");
    const std::optional<Money> balance = amountOf(s.balance);
    const std::optional<Money> change = amountOf(s.change);
    // A balance or change that came filled in may still be no number; nothing has been written at
    // this point.
    if (!balance || !change) return refuse(SaveRefusal::Failed, QString::fromUtf8(db::kNotDone));

    const bool toReceivables = says(s.toReceivables, "SIM");
    bool countOk = false;
    const int count = s.instalmentCount.trimmed().toInt(&countOk);
    // Nothing owed, no instalment: a sale paid in full keeps no 0,00 rows or receivables.
    if (*balance <= Money()) s.instalments.clear();
    // A form that posts its instalments gets them even when "< Carrega >" was not pressed.
    if (toReceivables && s.instalments.isEmpty() && *balance > Money()) {
        // Without a readable first due date the schedule starts today, and without a usable count
        // it has one instalment. A balance of 100,00 in three gives 33,33, 33,33 and 33,34, the
        // last taking the rounding difference.
        QDate first = dates::fromDisplay(s.firstDue);
        if (!first.isValid()) first = dates::currentDate();
        for (const Instalment& i : buildInstalments(*balance, countOk && count >= 1 ? count : 1, first, s.form))
            s.instalments << InstalmentCells{QString::number(i.number), dates::toDisplay(i.due), i.document,
                                             fmt::money(i.value), i.form};
    }
    // The due date and value of an instalment as read from its cells, so that the texts are parsed
    // once, before the transaction opens.
    struct Parcel {
        QDate due;
        Money value;
    };
    // parcels and owed grow together: parcels[r] holds the parsed values of owed[r]. The inserts
    // and the receivables below use one index for both lists.
    QList<Parcel> parcels;
    QList<InstalmentCells> owed;
    for (int r = 0; r < s.instalments.size(); ++r) {
        const InstalmentCells& c = s.instalments[r];
        const QDate due = dates::fromDisplay(c.due.trimmed());
        // An empty value is refused, unlike a "0,00", which is a readable amount and only drops
        // its row.
        const std::optional<Money> value = c.value.trimmed().isEmpty() ? std::nullopt : amountOf(c.value);
        if (!due.isValid() || !value)
            return refuse(SaveRefusal::BadInstalment,
                          QStringLiteral("Parcela %1: vencimento ou valor inválido.").arg(r + 1));
        if (value->isZero()) continue;  // a 0,00 row owes nothing
        parcels << Parcel{due, *value};
        owed << c;
    }
    // Puts the filtered rows back on the sheet. Without this a dropped 0,00 row would shift
    // s.instalments against parcels, and due dates would go to the wrong rows.
    s.instalments = owed;
    // Quantities are read for all lines before the transaction opens, so a bad one on the last
    // line is found before stock has been touched. quantities[r] belongs to s.lines[r].
    QList<double> quantities;
    for (int r = 0; r < s.lines.size(); ++r) {
        const std::optional<Money> q = amountOf(s.lines[r].quantity);
        if (!q || s.lines[r].quantity.trimmed().isEmpty()) return refuse(SaveRefusal::Failed, lineQuantityError(r));
        quantities << q->toDouble();
    }

    // One transaction over the five files: the sale, its stock, its cash and its receivables are
    // committed together, and the refusals below all return before the commit.
    db::Transaction tx({kSaleFile, kInstalmentFile, products::kProductFile, cash::kCashFile, accounts::kAccountsFile});
    if (!tx.ok()) return refuse(SaveRefusal::Failed, tx.error());
    // A sheet that already has a number is refused either way; the look-up only decides which
    // message the clerk gets. This function does not update a stored sale.
    if (!s.number.trimmed().isEmpty()) {
        auto found = tx.select(saleSql(QStringLiteral("SELECT 1 FROM %1 WHERE numero = ? LIMIT 1"), tx), {s.number},
                               QStringLiteral("leitura de vendas"), kSaleFile);
        if (!found) return refuse(SaveRefusal::Failed, tx.error());
        if (found->next()) return refuse(SaveRefusal::AlreadySaved, kAlreadySaved);
        // Reversed at another station since it was shown: storing it again would post it twice.
        return refuse(SaveRefusal::DeletedMeanwhile, db::kDeletedMeanwhile);
    }
    // Drawn in the same transaction that inserts the rows, so the number and the sale under it are
    // committed together. An empty number means the draw failed.
    const QString number = db::nextNumber(tx, kSaleFile, kSaleTable, QStringLiteral("numero"), kSaleNumberWidth);
    if (number.isEmpty()) return refuse(SaveRefusal::Failed, tx.error());

    // Date and hour are taken once, so the rows of a sale agree even when the save runs past
    // midnight; the cash entries and receivables use the same date.
    const QDate today = dates::currentDate();
    const QVariant day = dates::bind(today);
    const QString hour = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const bool lowerStock = says(s.salesLowerStock, "SIM");
    bool countIsNumber = false;
    const int storedCount = s.instalmentCount.trimmed().toInt(&countIsNumber);
    // Mind the names: total holds the subtotal, and total1 the amount after discount and
    // surcharge. The values bound below have to follow this column order exactly.
    const QString insertLine = saleSql(
        QStringLiteral("INSERT INTO %1 (numero, linha, tabela, vendedor, nominal, documento, telefone, data, hora, "
                       "forma, total, desconto, acrescimo, total1, entrada, pagoem, saldo, troco, nrpar, quantidade, "
                       "codigo, descricao, unitario, subtotal, custo, baixou) "
                       "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        tx);
    for (int r = 0; r < s.lines.size(); ++r) {
        const SaleLine& l = s.lines[r];
        QVariant cost;
        bool lowered = false;
        if (lowerStock) {
            const products::StockChange c = products::changeStock(tx, l.code, -quantities[r]);
            if (c == products::StockChange::Failed) return refuse(SaveRefusal::Failed, tx.error());
            // Only a real change of stock sets the mark and reads the cost. With any other outcome
            // short of a failure the line is still sold, with no cost and baixou 0, and a reversal
            // returns nothing for it.
            if (c == products::StockChange::Changed) {
                lowered = true;
                if (const std::optional<Money> e19 = products::finalCost(tx, l.code)) cost = e19->toVariant();
                // finalCost may come back empty just because there is no cost; the state of the
                // transaction tells that apart from a failed read.
                if (!tx.ok()) return refuse(SaveRefusal::Failed, tx.error());
            }
        }
        tx.exec(insertLine,
                {number, r + 1, s.table, s.seller, s.customer, s.document, s.phone, day, hour, s.form,
                 subtotal->toVariant(), numberOf(s.discount), numberOf(s.surcharge), total->toVariant(),
                 paid->toVariant(), s.paidIn, balance->toVariant(), change->toVariant(),
                 countIsNumber ? QVariant(storedCount) : QVariant(), quantities[r], l.code, l.description,
                 l.unitPrice.roundedCents().toVariant(), l.subtotal.roundedCents().toVariant(), cost, lowered ? 1 : 0},
                QStringLiteral("inclusão da venda"), kSaleFile);
        if (!tx.ok()) return refuse(SaveRefusal::Failed, tx.error());
    }

    if (!s.instalments.isEmpty()) {
        const QString c50x = tx.table(kInstalmentFile, kInstalmentTable);
        // Clears rows that may still stand under this number, so they cannot mix with the new
        // schedule.
        tx.exec(QStringLiteral("DELETE FROM %1 WHERE numero = ?").arg(c50x), {number},
                QStringLiteral("parcelas da venda"), kInstalmentFile);
        const QString insert = QStringLiteral("INSERT INTO %1 (numero, linha, parcela, vencimento, documento, valor, "
                                              "forma) VALUES (?,?,?,?,?,?,?)")
                                   .arg(c50x);
        for (int r = 0; r < s.instalments.size(); ++r) {
            const InstalmentCells& c = s.instalments[r];
            tx.exec(insert,
                    {number, r + 1, c.number, dates::bind(parcels[r].due), c.document, parcels[r].value.toVariant(),
                     c.form},
                    QStringLiteral("parcelas da venda"), kInstalmentFile);
        }
        if (!tx.ok()) return refuse(SaveRefusal::Failed, tx.error());
    }

    // An entry is made for each credit cashCredits returns, which may be none, as when nothing is
    // paid and the whole balance goes to receivables. The sale number serves as the document and
    // links the entry to the sale.
    for (const CashCredit& c : cashCredits(*total, *paid, s.form, s.paidIn, s.toCash, s.toReceivables)) {
        cash::Entry e;
        e.date = today;
        e.operation = cash::kCredit;
        e.document = number;
        e.type = c.type;
        e.amount = c.amount;
        e.history = QStringLiteral("Venda ") + s.customer;
        e.plano = s.costCentre;
        if (cash::appendEntry(tx, e).isEmpty()) return refuse(SaveRefusal::Failed, tx.error());
    }

    if (toReceivables) {
        // One open receivable per instalment kept above, with its parsed date and value. The
        // schedule built here covers the balance alone, so the amount paid at the counter is not
        // posted a second time.
        for (int r = 0; r < s.instalments.size(); ++r) {
            accounts::Account a;
            a.operation = accounts::kReceivable;
            a.issued = today;
            a.due = parcels[r].due;
            a.document = s.instalments[r].document;
            a.amount = parcels[r].value;
            a.history = QStringLiteral("Venda Balcão Nr: ") + number;
            a.type = s.form;
            a.subAccount = s.costCentre;
            a.name = s.customer;
            a.group = s.costCentre;
            a.mark = accounts::kOpen;
            if (accounts::appendAccount(tx, a).isEmpty()) return refuse(SaveRefusal::Failed, tx.error());
        }
    }

    const db::Result committed = tx.commit();
    if (!committed) return refuse(SaveRefusal::Failed, committed.message);
    // The number goes on the sheet only once the commit has succeeded, so a failed save does not
    // hand back a number that was not stored.
    s.number = number;
    out.sheet = s;
    return out;
}

// nullopt has two meanings: with *error filled the read failed, with *error untouched the number
// is blank or no such sale exists. Callers should therefore pass an error text that is empty.
std::optional<SaleSheet> loadSale(const QString& number, QString* error)
{
    if (number.trimmed().isEmpty()) return std::nullopt;
    QString err;
    const auto rows = db::selectRows(
        kSaleFile,
        QStringLiteral("SELECT tabela, vendedor, nominal, documento, telefone, data, forma, total, desconto, acrescimo, "
                       "total1, entrada, pagoem, saldo, troco, nrpar, quantidade, codigo, descricao, unitario, subtotal "
                       "FROM c50 WHERE numero = ? ORDER BY numero, linha"),
        {number}, &err);
    if (!rows) {
        if (error) *error = err;
        return std::nullopt;
    }
    if (rows->isEmpty()) return std::nullopt;
    SaleSheet s;
    s.number = number;
    // The heading is the same in each row of the sale, so the first one is enough; the lines
    // themselves are collected from all rows below.
    const QVariantMap& h = rows->first();
    s.table = db::text(h, "tabela");
    s.seller = db::text(h, "vendedor");
    s.customer = db::text(h, "nominal");
    s.document = db::text(h, "documento");
    s.phone = db::text(h, "telefone");
    s.date = dates::toDisplay(dates::fromVariant(h.value("data")));
    s.form = db::text(h, "forma");
    s.subtotal = fmt::money(Money::fromVariant(h.value("total")));
    s.discount = numberText(h.value("desconto"));
    s.surcharge = numberText(h.value("acrescimo"));
    s.total = fmt::money(Money::fromVariant(h.value("total1")));
    s.paid = fmt::money(Money::fromVariant(h.value("entrada")));
    s.paidIn = db::text(h, "pagoem");
    s.balance = fmt::money(Money::fromVariant(h.value("saldo")));
    s.change = fmt::money(Money::fromVariant(h.value("troco")));
    s.instalmentCount = db::text(h, "nrpar");
    for (const QVariantMap& r : *rows) {
        SaleLine l;
        l.quantity = numberText(r.value("quantidade"));
        l.code = db::text(r, "codigo");
        l.description = db::text(r, "descricao");
        l.unitPrice = Money::fromVariant(r.value("unitario"));
        l.subtotal = Money::fromVariant(r.value("subtotal"));
        // Marks the line as read back, which changes how its amounts are shown. The ICMS and tax
        // situation have no column and stay empty, so exportSale refuses a sale loaded this way.
        l.stored = true;
        s.lines << l;
    }
    // A sale without instalments gives an empty list here, which is no error; only a failed read
    // drops the sale already collected.
    const auto parcels = db::selectRows(kInstalmentFile,
                                        QStringLiteral("SELECT parcela, vencimento, documento, valor, forma FROM C50 "
                                                       "WHERE numero = ? ORDER BY numero, linha"),
                                        {number}, &err);
    if (!parcels) {
        if (error) *error = err;
        return std::nullopt;
    }
    for (const QVariantMap& p : *parcels)
        s.instalments << InstalmentCells{db::text(p, "parcela"), dates::toDisplay(dates::fromVariant(p.value("vencimento"))),
                                         db::text(p, "documento"), fmt::money(Money::fromVariant(p.value("valor"))),
                                         db::text(p, "forma")};
    return s;
}

namespace {
// An empty result means either no such row or a failed read; *error tells which.
QString numberBy(const QString& sql, const QVariantList& params, QString* error)
{
    return db::selectText(kSaleFile, sql, params, error);
}
} // namespace

QString firstSaleNumber(QString* error)
{
    // Sale numbers are texts, so they are ordered by value: as plain text "10" would come before
    // "9".
    return numberBy(QStringLiteral("SELECT numero FROM c50 ORDER BY CAST(numero AS INTEGER) LIMIT 1"), {}, error);
}

QString lastSaleNumber(QString* error)
{
    return numberBy(QStringLiteral("SELECT numero FROM c50 ORDER BY CAST(numero AS INTEGER) DESC LIMIT 1"), {}, error);
}

// The number given need not exist: it serves as a limit only, so stepping back still works from a
// sale that was reversed meanwhile. Empty when there is no earlier one.
QString saleNumberBefore(const QString& number, QString* error)
{
    return numberBy(QStringLiteral("SELECT numero FROM c50 WHERE CAST(numero AS INTEGER) < ? "
                                   "ORDER BY CAST(numero AS INTEGER) DESC LIMIT 1"),
                    {db::leadingNumber(number)}, error);
}

// The mirror of saleNumberBefore: the nearest higher number, or empty after the last sale.
QString saleNumberAfter(const QString& number, QString* error)
{
    return numberBy(QStringLiteral("SELECT numero FROM c50 WHERE CAST(numero AS INTEGER) > ? "
                                   "ORDER BY CAST(numero AS INTEGER) LIMIT 1"),
                    {db::leadingNumber(number)}, error);
}

// Compares the text exactly, leading zeros included, so a typed number should go through
// saleNumberText first. A failed read also gives false, so *error has to be looked at before
// concluding that the sale is missing.
bool saleExists(const QString& number, QString* error)
{
    if (number.trimmed().isEmpty()) return false;
    return !numberBy(QStringLiteral("SELECT numero FROM c50 WHERE numero = ? LIMIT 1"), {number}, error).isEmpty();
}

// Brings a typed number to the stored form: "12" is filled with zeros on the left up to
// kSaleNumberWidth, and a longer number is not cut. A text that is no number, or a negative one,
// comes back only trimmed.
QString saleNumberText(const QString& typed)
{
    bool ok = false;
    const qint64 n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return typed.trimmed();
    return QString::number(n).rightJustified(kSaleNumberWidth, QLatin1Char('0'));
}

// Undoes a save in one transaction: the instalments go first, then the marked quantities are read
// and returned to stock, and the sale rows go last, because they are the record of what was taken.
db::Result reverseSale(const QString& number)
{
    db::Transaction tx({kSaleFile, kInstalmentFile, products::kProductFile});
    if (!tx.ok()) return tx.status();
    const QString c50 = tx.table(kSaleFile, kSaleTable);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE numero = ?").arg(tx.table(kInstalmentFile, kInstalmentTable)), {number},
            QStringLiteral("estorno da venda"), kInstalmentFile);
    struct Taken {
        QString code;
        double quantity;
    };
    // The quantities are gathered into a list first, and the block ends the query before stock is
    // changed.
    QList<Taken> taken;
    {
        auto q = tx.select(QStringLiteral("SELECT codigo, quantidade FROM %1 WHERE numero = ? AND baixou = 1").arg(c50),
                           {number}, QStringLiteral("estorno da venda"), kSaleFile);
        if (!q) return tx.status();
        while (q->next()) taken << Taken{q->str(0), q->value(1).toDouble()};
    }
    {
        // An empty list of taken lines does not prove the sale is gone, since it may have lowered
        // no stock; hence this separate look-up. When the sale is missing, the return comes before
        // the commit, so the instalment delete above is not committed either.
        auto q = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE numero = ? LIMIT 1").arg(c50), {number},
                           QStringLiteral("estorno da venda"), kSaleFile);
        if (!q) return tx.status();
        if (!q->next()) return db::Result::failure(db::kDeletedMeanwhile);
    }
    // Only what the save took goes back: a line sold while sales did not lower stock changes nothing.
    for (const Taken& t : taken)
        if (products::changeStock(tx, t.code, t.quantity) == products::StockChange::Failed) return tx.status();
    // Deletes all lines of the sale, including those that did not lower stock.
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE numero = ?").arg(c50), {number}, QStringLiteral("estorno da venda"),
            kSaleFile);
    return tx.commit();
}

} // namespace frontdesk
