#pragma once
// Fleet trips: the trip (frota of frota.MDB), its expense and revenue lines (frota of frota1.Mdb
// and frota2.Mdb), the postings a save makes (an open payable in the accounts per expense line,
// an open receivable in the fleet's own RECEBE.Mdb per revenue line) and the per-vehicle summary
// of a period.
//
// Each line posts once: a stored line keeps the code of the account row it posted, a loaded line
// carries it back, and a save posts only the lines without one. A line removed from a trip, like a
// deleted trip, leaves its posting in place.

#include "common/dates.h"
#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace fleet {

inline const QString kTripFile = QStringLiteral("frota.MDB");
inline const QString kExpenseFile = QStringLiteral("frota1.Mdb");
inline const QString kRevenueFile = QStringLiteral("frota2.Mdb");
inline const QString kReceivableFile = QStringLiteral("RECEBE.Mdb");
inline const QString kTripTable = QStringLiteral("frota");
inline const QString kReceivableTable = QStringLiteral("Cada");
inline constexpr int kTripCodeWidth = 6;

inline const QString kNoVehicle = QStringLiteral("A placa do veículo não foi selecionada.");
inline const QString kNoCustomer = QStringLiteral("O campo cliente não foi cadastrado.");
inline const QString kSaved = QStringLiteral("Registro efetuado com sucesso.");
// "O número 000012 já foi usado; a viagem foi gravada com o número 000013."
QString numberTakenNotice(const QString& proposed, const QString& stored);
// Said after a save written over another station's change that kept that station's posted lines.
QString keptLinesNotice(int lines);

struct TripLine {
    QDate date;           // d1 (a revenue line may have none)
    QString description;  // d2
    QString plan;         // d3: sub-account of the account plan
    Money value;          // d4
    QString posted;       // CONTA: the code of the account row this line posted; empty: not yet
};

struct Trip {
    QString code;         // CODIGO "000001"
    QDate date;           // c1
    QString plate;        // c2
    qint64 trips = 0;     // c3
    QDate departure;      // c4
    QString destination;  // c5
    QDate arrival;        // c6
    QString driver1;      // c7
    QString driver2;      // c8
    QString kmOut;        // c9, as typed ("1250", "1.250,5")
    QString kmIn;         // c10
    Money km;             // c11
    double litres = 0;    // c12
    double average = 0;   // c13
    QString notes;        // c14
    QString customer;     // c15
    QString timeOut;      // X1
    QString timeIn;       // X2
    QList<TripLine> expenses;  // frota1.Mdb, in list order
    QList<TripLine> revenues;  // frota2.Mdb
};

// ---- computed values
struct Totals {
    Money expenses;  // td
    Money revenues;  // tr
    Money balance;   // sd = tr - td
};
Totals totalsOf(const QList<TripLine>& expenses, const QList<TripLine>& revenues);
// c11 = c10 - c9; nullopt when either text does not read as a number (an empty one is 0).
std::optional<Money> kmTravelled(const QString& kmOut, const QString& kmIn);
// c13 = km / litres; no litres give 0 (nothing was measured, so no average is claimed).
double averageOf(const Money& km, double litres);
// "###,##0.000" (kilometres and averages) and "###,##0.00" (money).
QString kmText(const Money& km);
QString averageText(double average);

// The first refusal of a trip before its save: the message and the field to put the focus in;
// nullopt when the trip may be saved.
struct Refusal {
    QString message;
    QString field;
};
std::optional<Refusal> refusalOf(const Trip& t);

// ---- reads
// The next trip number to propose (another station may take it first: the save settles it).
QString proposedTripCode();
db::Read<qint64> tripCount();
struct TripDocument {
    Trip trip;
    db::Snapshot snapshot;  // the trip row and both line lists, as stored
};
db::Read<std::optional<TripDocument>> loadTrip(const QString& code);
// The distinct customers of the stored trips, in order.
db::Read<QStringList> tripCustomers();

// ---- writes
// How the trip's number came to the screen.
enum class Numbering {
    Proposed,  // the screen's own proposal: taken inside the transaction, the next free one if used
    Given      // loaded or typed: the trip stored under it is replaced
};
struct TripSaveOutcome {
    db::WriteOutcome outcome;  // outcome.key: the number the trip was stored under
    QString notice;            // numberTakenNotice when the proposal had been used meanwhile
};
// One transaction over the trip, its lines, the payables and the fleet receivables. loaded: the
// snapshot the screen loaded (nullptr: not loaded). A typed number found stored meanwhile comes
// back Changed unless overwrite. Written over a change (overwrite), the lines another station
// posted after the load stay with the trip (keptLinesNotice), so no posting is left without its
// line; the lines this screen removed follow the rule above.
TripSaveOutcome saveTrip(const Trip& t, Numbering numbering, const db::Snapshot* loaded, bool overwrite,
                         const QDate& today = dates::currentDate());
// Deletes the loaded trip and its lines; the postings stay.
db::WriteOutcome deleteTrip(const db::Snapshot& loaded);

// ---- search tab
enum class SearchField { None, Destination, Plate, Customer };
// Rows: Controle, Placa, Data, Destino, Vlr. Despesas, Vlr. Receitas, Vlr. Saldo, then two hidden
// cells (the order value and the code) that the next page starts after. The typed text is a
// prefix matched literally (its wildcards are plain text), without regard to case.
std::optional<QList<QStringList>> searchTrips(SearchField field, const QString& prefix, const QStringList* after,
                                              int count, QString* error = nullptr);

// ---- period summary
struct SummaryRow {
    QString plate;
    Money km;
    qint64 trips = 0;
    double litres = 0;
    double averages = 0;  // the sum of the trips' averages
    Money expenses;       // payables of the plate due in the period
    Money revenues;       // fleet receivables of the plate due in the period
    Money balance() const { return revenues - expenses; }
    // PLACA, KM.ROD., NR.VG, LTS, MD, P.KM (empty), DESPESAS, RECEITAS, SALDO
    QStringList cells() const;
};
db::Read<QList<SummaryRow>> periodSummary(const QDate& from, const QDate& to);

} // namespace fleet
