/*
 * Prepares what the order papers and the period reports print: rows in work tables for the
 * laid-out papers, and text documents built line by line for the receipt and the label. The
 * fillers for a single order first make sure it is stored, then replace the work table's rows
 * through refill in one transaction. Company data and the two stored notes reach them together as
 * a PrintHeading, which printHeading loads. The period report builds its condition and title from
 * the request, gathers its rows, and inserts them once the reading is over.
 */
#include "service/core/printing.h"

#include "common/core/instance.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/format.h"

#include <QLocale>

namespace service {

namespace {

// Both notes live in one row of the table, and this key is used for reading and for saving it.
const QString kObservationsKey = QStringLiteral("1");
const QString kDashes = QString(40, QLatin1Char('-'));

// The order fields every paper copies as shown.
const QStringList kShownFields = {"O1",  "O2",  "O3",  "O4",  "O5",  "O6",  "O7",  "O8",  "O9",  "O10", "O11",
                                  "O13", "O14", "O15", "O16", "O17", "O18", "O19", "O20", "O22"};

// A quantity or hours as typed: "2", "2,5".
QString shownNumber(double v)
{
    // Brazilian form without thousands dots, with as few decimals as the value needs: 2 gives "2"
    // and 1234.5 gives "1234,5".
    QLocale l(QLocale::Portuguese, QLocale::Brazil);
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'f', QLocale::FloatingPointShortest);
}

QString pictured(const QString& date) { return fmt::datePicture(date.trimmed()); }

// The company lines of the receipt and the order forms.
void companyLines(QVariantMap& row, const shell::Company& c)
{
    // The separators are written whatever the parts hold, so a company without a fax or a site
    // keeps the blanks in between. fillIndividualPrint composes its own version of these lines, so
    // a change here does not reach it.
    row["NOME"] = c.nome;
    row["FONE"] = c.fone + QStringLiteral("  ") + c.fax;
    row["END"] = c.endereco + QStringLiteral("   ") + c.site + QStringLiteral("  ") + c.bairro;
    row["CIDADE"] = QStringLiteral("CNPJ: ") + c.cnpj + QStringLiteral("   Cidade: ") + c.cidade +
                    QStringLiteral("  ") + QStringLiteral("  UF.: ") + c.uf;
}

// Replaces the rows of a work table. If emptying fails nothing is added, the first row that fails
// ends the loop, and the commit gives the result. An empty list just clears the table, which
// fillPeriodReport uses when a selection is missing.
db::Result refill(const QString& file, const QString& table, const QList<QVariantMap>& rows)
{
    db::Transaction tx(file);
    if (workrows::empty(tx, file, table))
        for (const QVariantMap& r : rows)
            if (!workrows::add(tx, file, table, r)) break;
    return tx.commit();
}

} // namespace

db::Read<PrintObservations> printObservations()
{
    QString error;
    const auto rows = db::selectRows(kObservationsFile, QStringLiteral("SELECT A1, A2 FROM C17 WHERE CODIGO = ?"),
                                     {kObservationsKey}, &error);
    if (!rows) return db::Read<PrintObservations>::failure(error);
    // When the row does not exist both notes stay empty and the read still succeeds, so a paper
    // can be printed before any note was saved.
    PrintObservations n;
    if (!rows->isEmpty()) {
        n.receipt = db::text(rows->first(), "A1");
        n.orderForm = db::text(rows->first(), "A2");
    }
    return db::Read<PrintObservations>::of(n);
}

db::WriteOutcome storeObservations(const PrintObservations& notes, const PrintObservations* asRead, bool overwrite)
{
    db::Transaction tx(kObservationsFile);
    // The comparison is left out when the caller has no earlier reading to offer or has chosen to
    // overwrite.
    if (asRead && !overwrite) {
        auto q = tx.select(QStringLiteral("SELECT A1, A2 FROM %1 WHERE CODIGO = ?").arg(tx.table(kObservationsTable)),
                           {kObservationsKey}, QStringLiteral("leitura das observações"), kObservationsFile);
        if (!q) return db::WriteOutcome::failed(tx.status());
        // Without a row this stays at two empty notes, so a first save passes if the screen had
        // also read none.
        PrintObservations now;
        if (q->next()) now = {q->str(0), q->str(1)};
        if (!(now == *asRead)) return db::WriteOutcome::staleAs(db::Stale::Changed);
    }
    // Both notes are saved together: a caller changing one must pass the current text of the
    // other, or it is replaced too.
    db::saveByKey(tx, kObservationsFile, kObservationsTable, QStringLiteral("CODIGO"), kObservationsKey,
                  {{"A1", notes.receipt}, {"A2", notes.orderForm}});
    const db::Result r = tx.commit();
    return r ? db::WriteOutcome::written(kObservationsKey) : db::WriteOutcome::failed(r);
}

db::Read<PrintHeading> printHeading()
{
    PrintHeading h;
    QString error;
    h.company = shell::company(&error);
    // The company read reports a failure only through the error text, so that is what must be
    // tested. Failing here or on the notes below keeps a paper from being printed with half a
    // heading.
    if (!error.isEmpty()) return db::Read<PrintHeading>::failure(error);
    const auto notes = printObservations();
    if (notes.failed) return db::Read<PrintHeading>::failure(notes.error);
    h.notes = *notes;
    return db::Read<PrintHeading>::of(h);
}

// The three models are filled from the same table by fillOrderPaper and differ in their layout,
// apart from the extra servi field of Model3.
QString paperLayout(OrderPaper paper)
{
    switch (paper) {
    case OrderPaper::GraphicReceipt: return QStringLiteral("OS");
    case OrderPaper::Model1: return QStringLiteral("OS3");
    case OrderPaper::Model2: return QStringLiteral("OS3x");
    case OrderPaper::Model3: return QStringLiteral("OS3xx");
    }
    return {};
}

db::Read<bool> orderStored(const QString& number)
{
    QString error;
    const auto rows =
        db::selectRows(kOrderFile, QStringLiteral("SELECT CODIGO FROM OS WHERE CODIGO = ?"), {number}, &error);
    if (!rows) return db::Read<bool>::failure(error);
    // An empty number counts as not stored whatever the table holds, but the query has already
    // run, so a read failure is still reported as one.
    return db::Read<bool>::of(!number.isEmpty() && !rows->isEmpty());
}

// The paper shows the texts on the screen and not the stored ones; the database is asked only
// whether the order exists. An order not yet saved is therefore refused before the work table is
// touched.
db::Result fillOrderPaper(OrderPaper paper, const OrderTexts& shown, const QString& orderDate,
                          const PrintHeading& heading, const QTime& now)
{
    const auto stored = orderStored(shown.value("CODIGO"));
    if (stored.failed) return db::Result::failure(stored.error);
    if (!*stored) return db::Result::failure(kOrderNotFound);

    QVariantMap row;
    companyLines(row, heading.company);
    row["CODIGO"] = shown.value("CODIGO");
    // This copy must come before the next lines: it also writes O2 as shown, which is then
    // replaced by the formatted order date.
    for (const QString& f : kShownFields) row[f] = shown.value(f);
    row["O2"] = pictured(orderDate);
    // The time on the paper is the `now` passed in, not a time held by the order.
    row["O23"] = now.toString(QStringLiteral("HH:mm:ss"));
    // The receipt has its own table and column names: the text that goes to T1 here goes to XT1
    // for the models, and its note goes to XX instead of A1.
    if (paper == OrderPaper::GraphicReceipt) {
        row["T1"] = shown.value("Text1");
        row["XX"] = heading.notes.receipt;
        return refill(kReceiptPrintFile, kReceiptPrintTable, {row});
    }
    row["XT1"] = shown.value("Text1");
    row["A1"] = heading.notes.receipt;
    row["A2"] = heading.notes.orderForm;
    if (paper == OrderPaper::Model3) row["servi"] = shown.value("SERVI");
    return refill(kOrderPrintFile, kOrderPrintTable, {row});
}

// Builds the receipt as a fixed sequence of lines. Captions are written without accents, and each
// missing value still takes its line, so the positions below do not move.
printerport::Document receiptText(const OrderTexts& shown, const QString& orderDate, const PrintHeading& heading)
{
    const shell::Company& c = heading.company;
    const auto v = [&](const char* f) { return shown.value(QString::fromLatin1(f)); };
    printerport::Document d;
    d.line(QStringLiteral(" ")).line(kDashes);
    d.line(c.nome).line(c.endereco).line(c.cidade).line(c.fone).line(kDashes);
    d.line(QStringLiteral("          COMPROVANTE DE ENTREGA"));
    d.line(QStringLiteral("             NUMERO: ") + v("CODIGO")).line(kDashes);
    d.line(QStringLiteral("Data: ") + pictured(orderDate));
    d.line(QStringLiteral("Cliente: ") + v("O1"));
    d.line(QStringLiteral("Endereco: ") + v("O6"));
    d.line(QStringLiteral("Cidade: ") + v("O19") + QStringLiteral("  ") + v("O20"));
    d.line(QStringLiteral("Telefone: ") + v("O4")).line(kDashes);
    d.line(QStringLiteral("Tipo: ") + v("O11")).line(kDashes);
    d.line(QStringLiteral("Equipamento: ") + v("O13"));
    d.line(QStringLiteral("Numero Serie: ") + v("O15"));
    d.line(QStringLiteral("Marca: ") + v("O14"));
    d.line(QStringLiteral("Modelo: ") + v("Text1"));
    d.line(QStringLiteral("Acessorios: ") + v("O22")).line(kDashes);
    d.line(QStringLiteral("Problema Reclamado: ")).line(v("O16")).line(kDashes);
    d.line(QStringLiteral("Observacoes: ")).line(heading.notes.receipt).line(kDashes);
    // The loop bounds are line positions: the lines above number 30, so blanks fill 31 to 35, the
    // signature takes 36 and 37, and the last loop fills 38 to 49. A line added or removed above
    // calls for new bounds here and below.
    for (int i = 31; i <= 35; ++i) d.line(QString());
    d.line(QStringLiteral("     ------------------------------    "));
    d.line(QStringLiteral("             Ass. Responsavel"));
    for (int i = 38; i <= 49; ++i) d.line(QString());
    return d;
}

// Prints four bare values without captions, in this order, followed by two blank lines.
printerport::Document labelText(const OrderTexts& shown)
{
    printerport::Document d;
    for (const char* f : {"CODIGO", "O15", "O13", "O1"}) d.line(shown.value(QString::fromLatin1(f)));
    d.plainLine(QStringLiteral(" ")).plainLine(QStringLiteral(" "));
    return d;
}

// Writes one row per part line, each repeating the order's own fields: three parts give three rows
// that differ only in T6 to T12.
db::Result fillIndividualPrint(const ClosingSheet& sheet, const QString& openingDate, const QString& warranty,
                               const QString& title, const PrintHeading& heading)
{
    const auto stored = orderStored(sheet.number);
    if (stored.failed) return db::Result::failure(stored.error);
    if (!*stored) return db::Result::failure(kOrderNotFound);

    const shell::Company& c = heading.company;
    const OrderTexts& h = sheet.header;
    QVariantMap row;
    row["CODIGO"] = sheet.number;
    row["NOME"] = c.nome;
    row["FONE"] = c.fone + QStringLiteral("  ") + c.fax;
    row["END"] = c.endereco + QStringLiteral("   ") + c.site + QStringLiteral("  ") + c.bairro;
    // Unlike companyLines, this leaves out the CNPJ and the captions.
    row["CIDADE"] = c.cidade + QStringLiteral("  ") + c.uf;
    // O2 and O6 are part of this copy and are replaced right after it, so the order of these lines
    // matters.
    for (const QString& f : kShownFields) row[f] = h.value(f);
    row["O2"] = pictured(openingDate);
    row["O6"] = h.value("O6") + QStringLiteral("  ") + h.value("O18");
    row["A1"] = heading.notes.receipt;
    row["A2"] = heading.notes.orderForm;
    // The amounts go into the row as formatted texts, not as numbers.
    row["T1"] = sheet.budget.toString();
    row["T2"] = sheet.term;
    row["T3"] = sheet.technician;
    row["T4"] = sheet.newPosition;
    row["T5"] = sheet.service;
    // The value comes from the sheet's "Text3", whereas fillOrderPaper fills the same column from
    // "Text1".
    row["XT1"] = h.value("Text3");
    row["T25"] = sheet.parts.toString();
    row["T13"] = sheet.labour.toString();
    row["T14"] = sheet.others.toString();
    row["T15"] = sheet.total.toString();
    // A blank warranty leaves T16 out of the row altogether, so no date picture is made from an
    // empty text.
    if (!warranty.trimmed().isEmpty()) row["T16"] = pictured(warranty);
    row["T17"] = shownNumber(sheet.hours);
    row["T18"] = sheet.payment;
    row["T19"] = sheet.note;
    row["TT"] = title;

    QList<QVariantMap> rows;
    for (const PartLine& p : sheet.partLines) {
        // Starts from a copy, so the values of one part do not carry over to the next row.
        QVariantMap r = row;
        r["T6"] = shownNumber(p.quantity);
        r["T7"] = p.code;
        r["T8"] = p.description;
        r["T9"] = p.unit;
        r["T11"] = p.price.toString();
        r["T12"] = p.total.toString();
        rows << r;
    }
    // An order without parts still needs one row to print; it goes in without the part columns.
    if (rows.isEmpty()) rows << row;
    return refill(kOrderPrintFile, kOrderPrintTable, rows);
}

// The general heading of each report. It does not name the customer, technician or type chosen;
// the titles that do are put together in fillPeriodReport.
QString periodHeading(PeriodReport report)
{
    switch (report) {
    case PeriodReport::All: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO");
    case PeriodReport::Customer: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO E CLIENTE");
    case PeriodReport::CustomerPosition: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO,CLIENTE E POSIÇÃO");
    case PeriodReport::Position: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO E POSIÇÃO");
    case PeriodReport::ByPosition: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO AGRUPADO POR POSIÇÃO");
    case PeriodReport::Technician: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO E TÉCNICO");
    case PeriodReport::ByTechnician: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO AGRUPADO POR TÉCNICO");
    case PeriodReport::Type: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO E TIPO");
    case PeriodReport::ByType: return QStringLiteral("> RELATÓRIO DE O.S. POR PERÍODO AGRUPADO POR TIPO");
    }
    return {};
}

// The three grouped reports have a layout each, and the others share R20, where the title tells
// them apart.
QString periodLayout(PeriodReport report)
{
    switch (report) {
    case PeriodReport::ByPosition: return QStringLiteral("R20X");
    case PeriodReport::ByTechnician: return QStringLiteral("R20X1");
    case PeriodReport::ByType: return QStringLiteral("R20X2");
    default: return QStringLiteral("R20");
    }
}

// Tells which list the selection must come from. Position gets None because its choice travels in
// a separate field, checked through periodNeedsPosition.
PeriodList periodList(PeriodReport report)
{
    switch (report) {
    case PeriodReport::Customer:
    case PeriodReport::CustomerPosition: return PeriodList::Customers;
    case PeriodReport::Technician: return PeriodList::Technicians;
    case PeriodReport::Type: return PeriodList::Types;
    default: return PeriodList::None;
    }
}

// CustomerPosition is also listed in periodList, so it needs both a customer and a position.
bool periodNeedsPosition(PeriodReport report)
{
    return report == PeriodReport::CustomerPosition || report == PeriodReport::Position;
}

// From the first of the month to today: 17 May gives 1 to 17 May, and on the first of a month both
// ends are the same day.
std::pair<QDate, QDate> defaultPeriod(const QDate& today)
{
    return {QDate(today.year(), today.month(), 1), today};
}

PeriodFill fillPeriodReport(const PeriodRequest& rq)
{
    PeriodFill out;
    const PeriodList list = periodList(rq.report);
    // The selection is checked before the position, so when both are missing only the selection is
    // asked for.
    if (list != PeriodList::None && rq.selection.isEmpty())
        out.missing = list == PeriodList::Customers     ? QStringLiteral("Selecione o cliente antes.")
                      : list == PeriodList::Technicians ? QStringLiteral("Selecione o técnico antes.")
                                                        : QStringLiteral("Selecione o tipo antes.");
    else if (periodNeedsPosition(rq.report) && rq.position.isEmpty()) {
        out.missing = QStringLiteral("Selecione a posição antes.");
        out.missingPosition = true;
    }
    // result tells only whether the table was cleared and can be a success here, so the caller has
    // to look at missing as well.
    if (!out.missing.isEmpty()) {
        // The table is emptied before the selection is checked: no earlier list can be printed
        // under this heading.
        out.result = refill(kPeriodPrintFile, kPeriodPrintTable, {});
        return out;
    }

    // The period is read through the date index; the selection narrows it by exact text.
    const QString dateField = rq.byClosing ? QStringLiteral("O12") : QStringLiteral("O2");
    // Both ends belong to the period. The dates are the first two ? marks, and the values added
    // below must follow the order of their conditions.
    QString where = QStringLiteral("%1 >= ? AND %1 <= ?").arg(dateField);
    QVariantList params{dates::bind(rq.from), dates::bind(rq.to)};
    switch (rq.report) {
    case PeriodReport::Customer: where += QStringLiteral(" AND O1 = ?"); params << rq.selection; break;
    case PeriodReport::CustomerPosition:
        where += QStringLiteral(" AND O1 = ? AND O21 = ?");
        params << rq.selection << rq.position;
        break;
    case PeriodReport::Position: where += QStringLiteral(" AND O21 = ?"); params << rq.position; break;
    case PeriodReport::Technician: where += QStringLiteral(" AND T3 = ?"); params << rq.selection; break;
    case PeriodReport::Type: where += QStringLiteral(" AND O11 = ?"); params << rq.selection; break;
    // All and the three grouped reports take each order of the period without a further filter.
    default: break;
    }

    QString fixedTitle;
    switch (rq.report) {
    case PeriodReport::All: fixedTitle = QStringLiteral("RELATÓRIO DE O.S. POR PERÍODO"); break;
    case PeriodReport::Customer: fixedTitle = QStringLiteral("RELATÓRIO DE O.S. POR PERÍODO E CLIENTE: ") + rq.selection; break;
    case PeriodReport::CustomerPosition:
        fixedTitle = QStringLiteral("RELATÓRIO DE O.S. POR PERÍODO, CLIENTE E POSIÇÃO: ") + rq.position +
                     QStringLiteral("  -  ") + rq.selection;
        break;
    case PeriodReport::Position: fixedTitle = QStringLiteral("RELATÓRIO DE O.S. POR PERÍODO E POSIÇÃO: ") + rq.position; break;
    case PeriodReport::Technician: fixedTitle = QStringLiteral("RELATÓRIO DE O.S. POR PERÍODO E TÉCNICO: ") + rq.selection; break;
    case PeriodReport::Type: fixedTitle = QStringLiteral("RELATÓRIO DE O.S. POR PERÍODO E TIPO: ") + rq.selection; break;
    // The grouped reports get no title here, because their rows carry the group's value in its
    // place.
    default: break;
    }
    // The column whose value each row is grouped under; an empty name means the report is not
    // grouped.
    const QString groupField = rq.report == PeriodReport::ByPosition     ? QStringLiteral("O21")
                               : rq.report == PeriodReport::ByTechnician ? QStringLiteral("T3")
                               : rq.report == PeriodReport::ByType       ? QStringLiteral("O11")
                                                                         : QString();

    // The print table, the orders and the closings are opened in one transaction, so clearing,
    // reading and filling stand or fall together.
    db::Transaction tx({kPeriodPrintFile, kOrderFile, kClosingFile});
    if (!workrows::empty(tx, kPeriodPrintFile, kPeriodPrintTable)) {
        out.result = tx.commit();
        return out;
    }
    const QString os = tx.table(kOrderFile, kOrderTable);
    const QString os2 = tx.table(kClosingFile, kClosingTable);
    // The first OS2 row of the order gives its total; an order never closed has none.
    const QString sql =
        QStringLiteral("SELECT CODIGO, O2, O23, O1, O11, O13, O21, T3, %3 AS DT, "
                       "(SELECT T15 FROM %2 WHERE %2.CODIGO = %1.CODIGO ORDER BY rowid LIMIT 1) AS TOTAL, "
                       "(SELECT COUNT(*) FROM (SELECT 1 FROM %2 WHERE %2.CODIGO = %1.CODIGO LIMIT 1)) AS CLOSED "
                       "FROM %1 WHERE %4 ORDER BY LENGTH(CODIGO), CODIGO")
            .arg(os, os2, dateField, where);
    auto q = tx.select(sql, params, QStringLiteral("leitura das ordens de serviço"), kOrderFile);
    if (!q) {
        out.result = tx.commit();
        return out;
    }
    const QString table = tx.table(kPeriodPrintFile, kPeriodPrintTable);
    // The twelve columns must match the order of the values gathered in the loop. POSICAO carries
    // the fixed title, or the group's value in a grouped report, and EMPE carries the company
    // name.
    const QString insert =
        QStringLiteral("INSERT INTO %1 (INSTANCE, CODIGO, DATA, HORA, CLIENTE, TIPO, EQUIPAMENTO, POSICAO, EMPE, DI, DF, T15) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table);
    // The period's ends are the same for the whole report and are repeated in each row for the
    // layout to show.
    const QString from = dates::toDisplay(rq.from), to = dates::toDisplay(rq.to);
    const QString instance = workrows::instanceId();
    QList<QVariantList> rows;
    while (q->next()) {
        // Only real dates count: a text that is not a date is never in a period.
        if (!dates::fromIso(q->str("DT")).isValid()) continue;
        QVariant total;
        // TOTAL alone is null both for an order without an OS2 row and for one whose T15 is null,
        // so CLOSED decides: 0 leaves the total null, while 1 formats whatever is stored.
        if (q->value("CLOSED").toInt() > 0) total = Money::fromVariant(q->value("TOTAL")).toString();
        rows << QVariantList{instance,
                             q->str("CODIGO"),
                             dates::isoToDisplay(q->str("O2")),
                             q->str("O23"),
                             q->str("O1"),
                             q->str("O11"),
                             q->str("O13"),
                             groupField.isEmpty() ? fixedTitle : q->str(groupField),
                             rq.companyName,
                             from,
                             to,
                             total};
    }
    // The read is ended before the inserts start, which is why the rows were gathered in a list
    // first.
    q.reset();
    for (const QVariantList& r : rows)
        if (!tx.exec(insert, r, QStringLiteral("lista de ordens de serviço"), kPeriodPrintFile)) break;
    // The number of rows gathered, valid only if they were all stored: a failed commit sets it
    // back to zero below.
    out.rows = int(rows.size());
    out.result = tx.commit();
    if (!out.result) out.rows = 0;
    return out;
}

} // namespace service
