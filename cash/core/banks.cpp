/*
 * Stores bank accounts and their movements, finds an account by the access text typed for it, and
 * works out statement balances. A typed text goes from lookupKey through candidates, which picks
 * rows by digest, to firstMatching, which checks the hashes of rows without a current digest;
 * saveBankAccount takes the same path to refuse a text another account holds. Account saves and
 * deletes can compare the stored row with the snapshot the caller loaded before they write.
 * appendBankMovement and payScheduledDebit work inside the caller's transaction and leave the
 * commit to it, while the other writing services open and commit their own. For a statement,
 * sumMovements supplies the sums that statementTotals turns into balances.
 */
#include "cash/core/banks.h"

#include "common/core/instance.h"
#include "common/core/numbering.h"
#include "common/datafolder.h"
#include "common/dates.h"
#include "common/format.h"
#include "shell/core/users.h"

#include <QCryptographicHash>
#include <QHash>
#include <QMessageAuthenticationCode>
#include <QMutex>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace cash {

namespace {

const QString kBancos = QStringLiteral("BANCOS");
const QString kBan = QStringLiteral("BAN");
// Lower date bound of sumMovements, which adds up from the start of the book rather than from the
// statement's first day. A movement whose date is null or earlier than this stays out of the sums,
// because the SQL comparison is not true for it.
const QDate kBookStart(1900, 1, 1);

// The stored columns the screen writes: what a save or a delete compares with what it loaded.
const QStringList& snapshotColumns()
{
    // B2 is in the list, so a new access text set elsewhere counts as a change even when the
    // visible fields are the same. CODIGO is left out because it is the key the row is found by. A
    // column added to the row in saveBankAccount belongs here too, or changes to it go unnoticed.
    static const QStringList c = QStringList{"B2", "B7", "B20", "B21"} + accountTextFields();
    return c;
}

// The two levels of optional mean different things: an empty outer one is a failed read, with the
// reason in the transaction, and an empty inner one is a good read that found no such account.
std::optional<std::optional<db::Snapshot>> readSnapshot(db::Transaction& tx, const QString& code)
{
    return db::rowSnapshot(tx, kBanksFile, kBancos, QStringLiteral("CODIGO"), code, snapshotColumns());
}

// Access texts are compared upper-cased, as the accounts always stored them.
QString accessKey(const QString& typed) { return typed.toUpper(); }

// The hash in B2 is not copied into the account, so code that needs it has to take it from the row
// itself, as firstMatching and saveBankAccount do.
BankAccount accountOf(const QVariantMap& r)
{
    BankAccount a;
    a.code = db::text(r, QStringLiteral("CODIGO"));
    for (const QString& f : accountTextFields()) a.texts[f] = db::text(r, f);
    a.limit = Money::fromVariant(r.value(QStringLiteral("B7")));
    a.taxRate = Money::fromVariant(r.value(QStringLiteral("B21")));
    a.opened = dates::fromVariant(r.value(QStringLiteral("B20")));
    return a;
}

// Stored ISO dates read without the general date parser: a whole history is ten thousand rows.
QDate storedDate(const QVariant& v)
{
    // "2024-03-09" passes the dash test at positions 4 and 7 and gives 2024, 3 and 9 without the
    // parser. Text after the tenth character is ignored, so a stored date with a time also takes
    // this path. Other shapes fall through to dates::fromVariant.
    const QString s = v.toString();
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
        // Reads n digits as a number, or gives -1 at the first character that is not a digit,
        // which sends the whole value to the general parser.
        const auto digits = [&s](int from, int n) {
            int out = 0;
            for (int i = from; i < from + n; ++i) {
                if (!s[i].isDigit()) return -1;
                out = out * 10 + s[i].digitValue();
            }
            return out;
        };
        // Digits that name no real day, such as month 13, give an invalid QDate here and are not
        // tried again by the parser.
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        if (y >= 0 && m >= 0 && d >= 0) return QDate(y, m, d);
    }
    return dates::fromVariant(v);
}

// Reads by position, so the query must select kMovementColumns in exactly that order.
BankMovement movementOf(const QSqlQuery& q)
{
    BankMovement m;
    m.code = q.value(0).toString();
    m.account = q.value(1).toString();
    m.number = q.value(2).toString();
    m.bank = q.value(3).toString();
    m.holder = q.value(4).toString();
    m.operation = storedDate(q.value(5));
    m.kind = q.value(6).toString();
    m.history = q.value(7).toString();
    m.due = storedDate(q.value(8));
    m.amount = Money::fromVariant(q.value(9));
    m.mark = q.value(10).toString();
    // A null tax stays unset, which keeps "no tax was worked out" apart from a tax of zero;
    // movementRow writes it back as null.
    if (!q.value(11).isNull()) m.tax = Money::fromVariant(q.value(11));
    m.document = q.value(12).toString();
    return m;
}

// The order is a contract with movementOf, which reads value 0 as Codigo up to value 12 as D20.
// Insert or move a column here and the positions there must follow.
const char* kMovementColumns = "Codigo, E1, E2, E3, E4, D1, D2, D3, D4, D5, D6, D7, D20";

// Names each movement column, so saving this row replaces the whole movement. A caller changing an
// existing one must first carry over what the screen does not supply, as alterMovement does with
// the mark and the tax.
QVariantMap movementRow(const BankMovement& m)
{
    return {{"Codigo", m.code},
            {"E1", m.account},
            {"E2", m.number},
            {"E3", m.bank},
            {"E4", m.holder},
            {"D1", dates::bind(m.operation)},
            {"D2", m.kind},
            {"D3", m.history},
            {"D4", dates::bind(m.due)},
            {"D5", m.amount.toVariant()},
            {"D6", m.mark},
            {"D7", m.tax ? m.tax->toVariant() : QVariant()},
            {"D20", m.document}};
}

// ---- the look-up of an access text
// Beside each account's salted hash, BANCOS_CHAVE keeps an Argon2id digest of its text under one
// salt of the data folder (its settings), so a typed text costs one digest and finds its account
// through an index. The salt is no secret: a guess against the folder costs a guesser one Argon2id,
// as against the hashes. Accounts saved before (or under another salt or cost) have no current
// value: they are checked one by one and get theirs when found.
const QString kLookup = QStringLiteral("BANCOS_CHAVE");
// Holds the salt as hex text. When it is lost or replaced, the identifier made from it changes
// too, and the accounts go back to being checked by hash until they get new values.
const QString kLookupSaltSetting = QStringLiteral("bancos/sal");
// An earlier look-up kept a key here, and keyed values that tested a guess at a fast hash's speed.
const QString kRetiredKeySetting = QStringLiteral("bancos/chave");

struct LookupKey {
    QByteArray salt;
    QString id;  // names the salt and cost, so values made under others are told apart
};

// Gives no key when a salt can be neither read nor stored. Callers then carry on without digests:
// candidates puts the accounts in the unchecked list and their hashes decide.
std::optional<LookupKey> lookupKey()
{
    // The retired setting is blanked when it still holds something, so the usual call writes
    // nothing to the settings.
    if (!datafolder::setting(kRetiredKeySetting).isEmpty()) datafolder::setSetting(kRetiredKeySetting, QString());
    const auto stored = [] { return QByteArray::fromHex(datafolder::setting(kLookupSaltSetting).toLatin1()); };
    QByteArray salt = stored();
    // The salt is 16 bytes, that is 32 hex digits. A missing setting decodes to no bytes and a cut
    // one to fewer, and both lead to a new salt.
    if (salt.size() != 16) {
        quint32 words[4];
        QRandomGenerator::system()->generate(std::begin(words), std::end(words));
        datafolder::setSetting(kLookupSaltSetting,
                               QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex()));
        salt = stored();  // read back: another station may have written its own first
        if (salt.size() != 16) return std::nullopt;
    }
    // The cost identifier is hashed together with the salt, so a change of cost alone gives
    // another identifier and makes the stored values count as out of date. The result is "a2" and
    // 14 hex digits, 16 characters in all.
    const QByteArray named = salt + shell::accessTextCostId().toLatin1();
    return LookupKey{salt, QStringLiteral("a2") + QString::fromLatin1(QCryptographicHash::hash(named, QCryptographicHash::Sha256).toHex().left(14))};
}

// The digests of the texts looked up in this session, found by a keyed hash of the salt, cost and
// text under a key of this process (made at random, never stored): a text typed again costs no
// second Argon2id, and the program's memory holds no access text in the clear.
QString lookupValue(const LookupKey& k, const QString& typed)
{
    // Guards digests, which callers on different threads may share. The session key needs no lock,
    // since C++ initialises a local static once even when threads arrive together.
    static QMutex mutex;
    static const QByteArray sessionKey = [] {
        quint32 words[8];
        QRandomGenerator::system()->generate(std::begin(words), std::end(words));
        return QByteArray(reinterpret_cast<const char*>(words), sizeof words);
    }();
    static QHash<QByteArray, QString> digests;
    const QString key = accessKey(typed);
    // The zero bytes keep the parts apart, so that two different splits of the same characters do
    // not give the same input. With the identifier and salt included, a digest made under an
    // earlier salt or cost is not returned for the current one.
    const QByteArray seen = QMessageAuthenticationCode::hash(k.id.toUtf8() + '\0' + k.salt + '\0' + key.toUtf8(), sessionKey,
                                                             QCryptographicHash::Sha256);
    {
        QMutexLocker lock(&mutex);
        if (const auto it = digests.constFind(seen); it != digests.constEnd()) return *it;
    }
    // Worked out with the lock released, so a slow digest does not hold up threads asking for one
    // already known. Two threads may both compute the same text; they insert equal values, so the
    // second changes nothing.
    const QString value = shell::accessTextDigest(key, k.salt);
    // A failure is returned as an empty text and not remembered, so the next call tries again.
    if (value.isEmpty()) return value;
    QMutexLocker lock(&mutex);
    if (digests.size() >= 256) digests.clear();  // a session types a few texts; this only bounds it
    digests.insert(seen, value);
    return value;
}

// The accounts (but `except`) whose access text `typed` may be: `found`, the one its current
// look-up value names (equal digests are equal texts), and `unchecked`, those without a current
// value, whose hashes must be checked. Without a key, every account is unchecked.
struct Candidates {
    // Accounts whose stored digest equals that of the typed text; they need no hash check.
    QList<QVariantMap> found;
    // Accounts about which the digest says nothing, to be handed to firstMatching.
    QList<QVariantMap> unchecked;
};
// An empty result means a failed read or digest, with the message left in the transaction, and
// never "no account". `except` lets a save leave out the account being saved, which may of course
// keep its own text.
std::optional<Candidates> candidates(db::Transaction& tx, const std::optional<LookupKey>& key, const QString& typed,
                                     const QString& except = {})
{
    const QString b = tx.table(kBancos), k = tx.table(kLookup);
    const QString other = except.isNull() ? QStringLiteral("") : except;  // a null would compare with nothing
    Candidates out;
    // Appends the rows of one query to a list. False means the query failed, not that it found
    // nothing.
    const auto collect = [&](QList<QVariantMap>& into, const QString& sql, const QVariantList& params) {
        auto q = tx.select(sql, params);
        if (!q) return false;
        while (q->next()) into << q->row();
        return true;
    };
    if (!key) {
        if (!collect(out.unchecked, QStringLiteral("SELECT * FROM %1 WHERE CODIGO <> ? ORDER BY CODIGO").arg(b), {other}))
            return std::nullopt;
        return out;
    }
    const QString value = lookupValue(*key, typed);
    // A digest that could not be made is no database error, so it is put on the transaction by
    // hand: callers read their message from there.
    if (value.isEmpty()) {
        tx.fail(QString::fromUtf8(db::kNotDone));
        return std::nullopt;
    }
    // An account can be in one list or in neither, but not in both. With a value under the current
    // KID and the same CHAVE it is found; with a current KID and another CHAVE its text is known
    // to differ, so it is dropped without a hash check; with no value under this KID it goes to
    // unchecked. Once the accounts have learnt their values, a wrong text therefore costs one
    // digest.
    if (!collect(out.found,
                 QStringLiteral("SELECT B.* FROM %1 AS B JOIN %2 AS K ON K.CODIGO = B.CODIGO "
                                "WHERE K.CHAVE = ? AND K.KID = ? AND B.CODIGO <> ? ORDER BY B.CODIGO")
                     .arg(b, k),
                 {value, key->id, other})
        || !collect(out.unchecked,
                    QStringLiteral("SELECT B.* FROM %1 AS B WHERE B.CODIGO <> ? AND NOT EXISTS "
                                   "(SELECT 1 FROM %2 AS K WHERE K.CODIGO = B.CODIGO AND K.KID = ?) ORDER BY B.CODIGO")
                        .arg(b, k),
                    {other, key->id}))
        return std::nullopt;
    return out;
}

// The caller must already know that the text is this account's own, because a later look-up trusts
// the value without checking the hash. Works inside the caller's transaction and does not commit.
// False means the value could not be made or written.
bool storeLookup(db::Transaction& tx, const LookupKey& key, const QString& code, const QString& typed)
{
    const QString value = lookupValue(key, typed);
    if (value.isEmpty()) return false;
    // Values of an earlier salt, cost or key are of no more use; they go at the first write.
    return tx.exec(QStringLiteral("DELETE FROM %1 WHERE KID <> ?").arg(tx.table(kLookup)), {key.id})
           && db::saveByKey(tx, kBanksFile, kLookup, QStringLiteral("CODIGO"), code, {{"KID", key.id}, {"CHAVE", value}});
}

// An account without a stored hash matches no text.
bool accessTextMatches(const QString& hash, const QString& typed)
{
    return !hash.isEmpty() && shell::verifyPassword(hash, accessKey(typed));
}

// The first of these accounts (in their order) whose stored hash the typed text matches, or -1.
// Each check costs one Argon2id (an earlier build's hash costs twice that), and a text of no
// account must check every one: they run side by side, one per processor, so that a folder whose
// accounts have not yet learnt their look-up values still answers while the user waits.
int firstMatching(const QList<QVariantMap>& accounts, const QString& typed)
{
    // The hashes are copied out before any thread starts, so the threads share plain constant data
    // and do not touch the rows.
    const QStringList hashes = [&accounts] {
        QStringList out;
        for (const QVariantMap& r : accounts) out << db::text(r, QStringLiteral("B2"));
        return out;
    }();
    const int n = int(hashes.size());
    const QString key = accessKey(typed);
    // `next` hands out positions, and `found` holds the lowest match so far; its starting value n,
    // one past the last position, stands for no match.
    std::atomic<int> next{0}, found{n};
    const auto check = [&] {
        // Handed out in order and `found` only falls, so every account before the one found is
        // checked and the first match wins, as one by one.
        for (int i = next++; i < n && i < found.load(); i = next++) {
            if (hashes.at(i).isEmpty() || !shell::verifyPassword(hashes.at(i), key)) continue;
            int seen = found.load();
            // Lowers `found` to i unless a smaller position is already there; a failed exchange
            // reloads `seen` and the test is made again. With five accounts, a match at 3 and then
            // one at 1 take it from 5 to 3 to 1, while a match at 3 arriving after 1 leaves it
            // alone.
            while (i < seen && !found.compare_exchange_weak(seen, i)) {}
        }
    };
    // One less than the number of workers, because the calling thread runs check as well: three
    // accounts on eight processors make two helpers. With no accounts this is -1, hence the max
    // before reserving, and the loop below starts no thread.
    const int helpers = std::min(n, std::max(1, QThread::idealThreadCount())) - 1;
    std::vector<std::thread> pool;
    pool.reserve(size_t(std::max(0, helpers)));
    for (int t = 0; t < helpers; ++t) pool.emplace_back(check);
    check();
    // The threads use this function's locals by reference, so they must end before it returns, and
    // `found` is final only after the last has joined.
    for (std::thread& t : pool) t.join();
    return found.load() < n ? found.load() : -1;
}

// A column name cannot be a bound value, so it goes into the SQL text; taking it from this fixed
// list keeps the caller's data out of the statement. The last return covers a value outside the
// enumeration and orders by due date.
QString orderColumn(StatementOrder o)
{
    switch (o) {
    case StatementOrder::Due: return QStringLiteral("D4");
    case StatementOrder::Operation: return QStringLiteral("D1");
    case StatementOrder::Kind: return QStringLiteral("D2");
    case StatementOrder::History: return QStringLiteral("D3 COLLATE FOLD");
    case StatementOrder::Document: return QStringLiteral("D20 COLLATE FOLD");
    case StatementOrder::Amount: return QStringLiteral("D5");
    }
    return QStringLiteral("D4");
}

// The closing true says the movement was not found missing: alterMovement gives false there when
// no row has the code, so a refusal and an absent movement can be told apart.
MovementSave failed(const QString& message) { return {db::Result::failure(message), {}, true}; }

// The movement a screen input describes, for the account.
BankMovement movementFrom(const BankAccount& account, const MovementInput& input)
{
    // The account's code, number, bank and holder are copied into the movement, so its row can be
    // listed without reading the account.
    BankMovement m;
    m.account = account.code;
    m.number = account.number();
    m.bank = account.bank();
    m.holder = account.holder();
    m.operation = dates::fromDisplay(input.operation);
    // An operation date left blank or not readable becomes today's date.
    if (!m.operation.isValid()) m.operation = dates::currentDate();
    m.kind = input.kind;
    m.history = input.history;
    m.due = dates::fromDisplay(input.due);
    // The zero is not reached through postMovement or alterMovement, since both run
    // checkMovementInput first and it refuses an amount that does not parse.
    m.amount = Money::parse(input.amount).value_or(Money());
    m.document = input.document;
    return m;
}

} // namespace

// This one list drives reading in accountOf, writing in saveBankAccount and comparing in
// snapshotColumns, so a text column added here reaches all three. B2, B7, B20 and B21 are missing
// because a hash, amounts and a date are handled apart.
const QStringList& accountTextFields()
{
    static const QStringList f{"B3",  "B4",  "B5",  "B6",  "B8",  "B9",  "B10", "B11", "B12",
                               "B13", "B14", "B15", "B16", "B17", "B18", "B19"};
    return f;
}

// ---------------------------------------------------------------- services

std::optional<QStringList> bankAccountNumbers(QString* error)
{
    auto rows = db::selectRows(kBanksFile,
                               QStringLiteral("SELECT DISTINCT B4 FROM BANCOS WHERE B4 IS NOT NULL AND B4 <> '' "
                                              "ORDER BY B4 COLLATE FOLD"),
                               {}, error);
    if (!rows) return std::nullopt;
    QStringList out;
    for (const auto& r : *rows) out << db::text(r, QStringLiteral("B4"));
    return out;
}

// Returns nothing for a blank number, for no match and for a failed read. The error text is
// cleared first, so a caller can tell the failure by its not being empty.
std::optional<BankAccount> bankAccountByNumber(const QString& number, QString* error)
{
    if (error) error->clear();
    if (number.trimmed().isEmpty()) return std::nullopt;
    // If several accounts share the number, the one with the lowest CODIGO is taken. The number is
    // compared under FOLD, as it is in the duplicate check of saveBankAccount.
    auto rows = db::selectRows(kBanksFile,
                               QStringLiteral("SELECT * FROM BANCOS WHERE B4 = ? COLLATE FOLD ORDER BY CODIGO LIMIT 1"),
                               {number}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    return accountOf(rows->first());
}

// Does not commit: the caller may join the movement to other writes, and it exists only once that
// commit succeeds. The new code is returned and also set in the movement passed in; an empty text
// means it was not added.
QString appendBankMovement(db::Transaction& tx, BankMovement& movement)
{
    const QString code = db::nextNumber(tx, kMovementsFile, kBan, QStringLiteral("Codigo"), 7);
    if (code.isEmpty() || !tx.ok()) return {};
    movement.code = code;
    if (!db::insertRow(tx, kMovementsFile, kBan, movementRow(movement))) return {};
    return code;
}

// Three results: nothing when the database failed, false when the movement is gone or is no longer
// a debit, true when it was updated. Nothing is committed here, so the caller decides whether the
// payment stands.
std::optional<bool> payScheduledDebit(db::Transaction& tx, const QString& code, const BankMovement& payment)
{
    const QString ban = tx.table(kMovementsFile, kBan);
    auto q = tx.select(QStringLiteral("SELECT D2 FROM %1 WHERE Codigo = ?").arg(ban), {code},
                       QStringLiteral("leitura do movimento"), kMovementsFile);
    if (!q) return std::nullopt;
    if (!q->next() || q->str(0) != kDebit) return false;
    // The existing row becomes the payment, so no second debit appears in the book. Kind, mark and
    // tax are not named and keep the values they had.
    if (!tx.exec(QStringLiteral("UPDATE %1 SET E1 = ?, E2 = ?, D1 = ?, D3 = ?, D4 = ?, D5 = ?, D20 = ? WHERE Codigo = ?")
                     .arg(ban),
                 {payment.account, payment.number, dates::bind(payment.operation), payment.history,
                  dates::bind(payment.due), payment.amount.toVariant(), payment.document, code},
                 QStringLiteral("pagamento do débito programado"), kMovementsFile))
        return std::nullopt;
    return true;
}

// Adds up the listed movements due on or before `to`. The codes should be distinct, since one
// repeated in a later part would be added again. An empty list gives zero without a query.
std::optional<Money> movementsDueBy(const QStringList& codes, const QDate& to, QString* error)
{
    Money total;
    // A bounded number of values per statement: a shop may schedule many debits.
    for (qsizetype at = 0; at < codes.size(); at += 400) {
        // Takes up to 400 codes, the last part being shorter: 1,000 codes make parts of 400, 400
        // and 200.
        const QStringList part = codes.mid(at, 400);
        QVariantList params;
        for (const QString& c : part) params << c;
        // The date goes in after the codes because its mark is the last one in the statement.
        params << dates::bind(to);
        const QString marks = QStringList(part.size(), QStringLiteral("?")).join(QLatin1Char(','));
        const auto rows = db::selectRows(
            kMovementsFile, QStringLiteral("SELECT SUM(D5) AS S FROM BAN WHERE Codigo IN (%1) AND D4 <= ?").arg(marks),
            params, error);
        if (!rows) return std::nullopt;
        if (!rows->isEmpty()) total += Money::fromVariant(rows->first().value(QStringLiteral("S")));
    }
    return total;
}

// ---------------------------------------------------------------- accounts

std::optional<QString> nextAccountCode(QString* error)
{
    // The code is a proposal and is not reserved: another station may take it before this account
    // is saved. saveBankAccount meets that case by looking for an existing row under its write
    // lock.
    db::Transaction tx(kBanksFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    const QString code = db::nextKey(tx, kBanksFile, kBancos, QStringLiteral("CODIGO"), 4);
    if (code.isEmpty()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    return code;
}

// No match is a normal result, with `found` false and an empty error; a filled error means the
// search itself failed. An empty text is answered without reading anything.
AccountLookup findAccountByAccessText(const QString& accessText)
{
    AccountLookup out;
    if (accessText.isEmpty()) return out;
    const std::optional<LookupKey> key = lookupKey();
    bool learn = false;
    {
        db::Transaction tx(kBanksFile, false);
        if (!tx.ok()) {
            out.error = tx.error();
            return out;
        }
        const auto rows = candidates(tx, key, accessText);
        if (!rows) {
            out.error = tx.error();
            return out;
        }
        // The snapshot is made from the same row as the account, so a later save or delete
        // compares against exactly what was shown.
        const auto take = [&](const QVariantMap& r) {
            out.found = true;
            out.account = accountOf(r);
            out.snapshot = db::Snapshot::fromRow(out.account.code, r, snapshotColumns());
        };
        if (!rows->found.isEmpty()) {
            take(rows->found.first());
            return out;
        }
        // Reached when no digest matched. The rows already ruled out by a current value are not in
        // this list, so the slow checks cover just the accounts still without one.
        if (const int i = firstMatching(rows->unchecked, accessText); i >= 0) take(rows->unchecked[i]);
        // Found by its hash alone: the account learns its look-up value for the next time.
        learn = out.found && key;
    }
    // The block above has closed the reading transaction before this one opens for writing on the
    // same file. `learn` also implies that there is a key, so reading it below is valid.
    if (learn) {
        // Not learning it now only costs the slow look-up again.
        db::Transaction tx(kBanksFile);
        // Commits only when the value was stored, and the result is not reported, since the
        // account has been found either way.
        if (tx.ok() && storeLookup(tx, *key, out.account.code, accessText)) tx.commit();
    }
    return out;
}

// Compares the code as given, without padding it, so it has to be in the stored form that
// saveBankAccount writes. The error text is cleared first, and no row leaves it empty.
std::optional<BankAccount> bankAccountByCode(const QString& code, QString* error)
{
    if (error) error->clear();
    auto rows = db::selectRows(kBanksFile, QStringLiteral("SELECT * FROM BANCOS WHERE CODIGO = ?"), {code}, error);
    if (!rows || rows->isEmpty()) return std::nullopt;
    return accountOf(rows->first());
}

// A missing account is a successful read holding an empty snapshot; failure is kept for the
// database.
db::Read<std::optional<db::Snapshot>> bankAccountSnapshot(const QString& code)
{
    db::Transaction tx(kBanksFile, false);
    if (!tx.ok()) return db::Read<std::optional<db::Snapshot>>::failure(tx.error());
    auto s = readSnapshot(tx, code);
    if (!s) return db::Read<std::optional<db::Snapshot>>::failure(tx.error());
    return db::Read<std::optional<db::Snapshot>>::of(*s);
}

// Saves without a snapshot and with overwriting allowed, so a row already stored under the code is
// replaced.
AccountSave saveBankAccount(const BankAccount& account, const QString& accessText)
{
    return saveBankAccount(account, accessText, nullptr, true);
}

// `loaded` is the snapshot of the account being edited, or null for a new one. The order matters:
// plain field checks come before the transaction, then under the write lock the stale check, the
// uniqueness of text and number, the hash and the writes. A refusal names the column concerned, so
// the caller can tell which field to point at.
AccountSave saveBankAccount(const BankAccount& account, const QString& accessText, const db::Snapshot* loaded,
                            bool overwrite)
{
    const auto refuse = [](const QString& message, const QString& field) {
        return AccountSave{db::Result::failure(message), field};
    };
    if (accessText.isEmpty()) return refuse(QStringLiteral("O campo [Senha], não pode ficar em branco."), "B2");
    if (account.holder().isEmpty())
        return refuse(QStringLiteral("O campo [Nome do Titular], não pode ficar em branco."), "B3");
    if (account.bank().isEmpty())
        return refuse(QStringLiteral("O campo [Nome do Banco], não pode ficar em branco."), "B6");
    if (account.number().isEmpty())
        return refuse(QStringLiteral("O campo [Número da Conta], não pode ficar em branco."), "B4");
    // For an account that was loaded, its own key is used and not the code in the fields, so an
    // edit cannot land on another account.
    const QString typedCode = loaded ? loaded->key : account.code;
    // The leading number is padded to four places, so 12 typed for a new account is saved as 0012.
    // Zero and below are refused on the next line.
    const QString code = fmt::pad(db::leadingNumber(typedCode), 4);
    if (db::leadingNumber(typedCode) <= 0) return refuse(QString::fromUtf8(db::kNotDone), "B1");

    db::Transaction tx(kBanksFile);
    if (!tx.ok()) return {tx.status(), {}};
    const QString t = tx.table(kBancos);

    const auto now = readSnapshot(tx, code);
    if (!now) return {tx.status(), {}};
    db::Stale stale = db::staleness(loaded, *now, overwrite);
    // A new account whose code another station took meanwhile would write over that account.
    if (!loaded && *now && !overwrite) stale = db::Stale::Changed;
    // Nothing has been written yet. The caller gets the kind of staleness in place of a message
    // and can ask the user before saving again with `overwrite`.
    if (stale != db::Stale::No) return {{}, {}, stale};

    // The checks run under the write lock, so two stations cannot both take one text or number.
    const std::optional<LookupKey> key = lookupKey();
    // The account's own code is excepted; otherwise saving it with its text unchanged would be
    // refused as a duplicate of itself.
    auto others = candidates(tx, key, accessText, code);
    if (!others) return {tx.status(), {}};
    // A digest match settles the question, and the slow hash checks are skipped by the short
    // circuit.
    const bool taken = !others->found.isEmpty() || firstMatching(others->unchecked, accessText) >= 0;
    if (taken) return refuse(QStringLiteral("Senha já cadastrada em outra conta, [Verifique]."), "B2");
    auto dup = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE B4 = ? COLLATE FOLD AND CODIGO <> ? LIMIT 1").arg(t),
                         {account.number(), code});
    if (!dup) return {tx.status(), {}};
    if (dup->next()) return refuse(QStringLiteral("Número de conta já cadastrado, [Verifique]."), "B4");

    // An unchanged text keeps its hash: hashing is slow and a new salt changes nothing.
    QString hash;
    auto mine = tx.select(QStringLiteral("SELECT B2 FROM %1 WHERE CODIGO = ?").arg(t), {code});
    if (!mine) return {tx.status(), {}};
    // A new account has no row here, so the hash stays empty and is made below, as it is when the
    // text has changed.
    if (mine->next() && accessTextMatches(mine->str(0), accessText)) hash = mine->str(0);
    // A hash of an earlier cost still verifies; the save brings it to the current one.
    if (!hash.isEmpty() && shell::accessTextNeedsRehash(hash)) hash.clear();
    if (hash.isEmpty()) hash = shell::hashAccessText(accessKey(accessText));
    if (hash.isEmpty()) return {db::Result::failure(QString::fromUtf8(db::kNotDone)), {}};

    // An account without a valid opening date is given today's.
    QVariantMap row{{"CODIGO", code},
                    {"B2", hash},
                    {"B7", account.limit.toVariant()},
                    {"B20", dates::bind(account.opened.isValid() ? account.opened : dates::currentDate())},
                    {"B21", account.taxRate.toVariant()}};
    for (const QString& f : accountTextFields()) row[f] = account.text(f);
    db::saveByKey(tx, kBanksFile, kBancos, QStringLiteral("CODIGO"), code, row);
    // The digest must change together with the hash. Without a key no new one can be made, and the
    // old row is removed, because it could belong to the previous text and would still lead to
    // this account.
    if (key) storeLookup(tx, *key, code, accessText);
    else db::deleteRows(tx, kBanksFile, kLookup, QStringLiteral("CODIGO"), code);
    return {tx.commit(), {}};
}

// Deletes by code with no comparison against a loaded state. When there is no such account,
// `found` stays false and nothing is written.
AccountDelete deleteBankAccount(const QString& code)
{
    AccountDelete out;
    // One transaction spans both files, so the account, its look-up value and its movements are
    // deleted under a single commit.
    db::Transaction tx({kBanksFile, kMovementsFile});
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    auto q = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE CODIGO = ?").arg(tx.table(kBanksFile, kBancos)), {code});
    if (!q) {
        out.result = tx.status();
        return out;
    }
    if (!q->next()) return out;
    out.found = true;
    db::deleteRows(tx, kBanksFile, kBancos, QStringLiteral("CODIGO"), code);
    db::deleteRows(tx, kBanksFile, kLookup, QStringLiteral("CODIGO"), code);
    // E1 holds the account's code in each movement. Left behind, these rows would show up under a
    // later account given the same code.
    db::deleteRows(tx, kMovementsFile, kBan, QStringLiteral("E1"), code);
    out.result = tx.commit();
    return out;
}

// The form for an account on screen: it deletes only if the row still equals the loaded snapshot,
// and otherwise reports how it is stale and leaves everything in place.
db::WriteOutcome deleteBankAccount(const db::Snapshot& loaded)
{
    db::Transaction tx({kBanksFile, kMovementsFile});
    if (!tx.ok()) return db::WriteOutcome::failed(tx.status());
    const auto now = readSnapshot(tx, loaded.key);
    if (!now) return db::WriteOutcome::failed(tx.status());
    const db::Stale stale = db::staleness(&loaded, *now, false);
    if (stale != db::Stale::No) return db::WriteOutcome::staleAs(stale);
    db::deleteRows(tx, kBanksFile, kBancos, QStringLiteral("CODIGO"), loaded.key);
    db::deleteRows(tx, kBanksFile, kLookup, QStringLiteral("CODIGO"), loaded.key);
    db::deleteRows(tx, kMovementsFile, kBan, QStringLiteral("E1"), loaded.key);
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(loaded.key) : db::WriteOutcome::failed(r);
}

// ---------------------------------------------------------------- movements

Money debitTax(Money amount, Money ratePercent)
{
    // Both are in ten-thousandths, so amount.raw x rate.raw / 1e8 is the tax in centavos.
    const __int128 product = static_cast<__int128>(amount.raw()) * ratePercent.raw();
    // An amount of 1,234.50 is raw 12,345,000 and a rate of 0.38 % is raw 3,800: the product
    // 46,911,000,000 divided by 1e8 gives 469 and a remainder of 11,000,000, so the tax is 4.69.
    // The product is kept in 128 bits because large raw values could overflow 64.
    const __int128 denominator = static_cast<__int128>(100'000'000);  // raw*raw / 1e8 = cents
    __int128 cents = product / denominator;
    const __int128 rest = product % denominator;
    // Halves round away from zero. 10.00 at 0.25 % gives 2 and a remainder of 50,000,000, which
    // rounds to 3 centavos. C++ division cuts toward zero and leaves the remainder the sign of the
    // product, so a negative amount needs its own branch: -10.00 gives -3.
    if (rest * 2 >= denominator) ++cents;
    else if (rest * 2 <= -denominator) --cents;
    return Money::fromCents(static_cast<int64_t>(cents));
}

// Returns the first problem with the column it concerns; an empty message means the input passed.
// The dates are not checked here.
InputCheck checkMovementInput(const MovementInput& input)
{
    if (input.kind.trimmed().isEmpty()) return {QStringLiteral("O campo [Operação], não pode ficar em branco."), "D2"};
    if (input.history.trimmed().isEmpty())
        return {QStringLiteral("O campo [Histórico], não pode ficar em branco."), "D3"};
    if (input.amount.trimmed().isEmpty() || !Money::parse(input.amount))
        return {QStringLiteral("Valor inválido, [Verifique]."), "D5"};
    return {};
}

// Posts a new movement. On success the returned movement carries the code given by
// appendBankMovement; on failure it is empty.
MovementSave postMovement(const BankAccount& account, const MovementInput& input)
{
    if (const InputCheck c = checkMovementInput(input); !c.message.isEmpty()) return failed(c.message);
    BankMovement m = movementFrom(account, input);
    // A credit counts as cleared from the start. A debit gets its tax here, at the rate the
    // account has now, and the amount is stored with it, so a later change of rate does not alter
    // past movements.
    if (m.kind == kCredit) m.mark = kCleared;
    if (m.kind == kDebit) m.tax = debitTax(m.amount, account.taxRate);
    db::Transaction tx(kMovementsFile);
    if (!tx.ok()) return failed(tx.error());
    appendBankMovement(tx, m);
    // The result of the append is not looked at, since the outcome reported is that of the commit.
    const db::Result r = tx.commit();
    if (!r) return {r, {}, true};
    return {r, m, true};
}

// Replaces the fields of an existing movement. An unknown code is not an error: the result is a
// success whose last value is false.
MovementSave alterMovement(const QString& code, const BankAccount& account, const MovementInput& input)
{
    if (const InputCheck c = checkMovementInput(input); !c.message.isEmpty()) return failed(c.message);
    db::Transaction tx(kMovementsFile);
    if (!tx.ok()) return failed(tx.error());
    const QString t = tx.table(kBan);
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE Codigo = ?").arg(QLatin1String(kMovementColumns), t), {code});
    if (!q) return failed(tx.error());
    if (!q->next()) return {db::Result::success(), {}, false};
    const BankMovement stored = movementOf(q->raw());
    BankMovement m = movementFrom(account, input);
    // The save writes the whole row, and the screen supplies neither mark nor tax, so both are
    // taken from the stored movement before the kind is looked at. A debit keeps its mark, while
    // its tax is worked out again from the new amount and the account's present rate.
    m.code = stored.code;
    m.mark = stored.mark;
    m.tax = stored.tax;
    if (m.kind == kCredit) m.mark = kCleared;
    if (m.kind == kDebit) m.tax = debitTax(m.amount, account.taxRate);
    QVariantMap row = movementRow(m);
    db::saveByKey(tx, kMovementsFile, kBan, QStringLiteral("Codigo"), code, row);
    const db::Result r = tx.commit();
    return {r, r ? m : BankMovement{}, true};
}

db::Result deleteMovement(const QString& code)
{
    db::Transaction tx(kMovementsFile);
    if (!tx.ok()) return tx.status();
    db::deleteRows(tx, kMovementsFile, kBan, QStringLiteral("Codigo"), code);
    return tx.commit();
}

// `found` is optional and tells an unknown code from a marked movement; it turns true only after
// the commit succeeds, so a failed write leaves it false.
db::Result setMovementMark(const QString& code, const QString& mark, bool* found)
{
    if (found) *found = false;
    db::Transaction tx(kMovementsFile);
    if (!tx.ok()) return tx.status();
    auto q = tx.select(QStringLiteral("UPDATE %1 SET D6 = ? WHERE Codigo = ?").arg(tx.table(kBan)), {mark, code});
    // The count is taken from the query before the commit.
    const bool marked = q && q->numRowsAffected() > 0;
    const db::Result r = tx.commit();
    if (r && found) *found = marked;
    return r;
}

std::optional<QList<BankMovement>> listMovements(const QString& account, PeriodBasis basis, const QDate& from,
                                                 const QDate& to, StatementOrder order, QString* error)
{
    // The same basis picks the column here and in sumMovements, so a list and its balances can be
    // asked for on the same kind of date.
    const QString date = basis == PeriodBasis::Due ? QStringLiteral("D4") : QStringLiteral("D1");
    QList<BankMovement> out;
    db::Transaction tx(kMovementsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    // Both ends of the period are included. Codigo comes last in the order so that movements equal
    // in the chosen column keep a fixed sequence.
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE E1 = ? AND %3 >= ? AND %3 <= ? ORDER BY %4, Codigo")
                           .arg(QLatin1String(kMovementColumns), tx.table(kBan), date, orderColumn(order)),
                       {account, dates::bind(from), dates::bind(to)});
    if (!q) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    while (q->next()) out.append(movementOf(q->raw()));
    return out;
}

// Sums one account's movements up to and including `to`, with no starting date to pass, because a
// balance depends on everything before it.
std::optional<MovementSums> sumMovements(const QString& account, PeriodBasis basis, const QDate& to, QString* error)
{
    const QString date = basis == PeriodBasis::Due ? QStringLiteral("D4") : QStringLiteral("D1");
    db::Transaction tx(kMovementsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    // The rows come grouped by kind and by whether they are cleared, so at most a few lines are
    // read however long the history is. The values are bound in the order of the marks, which is
    // why kCleared is passed both first and last.
    auto q = tx.select(QStringLiteral("SELECT D2, D6 = ?, SUM(D5), SUM(D7) FROM %1 WHERE E1 = ? AND %2 >= ? AND %2 <= ? "
                                      "AND D2 IN (?, ?) GROUP BY D2, D6 = ?")
                           .arg(tx.table(kBan), date),
                       {kCleared, account, dates::bind(kBookStart), dates::bind(to), kDebit, kCredit, kCleared});
    if (!q) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    MovementSums s;
    while (q->next()) {
        // The sum is of stored raw values, so it is read as raw and needs no conversion.
        const Money amount = Money::fromRaw(q->value(2).toLongLong());
        if (q->str(0) == kCredit) {
            s.credits += amount;
        } else {
            s.debits += amount;
            s.debitTaxes += Money::fromRaw(q->value(3).toLongLong());
            // Cleared debits are counted here in addition to the full debits, not instead of them.
            // A movement with a null mark makes the comparison null, which reads as 0 and so as
            // not cleared.
            if (q->value(1).toInt() == 1) s.clearedDebits += amount;
        }
    }
    return s;
}

StatementTotals statementTotals(const MovementSums& sums, Money listed, Money limit)
{
    // The taxes that reduce the balances are those of the debits summed, so the balances do not
    // move with the initial date; D12 still shows the listed movements' taxes.
    StatementTotals t;
    t.taxes = listed;
    t.credits = sums.credits;
    // With credits 1,000, debits 300 of which 200 are cleared, debit taxes 3 and a limit of 500,
    // the debits shown are 303, the real balance 697, the bank balance 1,000 - (200 + 3) = 797 and
    // the balance with the limit 1,197. The two balances differ by the 100 of debits not yet
    // cleared.
    t.debits = sums.debits + sums.debitTaxes;
    t.realBalance = t.credits - t.debits;
    t.bankBalance = sums.credits - (sums.clearedDebits + sums.debitTaxes);
    t.withLimit = t.realBalance + limit;
    return t;
}

// Movements without a tax add nothing. The sum covers the rows passed in, so it follows the period
// listed, unlike the taxes in MovementSums.
Money listedTaxes(const QList<BankMovement>& rows)
{
    Money sum;
    for (const BankMovement& m : rows)
        if (m.tax) sum += *m.tax;
    return sum;
}

// Copies one account's movements into the work table for the statement print. A period without
// movements leaves the table empty.
db::Result fillStatementPrint(const BankAccount& account, const StatementPrintHeader& h)
{
    db::Transaction tx({kStatementPrintFile, kMovementsFile});
    if (!tx.ok()) return tx.status();
    // Emptied in the same transaction that fills it, so rows of an earlier statement are not mixed
    // with the new ones.
    workrows::empty(tx, kStatementPrintFile, kStatementPrintTable);
    // Selects by due date, with both ends included.
    auto q = tx.select(QStringLiteral("SELECT %1 FROM %2 WHERE E1 = ? AND D4 >= ? AND D4 <= ?")
                           .arg(QLatin1String(kMovementColumns), tx.table(kMovementsFile, kBan)),
                       {account.code, dates::bind(h.from), dates::bind(h.to)});
    if (!q) return tx.status();
    QList<BankMovement> rows;
    while (q->next()) rows.append(movementOf(q->raw()));
    for (const BankMovement& m : rows) {
        // The company, period, limit and totals from the header are repeated on each row. The
        // amount goes into CC for a credit or DD for a debit, and the other stays null.
        workrows::add(tx, kStatementPrintFile, kStatementPrintTable,
                      {{"CODIGO", m.code},
                       {"E2", account.number()},
                       {"E3", account.bank()},
                       {"E4", account.holder()},
                       {"D1", dates::bind(m.operation)},
                       {"D2", m.kind},
                       {"D3", m.history},
                       {"D4", dates::bind(m.due)},
                       {"DOC", m.document},
                       {"NOME", h.company},
                       {"D6", m.mark},
                       {"D12", h.taxes.toVariant()},
                       {"CC", m.kind == kCredit ? m.amount.toVariant() : QVariant()},
                       {"DD", m.kind == kDebit ? m.amount.toVariant() : QVariant()},
                       {"LIMI", h.limit.toVariant()},
                       {"SL", h.withLimit.toVariant()},
                       {"D10", h.bankBalance.toVariant()},
                       {"D11", h.realBalance.toVariant()},
                       {"DI", dates::bind(h.from)},
                       {"DF", dates::bind(h.to)}});
    }
    return tx.commit();
}

// Adds up credits and debits by due date from BAN_Dia, without filtering by account. Kinds other
// than the two are ignored.
std::optional<Sums> bankSums(const QDate& from, const QDate& to, QString* error)
{
    const auto rows = db::selectRows(kMovementsFile,
                                     QStringLiteral("SELECT D2, SUM(D5) AS S FROM BAN_Dia WHERE D4 >= ? AND D4 <= ? GROUP BY D2"),
                                     {dates::bind(from), dates::bind(to)}, error);
    if (!rows) return std::nullopt;
    Sums s;
    for (const QVariantMap& r : *rows) {
        const QString kind = db::text(r, QStringLiteral("D2"));
        if (kind == kCredit) s.credits += Money::fromVariant(r.value(QStringLiteral("S")));
        else if (kind == kDebit) s.debits += Money::fromVariant(r.value(QStringLiteral("S")));
    }
    return s;
}

// Empties the movement table for every account; the accounts and their look-up values stay.
db::Result deleteAllMovements()
{
    db::Transaction tx(kMovementsFile);
    if (!tx.ok()) return tx.status();
    tx.exec(QStringLiteral("DELETE FROM %1").arg(tx.table(kBan)), {}, QStringLiteral("exclusão dos movimentos"),
            kMovementsFile);
    return tx.commit();
}

QString gridAmount(Money m) { return m.format(QStringLiteral("###,###.00")); }

} // namespace cash
