#include "common/db.h"
#include "common/datafolder.h"
#include "common/fold.h"
#include "common/money.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSysInfo>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QThread>
#include <QUrl>
#include <sqlite3.h>
#include <algorithm>
#include <memory>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace db {

namespace {

int g_busyTimeoutMs = 5000;

// A station waiting for another's lock tries again every 2 ms (5 ms after the first tenth of a
// second, sparing a shared folder's server), where SQLite's own wait sleeps up to 100 ms between
// tries: it gets the file within a few ms of its release, so a long write (a readjustment) needs
// only short gaps between its steps to let every waiting station in.
int pollForLock(void* timeoutMs, int tries)
{
    thread_local QElapsedTimer waiting;
    if (tries == 0) waiting.start();
    const qint64 waited = waiting.elapsed();
    if (waited >= reinterpret_cast<qintptr>(timeoutMs)) return 0;
    QThread::usleep(waited < 100 ? 2000 : 5000);
    return 1;
}

QString connectionName(const QString& fileName)
{
    return QStringLiteral("otica:%1:%2")
        .arg(fileName)
        .arg(reinterpret_cast<quintptr>(QThread::currentThread()));
}

QString quoteIdent(const QString& name)
{
    QString n = name;
    n.replace('"', "\"\"");
    return '"' + n + '"';
}

QString aliasFor(const QString& fileName)
{
    QString stem = QFileInfo(fileName).completeBaseName().toLower();
    QString out;
    for (QChar c : stem) out += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar('_');
    if (out.isEmpty() || out[0].isDigit() || out == "main" || out == "temp") out.prepend("f_");
    return out;
}

QString uriFor(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
}

// ---- folding shared by the collation and LIKE ----

// Folds UTF-8 text into buf (UTF-16 code units, folded as fold::codePoint does), reusing its storage.
void foldInto(const unsigned char* s, int n, std::u16string& buf)
{
    buf.clear();
    for (int i = 0; i < n;) {
        unsigned char c = s[i];
        if (c < 0x80) {
            buf.push_back(char16_t((c >= 'A' && c <= 'Z') ? c + 32 : c));
            ++i;
            continue;
        }
        char32_t cp;
        int len;
        if ((c & 0xE0) == 0xC0 && i + 1 < n) { cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F); len = 2; }
        else if ((c & 0xF0) == 0xE0 && i + 2 < n) { cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F); len = 3; }
        else if ((c & 0xF8) == 0xF0 && i + 3 < n) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        } else { cp = 0xFFFD; len = 1; }
        i += len;
        cp = fold::codePoint(cp);
        if (!cp) continue;  // a combining accent
        if (cp >= 0x10000) {
            cp -= 0x10000;
            buf.push_back(char16_t(0xD800 + (cp >> 10)));
            buf.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            buf.push_back(char16_t(cp));
        }
    }
}

// Matches a folded text against a folded LIKE pattern (% and _, optional escape character).
bool likeMatch(const char16_t* p, const char16_t* pe, const char16_t* t, const char16_t* te, char16_t esc, bool hasEsc)
{
    while (p < pe) {
        char16_t c = *p;
        if (hasEsc && c == esc) {
            ++p;
            if (p >= pe) return false;
            if (t >= te || *t != *p) return false;
            ++p; ++t;
            continue;
        }
        if (c == u'%') {
            while (p < pe && *p == u'%') ++p;
            if (p == pe) return true;
            for (const char16_t* s = t; s <= te; ++s)
                if (likeMatch(p, pe, s, te, esc, hasEsc)) return true;
            return false;
        }
        if (t >= te) return false;
        if (c != u'_' && c != *t) return false;
        ++p; ++t;
    }
    return t == te;
}

// A pattern folded once per statement; "%literal%" and "literal%" take a plain search.
struct FoldedPattern {
    std::u16string pattern;
    std::u16string literal;  // the unescaped literal for the simple shapes
    enum Shape { General, Contains, Starts, Exact } shape = General;
};

FoldedPattern* makePattern(const unsigned char* ps, int n, char16_t esc, bool hasEsc)
{
    auto* fp = new FoldedPattern;
    foldInto(ps, n, fp->pattern);
    const std::u16string& p = fp->pattern;
    size_t b = 0, e = p.size();
    bool leading = false, trailing = false;
    while (b < e && p[b] == u'%') { leading = true; ++b; }
    // Trailing % that is not escaped.
    while (e > b && p[e - 1] == u'%' && !(hasEsc && e - 2 >= b && e >= 2 && p[e - 2] == esc)) { trailing = true; --e; }
    std::u16string lit;
    bool simple = true;
    for (size_t i = b; i < e; ++i) {
        char16_t c = p[i];
        if (hasEsc && c == esc) {
            if (i + 1 >= e) { simple = false; break; }
            lit.push_back(p[++i]);
            continue;
        }
        if (c == u'%' || c == u'_') { simple = false; break; }
        lit.push_back(c);
    }
    if (simple) {
        fp->literal = lit;
        fp->shape = leading ? (trailing ? FoldedPattern::Contains : FoldedPattern::General)
                            : (trailing ? FoldedPattern::Starts : FoldedPattern::Exact);
    }
    return fp;
}

void freePattern(void* p) { delete static_cast<FoldedPattern*>(p); }

int foldCollate(void*, int n1, const void* p1, int n2, const void* p2)
{
    thread_local std::u16string a, b;
    foldInto(static_cast<const unsigned char*>(p1), n1, a);
    foldInto(static_cast<const unsigned char*>(p2), n2, b);
    return a.compare(b);
}

bool matchFolded(const FoldedPattern& fp, const std::u16string& txt, char16_t esc, bool hasEsc)
{
    switch (fp.shape) {
    case FoldedPattern::Contains: return txt.find(fp.literal) != std::u16string::npos;
    case FoldedPattern::Starts: return txt.compare(0, fp.literal.size(), fp.literal) == 0;
    case FoldedPattern::Exact: return txt == fp.literal;
    default:
        return likeMatch(fp.pattern.data(), fp.pattern.data() + fp.pattern.size(), txt.data(), txt.data() + txt.size(),
                         esc, hasEsc);
    }
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    char16_t esc = 0;
    bool hasEsc = false;
    if (argc == 3) {
        const QString es = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])));
        if (es.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = es[0].unicode();
        hasEsc = true;
    }
    thread_local std::u16string txt;
    const unsigned char* ts = sqlite3_value_text(argv[1]);
    foldInto(ts, sqlite3_value_bytes(argv[1]), txt);
    auto* fp = static_cast<FoldedPattern*>(sqlite3_get_auxdata(ctx, 0));
    if (fp) {
        sqlite3_result_int(ctx, matchFolded(*fp, txt, esc, hasEsc));
        return;
    }
    const unsigned char* ps = sqlite3_value_text(argv[0]);
    fp = makePattern(ps, sqlite3_value_bytes(argv[0]), esc, hasEsc);
    sqlite3_result_int(ctx, matchFolded(*fp, txt, esc, hasEsc));
    sqlite3_set_auxdata(ctx, 0, fp, freePattern);  // SQLite owns it now (it may free it at once)
}

// ---- substring index of folded text ----

// The FTS5 tokenizer "trigram_fold": the engine's trigram tokenizer over the folded text, so a
// substring index finds "CLÍNICA" by "clinica" as the FOLD collation does. Arguments go to the
// trigram tokenizer.
struct FoldTrigram {
    fts5_tokenizer inner{};
    Fts5Tokenizer* instance = nullptr;
};

int foldTrigramCreate(void* api, const char** args, int nArgs, Fts5Tokenizer** out)
{
    auto* fts = static_cast<fts5_api*>(api);
    void* innerData = nullptr;
    auto t = std::make_unique<FoldTrigram>();
    int rc = fts->xFindTokenizer(fts, "trigram", &innerData, &t->inner);
    if (rc != SQLITE_OK) return rc;
    rc = t->inner.xCreate(innerData, args, nArgs, &t->instance);
    if (rc != SQLITE_OK) return rc;
    *out = reinterpret_cast<Fts5Tokenizer*>(t.release());
    return SQLITE_OK;
}

void foldTrigramDelete(Fts5Tokenizer* p)
{
    auto* t = reinterpret_cast<FoldTrigram*>(p);
    if (t->instance) t->inner.xDelete(t->instance);
    delete t;
}

int foldTrigramTokenize(Fts5Tokenizer* p, void* ctx, int flags, const char* text, int n,
                        int (*token)(void*, int, const char*, int, int, int))
{
    auto* t = reinterpret_cast<FoldTrigram*>(p);
    // Offsets then point into the folded text; the searches use positions only.
    const QByteArray folded = fold::folded(QString::fromUtf8(text, n)).toUtf8();
    return t->inner.xTokenize(t->instance, ctx, flags, folded.constData(), int(folded.size()), token);
}

fts5_api* fts5Of(sqlite3* handle)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT fts5(?1)", -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(st, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(st);
    }
    sqlite3_finalize(st);
    return api;
}

sqlite3* handleOf(const QSqlDatabase& conn)
{
    if (!conn.isValid() || !conn.driver()) return nullptr;
    QVariant h = conn.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

thread_local PlanRecorder* t_recorder = nullptr;

// ---- the guard on other stations' interrupted saves

// A save over several files is undone after a crash through a super-journal that its journals name
// by the path of the station that wrote it. SQLite looks for it when it finds such a journal; not
// finding it, it takes the save as finished and deletes the journals without undoing them. Under
// another path than the writer's that would leave the save half done, so the default file system
// is wrapped: a missing super-journal named outside this station's folder refuses the read
// instead, and the journals stay for the station that sees the folder under that path.
sqlite3_vfs g_guarded;
int (*g_access)(sqlite3_vfs*, const char*, int, int*) = nullptr;

// SQLite's super-journal names: "<database>-mj" followed by six hex digits, a 9 and two more.
bool isSuperJournal(const char* path)
{
    const size_t n = strlen(path);
    if (n < 12) return false;
    const char* t = path + n - 12;
    if (t[0] != '-' || t[1] != 'm' || t[2] != 'j' || t[9] != '9') return false;
    for (int i = 3; i < 12; ++i)
        if (!isxdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

int guardedAccess(sqlite3_vfs* vfs, const char* path, int flags, int* out)
{
    const int rc = g_access(vfs, path, flags, out);
    if (rc != SQLITE_OK || flags != SQLITE_ACCESS_EXISTS || *out || !isSuperJournal(path)) return rc;
    const QString where = QFileInfo(QString::fromUtf8(path)).absolutePath();
    if (where == datafolder::stationPath()) return rc;  // written here: that save was finished
    datafolder::refuseOpens(where);
    return SQLITE_IOERR_ACCESS;
}

// ---- the rollback journal, written in large pieces

// SQLite writes each page into the rollback journal as three small writes (number, page, checksum),
// a system call each; a long write (a readjustment step) changing thousands of scattered index
// pages spent most of its commit in them. Consecutive writes to a journal are gathered here and
// go to the file together. Nothing written to any other file of this thread, and no sync, read or
// size of the journal, ever passes a gathered piece: they write it first, so the files see the
// writes in the order SQLite made them and a journal is whole before a page it protects changes.
struct OpenFile {
    sqlite3_file base;  // our methods
    sqlite3_file* real; // the default file system's, right after this
    bool journal = false;
    char* pending = nullptr;
    int used = 0;
    sqlite3_int64 start = 0;
    QList<OpenFile*>* gatheredIn = nullptr;  // the list of the thread that wrote the piece held
};
constexpr int kOpenFileSize = int((sizeof(OpenFile) + 15) / 16 * 16);
// The default file system takes at most 128 KB in one write.
constexpr int kGathered = 64 * 1024;
int (*g_open)(sqlite3_vfs*, sqlite3_filename, sqlite3_file*, int, int*) = nullptr;
thread_local QList<OpenFile*> t_gathering;

OpenFile* openFile(sqlite3_file* f) { return reinterpret_cast<OpenFile*>(f); }
sqlite3_file* realOf(sqlite3_file* f) { return openFile(f)->real; }

int writeGathered(OpenFile* o)
{
    if (o->used == 0) return SQLITE_OK;
    const int rc = o->real->pMethods->xWrite(o->real, o->pending, o->used, o->start);
    o->used = 0;
    if (o->gatheredIn) o->gatheredIn->removeOne(o);
    o->gatheredIn = nullptr;
    return rc;
}

int writeAllGathered()
{
    int rc = SQLITE_OK;
    while (!t_gathering.isEmpty()) {
        const int one = writeGathered(t_gathering.first());
        if (rc == SQLITE_OK) rc = one;
    }
    return rc;
}

int fileClose(sqlite3_file* f)
{
    OpenFile* o = openFile(f);
    int rc = writeGathered(o);
    std::free(o->pending);
    o->pending = nullptr;
    const int closed = o->real->pMethods->xClose(o->real);
    return rc == SQLITE_OK ? closed : rc;
}
int fileRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off)
{
    if (const int rc = writeGathered(openFile(f))) return rc;
    return realOf(f)->pMethods->xRead(realOf(f), p, n, off);
}
int fileWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off)
{
    OpenFile* o = openFile(f);
    if (!o->journal) {
        if (writeAllGathered() != SQLITE_OK) return SQLITE_IOERR_WRITE;
        return o->real->pMethods->xWrite(o->real, p, n, off);
    }
    if (o->used > 0 && off == o->start + o->used && o->used + n <= kGathered) {
        std::memcpy(o->pending + o->used, p, size_t(n));
        o->used += n;
        return SQLITE_OK;
    }
    if (const int rc = writeGathered(o)) return rc;
    if (n < kGathered && !o->pending) o->pending = static_cast<char*>(std::malloc(kGathered));
    if (n >= kGathered || !o->pending) return o->real->pMethods->xWrite(o->real, p, n, off);
    std::memcpy(o->pending, p, size_t(n));
    o->used = n;
    o->start = off;
    o->gatheredIn = &t_gathering;
    t_gathering.append(o);
    return SQLITE_OK;
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    if (writeAllGathered() != SQLITE_OK) return SQLITE_IOERR_TRUNCATE;
    return realOf(f)->pMethods->xTruncate(realOf(f), size);
}
int fileSync(sqlite3_file* f, int flags)
{
    if (writeAllGathered() != SQLITE_OK) return SQLITE_IOERR_FSYNC;
    return realOf(f)->pMethods->xSync(realOf(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size)
{
    if (const int rc = writeGathered(openFile(f))) return rc;
    return realOf(f)->pMethods->xFileSize(realOf(f), size);
}
int fileLock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); }
int fileUnlock(sqlite3_file* f, int l) { return realOf(f)->pMethods->xUnlock(realOf(f), l); }
int fileReserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fileSector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** pp)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(realOf(f), region, size, extend, pp) : SQLITE_IOERR_SHMMAP;
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(realOf(f), offset, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void fileShmBarrier(sqlite3_file* f)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    if (m->iVersion >= 2 && m->xShmBarrier) m->xShmBarrier(realOf(f));
}
int fileShmUnmap(sqlite3_file* f, int del)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(realOf(f), del) : SQLITE_OK;
}
int fileFetch(sqlite3_file* f, sqlite3_int64 off, int n, void** pp)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    if (m->iVersion >= 3 && m->xFetch) return m->xFetch(realOf(f), off, n, pp);
    *pp = nullptr;
    return SQLITE_OK;
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 off, void* p)
{
    const sqlite3_io_methods* m = realOf(f)->pMethods;
    return m->iVersion >= 3 && m->xUnfetch ? m->xUnfetch(realOf(f), off, p) : SQLITE_OK;
}

const sqlite3_io_methods kFileMethods = {3, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize,
                                         fileLock, fileUnlock, fileReserved, fileControl, fileSector, fileDevice,
                                         fileShmMap, fileShmLock, fileShmBarrier, fileShmUnmap, fileFetch, fileUnfetch};

int openThrough(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    OpenFile* o = openFile(f);
    o->base.pMethods = nullptr;
    o->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kOpenFileSize);
    o->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    o->pending = nullptr;
    o->used = 0;
    o->start = 0;
    o->gatheredIn = nullptr;
    const int rc = g_open(vfs, name, o->real, flags, outFlags);
    if (o->real->pMethods) o->base.pMethods = &kFileMethods;
    return rc;
}

void guardOpens()
{
    static const bool installed = [] {
        sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
        if (!base || !base->xAccess || !base->xOpen) return false;
        g_guarded = *base;
        g_guarded.zName = "otica";
        g_access = base->xAccess;
        g_guarded.xAccess = guardedAccess;
        g_open = base->xOpen;
        g_guarded.xOpen = openThrough;
        g_guarded.szOsFile = kOpenFileSize + base->szOsFile;
        return sqlite3_vfs_register(&g_guarded, 1) == SQLITE_OK;
    }();
    (void)installed;
}

} // namespace


// ---------------------------------------------------------------- Query

Query::Query(const QSqlDatabase& conn, const QString& sql, const QVariantList& params)
    : m_q(conn), m_sql(sql), m_params(params)
{
    m_q.setForwardOnly(true);
    m_prepared = m_q.prepare(sql);
    if (!m_prepared) {
        m_error = m_q.lastError().text();
        m_busy = isBusyError(m_q.lastError());
    } else if (t_recorder) {
        t_recorder->add({sql, fullScans(conn, sql), orderedWalks(conn, sql)});
    }
}

bool Query::exec()
{
    if (!m_prepared) return false;
    for (int i = 0; i < m_params.size(); ++i) m_q.bindValue(i, m_params[i]);
    if (!m_q.exec()) {
        m_error = m_q.lastError().text();
        m_busy = isBusyError(m_q.lastError());
        return false;
    }
    return true;
}

QString Query::str(const QString& field) const
{
    QVariant v = m_q.value(field);
    return v.isNull() ? QString() : v.toString();
}

QString Query::str(int index) const
{
    QVariant v = m_q.value(index);
    return v.isNull() ? QString() : v.toString();
}

QVariantMap Query::row() const
{
    QVariantMap out;
    QSqlRecord rec = m_q.record();
    for (int i = 0; i < rec.count(); ++i) out.insert(rec.fieldName(i), m_q.value(i));
    return out;
}

namespace {
// Statements run through Transaction::exec(), prepared once per connection and text and kept
// across transactions (a sale save runs the same dozen statements every time; a readjustment the
// same UPDATE for thousands of rows). A kept statement is reset after each run, so it holds no
// lock; it goes when its connection closes.
thread_local QHash<QString, QHash<QString, QSqlQuery*>> t_prepared;
constexpr int kMaxPrepared = 256;  // statements built from changing text do not pile up

QSqlQuery* preparedFor(const QSqlDatabase& conn, const QString& sql, QString* error, bool checked = true)
{
    QHash<QString, QSqlQuery*>& mine = t_prepared[conn.connectionName()];
    if (QSqlQuery* q = mine.value(sql)) {
        // A plan check still sees a kept statement the first time it runs under it.
        if (checked && t_recorder && !t_recorder->seen(sql))
            t_recorder->add({sql, fullScans(conn, sql), orderedWalks(conn, sql)});
        return q;
    }
    if (mine.size() >= kMaxPrepared) {
        qDeleteAll(mine);
        mine.clear();
    }
    auto* q = new QSqlQuery(conn);
    if (!q->prepare(sql)) {
        *error = q->lastError().text();
        delete q;
        return nullptr;
    }
    if (checked && t_recorder) t_recorder->add({sql, fullScans(conn, sql), orderedWalks(conn, sql)});
    mine.insert(sql, q);
    return q;
}

void dropPrepared(const QString& connectionName)
{
    auto it = t_prepared.find(connectionName);
    if (it == t_prepared.end()) return;
    qDeleteAll(*it);
    t_prepared.erase(it);
}

// Runs a kept statement without values (BEGIN, COMMIT ...); the error when it fails.
bool runKept(const QSqlDatabase& conn, const QString& sql, QSqlError* error)
{
    QString prepareError;
    QSqlQuery* q = preparedFor(conn, sql, &prepareError, false);  // BEGIN, COMMIT: no plan to check
    if (!q) {
        *error = QSqlError(prepareError, prepareError);
        return false;
    }
    const bool ok = q->exec();
    if (!ok) *error = q->lastError();
    q->finish();
    return ok;
}

// The aliases of the files attached to a connection, in the order they joined. A connection
// serves one folder (a new folder closes them all), so an alias names one file.
QStringList attachedFiles(const QSqlDatabase& conn)
{
    QStringList out;
    sqlite3* h = handleOf(conn);
    if (!h) return out;
    for (int i = 2;; ++i) {  // 0 is main, 1 is temp
        const char* name = sqlite3_db_name(h, i);
        if (!name) break;
        out << QString::fromUtf8(name);
    }
    return out;
}
} // namespace

// ---------------------------------------------------------------- connections

bool registerFunctions(QSqlDatabase& conn)
{
    guardOpens();
    sqlite3* handle = handleOf(conn);
    if (!handle) return false;
    int rc = sqlite3_create_collation_v2(handle, kFold, SQLITE_UTF8, nullptr,
        [](void* a, int n1, const void* p1, int n2, const void* p2) { return foldCollate(a, n1, p1, n2, p2); },
        nullptr);
    rc |= sqlite3_create_function_v2(handle, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     likeFunction, nullptr, nullptr, nullptr);
    rc |= sqlite3_create_function_v2(handle, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                     likeFunction, nullptr, nullptr, nullptr);
    if (fts5_api* fts = fts5Of(handle)) {
        static fts5_tokenizer foldTrigram{foldTrigramCreate, foldTrigramDelete, foldTrigramTokenize};
        rc |= fts->xCreateTokenizer(fts, "trigram_fold", fts, &foldTrigram, nullptr);
    }
    return rc == SQLITE_OK;
}

void waitForLocks(const QSqlDatabase& conn, int ms)
{
    if (sqlite3* h = handleOf(conn)) sqlite3_busy_handler(h, pollForLock, reinterpret_cast<void*>(qintptr(ms)));
}

QSqlDatabase connection(const QString& file, QString* error)
{
    guardOpens();
    // Under a path the folder's stations do not use, nothing is opened, reads included.
    if (const QString refusal = datafolder::openRefusal(); !refusal.isEmpty()) {
        if (error) *error = refusal;
        return {};
    }
    const QString fileName = datafolder::dbFileName(file);
    const QString name = connectionName(fileName);
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase d = QSqlDatabase::database(name, false);
        if (d.isOpen()) return d;
    }
    const QString path = datafolder::dbPath(file);
    if (!QFileInfo::exists(path)) {
        if (error) *error = QStringLiteral("Arquivo de dados %1 não encontrado na pasta %2.").arg(fileName, datafolder::path());
        return {};
    }
    QSqlDatabase d = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                  : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(uriFor(path));
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!d.open()) {
        logFailure(fileName, QStringLiteral("abertura"), d.lastError().text());
        if (error) *error = QStringLiteral("Não foi possível abrir o arquivo de dados %1.").arg(fileName);
        return {};
    }
    registerFunctions(d);
    waitForLocks(d, g_busyTimeoutMs);
    {
        // The schema is read once, here, waiting for another station's lock like any statement;
        // the settings below then need no lock, so a first open waits one busy timeout, not one
        // per setting.
        QSqlQuery q(d);
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
            const QString message = describeError(q.lastError(), fileName, QStringLiteral("abertura"));
            q.finish();
            d.close();
            if (error) *error = message;
            return {};
        }
        q.finish();
        q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        // Searches over a large registry read thousands of rows: a 16 MB page cache (grown only as
        // needed) keeps them from re-reading the same pages.
        q.exec(QStringLiteral("PRAGMA cache_size=-16384"));
        // A long write (a readjustment, an import) keeps its changed pages in memory until
        // COMMIT instead of spilling them into the file, which would take the exclusive lock and
        // shut every other station out, reads included, until it ends.
        q.exec(QStringLiteral("PRAGMA cache_spill=OFF"));
    }
    return d;
}

void closeAll()
{
    const QString suffix = QStringLiteral(":%1").arg(reinterpret_cast<quintptr>(QThread::currentThread()));
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.startsWith(QLatin1String("otica:")) || !name.endsWith(suffix)) continue;
        dropPrepared(name);
        {
            QSqlDatabase d = QSqlDatabase::database(name, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
}

void setBusyTimeout(int ms) { g_busyTimeoutMs = ms; }

QString likeEscape(const QString& typed)
{
    QString out;
    out.reserve(typed.size());
    for (QChar c : typed) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

QString containsPattern(const QString& typed) { return '%' + likeEscape(typed) + '%'; }
QString startsPattern(const QString& typed) { return likeEscape(typed) + '%'; }

SubstringFilter substringFilter(const QString& indexTable, const QString& rowIdField, const QString& typed)
{
    SubstringFilter f;
    const QString text = typed.trimmed();
    if (text.toUcs4().size() < 3) return f;
    QString phrase = text;
    phrase.replace(QLatin1Char('"'), QLatin1String("\"\""));
    f.usable = true;
    f.condition = QStringLiteral("%1 IN (SELECT rowid FROM %2 WHERE %2 MATCH ?)").arg(quoteIdent(rowIdField), quoteIdent(indexTable));
    f.value = QStringLiteral("\"%1\"").arg(phrase);
    return f;
}

QString indexedBy(const QString& index) { return QStringLiteral(" INDEXED BY ") + quoteIdent(index); }

KeysetAfter keysetAfter(const QString& key, const QString& tie, const QVariant& keyValue, const QVariant& tieValue)
{
    return {QStringLiteral("(%1 >= ? AND (%1 > ? OR (%1 = ? AND %2 > ?)))").arg(key, tie),
            {keyValue, keyValue, keyValue, tieValue}};
}

bool isBusyError(const QSqlError& e)
{
    const QString code = e.nativeErrorCode();
    if (code == "5" || code == "6" || code == "517" || code == "261" || code == "262") return true;
    const QString t = e.text();
    return t.contains(QLatin1String("database is locked")) || t.contains(QLatin1String("database table is locked"));
}

QString failureLogPath() { return datafolder::file(QStringLiteral("falhas.log")); }

void logFailure(const QString& file, const QString& operation, const QString& engineText)
{
    // Tabs and line breaks would split a line of the log.
    const auto clean = [](QString t) { return t.replace(QRegularExpression(QStringLiteral("[\t\r\n]+")), QStringLiteral(" ")).trimmed(); };
    const QString line = QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                  clean(QSysInfo::machineHostName()), clean(file.isEmpty() ? QString() : datafolder::dbFileName(file)),
                                  clean(operation), clean(engineText));
    QFile log(failureLogPath());
    // Append mode writes each line at the end even with several stations writing at once.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) log.write(line.toUtf8());
}

QString describeError(const QSqlError& e, const QString& file, const QString& operation)
{
    const QString t = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    logFailure(file, operation, t.isEmpty() ? e.nativeErrorCode() : QStringLiteral("%1 (%2)").arg(t, e.nativeErrorCode()));
    // A read stopped by another station's save under another path says why.
    if (const QString refusal = datafolder::openRefusal(); !refusal.isEmpty()) return refusal;
    if (isBusyError(e)) return QString::fromUtf8(kNotDone);
    const QString op = operation.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(operation);
    const QString f = datafolder::dbFileName(file);
    if (t.contains(QLatin1String("no such table")))
        return QStringLiteral("Operação não realizada: tabela não encontrada no arquivo %1%2.").arg(f, op);
    if (t.contains(QLatin1String("no such column")) || t.contains(QLatin1String("has no column")))
        return QStringLiteral("Operação não realizada: campo não encontrado no arquivo %1%2.").arg(f, op);
    if (t.contains(QLatin1String("disk is full")) || e.nativeErrorCode() == "13")
        return QStringLiteral("Operação não realizada: disco cheio ao gravar o arquivo %1%2.").arg(f, op);
    if (t.contains(QLatin1String("UNIQUE constraint")))
        return QStringLiteral("Operação não realizada: registro já existe no arquivo %1%2.").arg(f, op);
    if (t.contains(QLatin1String("readonly")))
        return QStringLiteral("Operação não realizada: o arquivo %1 não pode ser gravado%2.").arg(f, op);
    if (t.contains(QLatin1String("malformed")) || t.contains(QLatin1String("not a database")))
        return QStringLiteral("Operação não realizada: o arquivo %1 está danificado%2.").arg(f, op);
    return QStringLiteral("Operação não realizada: erro no arquivo %1%2. A causa foi registrada em falhas.log.").arg(f, op);
}

// ---------------------------------------------------------------- Transaction


Transaction::Transaction(const QStringList& files, bool write) : m_files(files)
{
    if (files.isEmpty()) {
        m_error = QStringLiteral("Operação não realizada: nenhum arquivo informado.");
        return;
    }
    // The files are locked in the order of their names (BEGIN IMMEDIATE locks the main file first,
    // then the attached ones in the order they joined), so two stations saving the same files wait
    // for one another instead of each holding one file the other needs.
    QStringList names;
    for (const QString& f : files) {
        const QString n = datafolder::dbFileName(f);
        if (!names.contains(n)) names << n;
    }
    std::sort(names.begin(), names.end());
    m_main = names.first();
    QString err;
    m_conn = connection(m_main, &err);
    if (!m_conn.isOpen()) {
        m_error = err;
        return;
    }
    // The other files join before BEGIN (ATTACH is not allowed inside a transaction) and stay
    // attached after it ends: the next save over the same files, in the same order, finds them
    // there. Any other set leaves first, since an attached file would be locked by this
    // transaction too.
    QStringList wanted;
    for (int i = 1; i < names.size(); ++i) wanted << aliasFor(names[i]);
    for (int i = 1; i < names.size(); ++i)
        if (!QFileInfo::exists(datafolder::dbPath(names[i]))) {
            m_error = QStringLiteral("Arquivo de dados %1 não encontrado na pasta %2.").arg(names[i], datafolder::path());
            detachAll();
            return;
        }
    if (attachedFiles(m_conn) != wanted) {
        detachAll();
        for (int i = 1; i < names.size(); ++i) {
            QSqlQuery a(m_conn);
            a.prepare(QStringLiteral("ATTACH DATABASE ? AS ") + quoteIdent(wanted[i - 1]));
            a.addBindValue(uriFor(datafolder::dbPath(names[i])));
            if (!a.exec()) {
                m_error = describeError(a.lastError(), names[i], QStringLiteral("abertura"));
                a.finish();
                detachAll();
                return;
            }
        }
    }
    QSqlError beginError;
    if (!runKept(m_conn, write ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), &beginError)) {
        m_error = describeError(beginError, m_main, QStringLiteral("início da gravação"));
        detachAll();
        return;
    }
    // A read takes its files' locks as its statements reach them; one that reached a file a save
    // locks later while the save held a file it reaches later would wait for that save while the
    // save waits for it (until a busy timeout fails one). So a read over several files takes them
    // all at once, in the saves' order: one statement naming each file, whose locks SQLite takes
    // from the main file on in the order the files joined.
    if (!write && names.size() > 1) {
        QStringList each{QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE 0")};
        for (const QString& alias : wanted) each << QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE 0").arg(quoteIdent(alias));
        QSqlError lockError;
        if (!runKept(m_conn, each.join(QStringLiteral(" UNION ALL ")), &lockError)) {
            m_error = describeError(lockError, m_main, QStringLiteral("leitura"));
            QSqlError ignored;
            runKept(m_conn, QStringLiteral("ROLLBACK"), &ignored);
            detachAll();
            return;
        }
    }
    m_open = true;
    m_ok = true;
}

void Transaction::detachAll()
{
    const auto attached = attachedFiles(m_conn);
    for (const QString& alias : attached) {
        QSqlQuery d(m_conn);
        d.exec(QStringLiteral("DETACH DATABASE ") + quoteIdent(alias));
    }
}

void Transaction::finishQueries()
{
    // Queries handed out by select() end with the transaction: a statement left open would keep
    // its file attached and read-locked.
    sqlite3* h = handleOf(m_conn);
    for (void* st : std::as_const(m_statements)) {
        if (!h) break;
        for (sqlite3_stmt* p = sqlite3_next_stmt(h, nullptr); p; p = sqlite3_next_stmt(h, p))
            if (p == st) {
                sqlite3_reset(p);
                break;
            }
    }
    m_statements.clear();
}

Transaction::~Transaction()
{
    if (m_open) rollback();
}

QString Transaction::table(const QString& file, const QString& t) const
{
    const QString f = datafolder::dbFileName(file);
    if (m_files.isEmpty() || f == m_main) return quoteIdent(t);
    return quoteIdent(aliasFor(f)) + '.' + quoteIdent(t);
}

bool Transaction::exec(const QString& sql, const QVariantList& params, const QString& operation, const QString& file)
{
    if (!m_ok) return false;
    // An amount past the range of money is never stored (it would read back as a wrong value).
    for (const QVariant& v : params)
        if (Money::isOutOfRange(v)) {
            fail(QString::fromUtf8(kOutOfRangeMessage));
            return false;
        }
    QString prepareError;
    QSqlQuery* q = preparedFor(m_conn, sql, &prepareError);
    if (!q) {
        // Prepared again through Query for the driver's full error (busy, no such table ...).
        Query failed(m_conn, sql, params);
        failed.exec();
        fail(describeError(failed.raw().lastError().type() != QSqlError::NoError ? failed.raw().lastError()
                                                                                   : QSqlError(prepareError, prepareError),
                           file.isEmpty() ? m_files.first() : file, operation));
        return false;
    }
    for (int i = 0; i < params.size(); ++i) q->bindValue(i, params[i]);
    const bool ok = q->exec();
    if (!ok) fail(describeError(q->lastError(), file.isEmpty() ? m_files.first() : file, operation));
    q->finish();
    return ok;
}

std::optional<Query> Transaction::select(const QString& sql, const QVariantList& params, const QString& operation,
                                         const QString& file)
{
    if (!m_ok) return std::nullopt;
    Query q(m_conn, sql, params);
    if (!q.exec()) {
        fail(describeError(q.raw().lastError(), file.isEmpty() ? m_files.first() : file, operation));
        return std::nullopt;
    }
    const QVariant h = q.raw().result() ? q.raw().result()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) m_statements << *static_cast<void* const*>(h.data());
    return q;
}

void Transaction::fail(const QString& message)
{
    if (m_ok) m_error = message;
    m_ok = false;
}

Result Transaction::commit()
{
    if (!m_open) return Result::failure(m_error.isEmpty() ? QString::fromUtf8(kNotDone) : m_error);
    if (!m_ok) {
        rollback();
        return Result::failure(m_error);
    }
    finishQueries();
    QSqlError commitError;
    if (!runKept(m_conn, QStringLiteral("COMMIT"), &commitError)) {
        m_error = describeError(commitError, m_main, QStringLiteral("gravação"));
        m_ok = false;
        rollback();
        return Result::failure(m_error);
    }
    m_open = false;
    return Result::success();
}

void Transaction::rollback()
{
    if (!m_open) return;
    finishQueries();
    QSqlError ignored;
    runKept(m_conn, QStringLiteral("ROLLBACK"), &ignored);
    m_open = false;
    if (m_ok) {
        m_ok = false;
        m_error = QString::fromUtf8(kNotDone);
    }
}

// ---------------------------------------------------------------- keys

qint64 leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qint64 v = 0;
    int i = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        v = v * 10 + (t[i].unicode() - '0');
        if (v > (Q_INT64_C(1) << 60)) break;
    }
    return v;
}

QString keyAfter(const QString& greatest, int width)
{
    qint64 n = greatest.isEmpty() ? 1 : leadingNumber(greatest) + 1;
    return QStringLiteral("%1").arg(n, width, 10, QChar('0'));
}

namespace {
// The greatest key number through the key's numbering index (see db.h); the min/max shortcut reads
// one index entry. Negative or oversized values cannot take a next number.
QString greatestNumberSql(const QString& table, const QString& field)
{
    return QStringLiteral("SELECT MAX(CAST(%1 AS INTEGER)) FROM %2").arg(quoteIdent(field), table);
}

QString keyAfterNumber(const QVariant& greatest, int width)
{
    const qint64 n = greatest.isNull() ? 0 : std::clamp<qint64>(greatest.toLongLong(), 0, Q_INT64_C(1) << 60);
    return keyAfter(QString::number(n), width);
}
} // namespace

QString nextKey(Transaction& tx, const QString& file, const QString& table, const QString& field, int width)
{
    auto q = tx.select(greatestNumberSql(tx.table(file, table), field), {}, QStringLiteral("numeração"), file);
    if (!q) return {};
    return keyAfterNumber(q->next() ? q->value(0) : QVariant(), width);
}

QString proposedKey(const QString& file, const QString& table, const QString& field, int width)
{
    QSqlDatabase c = connection(file);
    if (!c.isOpen()) return {};
    Query q(c, greatestNumberSql(quoteIdent(table), field));
    if (!q.exec()) return {};
    return keyAfterNumber(q.next() ? q.value(0) : QVariant(), width);
}

// ---------------------------------------------------------------- saves

bool insertRow(Transaction& tx, const QString& file, const QString& table, const QVariantMap& fields)
{
    QStringList names, marks;
    QVariantList values;
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it) {
        names << quoteIdent(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    return tx.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tx.table(file, table), names.join(','), marks.join(',')),
                   values, QStringLiteral("inclusão em %1").arg(table), file);
}

bool saveByKey(Transaction& tx, const QString& file, const QString& table, const QString& keyField,
               const QVariant& key, const QVariantMap& fields)
{
    auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tx.table(file, table), quoteIdent(keyField)),
                       {key}, QStringLiteral("leitura de %1").arg(table), file);
    if (!q) return false;
    const bool exists = q->next() && q->value(0).toLongLong() > 0;
    QVariantMap all = fields;
    all.insert(keyField, key);
    if (!exists) return insertRow(tx, file, table, all);
    QStringList sets;
    QVariantList values;
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        sets << quoteIdent(it.key()) + QStringLiteral(" = ?");
        values << it.value();
    }
    values << key;
    return tx.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tx.table(file, table), sets.join(','), quoteIdent(keyField)),
                   values, QStringLiteral("alteração em %1").arg(table), file);
}

bool recordChanged(const QMap<QString, QString>& loaded, const QMap<QString, QString>& stored, const QStringList& ignore)
{
    QStringList fields = loaded.keys() + stored.keys();
    fields.removeDuplicates();
    for (const QString& f : fields)
        if (!ignore.contains(f) && loaded.value(f) != stored.value(f)) return true;
    return false;
}

std::optional<std::optional<QVariantMap>> rowByKey(Transaction& tx, const QString& file, const QString& table,
                                                   const QString& keyField, const QVariant& key)
{
    auto q = tx.select(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? LIMIT 1").arg(tx.table(file, table), quoteIdent(keyField)),
                       {key}, QStringLiteral("leitura de %1").arg(table), file);
    if (!q) return std::nullopt;
    if (!q->next()) return std::optional<QVariantMap>();
    return std::optional<QVariantMap>(q->row());
}

bool deleteRows(Transaction& tx, const QString& file, const QString& table, const QString& field, const QVariant& value)
{
    return tx.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(tx.table(file, table), quoteIdent(field)), {value},
                   QStringLiteral("exclusão em %1").arg(table), file);
}

bool replaceRows(Transaction& tx, const QString& file, const QString& table, const QString& keyField,
                 const QVariant& key, const QList<QVariantMap>& rows)
{
    if (!deleteRows(tx, file, table, keyField, key)) return false;
    for (const QVariantMap& r : rows) {
        QVariantMap all = r;
        all.insert(keyField, key);
        if (!insertRow(tx, file, table, all)) return false;
    }
    return true;
}

bool emptyTable(Transaction& tx, const QString& file, const QString& table)
{
    return tx.exec(QStringLiteral("DELETE FROM %1").arg(tx.table(file, table)), {}, QStringLiteral("limpeza de %1").arg(table), file);
}

// ---------------------------------------------------------------- reads

std::optional<QList<QVariantMap>> selectRows(const QString& file, const QString& sql, const QVariantList& params,
                                             QString* error)
{
    QString err;
    QSqlDatabase c = connection(file, &err);
    if (!c.isOpen()) {
        if (error) *error = err;
        return std::nullopt;
    }
    Query q(c, sql, params);
    if (!q.exec()) {
        if (error) *error = describeError(q.raw().lastError(), file, QStringLiteral("leitura"));
        return std::nullopt;
    }
    QList<QVariantMap> rows;
    while (q.next()) rows << q.row();
    return rows;
}

QString selectText(const QString& file, const QString& sql, const QVariantList& params, QString* error)
{
    QString err;
    QSqlDatabase c = connection(file, &err);
    if (!c.isOpen()) {
        if (error) *error = err;
        return {};
    }
    Query q(c, sql, params);
    if (!q.exec()) {
        if (error) *error = describeError(q.raw().lastError(), file, QStringLiteral("leitura"));
        return {};
    }
    return q.next() ? q.str(0) : QString();
}

namespace {
// Whether the statement's program leaves its loop right after the first aggregate step: the
// min/max shortcut, which reads one index entry.
bool readsOneEntry(sqlite3* h, const QByteArray& sql)
{
    const QByteArray text = QByteArrayLiteral("EXPLAIN ") + sql;
    sqlite3_stmt* st = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK) {
        QByteArray previous;
        while (!found && sqlite3_step(st) == SQLITE_ROW) {
            const QByteArray op(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            found = previous == "AggStep" && op == "Goto";
            previous = op;
        }
    }
    sqlite3_finalize(st);
    return found;
}
} // namespace

QStringList fullScans(const QSqlDatabase& conn, const QString& sql)
{
    QStringList out;
    sqlite3* h = handleOf(conn);
    if (!h) return out;
    const QByteArray text = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
        // A search without a bound ("SEARCH ESTO USING COVERING INDEX esto_e5") is a min or max:
        // one entry when the index holds that order, else a walk over the whole index.
        if (detail.startsWith(QLatin1String("SEARCH ")) && !detail.contains(QLatin1String(" ("))
            && detail.contains(QLatin1String(" INDEX ")) && !readsOneEntry(h, sql.toUtf8())) {
            out << detail + QStringLiteral(" (whole index)");
            continue;
        }
        // A scan of a virtual table (the trigram index), of a constant row, of a subquery's own
        // result or of the schema reads no stored table; an index read in its order and stopped by
        // a LIMIT ("the first code") reads only the rows it returns.
        if (!detail.startsWith(QLatin1String("SCAN ")) || detail.contains(QLatin1String("VIRTUAL TABLE"))
            || detail == QLatin1String("SCAN CONSTANT ROW") || detail.startsWith(QLatin1String("SCAN ("))
            || detail.startsWith(QLatin1String("SCAN sqlite_master"))
            || (detail.contains(QLatin1String(" INDEX ")) && sql.contains(QLatin1String(" LIMIT "), Qt::CaseInsensitive)))
            continue;
        out << detail;
    }
    sqlite3_finalize(st);
    return out;
}

QStringList orderedWalks(const QSqlDatabase& conn, const QString& sql)
{
    QStringList out;
    sqlite3* h = handleOf(conn);
    if (!h || !sql.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive)) return out;
    const QByteArray text = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            if (detail.startsWith(QLatin1String("SCAN ")) && detail.contains(QLatin1String(" INDEX "))) out << detail;
        }
    }
    sqlite3_finalize(st);
    return out;
}

PlanRecorder::PlanRecorder() : m_previous(t_recorder) { t_recorder = this; }
PlanRecorder::~PlanRecorder() { t_recorder = m_previous; }

QList<PlanRecorder::Seen> PlanRecorder::take()
{
    QList<Seen> out;
    out.swap(m_seen);
    m_texts.clear();
    return out;
}

bool tableExists(const QString& file, const QString& table)
{
    if (!QFileInfo::exists(datafolder::dbPath(file))) return false;
    QSqlDatabase c = connection(file);
    if (!c.isOpen()) return false;
    Query q(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"), {table});
    return q.exec() && q.next();
}

std::optional<bool> hasTable(const QString& file, const QString& table, QString* error)
{
    if (!QFileInfo::exists(datafolder::dbPath(file))) return false;
    const auto rows = selectRows(file, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                                 {table}, error);
    if (!rows) return std::nullopt;
    return !rows->isEmpty();
}

} // namespace db
