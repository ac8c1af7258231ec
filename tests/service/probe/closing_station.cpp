// A station on its own closing service orders of the folder given, as the closing screen does:
// each order consulted, then saved at "Executado" with its part lines (stock and machine history).
// Station s of n closes the orders s+1, s+1+n, ... up to `count` of them, then prints how many
// closings failed and the first message.
#include "service/core/closing.h"

#include "common/datafolder.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5) return 2;
    datafolder::setPath(QString::fromLocal8Bit(argv[1]));
    const int station = atoi(argv[2]), stations = atoi(argv[3]), count = atoi(argv[4]);
    int failed = 0;
    QString first;
    for (int k = 0; k < count; ++k) {
        const QString number = QString::number(station + 1 + k * stations).rightJustified(5, QLatin1Char('0'));
        const auto consulted = service::consultOrder(number);
        QString error = consulted ? QString() : consulted.error;
        if (consulted && !*consulted) error = QStringLiteral("O.S. %1 não encontrada").arg(number);
        if (error.isEmpty()) {
            service::ClosingSheet s = **consulted;
            s.newPosition = service::kClosedPosition;
            s.technician = QStringLiteral("PEDRO");
            s.partLines = {service::PartLine{1, QStringLiteral("%1").arg(k % 40 + 1, 6, 10, QLatin1Char('0')),
                                             QStringLiteral("FUSOR"), QStringLiteral("UN"), Money::fromReais(35),
                                             Money::fromReais(35)}};
            const service::ClosingSaved saved = service::saveClosing(s, number);
            if (!saved.result.ok) error = saved.result.message;
        }
        if (!error.isEmpty()) {
            ++failed;
            if (first.isEmpty()) first = error;
        }
    }
    std::printf("%d %s\n", failed, qPrintable(first));
    return 0;
}
