#include "registries/core/customer_search.h"
#include "common/fold.h"
#include "registries/core/customer.h"

#include "common/dates.h"
#include "common/db.h"

#include <QSqlError>
#include <algorithm>
#include <vector>
#include "shell/core/picklists.h"

#if __has_include("registries/core/people.h")
#include "registries/core/people.h"
#define OTICA_HAVE_PEOPLE 1
#endif

namespace registries {

namespace {

const char* kKindRegion = "POR TIPO/REGIÃO";
const char* kKindSeller = "POR VENDEDOR/ATENDENTE";
const char* kKindClass = "POR CLASSIFICAÇÃO";
const char* kKindProfession = "POR PROFISSÃO/RAMO DE ATIVIDADE";
const char* kKindAll = "TODOS";

// The field compared for a kind; empty for every customer.
QString kindField(const QString& kind)
{
    if (kind == QString::fromUtf8(kKindRegion)) return QStringLiteral("A22");
    if (kind == QString::fromUtf8(kKindSeller)) return QStringLiteral("A18");
    if (kind == QString::fromUtf8(kKindClass)) return QStringLiteral("A26");
    if (kind == QString::fromUtf8(kKindProfession)) return QStringLiteral("A35");
    return {};
}

std::optional<QList<CustomerListRow>> listRows(const QString& sql, const QVariantList& params, QString* error)
{
    QSqlDatabase c = db::connection(kCustomerFile, error);
    if (!c.isOpen()) return std::nullopt;
    db::Query q(c, sql, params);
    q.raw().setForwardOnly(true);
    if (!q.exec()) {
        if (error) *error = db::describeError(q.raw().lastError(), kCustomerFile, QStringLiteral("consulta"));
        return std::nullopt;
    }
    QList<CustomerListRow> out;
    while (q.next()) out << CustomerListRow{q.str(0), q.str(1), q.str(2), q.str(3), q.str(4)};
    return out;
}

} // namespace

const QStringList& customerQueryKinds()
{
    static const QStringList k = {QString::fromUtf8(kKindRegion), QString::fromUtf8(kKindSeller),
                                  QString::fromUtf8(kKindClass), QString::fromUtf8(kKindProfession),
                                  QString::fromUtf8(kKindAll)};
    return k;
}

QStringList customerQueryValues(const QString& kind)
{
    if (kind == QString::fromUtf8(kKindSeller)) {
#ifdef OTICA_HAVE_PEOPLE
        return sellerNames();
#else
        if (!db::tableExists(QStringLiteral("SALA.Mdb"), QStringLiteral("SALA"))) return {};
        QStringList out;
        if (auto rows = db::selectRows(QStringLiteral("SALA.Mdb"), QStringLiteral("SELECT X2 FROM SALA ORDER BY X2")))
            for (const QVariantMap& r : *rows) out << r.value(r.firstKey()).toString();
        return out;
#endif
    }
    if (kind == QString::fromUtf8(kKindRegion)) return shell::pickList(QStringLiteral("C2.Mdb"));
    if (kind == QString::fromUtf8(kKindClass)) return shell::pickList(QStringLiteral("C3.Mdb"));
    if (kind == QString::fromUtf8(kKindProfession)) return shell::pickList(QStringLiteral("C4.Mdb"));
    return {};
}

std::optional<QList<CustomerListRow>> customerQuery(const QString& kind, const QString& value, QString* error)
{
    const QString f = kindField(kind);
    if (f.isEmpty() || value.isEmpty())
        return listRows(QStringLiteral("SELECT A1, A2, A4, A12, CODIGO FROM CADA ORDER BY A1 COLLATE FOLD, ID"), {}, error);
    // f is one of four fixed names; the value is bound and compared exactly.
    return listRows(QStringLiteral("SELECT A1, A2, A4, A12, CODIGO FROM CADA WHERE %1 = ? ORDER BY A1 COLLATE FOLD, ID").arg(f),
                    {value}, error);
}

std::optional<QList<CustomerListRow>> customerQueryByReturnDate(const QDate& day, QString* error)
{
    return listRows(QStringLiteral("SELECT A1, A2, A4, A12, CODIGO FROM CADA WHERE DR = ? ORDER BY DR, A1 COLLATE FOLD"),
                    {dates::toIso(day)}, error);
}

std::optional<NameMatches> customerNameSearch(const QString& typed, QString* error)
{
    QSqlDatabase c = db::connection(kCustomerFile, error);
    if (!c.isOpen()) return std::nullopt;
    const QString text = typed.trimmed();
    NameMatches out;
    const db::SubstringFilter filter = db::substringFilter(QStringLiteral("CADA_NOMES"), QStringLiteral("ID"), text);
    // The substring index needs three characters; shorter texts match most rows anyway.
    if (!filter.usable) {
        const QString pattern = db::containsPattern(text);
        for (const QString& f : {QStringLiteral("A1"), QStringLiteral("A2")}) {
            db::Query q(c, QStringLiteral("SELECT %1 FROM CADA WHERE %1 <> '' AND %1 LIKE ? ESCAPE '\\' ORDER BY A1 COLLATE FOLD, ID").arg(f),
                        {pattern});
            q.raw().setForwardOnly(true);
            if (!q.exec()) {
                if (error) *error = db::describeError(q.raw().lastError(), kCustomerFile, QStringLiteral("pesquisa"));
                return std::nullopt;
            }
            QStringList& list = f == QLatin1String("A1") ? out.names : out.nicknames;
            while (q.next()) list << q.str(0);
        }
        return out;
    }

    // The substring index narrows the rows (name or nickname); the folded containment test below
    // decides, so the index changes only the speed. Names come from the narrow (ID, A1, A2) index
    // rather than the wide rows, and are sorted here on a key folded once per row, in the order
    // of the FOLD collation (folded UTF-16 compared unit by unit).
    const QVariantList params{filter.value};
    const QString select = QStringLiteral("SELECT A1, A2 FROM CADA%1 WHERE ") + filter.condition;
    db::Query q(c, select.arg(db::indexedBy(QStringLiteral("CADA_NOMES_ID"))), params);
    q.raw().setForwardOnly(true);
    bool ran = q.exec();
    std::optional<db::Query> plain;
    if (!ran) {
        // A data folder laid out before the narrow index existed: the rows themselves serve.
        plain.emplace(c, select.arg(QString()), params);
        plain->raw().setForwardOnly(true);
        ran = plain->exec();
    }
    db::Query& rows = plain ? *plain : q;
    if (!ran) {
        if (error) *error = db::describeError(rows.raw().lastError(), kCustomerFile, QStringLiteral("pesquisa"));
        return std::nullopt;
    }
    const QString needle = fold::folded(text);
    struct Hit {
        QString key, name, nickname;
        bool byName, byNickname;
    };
    std::vector<Hit> hits;
    while (rows.next()) {
        Hit h{QString(), rows.str(0), rows.str(1), false, false};
        h.key = fold::folded(h.name);
        h.byName = !h.name.isEmpty() && h.key.contains(needle);
        h.byNickname = !h.nickname.isEmpty() && fold::folded(h.nickname).contains(needle);
        if (h.byName || h.byNickname) hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.key < b.key; });
    for (const Hit& h : hits) {
        if (h.byName) out.names << h.name;
        if (h.byNickname) out.nicknames << h.nickname;
    }
    return out;
}

// ---------------------------------------------------------------- pages

namespace {

// Hidden cells after the shown ones: the stored name, the row's ID, "N" when the name is null.
constexpr int kHidden = 3;

// One page of customers in order of name (A1 folded, then ID): rows without a name first, then
// the named ones; inside one name by ID. Each step searches the name index from where the last
// page ended, so a page at the end of a million rows costs what the first one does. `select`
// gives the shown cells, `where` (with its bound values) narrows the rows. `name` is "A1", or
// "+A1" when the narrowing condition should lead the search rather than the name index.
CustomerPage namePage(const QString& select, int cells, const QString& where, const QVariantList& params,
                      const QStringList* after, int count, QString* error, const QString& name = QStringLiteral("A1"))
{
    QSqlDatabase c = db::connection(kCustomerFile, error);
    if (!c.isOpen()) return std::nullopt;
    QList<QStringList> out;
    auto step = [&](const QString& condition, const QVariantList& values, const QString& order) {
        const int wanted = count - int(out.size());
        if (wanted <= 0) return true;
        QVariantList p = params;
        p += values;
        p << wanted;
        db::Query q(c,
                    QStringLiteral("SELECT %1, A1, ID, A1 IS NULL FROM CADA WHERE (%2) AND %3 ORDER BY %4 LIMIT ?")
                        .arg(select, where, condition, order),
                    p);
        q.raw().setForwardOnly(true);
        if (!q.exec()) {
            if (error) *error = db::describeError(q.raw().lastError(), kCustomerFile, QStringLiteral("consulta"));
            return false;
        }
        while (q.next()) {
            QStringList row;
            row.reserve(cells + kHidden);
            for (int i = 0; i < cells; ++i) row << q.str(i);
            row << q.str(cells) << q.str(cells + 1) << (q.value(cells + 2).toInt() ? QStringLiteral("N") : QString());
            out << row;
        }
        return true;
    };
    const QString byName = QStringLiteral("%1 COLLATE FOLD, ID").arg(name);
    const bool started = after && after->size() >= kHidden;
    const bool fromNull = !started || after->last() == QLatin1String("N");
    bool ok;
    if (fromNull) {
        const QVariantList last = started ? QVariantList{after->at(after->size() - 2).toLongLong()} : QVariantList{};
        ok = step(QStringLiteral("%1 IS NULL%2").arg(name, started ? QStringLiteral(" AND +ID > ?") : QString()), last,
                  QStringLiteral("ID")) &&
             step(QStringLiteral("%1 IS NOT NULL").arg(name), {}, byName);
    } else {
        const QString lastName = after->at(after->size() - 3);
        ok = step(QStringLiteral("%1 = ? COLLATE FOLD AND +ID > ?").arg(name),
                  {lastName, after->at(after->size() - 2).toLongLong()}, QStringLiteral("ID")) &&
             step(QStringLiteral("%1 > ? COLLATE FOLD").arg(name), {lastName}, byName);
    }
    if (!ok) return std::nullopt;
    return out;
}

const QString kQueryCells = QStringLiteral("A1, A2, A4, A12, CODIGO");

std::optional<int> countRows(const QString& where, const QVariantList& params, QString* error)
{
    QString err;
    const QString n = db::selectText(kCustomerFile, QStringLiteral("SELECT COUNT(*) FROM CADA WHERE ") + where, params, &err);
    if (!err.isEmpty()) {
        if (error) *error = err;
        return std::nullopt;
    }
    return n.toInt();
}

// Below this many substring-index hits the picker reads the hits and sorts them; above it they
// are dense enough that walking the names in order fills a screen at once.
constexpr int kSparseHits = 3000;

} // namespace

CustomerPage customerQueryPage(const QString& kind, const QString& value, const QStringList* after, int count, QString* error)
{
    const QString f = kindField(kind);
    if (f.isEmpty() || value.isEmpty()) return namePage(kQueryCells, 5, QStringLiteral("1 = 1"), {}, after, count, error);
    // f is one of four fixed names; the value is bound and compared exactly.
    return namePage(kQueryCells, 5, QStringLiteral("%1 = ?").arg(f), {value}, after, count, error);
}

CustomerPage customerQueryByReturnDatePage(const QDate& day, const QStringList* after, int count, QString* error)
{
    return namePage(kQueryCells, 5, QStringLiteral("DR = ?"), {dates::toIso(day)}, after, count, error);
}

std::optional<int> customerQueryCount(const QString& kind, const QString& value, QString* error)
{
    const QString f = kindField(kind);
    if (f.isEmpty() || value.isEmpty()) return countRows(QStringLiteral("1 = 1"), {}, error);
    return countRows(QStringLiteral("%1 = ?").arg(f), {value}, error);
}

std::optional<int> customerQueryByReturnDateCount(const QDate& day, QString* error)
{
    return countRows(QStringLiteral("DR = ?"), {dates::toIso(day)}, error);
}

CustomerPageFetch customerNameMatches(const QString& typed, bool nicknames)
{
    const QString text = typed.trimmed();
    const QString field = nicknames ? QStringLiteral("A2") : QStringLiteral("A1");
    QString where = QStringLiteral("%1 <> '' AND %1 LIKE ? ESCAPE '\\'").arg(field);
    QVariantList params{db::containsPattern(text)};
    QString name = QStringLiteral("A1");
    const db::SubstringFilter filter = db::substringFilter(QStringLiteral("CADA_NOMES"), QStringLiteral("ID"), text);
    if (filter.usable) {
        // A rare text is found through the substring index (in the list's own column) and its
        // hits sorted; a common one ("silva") by walking the names in order, where a hit comes
        // every few rows.
        const QString value = QStringLiteral("%1 : %2").arg(field, filter.value.toString());
        QString err;
        const QString hits = db::selectText(
            kCustomerFile,
            QStringLiteral("SELECT COUNT(*) FROM (SELECT rowid FROM CADA_NOMES WHERE CADA_NOMES MATCH ? LIMIT %1)")
                .arg(kSparseHits + 1),
            {value}, &err);
        if (err.isEmpty() && hits.toInt() <= kSparseHits) {
            where += QStringLiteral(" AND ") + filter.condition;
            params << value;
            name = QStringLiteral("+A1");
        }
    }
    return [field, where, params, name](const QStringList* after, int count, QString* error) {
        return namePage(field, 1, where, params, after, count, error, name);
    };
}

CustomerPage customerNamesPage(const QString& field, const QStringList* after, int count, QString* error)
{
    if (field != QLatin1String("A1") && field != QLatin1String("A2")) return QList<QStringList>{};
    return namePage(field, 1, QStringLiteral("%1 <> ''").arg(field), {}, after, count, error);
}

QString customerNameStartingWith(const QString& field, const QString& prefix)
{
    if (prefix.isEmpty() || (field != QLatin1String("A1") && field != QLatin1String("A2"))) return {};
    // The first entry not below the prefix in folded order: it starts with the prefix, or none does.
    const QString found = db::selectText(
        kCustomerFile,
        QStringLiteral("SELECT %1 FROM CADA WHERE %1 >= ? COLLATE FOLD ORDER BY %1 COLLATE FOLD LIMIT 1").arg(field), {prefix});
    return fold::startsWith(found, prefix) ? found : QString();
}

CustomerPage customerNamesPageBut(const QString& className, const QStringList* after, int count, QString* error)
{
    return namePage(QStringLiteral("A1"), 1, QStringLiteral("A1 <> '' AND (A26 IS NULL OR A26 <> ?)"), {className}, after, count,
                    error);
}

QString customerNameStartingWithBut(const QString& className, const QString& prefix)
{
    if (prefix.isEmpty()) return {};
    const QString found = db::selectText(
        kCustomerFile,
        QStringLiteral("SELECT A1 FROM CADA WHERE A1 >= ? COLLATE FOLD AND (A26 IS NULL OR A26 <> ?) "
                       "ORDER BY A1 COLLATE FOLD LIMIT 1"),
        {prefix, className});
    return fold::startsWith(found, prefix) ? found : QString();
}

} // namespace registries
