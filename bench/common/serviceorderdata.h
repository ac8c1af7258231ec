#pragma once
// What the service-order benchmarks store: customers' names with accents and common surnames,
// and the machines the shop repairs. Data only, no figure: the benchmarks that use it print
// theirs beside bare baselines of the same run (bare.h).
#include <QString>

namespace benchorders {

inline const char* kFirst[] = {"MARIA", "JOSÉ", "ANA", "JOÃO", "ANTÔNIO", "FRANCISCA", "CARLOS", "PAULA", "LUÍS", "MÁRCIA"};
inline const char* kLast[] = {"DA SILVA", "DOS SANTOS", "OLIVEIRA", "SOUZA", "PEREIRA", "LIMA", "CARVALHO", "GONÇALVES",
                              "RODRIGUES", "ALMEIDA"};
inline const char* kMachines[] = {"IMPRESSORA", "MONITOR", "COMPUTADOR", "NOTEBOOK", "ESTABILIZADOR", "SCANNER"};

inline QString name(int i)
{
    return QString::fromUtf8(kFirst[i % 10]) + ' ' + QString::fromUtf8(kLast[(i / 10) % 10]) + QString(" %1").arg(i % 997);
}

} // namespace benchorders
