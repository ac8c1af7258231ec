/*
 * Checks how statements reach their rows by running named steps under a recorder and turning what
 * it saw into failure lines. checkPlans takes scans and walks from the recorder, and for steps
 * with index-only tables it has rowVisits ask SQLite for the plan of each recorded statement.
 * fillTable puts rows into a table in one transaction.
 */
#include "common/testing/plans.h"

#include "common/db.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace testing {

namespace {

// The plan lines that visit a table's rows after an index found them ("SEARCH CADA USING INDEX
// CADA_D9 (D9=?)"); none for a statement that does not prepare on the file's connection.
QStringList rowVisits(const QString& file, const QString& sql)
{
    QStringList out;
    QSqlDatabase c = db::connection(file);
    if (!c.isOpen()) return out;
    // The driver wraps its sqlite3 pointer in a QVariant, so data() points to that pointer and one
    // more dereference is needed.
    sqlite3* h = *static_cast<sqlite3* const*>(c.driver()->handle().data());
    const QByteArray text = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    // The statement's own parameters can stay unbound, since explaining a plan does not run it.
    if (sqlite3_prepare_v2(h, text.constData(), int(text.size()), &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            if (detail.startsWith(QLatin1String("SEARCH ")) && !detail.contains(QLatin1String("COVERING INDEX")))
                out << detail;
        }
    sqlite3_finalize(st);
    return out;
}

} // namespace

QString checkPlans(const QList<PlanStep>& steps)
{
    QStringList failures;
    for (const PlanStep& step : steps) {
        db::PlanRecorder recorder;
        step.run();
        const QList<db::PlanRecorder::Seen> seen = recorder.take();
        // The step has run by now, but nothing it did is judged, not even that it ran no
        // statement.
        if (step.kind == PlanStep::WholeTable) continue;
        if (seen.isEmpty()) failures << QStringLiteral("%1: no statement ran").arg(step.name);
        for (const auto& s : seen) {
            if (!s.scans.isEmpty())
                failures << QStringLiteral("%1: %2 -- %3").arg(step.name, s.scans.join(QLatin1String("; ")), s.sql.simplified());
            if (step.kind == PlanStep::Page && !s.walks.isEmpty())
                failures << QStringLiteral("%1: %2 (from the index's start) -- %3")
                                .arg(step.name, s.walks.join(QLatin1String("; ")), s.sql.simplified());
        }
        // The second word of a plan line is the table or alias: CADA in "SEARCH CADA USING INDEX
        // CADA_D9 (D9=?)".
        if (!step.indexOnly.file.isEmpty())
            for (const auto& s : seen)
                for (const QString& visit : rowVisits(step.indexOnly.file, s.sql))
                    if (step.indexOnly.tables.contains(visit.section(QLatin1Char(' '), 1, 1)))
                        failures << QStringLiteral("%1: %2 -- %3").arg(step.name, visit, s.sql.simplified());
    }
    return failures.join('\n');
}

bool fillTable(const QString& file, const QString& table, int count, const std::function<QVariantMap(int)>& row)
{
    db::Transaction tx(file);
    // row(i) gets 0 to count - 1, and the loop asks for no more rows once the transaction is not
    // ok.
    for (int i = 0; i < count && tx.ok(); ++i) db::insertRow(tx, file, table, row(i));
    return tx.commit().ok;
}

} // namespace testing
