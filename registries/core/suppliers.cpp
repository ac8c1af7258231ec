#include "registries/core/suppliers.h"
#include "common/db.h"

#include "common/dates.h"
#include "common/format.h"
#include "registries/core/people.h"

#include <QRegularExpression>

#include <algorithm>

namespace registries {

namespace {

const QString kTable = QStringLiteral("CLI");

QStringList companyFields(bool supplier)
{
    QStringList f;
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16}) f << QStringLiteral("A%1").arg(i);
    if (supplier)
        for (int i : {17, 18, 19, 20, 21, 24}) f << QStringLiteral("A%1").arg(i);
    f << QStringLiteral("A34");
    return f;
}

CompanyRecord recordFrom(const CompanyTable& t, const QVariantMap& row)
{
    CompanyRecord r;
    for (const QString& f : t.fields) r[f] = db::text(row, f);
    r[QStringLiteral("A4")] = dates::isoToDisplay(r.value(QStringLiteral("A4")));
    return r;
}

std::optional<CompanyRecord> firstRecord(const CompanyTable& t, const QString& where, const QVariant& value)
{
    const auto rows = db::selectRows(
        t.file, QStringLiteral("SELECT * FROM CLI WHERE %1 ORDER BY rowid LIMIT 1").arg(where), {value});
    if (!rows || rows->isEmpty()) return std::nullopt;
    return recordFrom(t, rows->first());
}

QStringList codesInOrder(const CompanyTable& t)
{
    QStringList codes;
    const auto rows = db::selectRows(t.file, QStringLiteral("SELECT A1 FROM CLI ORDER BY A1"));
    if (rows)
        for (const QVariantMap& r : *rows) codes << db::text(r, QStringLiteral("A1"));
    return codes;
}

} // namespace

const CompanyTable& supplierTable()
{
    static const CompanyTable t{kSupplierFile, companyFields(true), true};
    return t;
}

const CompanyTable& carrierTable()
{
    static const CompanyTable t{kCarrierFile, companyFields(false), false};
    return t;
}

QList<CompanyRow> listCompanies(const CompanyTable& t)
{
    QList<CompanyRow> out;
    const QString line = t.hasContacts ? QStringLiteral("A20") : QStringLiteral("''");
    const auto rows = db::selectRows(
        t.file, QStringLiteral("SELECT A1, A2, A5, %1 AS LINHA FROM CLI ORDER BY A2 COLLATE FOLD, A1").arg(line));
    if (!rows) return out;
    for (const QVariantMap& r : *rows)
        out << CompanyRow{db::text(r, QStringLiteral("A1")), db::text(r, QStringLiteral("A2")),
                          db::text(r, QStringLiteral("A5")), db::text(r, QStringLiteral("LINHA"))};
    return out;
}

int countCompanies(const CompanyTable& t)
{
    return db::selectText(t.file, QStringLiteral("SELECT COUNT(*) FROM CLI")).toInt();
}

std::optional<CompanyRecord> companyByCode(const CompanyTable& t, const QString& code)
{
    return firstRecord(t, QStringLiteral("A1 = ?"), code);
}

std::optional<CompanyRecord> companyByName(const CompanyTable& t, const QString& name)
{
    return firstRecord(t, QStringLiteral("A2 = ? COLLATE FOLD"), name);
}

QList<Contact> contactsOf(const QString& supplierCode)
{
    QList<Contact> out;
    const auto rows = db::selectRows(kContactFile, QStringLiteral("SELECT A1, A2, A3 FROM CLI WHERE CD = ? ORDER BY rowid"),
                                     {supplierCode});
    if (!rows) return out;
    for (const QVariantMap& r : *rows)
        out << Contact{db::text(r, QStringLiteral("A1")), db::text(r, QStringLiteral("A2")), db::text(r, QStringLiteral("A3"))};
    return out;
}

MoveOutcome moveFrom(const CompanyTable& t, const QString& currentCode, Move move)
{
    const QStringList codes = codesInOrder(t);
    const auto loadAt = [&](int i) { return MoveOutcome{MoveOutcome::Load, codes.at(i)}; };
    switch (move) {
    case Move::First:
        return codes.isEmpty() ? MoveOutcome{MoveOutcome::ReloadContacts, {}} : loadAt(0);
    case Move::Last:
        return codes.isEmpty() ? MoveOutcome{MoveOutcome::ReloadContacts, {}} : loadAt(codes.size() - 1);
    case Move::Previous: {
        if (currentCode.isEmpty()) return {};
        const int i = codes.indexOf(currentCode);
        if (i < 0) return {MoveOutcome::ReloadContacts, {}};
        return i == 0 ? MoveOutcome{} : loadAt(i - 1);
    }
    case Move::Next: {
        if (currentCode.isEmpty()) return {};
        const int i = codes.indexOf(currentCode);
        if (i < 0) return codes.isEmpty() ? MoveOutcome{MoveOutcome::ReloadContacts, {}} : loadAt(0);
        return i + 1 >= codes.size() ? MoveOutcome{} : loadAt(i + 1);
    }
    }
    return {};
}

namespace {
// The storage layer's messages already say "Operação não realizada": say it once.
db::Result notDone(const QString& why)
{
    if (why.startsWith(QString::fromUtf8(db::kNotDone).chopped(1))) return db::Result::failure(why);
    return db::Result::failure(db::kNotDone + QStringLiteral("\n") + why);
}
} // namespace

SaveOutcome saveCompany(const CompanyTable& t, const CompanyRecord& record, const QList<Contact>& contacts,
                        const CompanyRecord* loaded, bool overwrite)
{
    if (record.value(QStringLiteral("A2")).isEmpty()) return {db::Result::failure(kNameRequired), {}};
    QStringList files{t.file};
    if (t.hasContacts) files << kContactFile;
    db::Transaction tx(files);
    if (!tx.ok()) return {notDone(tx.error()), {}};

    QString code = record.value(QStringLiteral("A1")).trimmed();
    // A code typed and saved without leaving its box is padded as leaving would ("15" -> "000015").
    const bool digits = std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); });
    if (digits && !code.isEmpty()) code = code.rightJustified(6, QLatin1Char('0'));
    if (code.isEmpty()) {
        code = db::nextKey(tx, t.file, kTable, QStringLiteral("A1"), 6);
        if (!tx.ok()) return {notDone(tx.error()), {}};
        // Past "999999" the maximum no longer gives a free six-digit code.
        if (code.size() > 6) return {db::Result::failure(kCodesExhausted), {}};
    }
    if (loaded && !overwrite && code == loaded->value(QStringLiteral("A1"))) {
        const auto stored = db::rowByKey(tx, t.file, kTable, QStringLiteral("A1"), code);
        if (!stored) return {notDone(tx.error()), {}};
        if (!*stored || db::recordChanged(*loaded, recordFrom(t, **stored)))
            return {db::Result::failure(db::kChangedMeanwhile), {}, true};
    }

    QVariantMap fields;
    for (const QString& f : t.fields) fields[f] = record.value(f);
    fields[QStringLiteral("A1")] = code;
    fields[QStringLiteral("A4")] = dates::displayToIso(record.value(QStringLiteral("A4")));
    fields[QStringLiteral("A8")] = documentChars(record.value(QStringLiteral("A8")));
    db::saveByKey(tx, t.file, kTable, QStringLiteral("A1"), code, fields);

    if (t.hasContacts) {
        QList<QVariantMap> rows;
        for (const Contact& c : contacts)
            rows << QVariantMap{{QStringLiteral("CD"), code},
                                {QStringLiteral("A1"), c.name},
                                {QStringLiteral("A2"), c.email},
                                {QStringLiteral("A3"), c.birthday}};
        db::replaceRows(tx, kContactFile, kTable, QStringLiteral("CD"), code, rows);
    }
    const db::Result r = tx.commit();
    if (!r) return {notDone(r.message), {}};
    return {r, code};
}

db::Result deleteCompany(const CompanyTable& t, const QString& code)
{
    QStringList files{t.file};
    if (t.hasContacts) files << kContactFile;
    db::Transaction tx(files);
    if (!tx.ok()) return notDone(tx.error());
    db::deleteRows(tx, t.file, kTable, QStringLiteral("A1"), code);
    if (t.hasContacts) db::deleteRows(tx, kContactFile, kTable, QStringLiteral("CD"), code);
    const db::Result r = tx.commit();
    if (!r) return notDone(r.message);
    return r;
}

QString formatPhone(const QString& text)
{
    if (text.size() == 9) return QStringLiteral("(%1)%2-%3").arg(text.left(2), text.mid(2, 3), text.mid(5, 4));
    if (text.size() == 10) return QStringLiteral("(%1)%2-%3").arg(text.left(2), text.mid(2, 4), text.mid(6, 4));
    return text;
}

QString presentDocument(const QString& stored)
{
    const QString s = stored.trimmed();
    if (s.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5").arg(s.left(2), s.mid(2, 3), s.mid(5, 3), s.mid(8, 4), s.mid(12, 2));
    if (s.size() == 11) return QStringLiteral("%1.%2.%3-%4").arg(s.left(3), s.mid(3, 3), s.mid(6, 3), s.mid(9, 2));
    return stored;
}

QString documentChars(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit() || (c.isLetter() && c.unicode() < 128)) out += c.toUpper();
    return out;
}

DocumentCheck checkDocument(const QString& text)
{
    const QString s = documentChars(text);
    if (s.size() == 11) {
        if (fmt::isValidCpf(s) == fmt::Check::True) return {s.left(9) + QLatin1Char('-') + s.mid(9), false};
        return {{}, true};
    }
    if (s.size() == 14) {
        if (fmt::isValidCnpj(s) == fmt::Check::True)
            return {s.left(8) + QLatin1Char('/') + s.mid(8, 4) + QLatin1Char('-') + s.mid(12), false};
        return {{}, true};
    }
    return {{}, false};
}

QString birthdayText(const QString& typed)
{
    QString digits;
    for (const QChar c : typed)
        if (c.isDigit()) digits += c;
    if (digits.isEmpty()) return {};
    // The old "00/00" picture pads a short number on the left.
    digits = digits.rightJustified(4, QLatin1Char('0'));
    return digits.left(2) + QLatin1Char('/') + digits.mid(2, 2);
}

} // namespace registries
