#pragma once
// Customer lists, labels and the e-mail list: the work table Rela of Rela.Mdb is filled for each
// print (this station's rows only) and handed to the report engine with the option's layout.

#include "common/result.h"

#include <QVariant>
#include <QString>
#include <QStringList>

namespace registries {

inline const char* kReportFile = "Rela.Mdb";
inline const char* kReportTable = "Rela";

// What the report screen takes from the customer screen and the company record.
struct ReportContext {
    QString seller;        // customer screen's A18
    QString city;          // A12
    QString region;        // A22
    QString className;     // A26
    QString code;          // NN
    QString screenReturn;  // the customer screen's DR now (dd/MM/yyyy or empty)
    QString openedReturn;  // the DR copied when the report screen opened
    // Sender data: the first company row.
    QString senderName, senderStreet, senderDistrict, senderCity, senderCep;
};

// Sender data of the company record, filled into a context.
void loadSender(ReportContext& ctx);

// The option's caption ("> LISTA RESUMIDA GERAL." ...), 1..16.
QString reportCaption(int option);
// Layout of the option ("R1", "R4", "INDI" ...); empty for the e-mail file and NAS.
QString reportLayout(int option);
// The label notice shown before the guard (empty when none).
QString reportNotice(int option);
// The guard's message when the customer screen lacks the option's field; empty when it may print.
QString reportGuard(int option, const ReportContext& ctx);

// Empties this station's rows and fills them for a list or label option (1-9, 12-14, 16).
// withCareOf: the first print button writes the "A/C.: " line of option 14, the second does not.
// *rows: how many rows went in.
db::Result fillReport(int option, const ReportContext& ctx, bool withCareOf, int* rows = nullptr);
// Empties this station's rows (a guard stops a print with an empty work table).
db::Result clearReport();
// Birth-month labels: customers whose birth date's month is the two typed digits.
db::Result fillBirthMonth(const QString& month, int* rows = nullptr);

// EMAIL.txt in the data folder: one e-mail per line, CR LF, in order of e-mail, duplicates kept.
// The old file is removed first; no file is written when no customer has an e-mail.
db::Result writeEmailList(int* lines = nullptr);

// Street line and city line of a label: a part absent from the record (null) is left out with the
// blanks in front of it; an empty text keeps them.
QString labelStreet(const QVariant& street, const QVariant& complement, const QVariant& district, const QString& separator);
QString labelCity(const QVariant& city, const QVariant& state);

// The record sheet's selection formula for a code.
QString recordSheetFormula(const QString& code);

} // namespace registries
