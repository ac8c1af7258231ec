/*
 * Reads accounts by name, by group or sub-account and by report title, and fills the work tables
 * that the prints use. A listing reads the accounts into rows and totals, a cells function turns
 * each row into display texts, and a print function writes such texts by position into a table it
 * has emptied first. The reports take another path: a title is resolved to a variant, and one
 * INSERT ... SELECT then copies the matching accounts straight into the report table. Lists of
 * kinds and titles are shared by these steps, so their order and exact wording matter.
 */
#include "accounts/core/reports.h"

#include "accounts/core/settlement.h"
#include "common/core/instance.h"
#include "common/dates.h"
#include "common/core/rowreader.h"
#include "common/db.h"

namespace accounts {

namespace {

// Read by position: a lookup by name builds the row's whole record again for every field.
const QString kListColumns = QStringLiteral("CODIGO, D1, D3, D4, D5, VP, D6, D9, GRUPO, D8, BX");
// Positions in kListColumns: the two lists must keep the same order and length, from CODIGO at 0
// to BX at 10. A column added in the middle of only one of them would make every later field read
// its neighbour.
enum ListColumn { kCode, kOperation, kDue, kDocument, kAmount, kPaid, kHistory, kName, kGroup, kSubAccount, kMark };

// Builds a row from the columns of kListColumns. Group, sub-account and mark are not copied; the
// callers that need them read them from the reader while it still stands on the row.
ListedAccount listedOf(const db::RowReader& q)
{
    ListedAccount a;
    a.code = q.text(kCode);
    a.operation = q.text(kOperation);
    a.due = q.date(kDue);
    a.document = q.text(kDocument);
    a.amount = q.money(kAmount);
    // A null or empty VP leaves paid unset, so that a settled account without a paid value shows a
    // blank and not a zero.
    if (!q.isNull(kPaid) && !q.text(kPaid).isEmpty()) a.paid = q.money(kPaid);
    a.history = q.text(kHistory);
    a.name = q.text(kName);
    return a;
}

// The date bounds are compared with the stored columns in this form. ISO text sorts as the dates
// do, so >= and <= select a period with both its ends included.
QString iso(const QDate& d) { return dates::toIso(d); }

const QString kZero = QStringLiteral("0,00");

} // namespace

// ---------------------------------------------------------------- one name

std::optional<NameAccounts> accountsOfName(const QString& name, const QDate& from, const QDate& to, QString* error)
{
    // The name's accounts are read in one pass and split by mark into open and settled. Open ones
    // add the amount due to the totals, settled ones the amount paid.
    db::Transaction tx(kAccountsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    // The folding index narrows to the name; the screen wants it exact in case and spacing.
    auto q = db::RowReader::select(tx, QStringLiteral("SELECT %1 FROM %2 WHERE D9 = ? COLLATE FOLD AND D3 >= ? AND D3 <= ? "
                                                      "ORDER BY D9 COLLATE FOLD, D3, rowid")
                                           .arg(kListColumns, tx.table(kAccountsTable)),
                                   {name, iso(from), iso(to)});
    if (!q) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    NameAccounts out;
    while (q->next()) {
        const ListedAccount a = listedOf(*q);
        if (a.name != name) continue;
        const QString mark = q->text(kMark);
        // A row whose mark is neither open nor settled goes into no list. One with an unknown
        // operation is still listed but adds to no total.
        if (mark == kOpen) {
            out.open.append(a);
            if (a.operation == kPayable) out.toPay += a.amount;
            else if (a.operation == kReceivable) out.toReceive += a.amount;
        } else if (mark == kSettled) {
            out.settled.append(a);
            // A settled account without a paid value counts as zero here, although its row is
            // listed.
            const Money paid = a.paid.value_or(Money());
            if (a.operation == kPayable) out.paid += paid;
            else if (a.operation == kReceivable) out.received += paid;
        }
    }
    // A step that failed half way would show a shorter list.
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    return out;
}

// The order of these six cells is a contract with fillNamePrint, which reads them by index. The
// amount stands in the third cell for a payable and in the fourth for a receivable, and the other
// one stays empty: an open receivable of 50,00 gives an empty third cell and 50,00 in the fourth.
QStringList nameCells(const ListedAccount& a, bool settled)
{
    QString amount;
    if (settled) amount = a.paid ? gridAmount(*a.paid) : QString();
    else amount = gridAmount(a.amount);
    return {dates::toDisplay(a.due),
            a.document,
            a.operation == kPayable ? amount : QString(),
            a.operation == kReceivable ? amount : QString(),
            a.code,
            a.history};
}

// Replaces the print's rows in one transaction. The results of the single adds are not looked at
// here; the commit's result is the one returned.
db::Result fillNamePrint(const NamePrint& p)
{
    db::Transaction tx(kNamePrintFile);
    if (!tx.ok()) return tx.status();
    workrows::empty(tx, kNamePrintFile, kNamePrintTable);
    for (const QStringList& r : p.rows) {
        // value() returns an empty text for an index past the end, so a short row prints blanks
        // instead of failing.
        const auto cell = [&r](int i) { return r.value(i); };
        // The grid leaves one of the two amount columns empty in every row; the print gets 0,00
        // there.
        const auto amount = [&cell](int i) { return cell(i).isEmpty() ? kZero : cell(i); };
        workrows::add(tx, kNamePrintFile, kNamePrintTable,
                      {{"Codigo", QStringLiteral("1")},
                       {"DI", p.from},
                       {"DF", p.to},
                       {"TIPO", p.name},
                       {"VENC", cell(0)},
                       {"DOC", cell(1)},
                       {"VALOR", amount(2)},
                       {"VL", amount(3)},
                       {"CONTROLE", cell(4)},
                       {"HISTO", cell(5)}});
    }
    return tx.commit();
}

// ---------------------------------------------------------------- account plan

const QStringList& planKinds()
{
    // kindFilter works from the positions: even ones are payable and odd ones receivable, the
    // first two open and the last two settled. Reordering or inserting a kind changes what the
    // others select.
    static const QStringList k{QStringLiteral("A PAGAR"), QStringLiteral("A RECEBER"), QStringLiteral("PAGAS"),
                               QStringLiteral("RECEBIDAS")};
    return k;
}

std::optional<KindFilter> kindFilter(const QString& kind)
{
    // "PAGAS" is at 2: even, so payable, and not below 2, so settled. "A RECEBER" is at 1: odd, so
    // receivable, and below 2, so open. The text must match exactly; anything else gives no
    // filter.
    const int i = planKinds().indexOf(kind);
    if (i < 0) return std::nullopt;
    return KindFilter{i % 2 == 0 ? kPayable : kReceivable, i < 2 ? kOpen : kSettled};
}

std::optional<PlanListing> accountsOfPlan(PlanKey key, const QString& value, const QString& kind, const QDate& from,
                                          const QDate& to, QString* error)
{
    const auto f = kindFilter(kind);
    // An unknown kind is an empty listing, not an error, and nothing is opened for it. nullopt is
    // kept for a failed read.
    if (!f) return PlanListing{};
    db::Transaction tx(kAccountsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    // The column name goes into the SQL text and comes from these two constants alone; the value
    // searched for is bound as a parameter. The key also picks the field for the exact comparison
    // in the loop, and the two choices must agree.
    const QString column = key == PlanKey::Group ? QStringLiteral("GRUPO") : QStringLiteral("D8");
    auto q = db::RowReader::select(tx, QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE FOLD AND BX = ? AND D1 = ? "
                                                      "AND D3 >= ? AND D3 <= ? ORDER BY D3, rowid")
                                           .arg(kListColumns, tx.table(kAccountsTable), column),
                                   {value, f->mark, f->operation, iso(from), iso(to)});
    if (!q) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    PlanListing out;
    while (q->next()) {
        if (q->text(key == PlanKey::Group ? kGroup : kSubAccount) != value) continue;  // exact in case and spacing
        const ListedAccount a = listedOf(*q);
        out.rows.append(a);
        // The total adds D5, the amount of the account, for the settled kinds too; the paid value
        // does not enter it. planCells shows the same figure, so the rows add up to the total.
        out.total += a.amount;
    }
    // A read that broke off must not pass for a complete list with a smaller total.
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    return out;
}

// fillPlanListPrint reads these cells by index, so both must change together. There is a single
// amount column, since a listing holds one operation, and the name comes last.
QStringList planCells(const ListedAccount& a)
{
    return {dates::toDisplay(a.due), a.document, gridAmount(a.amount), a.code, a.history, a.name};
}

// Uses the same file and table as fillNamePrint, with other columns filled. Emptying it first
// keeps rows of an earlier print of either kind out of this one.
db::Result fillPlanListPrint(const PlanListPrint& p)
{
    db::Transaction tx(kNamePrintFile);
    if (!tx.ok()) return tx.status();
    workrows::empty(tx, kNamePrintFile, kNamePrintTable);
    for (const QStringList& r : p.rows)
        workrows::add(tx, kNamePrintFile, kNamePrintTable,
                      {{"Codigo", QStringLiteral("1")},
                       {"DI", p.from},
                       {"DF", p.to},
                       {"TIPO", p.kind},
                       {"GRUPO", p.group},
                       {"PLANO", p.subAccount},
                       {"VENC", r.value(0)},
                       {"DOC", r.value(1)},
                       {"VALOR", r.value(2)},
                       {"CONTROLE", r.value(3)},
                       {"HISTO", r.value(4)},
                       {"CLIENTE", r.value(5)}});
    return tx.commit();
}

// Returns one sum for each requested sub-account, at the same index, so the caller can pair the
// two lists. The list comes back empty when there are no accounts at all, which the caller must
// allow for before indexing it.
std::optional<QList<Money>> subAccountTotals(const QStringList& subAccounts, const QString& kind, const QDate& from,
                                             const QDate& to, QString* error)
{
    db::Transaction tx(kAccountsFile, false);
    if (!tx.ok()) {
        if (error) *error = tx.error();
        return std::nullopt;
    }
    const auto failed = [&]() -> std::optional<QList<Money>> {
        if (error) *error = tx.error();
        return std::nullopt;
    };
    // With no account at all the sums are left unwritten, as the screen always showed it.
    auto any = tx.select(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(tx.table(kAccountsTable)));
    if (!any) return failed();
    if (!any->next()) return QList<Money>{};
    // The sums start at zero, and a sub-account with no matching account keeps that, since the
    // grouped read returns no row for it.
    QList<Money> totals(subAccounts.size());
    const auto f = kindFilter(kind);
    // An unknown kind leaves all the sums at zero. The second test avoids a query with an empty IN
    // list, and f must hold a value before it is used below.
    if (!f || subAccounts.isEmpty()) return totals;
    QStringList marks;
    // The order follows the placeholders in the SQL: the mark, the operation and the two dates
    // first, then the names of the IN list.
    QVariantList params{f->mark, f->operation, iso(from), iso(to)};
    for (const QString& s : subAccounts) {
        // One placeholder goes with each name, so three sub-accounts give "?,?,?" and the names
        // themselves never enter the SQL text.
        marks << QStringLiteral("?");
        params << s;
    }
    // One grouped read over the period's accounts of the kind; D8 compared exactly.
    auto q = tx.select(QStringLiteral("SELECT D8, SUM(D5) FROM %1 WHERE BX = ? AND D1 = ? AND D3 >= ? AND D3 <= ? "
                                      "AND D8 IN (%2) GROUP BY D8")
                           .arg(tx.table(kAccountsTable), marks.join(QLatin1Char(','))),
                       params);
    if (!q) return failed();
    while (q->next()) {
        const QString sub = q->str(0);
        const Money sum = Money::fromVariant(q->value(1));
        // The scan does not stop at the first match, so a sub-account asked for twice gets its sum
        // in both places.
        for (int i = 0; i < subAccounts.size(); ++i)
            if (subAccounts[i] == sub) totals[i] = sum;
    }
    return totals;
}

// Writes one row for each pair of sub-account and value, repeating the period, group, kind and
// company in all of them. The values are stored as the caller gives them; nothing is added up
// here.
db::Result fillPlanTotalsPrint(const PlanTotalsPrint& p)
{
    db::Transaction tx(kPlanPrintFile);
    if (!tx.ok()) return tx.status();
    workrows::empty(tx, kPlanPrintFile, kPlanPrintTable);
    for (const auto& [plano, valor] : p.rows)
        workrows::add(tx, kPlanPrintFile, kPlanPrintTable,
                      {{"Codigo", QString()},
                       {"DI", p.from},
                       {"DF", p.to},
                       {"GRUPO", p.group},
                       {"TIPO", p.kind},
                       {"NOME", p.company},
                       {"PLANO", plano},
                       {"VALOR", valor}});
    return tx.commit();
}

// ---------------------------------------------------------------- account reports

namespace {

struct Title {
    QString text, operation, mark, base;  // base: "CONTAS A PAGAR" ...
};

// The middle part of each report title with the operation and mark it stands for. reportVariant
// puts the prefix and suffix around these texts, so their spelling must stay equal to that in
// reportOptions.
const QList<Title>& titles()
{
    static const QList<Title> t{
        {QStringLiteral("CONTAS A PAGAR"), kPayable, kOpen, {}},
        {QStringLiteral("CONTAS A RECEBER"), kReceivable, kOpen, {}},
        {QStringLiteral("CONTAS PAGAS"), kPayable, kSettled, {}},
        {QStringLiteral("CONTAS RECEBIDAS"), kReceivable, kSettled, {}},
    };
    return t;
}

// Completes the title printed on the by-date and by-plan reports; by-name reports do not call it.
// The last return covers a value outside the enumeration.
QString orderSuffix(ReportOrder o)
{
    switch (o) {
    case ReportOrder::Due: return QStringLiteral(" - VENCIMENTO.");
    case ReportOrder::Issue: return QStringLiteral(" - EMISSÃO.");
    case ReportOrder::Operation: return QStringLiteral(" - OPERAÇÃO.");
    }
    return {};
}

} // namespace

// Finds what a report reads and which layout prints it by rebuilding each known title and
// comparing. By plan, "RELATÓRIO DE CONTAS A PAGAR POR PLANO DE CONTAS" in issue order gives open
// payables, layout R101 and the same title ending in " - EMISSÃO.". A title that does not belong
// to the given grouping gives nullopt.
std::optional<ReportVariant> reportVariant(ReportBy by, const QString& title, ReportOrder order)
{
    const QString prefix = QStringLiteral("RELATÓRIO DE ");
    const QString suffix = by == ReportBy::Date   ? QString()
                           : by == ReportBy::Plan ? QStringLiteral(" POR PLANO DE CONTAS")
                                                  : QStringLiteral(" POR CLIENTE");
    for (const Title& t : titles()) {
        // The whole title must be equal, accents and suffix included; a by-plan title passed with
        // ReportBy::Date matches nothing.
        if (title != prefix + t.text + suffix) continue;
        ReportVariant v;
        v.operation = t.operation;
        v.mark = t.mark;
        const bool settled = t.mark == kSettled;
        // The by-name reports ignore the order asked for: they go by due date and print the title
        // without an order suffix.
        if (by == ReportBy::Name) {
            v.date = ReportOrder::Due;
            v.rela = title;
            v.layout = settled ? QStringLiteral("R13") : QStringLiteral("R12");
            return v;
        }
        v.date = order;
        v.rela = title + orderSuffix(order);
        if (by == ReportBy::Date) {
            // The operation order goes by PG. By date it is offered for settled accounts only, so
            // R7X below is reached for those alone; by plan it is accepted for open accounts too.
            if (!settled && order == ReportOrder::Operation) return std::nullopt;
            v.layout = order == ReportOrder::Due     ? (settled ? QStringLiteral("R7") : QStringLiteral("R6"))
                       : order == ReportOrder::Issue ? (settled ? QStringLiteral("R77") : QStringLiteral("R66"))
                                                     : QStringLiteral("R7X");
        } else {
            // Only the due-date order has separate layouts for open and settled accounts here;
            // R101 and R102 serve both.
            v.layout = order == ReportOrder::Due     ? (settled ? QStringLiteral("R11") : QStringLiteral("R10"))
                       : order == ReportOrder::Issue ? QStringLiteral("R101")
                                                     : QStringLiteral("R102");
        }
        return v;
    }
    return std::nullopt;
}

// Both files take part in one transaction, so emptying the report and copying the new rows succeed
// or fail together. Without a run the table is just emptied, which leaves no rows of an earlier
// report behind. The count in rows is set before the commit, so it counts only when the returned
// result is a success.
db::Result fillReport(const std::optional<ReportRun>& run, int* rows)
{
    if (rows) *rows = 0;
    db::Transaction tx({kReportFile, kAccountsFile});
    if (!tx.ok()) return tx.status();
    workrows::empty(tx, kReportFile, kReportTable);
    if (run) {
        const ReportVariant& v = run->variant;
        const bool settled = v.mark == kSettled;
        // The date that the period is tested against: due, issue or PG. It is one of three
        // constants, as it goes into the SQL text as a column name.
        const QString dateColumn = v.date == ReportOrder::Due     ? QStringLiteral("D3")
                                   : v.date == ReportOrder::Issue ? QStringLiteral("D2")
                                                                  : QStringLiteral("PG");
        // Which fields each screen copies: the by-plan operation order copies PG of open accounts
        // too; the by-name reports put the sub-account into D9.
        const bool copyPg = settled || (run->by == ReportBy::Plan && v.date == ReportOrder::Operation);
        // The target columns, paired by position with the sources in from. Whatever is added to
        // one list must be added to the other at the same place, or values land in the wrong
        // columns.
        QStringList into{QStringLiteral("INSTANCE"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4"),
                         QStringLiteral("D5"), QStringLiteral("D6"), QStringLiteral("D7"), QStringLiteral("D8"),
                         QStringLiteral("D9"), QStringLiteral("D10"), QStringLiteral("EMPRESA"), QStringLiteral("RELA"),
                         QStringLiteral("DI"), QStringLiteral("DF"), QStringLiteral("TIPO")};
        QStringList from{QStringLiteral("?"), QStringLiteral("D2"), QStringLiteral("D3"), QStringLiteral("D4"),
                         QStringLiteral("D5"), QStringLiteral("D6"), QStringLiteral("D7"), QStringLiteral("D8"),
                         run->by == ReportBy::Name ? QStringLiteral("D8") : QStringLiteral("D9"),
                         QStringLiteral("D10"), QStringLiteral("NOME"), QStringLiteral("?"), QStringLiteral("?"),
                         QStringLiteral("?"), QStringLiteral("?")};
        QString tipo;
        if (run->by == ReportBy::Plan) tipo = QStringLiteral("PLANO DE CONTAS: ") + run->selection;
        if (run->by == ReportBy::Name) tipo = QStringLiteral("CLIENTE: ") + run->selection;
        // These five values fill the "?" of the select list from left to right: INSTANCE, RELA,
        // DI, DF and TIPO. The values of the WHERE clause must be appended after them, because its
        // placeholders come later in the statement. By date there is no selection, and TIPO is
        // stored as null.
        QVariantList params{workrows::instanceId(), v.rela, run->shownFrom, run->shownTo,
                            run->by == ReportBy::Date ? QVariant() : QVariant(tipo)};
        // The optional columns are added at the end of both lists and bring no placeholders, so
        // the order of the parameters is not disturbed.
        if (copyPg) {
            into << QStringLiteral("PG");
            from << QStringLiteral("PG");
        }
        if (settled) {
            into << QStringLiteral("VP") << QStringLiteral("DVP");
            from << QStringLiteral("VP") << QStringLiteral("DVP");
        }
        // The marker %1 appears twice, and arg() replaces both with the date column. Both ends of
        // the period are included.
        QString where = QStringLiteral("BX = ? AND D1 = ? AND %1 >= ? AND %1 <= ?").arg(dateColumn);
        params << v.mark << v.operation << iso(run->from) << iso(run->to);
        // The selection is tested twice, with folding and then exactly, so it is bound twice. The
        // second test drops names that differ only in what the folding ignores, as the listings do
        // in their loops.
        if (run->by == ReportBy::Plan) {
            where += QStringLiteral(" AND D8 = ? COLLATE FOLD AND D8 = ?");
            params << run->selection << run->selection;
        } else if (run->by == ReportBy::Name) {
            where += QStringLiteral(" AND D9 = ? COLLATE FOLD AND D9 = ?");
            params << run->selection << run->selection;
        }
        // The by-date screen reads in due-date order whatever the order chosen; the by-plan one
        // in the order of the date it tests.
        const QString order = run->by == ReportBy::Plan ? dateColumn : QStringLiteral("D3");
        // All the parts are put in by a single arg() call, so text already inserted is not
        // searched again for markers. rowid settles the order of accounts with the same date.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 ORDER BY %6, rowid")
                                .arg(tx.table(kReportFile, kReportTable), into.join(QStringLiteral(", ")),
                                     from.join(QStringLiteral(", ")), tx.table(kAccountsFile, kAccountsTable), where,
                                     order);
        auto q = tx.select(sql, params, QStringLiteral("relatório de contas"), kReportFile);
        if (q && rows) *rows = q->numRowsAffected();
    }
    return tx.commit();
}

// Each entry holds the menu text, the report title and the screen that runs it: IMPECON2 by date,
// IMPECON3 by plan, IMPECON4 by name. The titles must be exactly those reportVariant builds. The
// menu text may differ, as in "CLIENTE/FORNECEDOR", where the title says only "CLIENTE".
const QList<ReportOption>& reportOptions()
{
    static const QList<ReportOption> o{
        {QStringLiteral("> CONTAS A PAGAR."), QStringLiteral("RELATÓRIO DE CONTAS A PAGAR"), QStringLiteral("IMPECON2")},
        {QStringLiteral("> CONTAS A RECEBER."), QStringLiteral("RELATÓRIO DE CONTAS A RECEBER"), QStringLiteral("IMPECON2")},
        {QStringLiteral("> CONTAS PAGAS."), QStringLiteral("RELATÓRIO DE CONTAS PAGAS"), QStringLiteral("IMPECON2")},
        {QStringLiteral("> CONTAS RECEBIDAS."), QStringLiteral("RELATÓRIO DE CONTAS RECEBIDAS"), QStringLiteral("IMPECON2")},
        {QStringLiteral("> CONTAS A PAGAR POR PLANO DE CONTAS."),
         QStringLiteral("RELATÓRIO DE CONTAS A PAGAR POR PLANO DE CONTAS"), QStringLiteral("IMPECON3")},
        {QStringLiteral("> CONTAS A RECEBER POR PLANO DE CONTAS."),
         QStringLiteral("RELATÓRIO DE CONTAS A RECEBER POR PLANO DE CONTAS"), QStringLiteral("IMPECON3")},
        {QStringLiteral("> CONTAS RECEBIDAS POR PLANO DE CONTAS."),
         QStringLiteral("RELATÓRIO DE CONTAS RECEBIDAS POR PLANO DE CONTAS"), QStringLiteral("IMPECON3")},
        {QStringLiteral("> CONTAS PAGAS POR PLANO DE CONTAS."),
         QStringLiteral("RELATÓRIO DE CONTAS PAGAS POR PLANO DE CONTAS"), QStringLiteral("IMPECON3")},
        {QStringLiteral("> CONTAS A PAGAR POR CLIENTE/FORNECEDOR."), QStringLiteral("RELATÓRIO DE CONTAS A PAGAR POR CLIENTE"),
         QStringLiteral("IMPECON4")},
        {QStringLiteral("> CONTAS A RECEBER POR CLIENTE."), QStringLiteral("RELATÓRIO DE CONTAS A RECEBER POR CLIENTE"),
         QStringLiteral("IMPECON4")},
        {QStringLiteral("> CONTAS RECEBIDAS POR CLIENTE."), QStringLiteral("RELATÓRIO DE CONTAS RECEBIDAS POR CLIENTE"),
         QStringLiteral("IMPECON4")},
        {QStringLiteral("> CONTAS PAGAS POR CLIENTE/FORNECEDOR."), QStringLiteral("RELATÓRIO DE CONTAS PAGAS POR CLIENTE"),
         QStringLiteral("IMPECON4")},
    };
    return o;
}

// Returns the message to show when the restriction excludes the report, or an empty text when it
// does not. With "R", a title containing "A PAGAR" or "PAGAS" is refused; with "P", one containing
// "A RECEBER" or "RECEBIDAS". Any other restriction refuses nothing. The words are looked for
// anywhere in the title, so the by-plan and by-name titles are covered as well.
QString restrictionRefusal(const QString& title, const QString& restriction)
{
    const bool payable = title.contains(QStringLiteral("A PAGAR")) || title.contains(QStringLiteral("PAGAS"));
    const bool receivable =
        title.contains(QStringLiteral("A RECEBER")) || title.contains(QStringLiteral("RECEBIDAS"));
    if (payable && restriction == QLatin1String("R")) return QStringLiteral("Sua senha só dá acesso ao Contas a Receber");
    if (receivable && restriction == QLatin1String("P")) return QStringLiteral("Sua senha só dá acesso ao Contas a Pagar");
    return {};
}

} // namespace accounts
