// otica-leitor: reads one table of an outside file and writes it to standard output as JSON.
//   otica-leitor mdb <file> <table>
//   otica-leitor xls <file> <sheet>
// The program starts it for every import and takes its crash or silence as a damaged file.
#include "registries/reader/readers.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("mdb") && args[1] != QLatin1String("xls"))) {
        std::fputs("uso: otica-leitor mdb|xls <arquivo> <tabela>\n", stderr);
        return 2;
    }
    const QJsonObject out = args[1] == QLatin1String("mdb") ? reader::readJetTable(args[2], args[3])
                                                            : reader::readXlsSheet(args[2], args[3]);
    const QByteArray bytes = QJsonDocument(out).toJson(QJsonDocument::Compact);
    if (std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) != size_t(bytes.size())) return 3;
    return std::fflush(stdout) == 0 ? 0 : 3;
}
