#pragma once
// Payment forms of the counter sale (table venpg of venpg.mdb) and the "Pago em" list (VENTP).
// Other subsystems (the fiscal export, the budget screen) read the forms only through here.

#include "common/core/listfile.h"
#include "common/db.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace frontdesk {

inline const QString kPaymentFormFile = QStringLiteral("venpg.mdb");
inline const lists::ListFile kPaidInList{QStringLiteral("VENTP.mdb"), QStringLiteral("VENTP"), QStringLiteral("A1")};

struct PaymentForm {
    QString name{};        // k1
    QString surcharge{};   // k2, percent with a decimal comma
    QString operatorCut{}; // k3, percent kept by the card operator (shown only)
    QString instalments{}; // k4, "003"
    QString firstDueDays{}; // k5, "030" or empty
    QString costCentre{};  // k6, an account-plan sub-account
    QString toReceivables{}; // k7, "SIM"/"NÃO"
    QString toCash{};      // k8, "SIM"/"NÃO"
    QString fiscalCode{};  // Cd, kept as installed; never written
};

// The form of a name, as typed (letter case and accents count), nullopt when none or unreadable
// (*error set).
std::optional<PaymentForm> paymentForm(const QString& name, QString* error = nullptr);
// Every form in name order.
QList<PaymentForm> paymentForms(QString* error = nullptr);
QStringList paymentFormNames(QString* error = nullptr);

// "3" -> "003": the instalments and days boxes on leaving; an empty or non-numeric text stays.
QString threeDigits(const QString& typed);

// k8 as the form keeps it: a form that posts its instalments to the receivables never also posts
// the balance to the cash, so its k8 is "NÃO" whatever was chosen.
QString toCashShown(const QString& toReceivables, const QString& toCash);

struct PaymentFormSave {
    db::Result result;
    QString focus;   // the box to put the focus on after a refusal ("K4", "K1")
};
// "Grava": the instalments are checked before the name; an existing name is edited (its Cd kept),
// else a form is added.
PaymentFormSave savePaymentForm(PaymentForm form);
// "Apaga" after the question: deletes the form of that name when there is one.
db::Result deletePaymentForm(const QString& name);

// The cost centres a form may post to: the account plan's sub-accounts, sorted.
QStringList costCentres(QString* error = nullptr);

// The "Pago em" entries in their order.
QStringList paidInEntries(QString* error = nullptr);

} // namespace frontdesk
