#pragma once
// Shared by the benchmarks that fill a folder of their own: Brazilian names and goods, dates over
// ten years and zero-padded codes (the rows go in through bare.h's fillRows).

#include "bench/common/bare.h"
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

} // namespace bench
