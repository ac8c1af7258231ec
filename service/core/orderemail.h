#pragma once
// The consulted service order as an e-mail document for the customer (OSEMAIL), written by the
// program's one e-mail writer.

#include "common/dates.h"
#include "products/core/email.h"
#include "service/core/closing.h"

#include <QDate>
#include <QDateTime>

namespace service {

inline const QString kNoOrderRecipient = QStringLiteral("Digite o  e-mail antes de enviar.");

// "OS<number>": the document's number in its file name.
QString orderMailNumber(const QString& number);
// The document of an order: `company` is the name line under the title.
products::EmailDocument orderMail(const ClosingSheet& s, const QString& recipient, const QString& company,
                                  const QDate& today);
// F1: an empty recipient is refused with kNoOrderRecipient and nothing is written.
products::EmailWritten writeOrderMail(const ClosingSheet& s, const QString& recipient, const QString& company,
                                      const QDateTime& now = dates::currentDateTime());

} // namespace service
