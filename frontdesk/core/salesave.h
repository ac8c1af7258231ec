#pragma once
// The counter sale once it is stored: the save that turns the sale on the screen into its lines,
// instalments, stock, cash credits and receivables in one transaction; the load of a stored sale;
// the moves between stored sale numbers; and the reversal.

#include "common/result.h"
#include "frontdesk/core/sale.h"

#include <QList>
#include <QString>
#include <optional>

namespace frontdesk {

inline const QString kSaleFile = QStringLiteral("c50.Mdb");
inline const QString kSaleTable = QStringLiteral("c50");
inline const QString kInstalmentFile = QStringLiteral("c50x.Mdb");
inline const QString kInstalmentTable = QStringLiteral("C50");
inline constexpr int kSaleNumberWidth = 6;

inline const QString kNoItems = QStringLiteral("Não foi lançado item na venda.");
inline const QString kNoPaymentForm = QStringLiteral("Forma de pagamento não informado.");
inline const QString kBadPaid = QStringLiteral("Valor pago inválido: informe um valor de zero ou mais.");
inline const QString kAlreadySaved = QStringLiteral("Esta venda já foi registrada.");
inline const QString kAlreadySavedTitle = QStringLiteral("Verifique");
inline const QString kSavedMessage = QStringLiteral("Operação realizada com sucesso.");
inline const QString kQuickCloseForm = QStringLiteral("AVISTA");

// One row of the instalment grid, its cells as they stand (they may have been typed over).
struct InstalmentCells {
    QString number, due, document, value, form;
};

// The sale as the screen holds it when it is saved or loaded.
struct SaleSheet {
    QString number;             // NN: empty for a sale not yet saved
    QString date;               // D1 (shown; the save stores today)
    QString table;              // Combo3
    QString seller;             // K12
    QString customer;           // R1
    QString document;           // R2
    QString phone;              // R3
    QString form;               // K1
    QString subtotal;           // K2
    QString discount;           // K3
    QString surcharge;          // K4
    QString total;              // K5
    QString paid;               // K6
    QString paidIn;             // K7
    QString balance;            // K8
    QString change;             // K9
    QString instalmentCount;    // K10
    QString firstDue;           // K11, "dd/MM/yyyy"
    QList<SaleLine> lines;      // Grid1, newest first
    QList<InstalmentCells> instalments;  // Grid3
    // DD, DD1, DD2: the save replaces them by the stored k8, k6, k7 of the form named in K1 (when
    // there is one), so the form shown is the form applied.
    QString toCash;             // DD: k8 of the form chosen ("SIM" when empty)
    QString costCentre;         // DD1: k6
    QString toReceivables;      // DD2: k7 ("NÃO" when empty)
    QString salesLowerStock;    // X2X: the company record's x2
};

enum class SaveRefusal {
    None,
    NoItems,        // "Não foi lançado item na venda."
    NoPaymentForm,  // "Forma de pagamento não informado.", focus on K1
    AlreadySaved,   // "Esta venda já foi registrada."
    BadInstalment,  // "Parcela 2: vencimento ou valor inválido."
    BadPaid,        // kBadPaid: an amount paid that does not read or is below zero, focus on K6
    DeletedMeanwhile,  // the stored sale on the screen was reversed elsewhere: db::kDeletedMeanwhile
    Failed,         // storage failure or lock: nothing stored
};

struct SaleSaved {
    db::Result result;
    SaveRefusal refusal = SaveRefusal::None;
    // The sale as stored: its number, the closing values with their defaults and the instalments
    // (built by the save when the payment form posts them and none were built). The screen shows
    // them after a successful save.
    SaleSheet sheet;
};

// F1: the refusals, then everything in one transaction over the sale, instalment, product, cash
// and accounts files, the sale number taken inside it ("000001" first). Nothing is stored unless
// all of it is. A sheet with a number is a stored sale: it is never stored again.
SaleSaved saveSale(SaleSheet sheet);

// The cash credits a sale posts (amount, type): what was paid at the counter (at most the total)
// under "Pago em" ("0" when empty); the balance under the payment form only when the form does not
// post instalments to the receivables (k7 not "SIM") and takes the total as cash (k8 not "NÃO"),
// so an unpaid balance is counted once. No 0,00 row.
struct CashCredit {
    Money amount;
    QString type;
};
QList<CashCredit> cashCredits(const Money& total, const Money& paid, const QString& form, const QString& paidIn,
                              const QString& toCash, const QString& toReceivables);

// The stored sale of a number, as BUSCA shows it; nullopt when no sale has that number (or the
// file could not be read: *error set).
std::optional<SaleSheet> loadSale(const QString& number, QString* error = nullptr);

// Moves between stored sale numbers (distinct numbers, in number order). Empty when there is
// none.
QString firstSaleNumber(QString* error = nullptr);
QString lastSaleNumber(QString* error = nullptr);
QString saleNumberBefore(const QString& number, QString* error = nullptr);
QString saleNumberAfter(const QString& number, QString* error = nullptr);
bool saleExists(const QString& number, QString* error = nullptr);
// A typed number written as the six digits of a sale number ("42" -> "000042"); a text that
// is not a number stays as typed.
QString saleNumberText(const QString& typed);

// F6, after the question: deletes the sale's lines and instalments and gives back to stock what
// the save took, in one transaction. Cash credits and receivables stay. A sale no longer stored
// (reversed elsewhere) fails with db::kDeletedMeanwhile.
db::Result reverseSale(const QString& number);

} // namespace frontdesk
