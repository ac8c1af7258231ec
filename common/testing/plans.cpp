#include "common/testing/plans.h"

#include "common/db.h"

namespace testing {

QString checkPlans(const QList<PlanStep>& steps)
{
    QStringList failures;
    for (const PlanStep& step : steps) {
        db::PlanRecorder recorder;
        step.run();
        const QList<db::PlanRecorder::Seen> seen = recorder.take();
        if (step.kind == PlanStep::WholeTable) continue;
        if (seen.isEmpty()) failures << QStringLiteral("%1: no statement ran").arg(step.name);
        for (const auto& s : seen)
            if (!s.scans.isEmpty())
                failures << QStringLiteral("%1: %2 -- %3").arg(step.name, s.scans.join(QLatin1String("; ")), s.sql.simplified());
    }
    return failures.join('\n');
}

bool fillTable(const QString& file, const QString& table, int count, const std::function<QVariantMap(int)>& row)
{
    db::Transaction tx(file);
    for (int i = 0; i < count && tx.ok(); ++i) db::insertRow(tx, file, table, row(i));
    return tx.commit().ok;
}

} // namespace testing
