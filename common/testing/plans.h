#pragma once
// The plan check: every keyed read, update and delete must reach its rows through an index.
//
// A subsystem's tests/<sub>/test_plans.cpp fills a data folder and lists named steps, each calling
// one of its _core functions. Every statement a Keyed step prepares must search indexes only (a
// statement comparing a FOLD-indexed column without "COLLATE FOLD" scans the table and fails here).
// Steps that read a whole table on purpose (listings, whole-table reports) are listed as
// WholeTable, by name, in the same table, so each one is a visible decision.

#include <QList>
#include <QStringList>
#include <QString>
#include <functional>

namespace testing {

struct PlanStep {
    // Page: a page after a given row, which must also start from that row's place in its index.
    enum Kind { Keyed, WholeTable, Page };
    QString name;
    Kind kind = Keyed;
    std::function<void()> run;
    // Tables of one file whose rows the step must not visit (as the plans name them: the table or
    // its alias): a book of years read through covering indexes only. Checked for the statements
    // that run on that file's own connection.
    struct IndexOnly {
        QString file;
        QStringList tables;
    };
    IndexOnly indexOnly = {};
};

// Runs the steps; the failures, one per line (empty when every Keyed step searched indexes only
// and ran at least one statement).
QString checkPlans(const QList<PlanStep>& steps);

// Adds `count` rows to a table through one transaction; row(i) gives each row's fields.
bool fillTable(const QString& file, const QString& table, int count,
               const std::function<QVariantMap(int)>& row);

} // namespace testing
