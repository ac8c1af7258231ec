#pragma once
// The order search's listings (BusPedi) and their prints through the Rela14 work table, the
// budget listing (busorca) and the order follow-up sheet (plani, PLANIX) with its PLA rows.
// Sums and groups are made in SQL, the product's cost joined in the same read.

#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace orders {

inline const QString kSearchPrintFile = QStringLiteral("Rela14.MDB");
inline const QString kSearchPrintTable = QStringLiteral("Rela14");

enum class Listing {
    General,             // "GERAL"
    Products,            // "PRODUTOS"
    BySeller,            // "POR VENDEDOR"
    ProductsBySeller,    // "PRODUTOS X VENDEDOR"
    BySupplier,          // "POR FORNECEDOR"
    ProductsBySupplier,  // "PRODUTOS X FORNECEDOR"
    ProductsByCustomer,  // "PRODUTOS X CLIENTE"
    SellerSupplier,      // "POR VENDEDOR X FORNECEDOR"
    PositionSupplier,    // "POR POSIÇÃO X FORNECEDOR"
};
// The kinds in the order the kind list shows them.
const QList<Listing>& listings();
QString listingName(Listing l);
// The grid's column headings of a kind.
QStringList listingHeadings(Listing l);

struct ListingQuery {
    Listing kind = Listing::General;
    QString type;        // Combo2: "PEDIDO", "ORD.COMPRA", "PROPOSTA"
    QDate from, to;      // both included
    QString position;    // A1; empty: every position
    QString seller;      // A18
    QString party;       // XX: supplier or customer
    QString supplier;    // XXX
};

inline const QString kChooseCustomer = QStringLiteral("Selecione o cliente antes da busca.");
inline const QString kChooseSeller = QStringLiteral("Selecione o vendedor antes da busca.");
inline const QString kChooseSupplier = QStringLiteral("Selecione o fornecedor antes da busca.");
inline const QString kChoosePosition = QStringLiteral("Selecione a posição antes da busca.");

struct ListedRow {
    QStringList cells;   // as the grid shows them
    QVariantMap print;   // the Rela14 fields of the kinds printed from a fresh read
};
struct OrderListing {
    QString missing;     // a selection the kind needs: the message to say, nothing listed
    QString missingField;  // the list the focus goes to then
    QList<ListedRow> rows;
    QString quantity = QStringLiteral("0");  // L2
    QString total = QStringLiteral("0,00");  // TL
    QString result = QStringLiteral("0");    // TL1
};
// Every row of a search at once, as its print reads it.
db::Read<OrderListing> searchOrders(const ListingQuery& q);

// What the grid shows of a search: its counts and totals, and its rows read a page at a time as
// they are shown (a year of a book is not built row by row before the first page shows).
struct ListingPages {
    QString missing, missingField;  // as in OrderListing
    int count = 0;                   // NN
    QString quantity = QStringLiteral("0"), total = QStringLiteral("0,00"), result = QStringLiteral("0");
    // Rows after `last` (nullptr: the first page), at most `n`; nullopt with `error` set when the
    // read failed. Each row carries hidden cells after the shown ones: where the next page starts.
    std::function<std::optional<QList<QStringList>>(const QStringList* last, int n, QString* error)> rows;
};
db::Read<ListingPages> openListing(const ListingQuery& q);

// The print of a kind: this station's rows of Rela14 refilled in one transaction from what the
// search lists (the same period and conditions; the grid-based kinds from the grid's rows as
// shown), then the layout to run. An empty layout: the kind prints nothing.
struct ListingPrint {
    QString layout;
    int rows = 0;
};
db::Read<ListingPrint> fillListingPrint(const ListingQuery& q, const QString& company, const QList<QStringList>& gridRows);

// ---- busorca: the budgets of a period, all or of one position; cells "DATA", "NR.ORÇ.",
// "CLIENTE", "VALOR".
db::Read<QList<QStringList>> budgetListing(const QDate& from, const QDate& to, const QString* position = nullptr);

// ---- plani: the sales orders of a period, of every supplier or of one, with their payment.
struct FollowUpListing {
    QList<QStringList> rows;  // "DATA", "NR. PED.", "CLIENTE", "VL. TOTAL", "VL. COMIS.", "DT. PGTO", "VL. PGTO", "VL.SALDO"
    QString total = QStringLiteral("0"), commission = QStringLiteral("0"), paid = QStringLiteral("0"),
            balance = QStringLiteral("0");  // tl, TL1, TL2, TL3
};
db::Read<FollowUpListing> followUpListing(const QDate& from, const QDate& to, const QString* supplier = nullptr);

// PLANIX "&CONFIRMA": the order's PLA row edited, or added when it has none, in one transaction.
struct FollowUpPayment {
    QString order;
    QDate date;
    Money paid, balance;
};
db::Result saveFollowUp(const FollowUpPayment& p);

} // namespace orders
