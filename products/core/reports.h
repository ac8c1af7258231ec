#pragma once
// The printed side of products and stock: the product reports and price tables (work table ESTO
// of RelaE.MDB), the movement reports (work table IMPEOS2 of IMPEOS2.MDB, or MOVI itself) and the
// entry and exit reports by group (Rele of Rele.Mdb, ESTO of RelaE.MDB). Each filler empties this
// station's rows and adds the rows to print in one transaction; the screens then run the layout.

#include "common/money.h"
#include "common/result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace products {

inline const QString kProductReportFile = QStringLiteral("RelaE.MDB");
inline const QString kProductReportTable = QStringLiteral("ESTO");
inline const QString kMovementReportFile = QStringLiteral("IMPEOS2.MDB");
inline const QString kMovementReportTable = QStringLiteral("IMPEOS2");
inline const QString kGroupEntryFile = QStringLiteral("Rele.Mdb");
inline const QString kGroupEntryTable = QStringLiteral("Rele");
inline const QString kSalesExitFile = QStringLiteral("SAIDA.Mdb");
inline const QString kSalesExitTable = QStringLiteral("SAIDA");
inline const QString kGroupListFile = QStringLiteral("C14.Mdb");

// ---- Product reports and price tables -------------------------------------------------------

inline constexpr int kProductOptions = 14;
inline constexpr int kPriceTableMail = 10;
inline constexpr int kProductLabels = 14;

// What the report screen prints with: the company name, the rate as the screen shows it
// ("###,##0.00", empty when none is on record) and the group and brand chosen on the product
// screen.
struct ProductReportContext {
    QString company;
    QString rate;
    QString group;
    QString brand;
};

// The option's caption ("> RELATÓRIO DE ESTOQUE GERAL." ...), 1..14.
QString productReportCaption(int option);
// The option's layout ("E1" ...); empty for the e-mail and label options.
QString productReportLayout(int option);
// The rate as the report screen shows it: the stored rate formatted "###,##0.00"; empty when
// none is on record or it is no number.
QString productReportRate();
// A price as the work row takes it: a price in reais as stored; a dollar price times the rate
// shown (two places); nothing for another currency, a missing price or a dollar price with no rate.
std::optional<Money> convertedPrice(const QVariant& stored, const QString& currency, const QString& rate);

// The fill of one option. A group or brand option with none chosen refuses: the message and
// the product screen's field to put the focus on ("E26" or "E7"); the work rows are emptied all
// the same.
struct ReportFill {
    db::Result result;
    QString refusal;
    QString focusField;
    int rows = 0;
};
ReportFill fillProductReport(int option, const ProductReportContext& ctx);

// ---- Movement reports ------------------------------------------------------------------------

// The report list of the movement report screen: the six movement reports, then the four entry
// and exit reports by group (they open the group report screen with their title).
enum class MovementReport {
    Individual,          // "MOVIMENTO INDIVIDUAL"
    BySupplier,          // "MOVIMENTO POR FORNECEDOR"
    BySupplierGeneral,   // "MOVIMENTO POR FORNECEDOR-GERAL" (runs on MOVI itself)
    ByProduct,           // "MOVIMENTO POR PRODUTO"
    GeneralByDate,       // "MOVIMENTO GERAL POR DATA"
    SummaryByDate,       // "MOVIMENTO RESUMIDO GERAL POR DATA"
};
QStringList movementReportNames();
std::optional<MovementReport> movementReportOf(const QString& name);
QString movementReportLayout(MovementReport r);

// The document on the stock movement screen, as shown there (saved or not).
struct MovementLineShown {
    QString quantity, code, description, unitCost, subtotal;
};
struct MovementOnScreen {
    QString type;          // A1
    QString supplier;      // a2
    QString number;        // A3
    QString date;          // A4, dd/MM/yyyy
    QString city, state;   // A13, A14
    QString history;       // the history tab's product description (Combo1)
    QList<MovementLineShown> lines;
};

// Fills IMPEOS2 for a work-table report over the inclusive period (from and to as typed,
// dd/MM/yyyy). The three reports that read the movement screen refuse when its number, supplier
// or history description is empty: the message and the movement screen's field ("A3", "a2",
// "Combo1").
ReportFill fillMovementReport(MovementReport r, const MovementOnScreen& screen, const QString& from,
                              const QString& to);

// ---- Entry and exit reports by group ---------------------------------------------------------

enum class GroupReport { EntryByGroup, EntryAllGroups, ExitByGroup, ExitAllGroups };
// The four titles ("RELATÓRIO DE ENTRADA POR GRUPO." ...), in the order above.
QStringList groupReportTitles();
std::optional<GroupReport> groupReportOf(const QString& title);
QString groupReportLayout(GroupReport r);
QString groupReportFile(GroupReport r);
QString groupReportTable(GroupReport r);
bool groupReportByGroup(GroupReport r);
bool groupReportIsEntry(GroupReport r);
// The group pick list in alphabetical order.
QStringList groupNames();

// Fills the report's work table for the inclusive period (dd/MM/yyyy texts) and, by group, the
// group typed (compared exactly). Lines without a group are never reported.
ReportFill fillGroupReport(GroupReport r, const QString& from, const QString& to, const QString& group);

} // namespace products
