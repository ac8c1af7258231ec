#pragma once
// What the papers of the shop share: the issuer block taken from the company record when a
// screen opens, and the customer record read by name.

#include <QMap>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace documents {

// The issuer columns of a trade bill (R15..R20) and of a receipt (R15..R21), from the company
// record; empty texts when there is none. *error holds the message when it could not be read.
QMap<QString, QString> billIssuer(QString* error = nullptr);
QMap<QString, QString> receiptIssuer(QString* error = nullptr);

// The customer row whose name is name (as the old engine compared it), nullopt when none or on a
// failed read (*error set).
std::optional<QVariantMap> customerNamed(const QString& name, QString* error = nullptr);

// "a" + sep + "b" when both are stored; empty when either is missing (null).
QString joinedPair(const QVariantMap& row, const QString& a, const QString& b, const QString& sep);

} // namespace documents
