#include "service/core/agenda.h"

#include <QStringList>

namespace service {

QString weekdayName(const QDate& d)
{
    static const QStringList names{QStringLiteral("Segunda"), QStringLiteral("Terça"), QStringLiteral("Quarta"),
                                   QStringLiteral("Quinta"),  QStringLiteral("Sexta"), QStringLiteral("Sábado"),
                                   QStringLiteral("Domingo")};
    return d.isValid() ? names.at(d.dayOfWeek() - 1) : QString();
}

} // namespace service
