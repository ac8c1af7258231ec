/*
 * Reads, adds and deletes rows of the support call log. Both writes run in a transaction on the
 * one file and are judged at commit(), since the insert and delete calls are not checked on their
 * own. Reading maps codigo and A1 to A5 onto SupportCall and recordCall writes the same mapping
 * back, so the two must change together.
 */
#include "service/core/supportcalls.h"

#include "common/dates.h"
#include "common/db.h"

namespace service {

db::Read<QList<SupportCall>> callsOf(const QString& customer)
{
    QString error;
    const auto rows = db::selectRows(kSupportFile,
                                     QStringLiteral("SELECT codigo, A1, A2, A3, A4, A5 FROM CADA WHERE A1 = ? COLLATE FOLD "
                                                    "ORDER BY A1 COLLATE FOLD, codigo"),
                                     {customer}, &error);
    // A failed read is kept apart from a customer with no calls, who gets an empty list.
    if (!rows) return db::Read<QList<SupportCall>>::failure(error);
    QList<SupportCall> out;
    for (const QVariantMap& r : *rows)
        out << SupportCall{db::text(r, QStringLiteral("codigo")), db::text(r, QStringLiteral("A1")),
                           dates::fromVariant(r.value(QStringLiteral("A2"))), db::text(r, QStringLiteral("A3")),
                           db::text(r, QStringLiteral("A4")), db::text(r, QStringLiteral("A5"))};
    return db::Read<QList<SupportCall>>::of(out);
}

CallRecorded recordCall(const SupportCall& call, const QDate& today)
{
    CallRecorded out;
    out.call = call;
    if (call.customer.trimmed().isEmpty()) {
        out.result = db::Result::failure(kCallNameRequired);
        return out;
    }
    // The date is settled on the copy, so the stored row and the call handed back agree.
    if (!out.call.date.isValid()) out.call.date = today;
    db::Transaction tx(kSupportFile);
    const QString code = db::nextKey(tx, kSupportFile, kSupportTable, QStringLiteral("codigo"), kSupportCodeWidth);
    // Without a code no row is written; commit() still decides what the caller is told.
    if (!code.isEmpty())
        db::insertRow(tx, kSupportFile, kSupportTable,
                      {{QStringLiteral("codigo"), code},
                       {QStringLiteral("A1"), out.call.customer},
                       {QStringLiteral("A2"), dates::bind(out.call.date)},
                       {QStringLiteral("A3"), out.call.hour},
                       {QStringLiteral("A4"), out.call.equipment},
                       {QStringLiteral("A5"), out.call.solution}});
    if (!tx.commit()) {
        out.result = db::Result::failure(QString::fromUtf8(db::kNotDone));
        return out;
    }
    // Set after the commit, so a failed save does not hand back the number it had taken.
    out.call.code = code;
    return out;
}

db::Result deleteCall(const QString& code)
{
    db::Transaction tx(kSupportFile);
    db::deleteRows(tx, kSupportFile, kSupportTable, QStringLiteral("codigo"), code);
    if (!tx.commit()) return db::Result::failure(QString::fromUtf8(db::kNotDone));
    return db::Result::success();
}

} // namespace service
