#pragma once
// The services price list (table SERVI): a description and a price per service.

#include "common/result.h"
#include "common/money.h"

#include <QList>
#include <QString>

namespace registries {

struct Service {
    QString code;         // COD, "000001" ...
    QString description;  // A1
    Money price;          // A2, an exact amount
};

// Every service ordered by description.
QList<Service> listServices();
// The same for a screen that must say a failed read.
db::Read<QList<Service>> readServices();
// The price as the grid shows it: "###,##0.00" (1500 -> "1.500,00").
QString servicePriceText(const Money& price);
// Adds a service under the next code; the price is the typed text ("45", "1.500,00"; empty is
// zero). An empty description stores nothing and gives an empty code with success (the button
// then does nothing); a price that is no number is refused with kServicePriceInvalid.
struct ServiceAdd {
    db::Result result;
    Service service;
};
ServiceAdd addService(const QString& description, const QString& price);
db::Result deleteService(const QString& code);

inline const QString kServicePriceInvalid = QStringLiteral("O campo [Valor] não contém um valor válido.");

} // namespace registries
