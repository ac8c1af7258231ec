#pragma once
// The services price list (table SERVI): a description and a price per service.

#include "common/db.h"

#include <QList>
#include <QString>

namespace registries {

struct Service {
    QString code;         // COD, "000001" ...
    QString description;  // A1
    QString price;        // A2, as typed ("45,00", "1500")
};

// Every service ordered by description.
QList<Service> listServices();
// The price as the grid shows it: "###,##0.00" ("1500" -> "1.500,00", "" -> "0,00").
QString servicePriceText(const QString& stored);
// Adds a service under the next code (an empty price is stored "0,00"). An empty description
// stores nothing and gives an empty code with success (the button then does nothing).
struct ServiceAdd {
    db::Result result;
    Service service;
};
ServiceAdd addService(const QString& description, const QString& price);
db::Result deleteService(const QString& code);

} // namespace registries
