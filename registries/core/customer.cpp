/*
 * Converts customer records between stored rows and the texts of a form, and reads, saves and
 * deletes them. The field lists drive both conversions: customerRowFromForm() builds the row to
 * write, customerFormFromRow() the texts to show, and those same texts serve to detect that a
 * record changed since it was loaded. Saving replaces the whole row inside one transaction. The
 * last part gathers a customer's history from three other databases, linked by name and not by
 * code.
 */
#include "registries/core/customer.h"
#include "common/db.h"

#include "common/dates.h"
#include "common/format.h"
#include "common/money.h"

#include <QSqlError>

#include <QDate>

namespace registries {

namespace {

// Both ends are included: makeList("A", 1, 3, {"A2"}) gives A1 and A3.
QStringList makeList(const char* first, int from, int to, const QStringList& skip = {})
{
    QStringList out;
    for (int i = from; i <= to; ++i) {
        const QString f = QString::fromLatin1(first) + QString::number(i);
        if (!skip.contains(f)) out << f;
    }
    return out;
}

// Text held by a stored date field: ISO text (ours), or a dd/mm/yyyy text another writer left.
QString dateForScreen(const QVariant& v)
{
    if (v.isNull()) return {};
    const QString raw = v.toString().trimmed();
    // Ten characters hold the date part, so "2024-03-05 00:00:00" is read as 2024-03-05 and shown
    // as 05/03/2024.
    const QString iso = dates::isoToDisplay(raw.left(10));
    if (!iso.isEmpty()) return iso;
    if (dates::fromDisplay(raw).isValid()) return raw;
    return {};
}

// A stored integer counts ten-thousandths: 12345600 is shown as "1.234,56". Text is treated as a
// typed amount unless it is a whole number, which goes the same way as a stored integer.
QString moneyForScreen(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QString) {
        // A row written by another writer may hold the amount as typed text.
        const QString t = v.toString().trimmed();
        if (t.isEmpty()) return {};
        bool isInteger = false;
        t.toLongLong(&isInteger);
        if (!isInteger) {
            auto m = Money::parse(t);
            // Text that is no amount is shown as it stands, so the user sees what the row holds.
            return m ? m->format(QStringLiteral("#,##0.00")) : t;
        }
    }
    return Money::fromVariant(v).format(QStringLiteral("#,##0.00"));
}

// An empty text that the storage keeps as text, not as null.
QString textValue(const QString& t)
{
    return t.isNull() ? QStringLiteral("") : t;
}

// The places of an alphanumeric CNPJ: digits and capital letters.
QString cnpjPlaces(const QString& t)
{
    // Slashes, dashes and blanks fall out and small letters become capitals, so an untouched mask
    // gives an empty text.
    QString out;
    for (QChar c : t)
        if (c.isDigit() || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c.toUpper();
    return out;
}

QString digitsOf(const QString& t)
{
    // Starts as empty text and not as a null string, so a document without digits is stored as
    // text, in line with textValue().
    QString out = QStringLiteral("");
    for (QChar c : t)
        if (c.isDigit()) out += c;
    return out;
}

// customerByField() writes the field name into the SQL, where it cannot be bound like a value, so
// a new look-up field must be added here first.
const QStringList kLookupFields = {"A1", "A2", "A4", "A5", "A23", "A24", "A25", "A27"};

} // namespace

const QStringList& customerDateFields()
{
    static const QStringList f = {"A3", "A34", "DR", "D9", "D13"};
    return f;
}

const QStringList& customerMoneyFields()
{
    static const QStringList f = {"A31", "A32", "D4", "D12"};
    return f;
}

const QStringList& customerFlagFields()
{
    static const QStringList f = {"A39", "A40", "A41", "A42"};
    return f;
}

// Holds the fields stored just as typed. Dates, money and the documents A23, A24 and D10 are
// skipped because customerRowFromForm() converts them on its own, and the flags lie beyond A38.
const QStringList& customerTextFields()
{
    static const QStringList f = [] {
        QStringList all = makeList("A", 1, 38, {"A3", "A23", "A24", "A31", "A32", "A33", "A34", "A37"});
        all << makeList("D", 1, 18, {"D4", "D9", "D10", "D12", "D13"}) << QStringLiteral("MEMO");
        return all;
    }();
    return f;
}

const QStringList& customerFormFields()
{
    static const QStringList f = [] {
        QStringList all{QStringLiteral("CODIGO")};
        all << makeList("A", 1, 42, {"A33", "A37"}) << QStringLiteral("DR") << QStringLiteral("MEMO")
            << makeList("D", 1, 18);
        return all;
    }();
    return f;
}

// The plain texts are copied first and the converted fields set after them. A26 is among the texts
// as well, so its default class has to be written later or the empty text would stand.
QVariantMap customerRowFromForm(const CustomerForm& form, const QString& shopName)
{
    QVariantMap row;
    row[QStringLiteral("CODIGO")] = form.value(QStringLiteral("CODIGO"));
    for (const QString& f : customerTextFields()) row[f] = textValue(form.value(f));

    // The registration date is today when none was typed; the other dates stay absent.
    for (const QString& f : customerDateFields()) {
        const QDate d = dates::fromDisplay(form.value(f).trimmed());
        if (d.isValid())
            row[f] = dates::toIso(d);
        else if (f == QLatin1String("A3"))
            row[f] = dates::toIso(dates::currentDate());
        else
            row[f] = QVariant();
    }
    // An empty box is stored as zero, except A32, which stays null. Text that cannot be read as an
    // amount is stored as null in each of these fields.
    for (const QString& f : customerMoneyFields()) {
        const QString t = form.value(f).trimmed();
        auto m = Money::parse(t);
        if (t.isEmpty())
            row[f] = f == QLatin1String("A32") ? QVariant() : Money().toVariant();
        else
            row[f] = m ? m->toVariant() : QVariant();
    }
    // CNPJ kept in its masked form, absent when the box holds no digit.
    const QString cnpj = form.value(QStringLiteral("A23"));
    // Only the test uses the bare places; the value stored keeps its mask.
    row[QStringLiteral("A23")] = cnpjPlaces(cnpj).isEmpty() ? QVariant() : QVariant(cnpj.trimmed());
    row[QStringLiteral("A24")] = digitsOf(form.value(QStringLiteral("A24")));
    row[QStringLiteral("D10")] = digitsOf(form.value(QStringLiteral("D10")));
    // Just the exact text "S" sets a flag; anything else, a small "s" included, is stored as null.
    for (const QString& f : customerFlagFields())
        row[f] = form.value(f) == QLatin1String("S") ? QVariant(QStringLiteral("S")) : QVariant();
    QString cls = form.value(QStringLiteral("A26"));
    if (cls.isEmpty()) cls = QString::fromLatin1(kClassCustomer);
    row[QStringLiteral("A26")] = cls;
    row[QStringLiteral("NOME")] = shopName;
    return row;
}

// Each field is first taken as plain text, then dates, money and flags are overwritten with their
// screen form, so the order matters. NOME is not among the form's fields, so a different shop name
// alone does not count as a change to the record.
CustomerForm customerFormFromRow(const QVariantMap& row)
{
    CustomerForm form;
    for (const QString& f : customerFormFields()) form[f] = db::text(row, f);
    for (const QString& f : customerDateFields()) form[f] = dateForScreen(row.value(f));
    for (const QString& f : customerMoneyFields()) form[f] = moneyForScreen(row.value(f));
    for (const QString& f : customerFlagFields())
        form[f] = db::text(row, f) == QLatin1String("S") ? QStringLiteral("S") : QString();
    return form;
}

QString customerCodePicture(const QString& typed)
{
    const QString d = digitsOf(typed);
    // Past nine digits the number no longer fits a code: none rather than another customer's.
    if (d.size() > 9) return {};
    if (d.isEmpty()) return {};
    // The picture is made by asking for the key that follows the number before: "7" becomes 6, and
    // the key after 6 in four digits is "0007".
    return db::keyAfter(QString::number(db::leadingNumber(d) - 1), 4);
}

QString nextCustomerCode(db::Transaction& tx)
{
    return db::nextKey(tx, kCustomerFile, kCustomerTable, QStringLiteral("CODIGO"), 4);
}

// fields is a copy, and a CODIGO already in it is replaced by the new number. Without a number
// nothing is inserted.
QString insertCustomer(db::Transaction& tx, QVariantMap fields)
{
    const QString code = nextCustomerCode(tx);
    if (code.isEmpty()) return {};
    fields[QStringLiteral("CODIGO")] = code;
    return db::insertRow(tx, kCustomerFile, kCustomerTable, fields) ? code : QString();
}

std::optional<QVariantMap> customerByCode(const QString& code, QString* error)
{
    auto rows = db::selectRows(kCustomerFile, QStringLiteral("SELECT * FROM CADA WHERE CODIGO = ?"), {code}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    return rows->first();
}

// A field outside the list gives no row and leaves *error untouched.
std::optional<QVariantMap> customerByField(const QString& field, const QString& value, QString* error)
{
    if (!kLookupFields.contains(field)) return std::nullopt;
    // field comes from the fixed list above, never from typed text.
    auto rows = db::selectRows(kCustomerFile, QStringLiteral("SELECT * FROM CADA WHERE %1 = ? COLLATE FOLD").arg(field),
                               {value}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    // best points into rows, which must stay unchanged until the copy is returned.
    const QVariantMap* best = &rows->first();
    for (const QVariantMap& r : *rows)
        if (db::text(r, "CODIGO") < db::text(*best, "CODIGO")) best = &r;
    return *best;
}

// Goes through refusal, comparison with the loaded record and replacement in that order, and each
// early return comes before the first write. The code and class are filled in only after a
// successful commit, so callers should look at result first.
CustomerSaveOutcome saveCustomer(const CustomerForm& form, const QString& shop, const CustomerForm* loaded, bool overwrite)
{
    CustomerSaveOutcome out;
    if (form.value(QStringLiteral("A1")).isEmpty()) {
        out.result = db::Result::failure(QStringLiteral("O campo [Nome/Razão Social], não pode ficar em branco."));
        return out;
    }
    // The comparison and the replacement share this transaction; comparing outside it would leave
    // room for another writer in between.
    db::Transaction tx(kCustomerFile);
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    QString code = customerCodePicture(form.value(QStringLiteral("CODIGO")));
    // Both codes are compared in their four-digit picture, so "7" and "0007" are the same record.
    // With another code the form no longer stands for the loaded record, and the checks against it
    // are dropped.
    if (loaded && code != customerCodePicture(loaded->value(QStringLiteral("CODIGO")))) loaded = nullptr;
    if (!code.isEmpty() && loaded) {
        // The answer has three states: no value when the read failed, an empty inner value when
        // the row is gone, and otherwise the row.
        const auto stored = db::rowByKey(tx, kCustomerFile, kCustomerTable, QStringLiteral("CODIGO"), code);
        if (!stored) {
            out.result = tx.status();
            return out;
        }
        if (loaded && !*stored) {
            // Deleted elsewhere since it was loaded: never stored again.
            out.result = db::Result::failure(db::kDeletedMeanwhile);
            out.deletedMeanwhile = true;
            return out;
        }
        // The stored row is turned into screen texts first, so that both sides are in the same
        // form: a raw ISO date would differ from the dd/MM/yyyy text of the same day.
        if (!overwrite && db::recordChanged(*loaded, customerFormFromRow(**stored))) {
            out.result = db::Result::failure(db::kChangedMeanwhile);
            out.changedMeanwhile = true;
            return out;
        }
    }
    // The old row has to go before the insert, or the code would be there twice. With an empty
    // code there is nothing to replace and a new number is taken.
    if (!code.isEmpty())
        db::deleteRows(tx, kCustomerFile, kCustomerTable, QStringLiteral("CODIGO"), code);
    else
        code = nextCustomerCode(tx);
    QVariantMap row = customerRowFromForm(form, shop);
    // The form may hold the code as typed, such as "7"; the row must carry the padded "0007" that
    // was checked and deleted above.
    row[QStringLiteral("CODIGO")] = code;
    db::insertRow(tx, kCustomerFile, kCustomerTable, row);
    out.result = tx.commit();
    if (out.result.ok) {
        out.code = code;
        out.className = row.value(QStringLiteral("A26")).toString();
    }
    return out;
}

// The code is used exactly as given, so it must already have its stored form: "7" does not find
// "0007". *deleted becomes true only when a row was there and the commit succeeded.
db::Result deleteCustomer(const QString& code, bool* deleted)
{
    if (deleted) *deleted = false;
    db::Transaction tx(kCustomerFile);
    auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODIGO = ?").arg(tx.table(kCustomerTable)), {code});
    const bool exists = q && q->next() && q->value(0).toLongLong() > 0;
    if (exists) db::deleteRows(tx, kCustomerFile, kCustomerTable, QStringLiteral("CODIGO"), code);
    db::Result r = tx.commit();
    if (r.ok && deleted) *deleted = exists;
    return r;
}

// Deletes only if the stored row still gives the texts that the screen loaded. Unlike
// deleteCustomer(), it pads the code itself and tells a vanished row from a changed one.
db::WriteOutcome deleteLoadedCustomer(const CustomerForm& loaded)
{
    const QString code = customerCodePicture(loaded.value(QStringLiteral("CODIGO")));
    db::Transaction tx(kCustomerFile);
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    const auto stored = db::rowByKey(tx, kCustomerFile, kCustomerTable, QStringLiteral("CODIGO"), code);
    if (!stored) return db::WriteOutcome::failed(tx.status());
    if (!*stored) return db::WriteOutcome::staleAs(db::Stale::Deleted);
    if (db::recordChanged(loaded, customerFormFromRow(**stored))) return db::WriteOutcome::staleAs(db::Stale::Changed);
    db::deleteRows(tx, kCustomerFile, kCustomerTable, QStringLiteral("CODIGO"), code);
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(code) : db::WriteOutcome::failed(r);
}

// The two lists run in parallel: the same index in both belongs to one row, so neither may be
// sorted or filtered alone.
std::optional<NameLists> customerNameLists(QString* error)
{
    QSqlDatabase c = db::connection(kCustomerFile, error);
    if (!c.isOpen()) return std::nullopt;
    db::Query q(c, QStringLiteral("SELECT A1, A2 FROM CADA ORDER BY A1 COLLATE FOLD"));
    if (!q.exec()) {
        if (error) *error = db::describeError(q.raw().lastError(), kCustomerFile, QStringLiteral("leitura"));
        return std::nullopt;
    }
    NameLists out;
    q.raw().setForwardOnly(true);
    while (q.next()) {
        out.names << q.str(0);
        out.nicknames << q.str(1);
    }
    return out;
}

// Text that is no number counts as 0, so a result of 0 does not prove that the table is empty.
int customerCount()
{
    return db::selectText(kCustomerFile, QStringLiteral("SELECT COUNT(*) FROM CADA")).toInt();
}

QString shopName()
{
    // The table is looked for first, so a database without it gives an empty name instead of a
    // failing query.
    if (!db::tableExists(QStringLiteral("C15.Mdb"), QStringLiteral("C15"))) return {};
    return db::selectText(QStringLiteral("C15.Mdb"), QStringLiteral("SELECT NOME FROM C15 ORDER BY NOME"));
}

DocCheck checkCpf(const QString& digits)
{
    const QString d = digitsOf(digits);
    // The length decides before the check digits do: ten digits count as unfinished, not as wrong.
    if (d.size() != 11) return DocCheck::Clear;
    return fmt::isValidCpf(d) == fmt::Check::True ? DocCheck::Valid : DocCheck::Invalid;
}

DocCheck checkCnpj(const QString& masked)
{
    // Only digits and letters are counted, so "12345678/0001-9" has 13 places and is cleared
    // without a check.
    if (cnpjPlaces(masked).size() < 14) return DocCheck::Clear;
    switch (fmt::isValidCnpj(masked)) {
    case fmt::Check::True: return DocCheck::Valid;
    case fmt::Check::False: return DocCheck::Invalid;
    case fmt::Check::Error: return DocCheck::Unreadable;
    }
    return DocCheck::Invalid;
}

// ---------------------------------------------------------------- history

namespace {

// Unlike the registry screen, the history shows a date it cannot read as its raw text.
QString historyDate(const QVariant& v)
{
    const QString shown = dateForScreen(v);
    return shown.isEmpty() ? (v.isNull() ? QString() : v.toString()) : shown;
}

// Text such as "150,00" is parsed as a typed amount, while whole-number text and stored numbers go
// through Money::fromVariant(). Null and blank values give an empty text, not zero.
QString historyValue(const QVariant& v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty()) return {};
    if (v.typeId() == QMetaType::QString) {
        auto m = Money::parse(v.toString().trimmed());
        bool isInteger = false;
        v.toString().trimmed().toLongLong(&isInteger);
        if (m && !isInteger) return m->format(QStringLiteral("###,##0.00"));
    }
    return Money::fromVariant(v).format(QStringLiteral("###,##0.00"));
}

// Other subsystems' tables: their field names are matched without regard to case.
QVariant field(const QVariantMap& r, const QString& name)
{
    // The keys are compared one by one because the map's own look-up heeds case: "data" must also
    // find "DATA". A name that is absent gives a null value, which fieldText() turns into empty
    // text.
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

QString fieldText(const QVariantMap& r, const QString& name)
{
    const QVariant v = field(r, name);
    return v.isNull() ? QString() : v.toString();
}

// The rows of a book that may not be installed (none then); nullopt with *error when a read fails.
std::optional<QList<QVariantMap>> readIfPresent(const QString& file, const QString& table, const QString& sql,
                                                const QString& name, QString* error)
{
    // Three outcomes are kept apart: the check itself failed, the table is absent and counts as no
    // rows, or it is there and is read. The SQL must hold exactly one placeholder, for the name.
    const auto present = db::hasTable(file, table, error);
    if (!present) return std::nullopt;
    if (!*present) return QList<QVariantMap>{};
    return db::selectRows(file, sql, {name}, error);
}

} // namespace

// Passes on the value alone and drops the error, so a caller that must tell a failed read from an
// empty history needs readCustomerHistory().
History customerHistory(const QString& name) { return readCustomerHistory(name).value; }

// All three books are read before a row is built, and one failed read gives up the whole history,
// so a partial one is never returned as complete.
db::Read<History> readCustomerHistory(const QString& name)
{
    History h;
    QString error;
    const auto sales = readIfPresent(QStringLiteral("C50.MDB"), QStringLiteral("C50"),
                                     QStringLiteral("SELECT * FROM C50 WHERE nominal = ? COLLATE FOLD ORDER BY data"), name, &error);
    if (!sales) return db::Read<History>::failure(error);
    const auto services = readIfPresent(QStringLiteral("osfe.MDB"), QStringLiteral("osfe"),
                                        QStringLiteral("SELECT * FROM osfe WHERE k1 = ? COLLATE FOLD"), name, &error);
    if (!services) return db::Read<History>::failure(error);
    // This cada belongs to Contas.Mdb and holds account postings; it is not the customer table of
    // the same name.
    const auto finance = readIfPresent(QStringLiteral("Contas.Mdb"), QStringLiteral("cada"),
                                       QStringLiteral("SELECT * FROM cada WHERE d9 = ? COLLATE FOLD ORDER BY d3"), name, &error);
    if (!finance) return db::Read<History>::failure(error);
    // Sales come in order of date and the service rows are appended after them, so the joined list
    // is not in date order as a whole.
    for (const QVariantMap& r : *sales)
        h.sales << HistoryRow{QStringLiteral("Venda"), historyDate(field(r, "data")), fieldText(r, "numero"),
                              fieldText(r, "descricao"), historyValue(field(r, "unitario")), fieldText(r, "vendedor")};
    for (const QVariantMap& r : *services)
        h.sales << HistoryRow{QStringLiteral("Atendimento"), historyDate(field(r, "k2")), fieldText(r, "k3"),
                              fieldText(r, "k1"), historyValue(field(r, "k7")), fieldText(r, "k49")};
    for (const QVariantMap& r : *finance)
        h.finance << HistoryRow{fieldText(r, "D1"), historyDate(field(r, "D3")), fieldText(r, "CODIGO"),
                                fieldText(r, "D6"), historyValue(field(r, "D5")), fieldText(r, "BX")};
    return db::Read<History>::of(h);
}

} // namespace registries
