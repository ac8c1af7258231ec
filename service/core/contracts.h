#pragma once
// Maintenance contracts (CONTRA of CONTRA.Mdb, one row per machine, the contract fields repeated)
// and their monthly billing: one open receivable per listed contract, posted through
// accounts::appendAccount in one transaction.

#include "common/dates.h"
#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace service {

struct ContractMachine {
    QString identification;  // C8
    QString serial;          // C9
    bool operator==(const ContractMachine&) const = default;
};

struct Contract {
    QString customer;    // C1
    QString number;      // C2
    QDate start;         // C3
    QDate end;           // C4
    QString dueDay;      // C5, as typed
    Money monthly;       // C6
    QString adjustment;  // C7
    QList<ContractMachine> machines;
};

inline const QString kDueDayRequired = QStringLiteral("O dia de vencimento não pode ficar em branco.");
inline const QString kContractSaved = QStringLiteral("Inclusão registrada.");
inline const QString kContractDeleteQuestion = QStringLiteral("Deseja realmente apagar este cadastro?");

// The distinct contract numbers, sorted.
db::Read<QStringList> contractNumbers();
// The contract of a number with its machines in stored order, and the snapshot a save compares
// (key the number; lines "maquinas"); an empty optional when no row has that number.
struct LoadedContract {
    Contract contract;
    db::Snapshot snapshot;
};
db::Read<std::optional<LoadedContract>> loadContract(const QString& number);

// What a save refuses before writing: the field to put the focus in, and the message (none for
// the customer and the number, as the screen has always done).
struct ContractCheck {
    QString focus;    // empty: the contract may be saved
    QString message;
};
ContractCheck checkContract(const Contract& c);

// Replaces every row of the contract's number by one row per machine, in one transaction.
// loaded: the snapshot of the contract the screen shows (nullptr, or one of another number, when
// the screen saves a new contract or a copy under a new number); a number stored meanwhile or
// changed since loading comes back Changed unless overwrite. Refuses a contract the check refuses
// or one without machines (nothing stored).
db::WriteOutcome saveContract(const Contract& c, const db::Snapshot* loaded, bool overwrite = false);
// Deletes every row of the loaded contract's number, in one transaction, unless it changed since.
db::WriteOutcome deleteContract(const db::Snapshot& loaded);

// ---- The contract search and the monthly billing ----

// One listed contract (a group of rows repeating the same contract fields).
struct ContractListRow {
    QDate end;         // C4
    QString number;    // C2
    QString dueDay;    // C5
    Money monthly;     // C6
    QString customer;  // C1
};
enum class ContractSearch { All, Customer, Serial };
// All contracts, those of one customer (the name without regard to case) or those covering one
// serial number, ordered by end date.
db::Read<QList<ContractListRow>> listContracts(ContractSearch kind, const QString& value = {});

// "JANEIRO" .. "DEZEMBRO" (months 1 to 12).
QStringList baseMonthNames();
// The history of a month's billing: "Manutenção mensal: MARÇO / 2026".
QString billingHistory(int month, int year);
// The due date of a due day in a month: the month's last day when it lacks that day; nullopt when
// the text is not a day number from 1 to 31.
std::optional<QDate> billingDueDate(const QString& dueDay, int month, int year);

inline const QString kBilled = QStringLiteral("Operação gerada com sucesso.");
inline const QString kChooseBaseMonth = QStringLiteral("Selecione o mês base antes.");
inline const QString kBillingQuestion =
    QStringLiteral("Confirma a geração de contas a receber dos contratos cadatrados, no mês base selecionado?");
inline const QString kBillingSubAccount = QStringLiteral("Receita Contrato");
inline const QString kBillingGroup = QStringLiteral("ADM");

struct BillingOutcome {
    db::Result result;     // the failure's message (nothing stored) or success
    int billed = 0;
    int skipped = 0;       // already billed for the month: not billed again
    QStringList gone;      // listed, but no longer stored when billed: not billed
    QString message;       // what the screen says on success
};
// Bills every listed contract for the base month (1..12) of today's year, in one transaction,
// each at its customer, value and due day as stored at that moment (the list only names them):
// a due day that does not read refuses all of it, nothing stored; a contract deleted since the
// list was read is passed and named in the message; one already billed for that month and year
// (an account with its number and the month's history) is passed.
BillingOutcome billContracts(const QList<ContractListRow>& rows, int month, const QDate& today = dates::currentDate());

} // namespace service
