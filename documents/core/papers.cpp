/*
 * Builds the issuer fields printed on bills and receipts from the company record, and finds a
 * customer by the name column A1; each read gets the caller's error pointer unchanged.
 */
#include "documents/core/papers.h"

#include "registries/core/customer.h"
#include "shell/core/company.h"

namespace documents {

QMap<QString, QString> billIssuer(QString* error)
{
    const shell::Company c = shell::company(error);
    return {{"R15", c.nome},
            {"R16", QStringLiteral("Telefone: ") + c.fone},
            {"R17", c.fax},
            {"R18", QStringLiteral("Endereço: ") + c.endereco + QStringLiteral("  ") + c.site},
            {"R19", c.cidade + QStringLiteral("  ") + c.uf},
            {"R20", QStringLiteral("CNPJ: ") + c.cnpj}};
}

// These values carry no "Telefone: " or "CNPJ: " label, and the district takes R19, which moves
// city and state to R20 and the CNPJ to R21.
QMap<QString, QString> receiptIssuer(QString* error)
{
    const shell::Company c = shell::company(error);
    return {{"R15", c.nome},
            {"R16", c.fone},
            {"R17", c.fax},
            {"R18", c.endereco + QStringLiteral("  ") + c.site},
            {"R19", c.bairro},
            {"R20", c.cidade + QStringLiteral("  ") + c.uf},
            {"R21", c.cnpj}};
}

std::optional<QVariantMap> customerNamed(const QString& name, QString* error)
{
    return registries::customerByField(QStringLiteral("A1"), name, error);
}

QString joinedPair(const QVariantMap& row, const QString& a, const QString& b, const QString& sep)
{
    const QVariant va = row.value(a), vb = row.value(b);
    // Only null counts as missing: a stored "" with "B" and sep "-" still gives "-B".
    if (!va.isValid() || va.isNull() || !vb.isValid() || vb.isNull()) return {};
    return va.toString() + sep + vb.toString();
}

} // namespace documents
