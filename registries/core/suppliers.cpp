/*
 * Serves two company tables of the same layout, with a CompanyTable choosing the file, the columns
 * and whether contacts exist. A load finds a code, takes a snapshot of the row and its contacts
 * and builds the screen document from it. A save or a deletion takes that snapshot again inside
 * its own transaction and stops when the stored data has changed, unless a save is told to
 * overwrite. The simpler look-ups and the record moves work without a snapshot.
 */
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

// Loading, the snapshot and the saved columns all follow this list, so a field added here is read,
// compared and written together. Carriers get 15 fields and suppliers 21.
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

// The condition is pasted into the SQL, so callers pass fixed text with one ? and bind the value.
// A failed read and a missing row both give nullopt; readWhere keeps them apart.
std::optional<CompanyRecord> firstRecord(const CompanyTable& t, const QString& where, const QVariant& value)
{
    const auto rows = db::selectRows(
        t.file, QStringLiteral("SELECT * FROM CLI WHERE %1 ORDER BY rowid LIMIT 1").arg(where), {value});
    if (!rows || rows->isEmpty()) return std::nullopt;
    return recordFrom(t, rows->first());
}

// A failed read gives an empty list, which moveFrom handles as a table without rows.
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

db::Read<QList<CompanyRow>> listCompanies(const CompanyTable& t)
{
    QList<CompanyRow> out;
    // A constant empty text under the same alias lets one loop read both tables.
    const QString line = t.hasContacts ? QStringLiteral("A20") : QStringLiteral("''");
    QString error;
    const auto rows = db::selectRows(
        t.file, QStringLiteral("SELECT A1, A2, A5, %1 AS LINHA FROM CLI ORDER BY A2 COLLATE FOLD, A1").arg(line), {}, &error);
    if (!rows) return db::Read<QList<CompanyRow>>::failure(error);
    for (const QVariantMap& r : *rows)
        out << CompanyRow{db::text(r, QStringLiteral("A1")), db::text(r, QStringLiteral("A2")),
                          db::text(r, QStringLiteral("A5")), db::text(r, QStringLiteral("LINHA"))};
    return db::Read<QList<CompanyRow>>::of(out);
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
        // The code on the screen is not in the table. With 000001 and 000003 stored and 000002
        // shown, Previous only reloads the contacts, while Next starts over at 000001.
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
    // The last character of kNotDone is left out of the comparison, so a message that continues
    // differently after the same words still counts as carrying it.
    if (why.startsWith(QString::fromUtf8(db::kNotDone).chopped(1))) return db::Result::failure(why);
    return db::Result::failure(db::kNotDone + QStringLiteral("\n") + why);
}
} // namespace

namespace {

QStringList filesOf(const CompanyTable& t)
{
    QStringList files{t.file};
    if (t.hasContacts) files << kContactFile;
    return files;
}

const QStringList kContactColumns{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")};

// The one reader of a company's snapshot: the load and the save's check compare the same columns.
std::optional<std::optional<db::Snapshot>> companySnapshot(db::Transaction& tx, const CompanyTable& t, const QString& code)
{
    // The outer optional is empty when a read failed, the inner one when no row has that code.
    // Callers test them in that order, since only the first is a storage error.
    auto s = db::rowSnapshot(tx, t.file, kTable, QStringLiteral("A1"), code, t.fields);
    if (!s || !*s) return s;
    // Contacts are compared in rowid order, so a changed, added or removed one makes the company
    // stale as well. When they cannot be read the whole snapshot is given up, because a partial
    // one would compare wrongly.
    if (t.hasContacts &&
        !db::addLineSnapshot(tx, **s, QStringLiteral("contatos"), kContactFile, kTable, QStringLiteral("CD"), code,
                             kContactColumns, QStringLiteral("rowid")))
        return std::nullopt;
    return s;
}

CompanyDocument documentFrom(const CompanyTable& t, const db::Snapshot& s)
{
    CompanyDocument d;
    d.snapshot = s;
    for (const QString& f : t.fields) d.record[f] = s.value(f);
    // Only the record gets the screen form of the date; the snapshot keeps the stored text, since
    // a later check compares it with stored values.
    d.record[QStringLiteral("A4")] = dates::isoToDisplay(d.record.value(QStringLiteral("A4")));
    // The name must match the one given to addLineSnapshot. Carriers have no such lines and end up
    // with no contacts.
    for (const db::SnapshotRow& c : s.lines.value(QStringLiteral("contatos")))
        d.contacts << Contact{c.value(QStringLiteral("A1")), c.value(QStringLiteral("A2")), c.value(QStringLiteral("A3"))};
    return d;
}

db::Read<std::optional<CompanyDocument>> readWhere(const CompanyTable& t, const QString& where, const QString& value)
{
    using R = db::Read<std::optional<CompanyDocument>>;
    db::Transaction tx(filesOf(t), false);
    if (!tx.ok()) return R::failure(notDone(tx.error()).message);
    // The search yields only a code, the lowest rowid winning among several matches; the row
    // itself is then read by that code in the same transaction.
    auto q = tx.select(QStringLiteral("SELECT A1 FROM %1 WHERE %2 ORDER BY rowid LIMIT 1").arg(tx.table(t.file, kTable), where),
                       {value}, QStringLiteral("leitura do cadastro"), t.file);
    if (!q) return R::failure(notDone(tx.error()).message);
    if (!q->next()) return R::of(std::nullopt);
    const QString code = q->row().value(QStringLiteral("A1")).toString();
    const auto s = companySnapshot(tx, t, code);
    if (!s) return R::failure(notDone(tx.error()).message);
    if (!*s) return R::of(std::nullopt);
    return R::of(documentFrom(t, **s));
}

} // namespace

db::Read<std::optional<CompanyDocument>> readCompany(const CompanyTable& t, const QString& code)
{
    return readWhere(t, QStringLiteral("A1 = ?"), code);
}

db::Read<std::optional<CompanyDocument>> readCompanyByName(const CompanyTable& t, const QString& name)
{
    return readWhere(t, QStringLiteral("A2 = ? COLLATE FOLD"), name);
}

// The code must be final before the stale check, because the snapshot is read by it, and that
// check must come before the first write.
db::WriteOutcome saveCompany(const CompanyTable& t, const CompanyRecord& record, const QList<Contact>& contacts,
                             const db::Snapshot* loaded, bool overwrite)
{
    if (record.value(QStringLiteral("A2")).isEmpty()) return db::WriteOutcome::failed(db::Result::failure(kNameRequired));
    db::Transaction tx(filesOf(t));
    if (!tx.ok()) return db::WriteOutcome::failed(notDone(tx.error()));

    QString code = record.value(QStringLiteral("A1")).trimmed();
    // A code typed and saved without leaving its box is padded as leaving would ("15" -> "000015").
    const bool digits = std::all_of(code.cbegin(), code.cend(), [](QChar c) { return c.isDigit(); });
    // all_of is true for an empty text, hence the second test: without it an empty code would
    // become "000000" and never reach nextKey below. A code with a letter in it is not padded.
    if (digits && !code.isEmpty()) code = code.rightJustified(6, QLatin1Char('0'));
    // With 000015 loaded and 000020 typed, the old snapshot no longer applies: if 000020 is
    // already stored, the outcome is Changed unless overwrite is set.
    if (loaded && loaded->key != code) loaded = nullptr;  // another code: a record of its own
    if (code.isEmpty()) {
        code = db::nextKey(tx, t.file, kTable, QStringLiteral("A1"), 6);
        if (!tx.ok()) return db::WriteOutcome::failed(notDone(tx.error()));
        // Past "999999" the maximum no longer gives a free six-digit code.
        if (code.size() > 6) return db::WriteOutcome::failed(db::Result::failure(kCodesExhausted));
    } else {
        const auto now = companySnapshot(tx, t, code);
        if (!now) return db::WriteOutcome::failed(notDone(tx.error()));
        if (loaded) {
            const db::Stale st = db::staleness(loaded, *now, overwrite);
            if (st != db::Stale::No) return db::WriteOutcome::staleAs(st);
        } else if (*now && !overwrite) {
            // Typed as a new code, stored meanwhile by another station.
            return db::WriteOutcome::staleAs(db::Stale::Changed);
        }
    }

    QVariantMap fields;
    // A field absent from the record is passed on as an empty text, so callers must give the full
    // set, not just the changed fields. The assignments after the loop put in the final code, the
    // ISO date and the bare document, and must follow it.
    for (const QString& f : t.fields) fields[f] = record.value(f);
    fields[QStringLiteral("A1")] = code;
    fields[QStringLiteral("A4")] = dates::displayToIso(record.value(QStringLiteral("A4")));
    fields[QStringLiteral("A8")] = documentChars(record.value(QStringLiteral("A8")));
    db::saveByKey(tx, t.file, kTable, QStringLiteral("A1"), code, fields);

    if (t.hasContacts) {
        // CD ties each row to its company. The given list replaces the stored one, so an empty
        // list removes the supplier's contacts.
        QList<QVariantMap> rows;
        for (const Contact& c : contacts)
            rows << QVariantMap{{QStringLiteral("CD"), code},
                                {QStringLiteral("A1"), c.name},
                                {QStringLiteral("A2"), c.email},
                                {QStringLiteral("A3"), c.birthday}};
        db::replaceRows(tx, kContactFile, kTable, QStringLiteral("CD"), code, rows);
    }
    const db::Result r = tx.commit();
    if (!r) return db::WriteOutcome::failed(notDone(r.message));
    return db::WriteOutcome::written(code);
}

db::WriteOutcome deleteCompany(const CompanyTable& t, const db::Snapshot& loaded)
{
    db::Transaction tx(filesOf(t));
    if (!tx.ok()) return db::WriteOutcome::failed(notDone(tx.error()));
    // Read again by the loaded key, so a company changed or removed meanwhile is reported, not
    // deleted unseen. Unlike a save, a deletion has no overwrite.
    const auto now = companySnapshot(tx, t, loaded.key);
    if (!now) return db::WriteOutcome::failed(notDone(tx.error()));
    const db::Stale st = db::staleness(&loaded, *now, false);
    if (st != db::Stale::No) return db::WriteOutcome::staleAs(st);
    db::deleteRows(tx, t.file, kTable, QStringLiteral("A1"), loaded.key);
    if (t.hasContacts) db::deleteRows(tx, kContactFile, kTable, QStringLiteral("CD"), loaded.key);
    const db::Result r = tx.commit();
    if (!r) return db::WriteOutcome::failed(notDone(r.message));
    return db::WriteOutcome::written(loaded.key);
}

QString formatPhone(const QString& text)
{
    // Only the length is tested: "112345678" becomes "(11)234-5678". The result has 12 or 13
    // characters, so leaving the box again does not change it.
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
    // Letters outside ASCII are dropped along with the punctuation: "12.abç-3" gives "12AB3".
    for (const QChar c : text)
        if (c.isDigit() || (c.isLetter() && c.unicode() < 128)) out += c.toUpper();
    return out;
}

// Length picks the test: 11 characters go to the CPF check, 14 to the CNPJ one. A failed test
// empties the box and brings the focus back; any other length, an empty box included, empties it
// and lets the focus go.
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

// "503" is padded to "0503" and gives "05/03". Digits past the fourth are ignored, so "05031990"
// gives "05/03" too.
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
