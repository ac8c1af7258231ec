#include "registries/core/customer_search.h"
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
        return listRows(QStringLiteral("SELECT A1, A2, A4, A12, CODIGO FROM CADA ORDER BY A1 COLLATE FOLD"), {}, error);
    // f is one of four fixed names; the value is bound and compared exactly.
    return listRows(QStringLiteral("SELECT A1, A2, A4, A12, CODIGO FROM CADA WHERE %1 = ? ORDER BY A1 COLLATE FOLD").arg(f),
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
            db::Query q(c, QStringLiteral("SELECT %1 FROM CADA WHERE %1 <> '' AND %1 LIKE ? ESCAPE '\\' ORDER BY A1 COLLATE FOLD").arg(f),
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
    const QString needle = text.toCaseFolded();
    struct Hit {
        QString key, name, nickname;
        bool byName, byNickname;
    };
    std::vector<Hit> hits;
    while (rows.next()) {
        Hit h{QString(), rows.str(0), rows.str(1), false, false};
        h.key = h.name.toCaseFolded();
        h.byName = !h.name.isEmpty() && h.key.contains(needle);
        h.byNickname = !h.nickname.isEmpty() && h.nickname.contains(needle, Qt::CaseInsensitive);
        if (h.byName || h.byNickname) hits.push_back(std::move(h));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.key < b.key; });
    for (const Hit& h : hits) {
        if (h.byName) out.names << h.name;
        if (h.byNickname) out.nicknames << h.nickname;
    }
    return out;
}

} // namespace registries
