#pragma once
// The customer block of the order and budget screens: the look-ups that fill it from the
// customer record (name, code, nickname, phone, CNPJ, CPF), the blocked-customer refusal, the
// credit check against the open receivables, the supplier fill of a purchase order and the
// typed customer added to the registry. A block is the screen's texts by field name.

#include "common/result.h"

#include <QMap>
#include <QString>
#include <QVariantMap>

namespace orders {

using CustomerBlock = QMap<QString, QString>;   // "A1", "a2", "A4" ... "A32", "SL"

inline const QString kBlockedCustomer =
    QStringLiteral("Atenção este cliente está bloqueado para novas compras, favor verificar.");
inline const QString kOverCredit = QStringLiteral("Atenção este cliente tem contas a pagar superior ao seu crédito.");
inline const QString kCustomerNotFound = QStringLiteral("Cliente não encontrado.");
inline const QString kNameRegistered = QStringLiteral("Este nome já se encontra cadastrado.");
inline const QString kCustomerAdded = QStringLiteral("Inclusão realizada com sucesso.");

enum class BlockKey { Name, Code, Nickname, Phone, Cnpj, Cpf };
enum class BlockScreen { Order, Budget };

struct BlockLookUp {
    bool found = false;
    bool blocked = false;     // refused: kBlockedCustomer, A1 emptied, focus back to A1
    CustomerBlock fill;       // the boxes to overwrite (the others stay as typed)
    QString error;            // the record could not be read
};
// The customer whose key field equals the text (code: typed digits, "7" read as "0007"). Name
// and code copy A32, the street joined to its complement and the CPF dotted; the other four copy
// the street alone and the CPF as stored. The budget screen takes A25 only from the last four.
BlockLookUp lookUpCustomer(BlockKey key, const QString& text, BlockScreen screen);

struct CreditCheck {
    QString balance;          // SL, "###,##0.00"
    bool over = false;        // kOverCredit to show (a warning only)
    QString error;
};
// The open receivables of every name beginning with the name, against the limit shown in A32
// (an empty or unreadable limit counts as none).
CreditCheck creditCheck(const QString& name, const QString& limit);

// A purchase order's name found among the suppliers: a2, A4, A9, A11, A12, A13 from its record;
// empty when none.
CustomerBlock supplierFill(const QString& name);

struct CustomerAdded {
    db::Result result;        // failure: the message to show (refusals and kNotDone)
    QString code;
    bool refused = false;     // nothing tried (no name, a name already stored)
};
// "Inclui no Cadastro": the typed block as a new customer, its code taken in the same
// transaction.
CustomerAdded addTypedCustomer(const CustomerBlock& block, BlockScreen screen);
// A customer row (its name in A1) added by another screen: refused with no name or a name
// already stored; the name checked and the code taken in one transaction.
CustomerAdded addCustomerRow(const QVariantMap& row);

} // namespace orders
