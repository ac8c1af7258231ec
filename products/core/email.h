#pragma once
// The e-mail document: a MIME message (a plain-text part and an HTML part, both quoted-printable
// in ISO-8859-1, "X-Unsent: 1" so the mail client opens it as a message to check and send)
// written into "E-mail/Documento nº <number>.eml" of the data folder. Every e-mail of the program
// (the price table here, the budgets, orders and service orders) is written by writeEmailDocument;
// the writers differ only in the values below.

#include "common/dates.h"
#include "common/money.h"
#include "common/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace products {

struct EmailDocument {
    QString number;            // in the file name: "Documento nº <number>.eml"
    QStringList to;            // the "To:" addresses
    QStringList bcc;           // the "Bcc:" addresses (none: no such line)
    QString subject;
    QString title;             // the title line under the top of the page
    int titleSize = 3;
    QString name;              // the name line under the title (the company name)
    QStringList body;          // the writer's own HTML lines, as text (nothing encoded)
    bool signature = false;    // the budget, order and service-order e-mails sign the document
};

struct EmailWritten {
    db::Result result;
    QString path;  // the document written
};

// Writes the document, the sender taken from the company record (name and e-mail). The folder is
// made when missing and a document of the same name is replaced. `now` dates the message.
EmailWritten writeEmailDocument(const EmailDocument& doc, const QDateTime& now = dates::currentDateTime());

// The parts of the format, for the writers' tests and the price table.
QString emailFolder();
QString emailFileName(const QString& number);
// One line of text as quoted-printable ISO-8859-1 ('?' for a character it cannot hold), soft
// line breaks keeping each written line within 76 characters.
QStringList quotedPrintable(const QString& line);
// A header value: plain when it is printable ASCII, else one or more "=?iso-8859-1?Q?...?="
// words; CR and LF are blanks.
QString headerText(const QString& value);

// ---- the price table e-mail (TABEMAL)

inline const QString kPriceTableNumber = QStringLiteral("TABELA");

struct EmailCustomer {
    QString name, email;
};
struct PriceTableProduct {
    QString description;
    Money price;   // price 1 as stored (a dollar price is not converted)
    QString brand;
};
// Customers with an e-mail, in name order.
std::optional<QList<EmailCustomer>> emailCustomers(QString* error = nullptr);
// The products of the price table (E28 "S"), in description order.
std::optional<QList<PriceTableProduct>> priceTableProducts(QString* error = nullptr);

// "&Enviar": the refusals ("Não há clientes cadastrados.", "Não há produtos cadastrados.",
// "Digite o assunto.") or the document written, addressed to the shop with the customers in Bcc.
struct PriceTableSend {
    EmailWritten written;
    enum class Refusal { None, NoCustomers, NoProducts, NoSubject } refusal = Refusal::None;
};
PriceTableSend writePriceTable(const QList<EmailCustomer>& customers, const QList<PriceTableProduct>& products,
                               const QString& subject, const QString& name,
                               const QDateTime& now = dates::currentDateTime());
inline const QString kNoCustomers = QStringLiteral("Não há clientes cadastrados.");
inline const QString kNoProducts = QStringLiteral("Não há produtos cadastrados.");
inline const QString kNoSubject = QStringLiteral("Digite o assunto.");

} // namespace products
