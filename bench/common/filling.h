#pragma once
// Shared by the benchmarks that fill a folder of their own: Brazilian names and goods, dates over
// ten years, zero-padded codes, and rows added bare in one transaction on a file's own connection
// (its folding collation registered).

#include "common/db.h"

#include <QDate>
#include <QSqlDriver>
#include <QString>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace bench {

inline const char* kFirst[] = {"MARIA", "JOSÉ", "ANA", "JOÃO", "ANTÔNIO", "FRANCISCA", "CARLOS", "PAULA", "LUÍS", "MÁRCIA"};
inline const char* kLast[] = {"DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA", "PEREIRA", "LIMA", "CARVALHO", "GONÇALVES",
                       "RODRIGUES", "ALMEIDA"};
inline const char* kGoods[] = {"ARMAÇÃO ACETATO", "LENTE MULTIFOCAL", "ÓCULOS SOLAR", "ESTOJO", "LÍQUIDO LIMPA LENTES",
                        "CORDÃO", "LENTE DE CONTATO"};

inline QString name(int i)
{
    return QString::fromUtf8(kFirst[i % 10]) + ' ' + QString::fromUtf8(kLast[(i / 10) % 10]) + QString(" %1").arg(i % 997);
}
inline QString isoDay(int i) { return QDate(2015, 1, 1).addDays(i % 3900).toString(Qt::ISODate); }
inline QString code(int i) { return QString::number(i).rightJustified(6, '0'); }
inline sqlite3* handleOf(QSqlDatabase conn) { return *static_cast<sqlite3**>(conn.driver()->handle().data()); }

inline bool run(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    std::printf("%s: %s\n", sql, err ? err : "?");
    sqlite3_free(err);
    return false;
}

inline void bindText(sqlite3_stmt* s, int i, const QString& t)
{
    const QByteArray b = t.toUtf8();
    sqlite3_bind_text(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

inline bool fill(const QString& file, const char* sql, int from, int to, const std::function<void(sqlite3_stmt*, int)>& bind)
{
    sqlite3* h = handleOf(db::connection(file));
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::printf("prepare: %s\n", sqlite3_errmsg(h));
        return false;
    }
    run(h, "BEGIN");
    for (int i = from; i < to; ++i) {
        bind(s, i);
        if (sqlite3_step(s) != SQLITE_DONE) {
            std::printf("fill %s: %s\n", qPrintable(file), sqlite3_errmsg(h));
            return false;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    return run(h, "COMMIT");
}

} // namespace bench
