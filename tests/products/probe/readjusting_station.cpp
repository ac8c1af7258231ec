// A station on its own that readjusts the sale price of group LENTES of the folder given by 10 %,
// in small steps, printing "reajustando" first; killed by the test at any moment. With
// "--conclui" it finishes the unfinished jobs instead.
#include "products/core/readjust.h"

#include "common/datafolder.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    datafolder::setPath(QString::fromLocal8Bit(argv[1]));
    products::setReadjustPace({0, 5, 7});
    std::printf("reajustando\n");
    std::fflush(stdout);
    if (app.arguments().contains(QStringLiteral("--conclui"))) {
        const auto jobs = products::unfinishedReadjustments();
        if (!jobs) return 1;
        for (const products::ReadjustJob& j : *jobs)
            if (!products::finishReadjustment(j.id).result.ok) return 1;
        return 0;
    }
    return products::readjust(products::ReadjustBy::Group, QStringLiteral("LENTES"), products::ReadjustWhat::SalePrice,
                              Money::fromReais(10), Money())
                   .result.ok
               ? 0
               : 1;
}
