#pragma once
// Closing a service order: the order consulted by its number (header, closing record, part and
// service lines, machine history), its save (header, closing record, service lines, and at
// "Executado" the stock and the machine history) and its deletion, each one transaction.
//
// Stock moves once: the order keeps, per product code, what its saves took (table OSESTO beside
// OS2); a save at "Executado" moves each product by the difference between its part lines and
// that record, and brings the record up to them.

#include "common/money.h"
#include "common/result.h"
#include "common/snapshot.h"
#include "service/core/serviceorder.h"

#include <QList>
#include <QString>
#include <optional>

namespace service {

inline const QString kStockTakenTable = QStringLiteral("OSESTO");
inline const QString kClosedPosition = QStringLiteral("Executado");

inline const QString kPositionRequired = QStringLiteral("O campo [Nova Posição], não pode ficar em branco.");
inline const QString kOrderNotFound = QStringLiteral("Ordem de Serviço não localizada.");
inline const QString kStockMoved = QStringLiteral("Estoque movimentado");
inline const QString kClosingSaved = QStringLiteral("Operação confirmada com sucesso.");
inline const QString kPostQuestion = QStringLiteral("Deseja lançar está O.S., no financeiro?");
inline const QString kDeleteQuestion = QStringLiteral("Deseja realmente apagar está Ordem de Serviço?");
inline const QString kDeleted = QStringLiteral("Exclusão realizada com sucesso.");
inline const QString kConsultBeforeSaving = QStringLiteral("Consulte a O.S. antes de gravar.");
inline const QString kConsultBeforeDeleting = QStringLiteral("Consulte a O.S. antes de apagar.");

struct PartLine {
    double quantity = 0;      // exact as typed (2,5 is 2,5)
    QString code, description, unit;
    Money price, total;
};
struct ServiceLine {
    QString description;
    Money value;
    double hours = 0;
};

// What the closing screen holds of an order.
struct ClosingSheet {
    QString number;
    OrderTexts header;        // O1 .. O22 (O2 dd/MM/yyyy), "Text3" (the model), "TEXT1" (position shown)
    QString technician;       // T3
    QString newPosition;      // T4
    Money budget;             // t1
    QString term, service;    // T2, T5
    Money parts, labour, others, total;  // T12 (stored T25), T13, T14, T15
    QString warrantyEnd;      // T16, dd/MM/yyyy ("" or not a date: today)
    double hours = 0;         // T17
    QString payment, note;    // T18, T19
    QString closed, takenBack;  // FE, RE (dd/MM/yyyy or "")
    QString warrantyDays;     // DI ("" stored as "0")
    QList<PartLine> partLines;
    QList<ServiceLine> serviceLines;
    QString history;          // HISTO of the serial
    // The order as consulted (header, closing rows, service lines): the save writes over it only
    // when it is still stored so, or when told to overwrite. None: no check.
    std::optional<db::Snapshot> loaded;
};

// The consultation: the order of that number; nullopt inside when OS has no such row.
db::Read<std::optional<ClosingSheet>> consultOrder(const QString& number);

enum class ClosingRefusal { None, NotConsulted, PositionMissing, NotFound, Changed, Failed };
struct ClosingSaved {
    db::Result result;        // failure: the message to show
    ClosingRefusal refusal = ClosingRefusal::None;
    bool stockMoved = false;  // "Estoque movimentado" to say after the commit
    std::optional<db::Snapshot> saved;  // the order as the save left it (the next save's check)
};
// "Grava": acts on the consulted number only (consulted: the number the screen last consulted;
// another number shown stores nothing). One transaction over OS, OS2, OSER, C19 and Esto. An
// order changed meanwhile (sheet.loaded) is refused with Changed unless overwrite.
ClosingSaved saveClosing(const ClosingSheet& sheet, const QString& consulted, bool overwrite = false);

// "Apaga" (after its question): the order's OSER, OS and OS2 rows and its stock record, in one
// transaction; stock and machine history stay. The same refusals as the save: an order another
// station changed since `loaded` was read is refused with Changed (nothing deleted).
ClosingSaved deleteOrder(const QString& shownNumber, const QString& consulted, const db::Snapshot* loaded = nullptr);

// The files a closing save holds.
QStringList closingFiles();

} // namespace service
