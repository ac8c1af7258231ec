/*
 * Logs users in by password alone and reads, writes and compares their rows in the users file.
 * saveUser stores a user as one row of a1 per grid line, each repeating the same hash, so a change
 * deletes and reinserts the whole set in one transaction. Salted hashes cannot be looked up from a
 * password, so attemptLogin verifies it against the distinct hashes, then reads the rows of the
 * matches and fills the session. saveConsultedUser and deleteConsultedUser compare a fresh read
 * with the caller's snapshot before they write. hashPassword and hashAccessText share hashAt but
 * take their costs from separate globals.
 */
#include "shell/core/users.h"
#include "common/fold.h"
#include "common/db.h"
#include "shell/core/session.h"

#include <QSet>
#include <sodium.h>

namespace shell {

namespace {
const QString kUsersFile = QStringLiteral("a5us.Mdb");

// Cost of password hashes made from now on; a stored hash names its own cost, so changing these
// leaves existing passwords verifiable.
unsigned long long g_opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
size_t g_memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;
// OWASP's first recommended Argon2id configuration (46 MiB, one pass, one lane): a bank look-up
// hashes while the user waits, so it is cheaper than a login's interactive cost.
HashLimits g_accessLimits{1, 47104u * 1024u};

// libsodium must be initialised before use, so each function that hashes or verifies asks here
// first. sodium_init gives 0, 1 when already initialised, or -1 on failure; the answer is kept, so
// a failure lasts as long as the process.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Passwords fold letter case only (accents count): the stored hashes were made so.
QByteArray folded(const QString& password) { return password.toCaseFolded().toUtf8(); }

QList<PermissionLine> lines(const QStringList& texts, const QString& granted)
{
    QList<PermissionLine> out;
    for (const QString& t : texts) out.append({t, granted});
    return out;
}

// The grid lines in screen order; the separators sit where the users screen shows them.
const QStringList& baseTexts()
{
    static const QStringList t{
        "Cadastro de funcionários", "Cadastro de fornecedores", "Cadastro de clientes",
        "Cadastro de transportadoras", "Cadastro de produtos", "Cadastro de estoque", kSeparator,
        "Venda balcão", "Venda balcão-estorno", "Venda balcão-movimento", kSeparator,
        "Contas a pagar e receber", "Caixa", "Duplicata", "Bancos", "Recibo", "Nota Promisória",
        "Demonstrativo"};
    return t;
}
const QStringList& tailTexts()
{
    static const QStringList t{
        "Atendimento", kSeparator, "Cadastro da empresa", "Cadastro de permissões", "Cadastro do dólar",
        "Manutenção na base", "Backup / Cópia de dados", "Cadastro de formas de pgtos.", kSeparator,
        "Agenda"};
    return t;
}

// Texts that menus and screens test beyond the grid's own lines; offered after them so that
// any user can be granted them.
const QStringList& extraTexts()
{
    static const QStringList t{"Cadastro de composição", "Boleto bancário", "Recibo de salário", "Fluxo de caixa",
                               "Pedido de venda - pesquisa todos"};
    return t;
}

// Distinct stored hashes that verify against the password, with the user names holding them.
std::optional<QStringList> matchingHashes(db::Transaction& tx, const QString& password)
{
    // An empty list means that nothing matched, nullopt that the read failed; attemptLogin reports
    // only the second as an error.
    QStringList out;
    if (password.isEmpty()) return out;
    // DISTINCT saves costly Argon2 runs: a user saved with the 34 opening lines has 34 rows but
    // one hash to verify.
    auto q = tx.select(QStringLiteral("SELECT DISTINCT a2 FROM %1").arg(tx.table("a1")));
    if (!q) return std::nullopt;
    while (q->next()) {
        const QString h = q->str(0);
        // A match does not end the loop, because two users with the same password hold different
        // strings, each with its own salt.
        if (!h.isEmpty() && verifyPassword(h, password)) out << h;
    }
    return out;
}
} // namespace

// 18 base lines, 10 tail lines, a separator and 5 extra texts make 34; base and tail follow each
// other with no separator between them.
QList<PermissionLine> openingLines()
{
    return lines(baseTexts() + tailTexts() + QStringList{kSeparator} + extraTexts(), kDenied);
}

// 35 lines: a separator stands between base and tail as well as before the extra texts.
QList<PermissionLine> clearLines()
{
    return lines(baseTexts() + QStringList{kSeparator} + tailTexts() + QStringList{kSeparator} + extraTexts(), kDenied);
}

// 34 lines again, but with the separator between base and tail and none before the extra texts.
// Separators carry "Sim" too.
QList<PermissionLine> allGrantedLines()
{
    return lines(baseTexts() + QStringList{kSeparator} + tailTexts() + extraTexts(), kGranted);
}

// Leaves out the separators: 16 base, 8 tail and 5 extra texts give 29. A new permission text has
// to enter one of the three lists to appear here and in the grids.
QStringList permissionVocabulary()
{
    QStringList out;
    for (const QString& t : baseTexts() + tailTexts())
        if (t != kSeparator) out << t;
    out << extraTexts();
    return out;
}

void setPasswordHashLimits(unsigned long long opsLimit, size_t memLimit)
{
    g_opsLimit = opsLimit;
    g_memLimit = memLimit;
}

void useMinimalHashCost()
{
    setPasswordHashLimits(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN);
    setAccessTextHashLimits({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
}

namespace {
// crypto_pwhash_str draws a fresh salt on each call, so hashing one text twice gives two different
// strings, and it writes algorithm, cost and salt into the zero-terminated result. A failure, such
// as too little memory for memLimit, gives an empty string, which a caller must check before
// storing.
QString hashAt(const QString& password, unsigned long long opsLimit, size_t memLimit)
{
    if (!sodiumReady()) return {};
    const QByteArray pw = folded(password);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()), opsLimit, memLimit) != 0)
        return {};
    return QString::fromLatin1(out);
}
} // namespace

QString hashPassword(const QString& password) { return hashAt(password, g_opsLimit, g_memLimit); }

// Repeats the hash with the salt and cost read from the stored string, so the current limits play
// no part. A malformed hash gives false, just as a wrong password does.
bool verifyPassword(const QString& hash, const QString& password)
{
    if (!sodiumReady()) return false;
    const QByteArray h = hash.toLatin1();
    const QByteArray pw = folded(password);
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

HashLimits accessTextHashLimits() { return g_accessLimits; }
void setAccessTextHashLimits(HashLimits limits) { g_accessLimits = limits; }

QString hashAccessText(const QString& text) { return hashAt(text, g_accessLimits.opsLimit, g_accessLimits.memLimit); }

bool accessTextNeedsRehash(const QString& hash)
{
    if (!sodiumReady()) return false;
    const QByteArray h = hash.toLatin1();
    // The call gives 1 for another cost and -1 for a string it cannot parse; both count as needing
    // a new hash.
    return crypto_pwhash_str_needs_rehash(h.constData(), g_accessLimits.opsLimit, g_accessLimits.memLimit) != 0;
}

// The salt comes from the caller, so the same text, salt and cost give the same digest, which can
// be matched by equality, unlike hashAccessText's result. The salt's length is checked because
// crypto_pwhash reads a fixed number of bytes from the pointer.
QString accessTextDigest(const QString& text, const QByteArray& salt)
{
    if (!sodiumReady() || salt.size() != crypto_pwhash_SALTBYTES) return {};
    const QByteArray pw = folded(text);
    unsigned char out[32];
    if (crypto_pwhash(out, sizeof out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), g_accessLimits.opsLimit,
                      g_accessLimits.memLimit, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(out), sizeof out).toHex());
}

// The digest itself does not carry its cost. With the initial limits this gives "1-48234496", from
// one pass and 47104 * 1024 bytes.
QString accessTextCostId()
{
    return QStringLiteral("%1-%2").arg(g_accessLimits.opsLimit).arg(g_accessLimits.memLimit);
}

LoginOutcome attemptLogin(const QString& password)
{
    // Clearing the session before the file is read means a read error or an unknown password
    // leaves nobody logged in.
    logout();
    LoginOutcome out;
    db::Transaction tx(kUsersFile, false);
    if (!tx.ok()) {
        out.error = tx.error();
        return out;
    }
    auto hashes = matchingHashes(tx, password);
    if (!hashes) {
        out.error = tx.error();
        return out;
    }
    for (const QString& h : *hashes) {
        // Equality works here because h was read from this same column.
        auto q = tx.select(QStringLiteral("SELECT a1, a4, a5 FROM %1 WHERE a2 = ? ORDER BY rowid").arg(tx.table("a1")), {h});
        if (!q) {
            out.error = tx.error();
            return out;
        }
        while (q->next()) {
            out.user = q->str(0);
            // Only an exact "Sim" grants; a denied text is simply absent from the list, which
            // hasPermission takes as a refusal.
            if (q->str(2) == kGranted) out.permissions << q->str(1);
        }
    }
    // Rows that match but hold no name count as not found, and no session is set.
    out.found = !out.user.isEmpty();
    if (out.found) setSession(out.user, out.permissions);
    return out;
}

// Costs one Argon2 run per distinct hash of the other users, ending at the first match. The folded
// name test keeps the user's own rows out even when the name is typed with other case or accents.
std::optional<bool> passwordInUse(const QString& password, const QString& user, QString* error)
{
    if (password.isEmpty()) return false;
    db::Transaction tx(kUsersFile, false);
    auto q = tx.select(QStringLiteral("SELECT DISTINCT a2 FROM %1 WHERE a1 <> ? COLLATE FOLD").arg(tx.table("a1")), {user});
    if (!q) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    while (q->next())
        if (verifyPassword(q->str(0), password)) return true;
    return false;
}

// Compares strings without hashing: with random salts, equal strings mean a hash carried from one
// name to another. The same password chosen separately by two users gives different strings, which
// takes passwordInUse to find.
std::optional<bool> hashInUse(const QString& hash, const QString& user, QString* error)
{
    if (hash.isEmpty()) return false;
    auto rows = db::selectRows(kUsersFile, QStringLiteral("SELECT a1 FROM a1 WHERE a2 = ? AND a1 <> ? COLLATE FOLD"), {hash, user}, error);
    if (!rows) return std::nullopt;
    return !rows->isEmpty();
}

// User names match without regard to letter case and accents (COLLATE FOLD here and below):
// "joao" consults, replaces and deletes the rows of "João".
StoredUser loadUser(const QString& name, QString* error)
{
    // A failed read and an unknown name both return this empty user, so the caller has to look at
    // error before treating the name as new.
    StoredUser u;
    // rowid order brings the lines back in the order they were inserted, which is the grid's
    // order.
    auto rows = db::selectRows(kUsersFile, QStringLiteral("SELECT a2, a4, a5 FROM a1 WHERE a1 = ? COLLATE FOLD ORDER BY rowid"),
                               {name}, error);
    if (!rows) return u;
    for (const QVariantMap& r : *rows) {
        u.hash = db::text(r, "a2");
        u.lines.append({db::text(r, "a4"), db::text(r, "a5")});
    }
    return u;
}

db::Result saveUser(const QString& name, const QString& password, const QString& keptHash,
                    const QList<PermissionLine>& lines)
{
    const QString hash = password.isEmpty() ? keptHash : hashPassword(password);
    // Stops before anything is deleted when hashing failed or when a new user has neither password
    // nor keptHash. Hashing first also keeps its delay out of the transaction.
    if (hash.isEmpty()) return db::Result::failure(QString::fromUtf8(db::kNotDone));
    db::Transaction tx(kUsersFile);
    const QString t = tx.table("a1");
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE a1 = ? COLLATE FOLD").arg(t), {name});
    for (const PermissionLine& l : lines) {
        // A separator is two spaces, not empty, so it is stored as a row and the grid comes back
        // with its gaps.
        if (l.text.isEmpty()) continue;
        tx.exec(QStringLiteral("INSERT INTO %1 (a1, a2, a4, a5) VALUES (?, ?, ?, ?)").arg(t), {name, hash, l.text, l.granted});
    }
    return tx.commit();
}

// Each row includes the hash, so a password changed at another station shows as a difference even
// when all the grants are equal.
db::Snapshot userSnapshot(const QString& name, const StoredUser& stored)
{
    db::Snapshot s;
    s.key = fold::folded(name);
    QList<QVariantMap> rows;
    if (!stored.lines.isEmpty())
        for (const PermissionLine& l : stored.lines)
            rows << QVariantMap{{QStringLiteral("a2"), stored.hash}, {QStringLiteral("a4"), l.text}, {QStringLiteral("a5"), l.granted}};
    s.addLines(QStringLiteral("a1"), rows);
    return s;
}

namespace {
// The same read as loadUser, inside the save's transaction: nullopt when it failed.
std::optional<StoredUser> storedUserIn(db::Transaction& tx, const QString& name)
{
    auto q = tx.select(QStringLiteral("SELECT a2, a4, a5 FROM %1 WHERE a1 = ? COLLATE FOLD ORDER BY rowid").arg(tx.table("a1")), {name});
    if (!q) return std::nullopt;
    StoredUser u;
    while (q->next()) {
        const QVariantMap r = q->row();
        u.hash = db::text(r, "a2");
        u.lines.append({db::text(r, "a4"), db::text(r, "a5")});
    }
    return u;
}
} // namespace

db::WriteOutcome saveConsultedUser(const QString& name, const QString& password, const QString& keptHash,
                                   const QList<PermissionLine>& lines, const db::Snapshot* loaded, bool overwrite)
{
    const QString hash = password.isEmpty() ? keptHash : hashPassword(password);
    if (hash.isEmpty()) return db::WriteOutcome::failed(db::Result::failure(QString::fromUtf8(db::kNotDone)));
    db::Transaction tx(kUsersFile);
    // Read in the same transaction that writes, so the comparison is made with the rows about to
    // be replaced.
    const std::optional<StoredUser> now = storedUserIn(tx, name);
    if (!now) return db::WriteOutcome::failed(tx.status());
    // A consulted user with no rows now was deleted meanwhile; one that never had rows is new.
    const bool hadRows = loaded && !loaded->lines.value(QStringLiteral("a1")).isEmpty();
    std::optional<db::Snapshot> nowSnapshot;
    // Stays empty only when the consulted user had rows and now has none, which is how staleness
    // learns of a deletion.
    if (!now->lines.isEmpty() || !hadRows) nowSnapshot = userSnapshot(name, *now);
    const db::Stale stale = db::staleness(hadRows ? loaded : nullptr, nowSnapshot, overwrite);
    // Leaves before the DELETE, so a stale save has changed no row.
    if (stale != db::Stale::No) return db::WriteOutcome::staleAs(stale);
    const QString t = tx.table("a1");
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE a1 = ? COLLATE FOLD").arg(t), {name});
    for (const PermissionLine& l : lines) {
        if (l.text.isEmpty()) continue;
        tx.exec(QStringLiteral("INSERT INTO %1 (a1, a2, a4, a5) VALUES (?, ?, ?, ?)").arg(t), {name, hash, l.text, l.granted});
    }
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(name) : db::WriteOutcome::failed(r);
}

db::WriteOutcome deleteConsultedUser(const QString& name, const db::Snapshot& loaded)
{
    db::Transaction tx(kUsersFile);
    const std::optional<StoredUser> now = storedUserIn(tx, name);
    if (!now) return db::WriteOutcome::failed(tx.status());
    std::optional<db::Snapshot> nowSnapshot;
    if (!now->lines.isEmpty()) nowSnapshot = userSnapshot(name, *now);
    // overwrite is fixed to false: a user changed since the consultation must be consulted again
    // before it can be deleted.
    const db::Stale stale = db::staleness(&loaded, nowSnapshot, false);
    if (stale != db::Stale::No) return db::WriteOutcome::staleAs(stale);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE a1 = ? COLLATE FOLD").arg(tx.table("a1")), {name});
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(name) : db::WriteOutcome::failed(r);
}

// Deletes without comparing, whatever the rows hold now; deleteConsultedUser is the checked form.
db::Result deleteUser(const QString& name)
{
    db::Transaction tx(kUsersFile);
    tx.exec(QStringLiteral("DELETE FROM %1 WHERE a1 = ? COLLATE FOLD").arg(tx.table("a1")), {name});
    return tx.commit();
}

QStringList storedUserNames(QString* error)
{
    QStringList out;
    // Grouping under FOLD turns a user's many rows into one name, also where they are spelled
    // "João" and "JOAO".
    auto rows = db::selectRows(kUsersFile, QStringLiteral("SELECT a1 FROM a1 GROUP BY a1 COLLATE FOLD ORDER BY a1 COLLATE FOLD"), {}, error);
    if (rows)
        for (const QVariantMap& r : *rows) out << db::text(r, "a1");
    return out;
}

QStringList employeeNames(QString* error)
{
    QStringList out;
    // No grouping here, so a name held by two rows is listed twice.
    auto rows = db::selectRows(QStringLiteral("SALA.Mdb"), QStringLiteral("SELECT X2 FROM SALA ORDER BY X2 COLLATE FOLD"), {}, error);
    if (rows)
        for (const QVariantMap& r : *rows) out << db::text(r, "X2");
    return out;
}

std::optional<bool> hasAnyUser(QString* error)
{
    auto rows = db::selectRows(kUsersFile, QStringLiteral("SELECT a1 FROM a1 WHERE a2 <> '' LIMIT 1"), {}, error);
    if (!rows) return std::nullopt;
    return !rows->isEmpty();
}

db::Result createFirstUser(const QString& name, const QString& password)
{
    QList<PermissionLine> all = allGrantedLines();
    const QStringList vocab = permissionVocabulary();
    // allGrantedLines already covers the whole vocabulary, so nothing is added at present; the
    // loop keeps the first user complete should a text enter the vocabulary but not that grid.
    for (const QString& t : vocab) {
        bool listed = false;
        for (const PermissionLine& l : all) listed = listed || l.text == t;
        if (!listed) all.append({t, kGranted});
    }
    return saveUser(name, password, {}, all);
}

} // namespace shell
