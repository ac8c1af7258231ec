/*
 * Fills work tables with the rows of printed reports and maps each report to its caption or title,
 * layout and table. Each fill follows the same path: check what the user chose, open a transaction
 * on the report's file, empty the work table, read the source through a separate connection, write
 * one work row per row read, and commit. Refusals come back in ReportFill with the field to focus,
 * apart from database failures, which are in its result. The emptying and the new rows share one
 * transaction, and a failed commit resets the row count to zero. Product reports are picked by a
 * number starting at 1, the others by an enum taken from the position of their name in a list.
 */
#include "products/core/reports.h"
#include "products/core/movement.h"
#include "products/core/product.h"

#include "shell/core/company.h"
#include "shell/core/picklists.h"

#include "common/core/instance.h"
#include "common/core/rowinserter.h"
#include "common/core/rowreader.h"
#include "common/db.h"
#include "common/dates.h"
#include "common/format.h"

#include <QCollator>
#include <algorithm>
#include <QSqlError>
#include <QLocale>

namespace products {

namespace {

// Compared as whole texts with a product's E23 in convertedPrice, so case and accent count.
const QString kDollar = QStringLiteral("DÓLAR");
const QString kReal = QStringLiteral("REAL");
const QString kAmountPattern = QStringLiteral("###,##0.00");

QString textOf(const db::Query& q, const char* field) { return q.str(QString::fromLatin1(field)); }

// The rows of the products read for an option: which products and in which order.
struct ProductRead {
    // Without the word WHERE; empty means that every product is read.
    QString where;
    // One value for each ? in where, in the same order.
    QVariantList params;
    QString orderBy = QStringLiteral("CODIGO COLLATE FOLD");
};

// Chooses the filter and order for an option. Options without a case, such as 10 and 14, give
// nullopt, and fillProductReport then leaves the work table empty.
std::optional<ProductRead> productRead(int option, const ProductReportContext& ctx)
{
    ProductRead r;
    switch (option) {
    case 1: case 6: case 7: case 8: case 13:
        // Options 6, 7, 8 and 13 keep only products marked "S" in E28; option 1 has no filter at
        // all.
        if (option != 1) {
            r.where = QStringLiteral("E28 = ?");
            r.params << QStringLiteral("S");
        }
        return r;
    case 2:
        // A null E30 does not satisfy the comparison in SQL, so products without a stock value are
        // left out along with zero and negative ones.
        r.where = QStringLiteral("E30 > 0");
        return r;
    case 3:
        // Numbers, an empty one as 0, as the listing tab compares them.
        r.where = QStringLiteral("COALESCE(E30, 0) < COALESCE(E25, 0)");
        return r;
    case 4:
        r.where = QStringLiteral("E26 = ?");
        r.params << ctx.group;
        return r;
    case 5:
        r.where = QStringLiteral("E7 = ?");
        r.params << ctx.brand;
        return r;
    case 9:
        r.where = QStringLiteral("E7 = ? AND E28 = ?");
        r.params << ctx.brand << QStringLiteral("S");
        return r;
    case 11: case 12:
        // No group chosen lists the price-table products that have no group.
        r.where = ctx.group.isEmpty() ? QStringLiteral("E28 = ? AND (E26 IS NULL OR E26 = '')")
                                      : QStringLiteral("E28 = ? AND E26 = ?");
        r.params << QStringLiteral("S");
        // The group is bound only when the statement has its second ?; a parameter too many would
        // not match the text chosen above.
        if (!ctx.group.isEmpty()) r.params << ctx.group;
        // Products with the same E5 are ordered by code, so the list comes out the same each time.
        if (option == 12) r.orderBy = QStringLiteral("E5 COLLATE FOLD, CODIGO COLLATE FOLD");
        return r;
    default:
        return std::nullopt;
    }
}

// The columns read from ESTO for the product reports, in the order of the statement.
enum ProductColumn { cCodigo, cE2, cE5, cE6, cE7, cE8, cE10, cE18, cE22, cE23, cE24, cE25, cE26, cE28, cE30 };
// ProductColumn values are used as places in this list. A column added, removed or moved here
// needs the same change in the enum, or values are read from the wrong column: E23, for example,
// is read at place 9.
const char* const kProductColumns = "CODIGO, E2, E5, E6, E7, E8, E10, E18, E22, E23, E24, E25, E26, E28, E30";

// A read value as Query::str() gives it: null as a null text, a number as its text.
QString shownText(const db::RowReader& r, int c) { return r.isNull(c) ? QString() : r.value(c).toString(); }

// One column of an option's work row: where its value comes from.
struct WorkColumn {
    // Decides how bindProductRow fills the column: Text writes the value as text, Copied hands it
    // over as stored, Price converts it by the product's currency, and Headed puts a fixed heading
    // before it.
    enum Kind { Text, Copied, Price, Headed } kind;
    // The column's name in the work table, which often differs from the ESTO column the value is
    // read from.
    const char* name;
    ProductColumn from;
    QString heading = {};  // Headed: the text before the read value
};

// Builds the list that fillProductReport uses twice: its names go to the inserter, and its
// positions are the places bindProductRow binds. Since both come from the same list, a column can
// be added here without touching either of them.
QList<WorkColumn> productColumns(int option)
{
    // These six are common to all options. For option 13 the work column E6 carries the brand (E7)
    // in place of the product's own E6.
    QList<WorkColumn> c{{WorkColumn::Text, "CODIGO", cCodigo},
                        {WorkColumn::Text, "E5", cE5},
                        {WorkColumn::Text, "E6", option == 13 ? cE7 : cE6},
                        // A stored quantity or stock copied as it is (null stays null).
                        {WorkColumn::Copied, "E30", cE30},
                        {WorkColumn::Copied, "E8", cE8},
                        {WorkColumn::Price, "E22", cE22}};
    // The price-table options, from 6 on, carry two more prices; the stock reports 1 to 5 do
    // without them.
    if (option >= 6 && option != 10) c << WorkColumn{WorkColumn::Price, "E18", cE18} << WorkColumn{WorkColumn::Price, "E10", cE10};
    switch (option) {
    case 1: c << WorkColumn{WorkColumn::Text, "PRODUTO", cE2}; break;
    // The work column PRODUTO has no fixed source: option 1 fills it from E2, options 2 and 4 from
    // E24.
    case 2: c << WorkColumn{WorkColumn::Text, "PRODUTO", cE24}; break;
    case 3: c << WorkColumn{WorkColumn::Copied, "E25", cE25}; break;
    case 4:
        // The heading goes into every row. For a product of group "TINTAS" TP holds "RELATÓRIO POR
        // GRUPO: TINTAS".
        c << WorkColumn{WorkColumn::Copied, "E25", cE25} << WorkColumn{WorkColumn::Text, "PRODUTO", cE24}
          << WorkColumn{WorkColumn::Headed, "TP", cE26, QStringLiteral("RELATÓRIO POR GRUPO: ")};
        break;
    case 5:
        c << WorkColumn{WorkColumn::Copied, "E25", cE25}
          << WorkColumn{WorkColumn::Headed, "TP", cE7, QStringLiteral("RELATÓRIO POR MARCA: ")};
        break;
    case 9:
        c << WorkColumn{WorkColumn::Copied, "E25", cE25} << WorkColumn{WorkColumn::Headed, "TP", cE7, QStringLiteral("MARCA: ")};
        break;
    case 11: case 12: c << WorkColumn{WorkColumn::Text, "G", cE26}; break;
    case 13: c << WorkColumn{WorkColumn::Text, "GRUPO", cE26}; break;
    default: break;
    }
    return c;
}

// Binds one product's work row.
void bindProductRow(db::RowInserter& ins, const QList<WorkColumn>& columns, const db::RowReader& r, const QString& rate)
{
    // The place in the list is also the place in the inserter's statement, so each column must be
    // bound here for every product, even when its value is null.
    for (int i = 0; i < columns.size(); ++i) {
        const WorkColumn& c = columns[i];
        switch (c.kind) {
        case WorkColumn::Text: ins.textOf(i, r, c.from); break;
        case WorkColumn::Copied: ins.copy(i, r, c.from); break;
        case WorkColumn::Headed: ins.text(i, c.heading + shownText(r, c.from)); break;
        case WorkColumn::Price: {
            // The currency comes from the same product's E23, so one report can mix prices in
            // reais and converted dollar prices. A price that cannot be converted is bound as null
            // and not as zero.
            const QVariant stored = r.value(c.from);
            const auto p = stored.isNull() ? std::nullopt : convertedPrice(stored, shownText(r, cE23), rate);
            ins.value(i, p ? p->toVariant() : QVariant());
            break;
        }
        }
    }
}

// The period typed, for a statement: the ISO texts of both ends (an end that is no date gives
// an empty text, which selects nothing).
QPair<QString, QString> isoPeriod(const QString& from, const QString& to)
{
    // Both ends are used with >= and <=, so the first and the last day belong to the period. ISO
    // texts sort in date order, which lets the statements compare them as text.
    return {dates::displayToIso(from), dates::displayToIso(to)};
}

QString amountText(const QVariant& stored) { return fmt::money(Money::fromVariant(stored)); }

// A null quantity stays blank instead of turning into a zero.
QString quantityOf(const QVariant& stored) { return stored.isNull() ? QString() : quantityText(stored.toDouble()); }

} // namespace

// ---- Product reports ----------------------------------------------------------------------------

QString productReportCaption(int option)
{
    // The position is the option less one, so the order is fixed; a new caption goes at the end.
    static const QStringList captions = {
        QStringLiteral("> RELATÓRIO DE ESTOQUE GERAL."),
        QStringLiteral("> RELATÓRIO DE ESTOQUE ACIMA DE ZERO."),
        QStringLiteral(">RELATÓRIO DE ESTOQUE ABAIXO DO MÍNIMO."),
        QStringLiteral("> RELATÓRIO DE ESTOQUE POR GRUPO."),
        QStringLiteral("> RELATÓRIO DE ESTOQUE POR MARCA."),
        QStringLiteral("> TABELA DE PREÇOS P/ ORDEM DE CÓDIGO."),
        QStringLiteral(">TABELA DE PREÇOS P/ ORDEM ALFABÉTICA."),
        QStringLiteral("> TABELA DE PREÇOS P/ ORDEM ALFABÉTICA VALOR 1-2-3."),
        QStringLiteral("> TABELA DE PREÇOS P/ MARCA."),
        QStringLiteral("> TABELA DE PREÇOS POR E-MAIL."),
        QStringLiteral("> TABELA DE PREÇOS P/ GRUPO P/ ORDEM DE CÓDIGO."),
        QStringLiteral("> TABELA DE PREÇOS P/ GRUPO P/ ORDEM ALFABÉTICA."),
        QStringLiteral("> TABELA DE PREÇOS AGRUPADAS."),
        QStringLiteral("> ETIQUETA PRODUTO."),
    };
    // QList::value gives an empty text for an option outside the list, where at() would not accept
    // the index.
    return captions.value(option - 1);
}

QString productReportLayout(int option)
{
    // Same positions as the captions. Options 10 and 14 have no layout and give an empty text, and
    // some layouts serve two options, such as "E3" for groups and brands.
    static const QStringList layouts = {"E1", "E1", "E2", "E3", "E3", "E4", "E5", "E5Cx", "E6", "",
                                        "E4X2", "E4X", "EGA", ""};
    return layouts.value(option - 1);
}

QString productReportRate()
{
    const QString stored = shell::exchangeRateText();
    const auto rate = Money::parse(stored.trimmed());
    // Without a usable rate the text is empty, and convertedPrice then gives no price for products
    // in dollars; those in reais are unaffected.
    if (stored.trimmed().isEmpty() || !rate) return {};
    return rate->format(kAmountPattern);
}

// Gives the price in reais. A price in REAL is returned unchanged, and one in DÓLAR is multiplied
// by the rate. An empty price, another currency, or a dollar price without a readable rate gives
// nullopt, so that the report shows no amount instead of a wrong one.
std::optional<Money> convertedPrice(const QVariant& stored, const QString& currency, const QString& rate)
{
    if (stored.isNull() || stored.toString().isEmpty()) return std::nullopt;
    const Money price = Money::fromVariant(stored);
    if (currency == kReal) return price;
    if (currency != kDollar) return std::nullopt;
    // Parsed only for dollar prices, so a missing rate does not stop a price in reais. With a rate
    // of 5.256 the factor is 5.26, and a price of 10.00 becomes 52.60.
    const auto r = Money::parse(rate);
    if (rate.trimmed().isEmpty() || !r) return std::nullopt;
    // The rate as shown: two places.
    return price.times(r->roundedCents().toDouble());
}

// Rebuilds the product work table for one option. A refusal does not end the method early: the
// table is still emptied and committed, so no rows of a former report remain to be printed. The
// caller therefore has to look at refusal as well as result, because a refused report can still
// have a successful result.
ReportFill fillProductReport(int option, const ProductReportContext& ctx)
{
    ReportFill out;
    // Options 11 and 12 are not refused without a group, since productRead gives that case a
    // meaning of its own.
    if (option == 4 && ctx.group.isEmpty()) {
        out.refusal = QStringLiteral("Para imprimir por grupo, selecione o mesmo na tela do estoque antes da impressão.");
        out.focusField = QStringLiteral("E26");
    } else if ((option == 5 || option == 9) && ctx.brand.isEmpty()) {
        out.refusal = QStringLiteral("Para imprimir por marca, selecione a mesma na tela do estoque antes da impressão.");
        out.focusField = QStringLiteral("E7");
    }
    db::Transaction tx(kProductReportFile);
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    workrows::empty(tx, kProductReportFile, kProductReportTable);
    // Nothing is read after a refusal or for an option that productRead does not know; both go
    // straight to the commit with zero rows.
    const auto read = out.refusal.isEmpty() ? productRead(option, ctx) : std::nullopt;
    if (read) {
        QString error;
        // The products are read from their own file, on a connection apart from the transaction
        // that writes the work table.
        QSqlDatabase conn = db::connection(kProductFile, &error);
        if (!conn.isValid()) {
            // Marks the transaction as failed instead of returning, so the single commit at the
            // end also reports this case.
            tx.fail(error);
        } else {
            QString sql = QStringLiteral("SELECT %1 FROM ESTO").arg(QLatin1String(kProductColumns));
            if (!read->where.isEmpty()) sql += QStringLiteral(" WHERE ") + read->where;
            sql += QStringLiteral(" ORDER BY ") + read->orderBy;
            const QList<WorkColumn> columns = productColumns(option);
            QStringList names;
            for (const WorkColumn& c : columns) names << QString::fromLatin1(c.name);
            // The company name is the same in every row, so it is given to the inserter once as a
            // fixed value and is not among the bound columns.
            db::RowInserter ins(tx, kProductReportFile, kProductReportTable, names,
                                workrows::tagged({{QStringLiteral("NOME"), ctx.company}}));
            auto r = db::RowReader::selectOn(tx, conn, sql, read->params, QStringLiteral("leitura de ESTO"), kProductFile);
            // tx.ok() is tested before the next product is fetched, so a failed insert ends the
            // loop instead of going through the rest of the stock.
            while (r && tx.ok() && r->next()) {
                bindProductRow(ins, columns, *r, ctx.rate);
                ins.insert();
                ++out.rows;
            }
        }
    }
    out.result = tx.commit();
    // The rows were counted as they were inserted; when the commit fails none of them counts.
    if (!out.result) out.rows = 0;
    return out;
}

// ---- Movement reports ---------------------------------------------------------------------------

QStringList movementReportNames()
{
    // The position of each name is the value of its MovementReport, which movementReportOf relies
    // on. Reordering the names without the enum would run a different report from the one chosen.
    return {QStringLiteral("MOVIMENTO INDIVIDUAL"),
            QStringLiteral("MOVIMENTO POR FORNECEDOR"),
            QStringLiteral("MOVIMENTO POR FORNECEDOR-GERAL"),
            QStringLiteral("MOVIMENTO POR PRODUTO"),
            QStringLiteral("MOVIMENTO GERAL POR DATA"),
            QStringLiteral("MOVIMENTO RESUMIDO GERAL POR DATA")};
}

std::optional<MovementReport> movementReportOf(const QString& name)
{
    const int i = movementReportNames().indexOf(name);
    // indexOf wants the exact text; any other name gives nullopt and is never cast to the enum.
    if (i < 0) return std::nullopt;
    return MovementReport(i);
}

QString movementReportLayout(MovementReport r)
{
    switch (r) {
    case MovementReport::Individual: return QStringLiteral("movi");
    case MovementReport::BySupplier: return QStringLiteral("movi1");
    case MovementReport::BySupplierGeneral: return QStringLiteral("movix");
    case MovementReport::ByProduct: return QStringLiteral("movi2");
    case MovementReport::GeneralByDate: return QStringLiteral("movi11");
    case MovementReport::SummaryByDate: return QStringLiteral("movi1x");
    }
    return {};
}

// Fills the movement work table. The individual report is written from the lines on the screen,
// and the others are read from MOVI for the period. A refusal, or the general report by supplier,
// returns before the transaction is opened and so leaves the work table as it was, unlike
// fillProductReport.
ReportFill fillMovementReport(MovementReport r, const MovementOnScreen& s, const QString& from, const QString& to)
{
    ReportFill out;
    if (r == MovementReport::BySupplierGeneral) {
        // This report gets no rows here, yet it counts as a success with no refusal.
        out.result = db::Result::success();
        return out;
    }
    if (r == MovementReport::Individual && s.number.isEmpty()) {
        out.refusal = QStringLiteral("Faça a consulta da movimentação antes da impressão.");
        out.focusField = QStringLiteral("A3");
    } else if (r == MovementReport::BySupplier && s.supplier.isEmpty()) {
        out.refusal = QStringLiteral("Selecione o fornecedor e o período antes da impressão.");
        out.focusField = QStringLiteral("a2");
    } else if (r == MovementReport::ByProduct && s.history.isEmpty()) {
        out.refusal = QStringLiteral("Selecione o produto e o período antes da impressão.");
        out.focusField = QStringLiteral("Combo1");
    }
    if (!out.refusal.isEmpty()) {
        out.result = db::Result::success();
        return out;
    }

    db::Transaction tx(kMovementReportFile);
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    workrows::empty(tx, kMovementReportFile, kMovementReportTable);
    // Puts the period, as typed, in a row and counts the row only when it was really added. Just
    // the individual report uses it; the others give the period to their inserter as fixed values.
    auto add = [&](QVariantMap row) {
        row["DI"] = from;
        row["DF"] = to;
        if (workrows::add(tx, kMovementReportFile, kMovementReportTable, row)) ++out.rows;
    };

    if (r == MovementReport::Individual) {
        // Each line repeats the document's own data (number, supplier, type, place, date) next to
        // its quantity, code and amounts, so every work row is complete by itself.
        for (const MovementLineShown& l : s.lines) {
            if (!tx.ok()) break;
            add({{"CODIGO", s.number}, {"TIPO", QStringLiteral("MOVIMENTAÇÃO INDIVIDUAL")}, {"NOME", s.supplier},
                 {"FAX", s.type}, {"CIDADE", s.city + QStringLiteral("  ") + s.state}, {"O2", s.date}, {"O4", s.number},
                 {"T6", l.quantity}, {"T7", l.code}, {"T8", l.description}, {"T9", l.unitCost}, {"T11", l.subtotal}});
        }
        out.result = tx.commit();
        if (!out.result) out.rows = 0;
        return out;
    }

    const auto [isoFrom, isoTo] = isoPeriod(from, to);
    QString error;
    QSqlDatabase conn = db::connection(kMovementFile, &error);
    if (!conn.isValid()) {
        tx.fail(error);
        // The transaction has already been marked as failed, so this commit serves to bring the
        // error into the result.
        out.result = tx.commit();
        return out;
    }
    QString sql;
    QVariantList params;
    switch (r) {
    case MovementReport::BySupplier:
        // Ordering by date, document and line keeps a document's lines together and in sequence
        // within each day.
        sql = QStringLiteral("SELECT * FROM MOVI WHERE A2 = ? COLLATE FOLD AND A4 >= ? AND A4 <= ? "
                             "ORDER BY A4, CODIGO, LINHA");
        params = {s.supplier, isoFrom, isoTo};
        break;
    case MovementReport::ByProduct:
        sql = QStringLiteral("SELECT * FROM MOVI WHERE A7 = ? COLLATE FOLD AND A4 >= ? AND A4 <= ? "
                             "ORDER BY A4, CODIGO, LINHA");
        params = {s.history, isoFrom, isoTo};
        break;
    case MovementReport::GeneralByDate:
        sql = QStringLiteral("SELECT * FROM MOVI WHERE A4 >= ? AND A4 <= ? ORDER BY A4, CODIGO, LINHA");
        params = {isoFrom, isoTo};
        break;
    default:
        // One line per document: two alike in supplier, date, type and total stay two.
        sql = QStringLiteral("SELECT CODIGO, A1, A2, A4, TTLL FROM MOVI WHERE A4 >= ? AND A4 <= ? "
                             "GROUP BY CODIGO, A1, A2, A4, TTLL ORDER BY A4, CODIGO");
        params = {isoFrom, isoTo};
        break;
    }
    // The work row's columns of each report, and where each value comes from.
    QStringList names;
    // The order of these names is a contract with the loop below, which binds by number: place 3
    // of the supplier report is T6, but place 3 of the summary is UF. Change a list and its branch
    // together.
    switch (r) {
    case MovementReport::BySupplier:
        names = {"CODIGO", "NOME", "FONE", "T6", "T7", "T8", "UNI", "T11", "TIPO"};
        break;
    case MovementReport::ByProduct:
        names = {"CODIGO", "NOME", "FONE", "T6", "T7", "T8", "UNI", "T11", "TIPO", "FAX"};
        break;
    case MovementReport::GeneralByDate:
        names = {"CODIGO", "TIPO", "NOME", "FONE", "T6", "T7", "T8", "UF", "T11", "END", "O2"};
        break;
    default:
        names = {"CODIGO", "NOME", "T1", "UF", "END"};
        break;
    }
    db::RowInserter ins(tx, kMovementReportFile, kMovementReportTable, names,
                        workrows::tagged({{QStringLiteral("DI"), from}, {QStringLiteral("DF"), to}}));
    auto q = db::RowReader::selectOn(tx, conn, sql, params, QStringLiteral("leitura de MOVI"), kMovementFile);
    if (!q) {
        // Without a reader there is nothing to copy; the transaction is still closed, and its
        // commit gives the result.
        out.result = tx.commit();
        return out;
    }
    // Looked up once: the rows are read by place.
    const int codigo = q->column("CODIGO"), a1 = q->column("A1"), a2 = q->column("A2"), a3 = q->column("A3"),
              a4 = q->column("A4"), a5 = q->column("A5"), a6 = q->column("A6"), a7 = q->column("A7"),
              a8 = q->column("A8"), a9 = q->column("A9"), a15 = q->column("A15"), ttll = q->column("TTLL");
    // Binds an empty text when the column is missing, so that the place does not go without a
    // value for this row.
    const auto textAt = [&](int i, int c) {
        if (c >= 0) ins.textOf(i, *q, c);
        else ins.text(i, QString());
    };
    const auto valueOf = [&](int c) { return c >= 0 ? q->value(c) : QVariant(); };
    const auto textOfColumn = [&](int c) { return c >= 0 ? shownText(*q, c) : QString(); };
    while (tx.ok() && q->next()) {
        switch (r) {
        case MovementReport::BySupplier:
        case MovementReport::ByProduct:
            textAt(0, codigo);
            textAt(1, a2);
            textAt(2, a3);
            // Quantities and amounts go in as finished text, already formatted for display, and
            // not as numbers.
            ins.text(3, quantityOf(valueOf(a5)));
            textAt(4, a6);
            textAt(5, a7);
            ins.text(6, amountText(valueOf(a8)));
            ins.text(7, amountText(valueOf(a9)));
            if (r == MovementReport::BySupplier) {
                ins.text(8, QStringLiteral("MOVIMENTAÇÃO POR FORNECEDOR"));
            } else {
                ins.text(8, QStringLiteral("MOVIMENTAÇÃO POR PRODUTO"));
                // Place 9, FAX, exists only in the product report's list of names, so it must not
                // be bound for the supplier report.
                textAt(9, a1);
            }
            break;
        case MovementReport::GeneralByDate:
            // In this report A3 fills both CODIGO and FONE; the document's own number is used for
            // the order of the rows but is not written.
            textAt(0, a3);
            ins.text(1, QStringLiteral("MOVIMENTAÇÃO GERAL"));
            textAt(2, a2);
            textAt(3, a3);
            ins.text(4, quantityOf(valueOf(a5)));
            textAt(5, a6);
            textAt(6, a7);
            textAt(7, a15);
            ins.text(8, amountText(valueOf(a9)));
            textAt(9, a1);
            // The line's date, so that a report by date shows it.
            ins.text(10, dates::isoToDisplay(textOfColumn(a4)));
            break;
        default:
            textAt(0, codigo);
            textAt(1, a2);
            ins.text(2, amountText(valueOf(ttll)));
            textAt(3, a1);
            ins.text(4, dates::isoToDisplay(textOfColumn(a4)));
            break;
        }
        // Only rows that were really inserted are counted; a failure also ends the loop through
        // tx.ok().
        if (ins.insert()) ++out.rows;
    }
    out.result = tx.commit();
    if (!out.result) out.rows = 0;
    return out;
}

// ---- Entry and exit reports by group ------------------------------------------------------------

QStringList groupReportTitles()
{
    // As with the movement names, the position is the value of the enum, here GroupReport, so the
    // order must not change by itself.
    return {QStringLiteral("RELATÓRIO DE ENTRADA POR GRUPO."), QStringLiteral("RELATÓRIO DE ENTRADA POR GRUPO GERAL."),
            QStringLiteral("RELATÓRIO DE SAÍDA POR GRUPO."), QStringLiteral("RELATÓRIO DE SAÍDA POR GRUPO GERAL.")};
}

std::optional<GroupReport> groupReportOf(const QString& title)
{
    const int i = groupReportTitles().indexOf(title);
    if (i < 0) return std::nullopt;
    return GroupReport(i);
}

QString groupReportLayout(GroupReport r)
{
    switch (r) {
    case GroupReport::EntryByGroup: return QStringLiteral("E20");
    case GroupReport::EntryAllGroups: return QStringLiteral("E20X");
    case GroupReport::ExitByGroup: return QStringLiteral("PP1");
    case GroupReport::ExitAllGroups: return QStringLiteral("PP1X");
    }
    return {};
}

// These two tests split the four reports by source (entries or exits) and by scope (one group or
// all of them); fillGroupReport builds its statement from the two answers.
bool groupReportIsEntry(GroupReport r) { return r == GroupReport::EntryByGroup || r == GroupReport::EntryAllGroups; }
bool groupReportByGroup(GroupReport r) { return r == GroupReport::EntryByGroup || r == GroupReport::ExitByGroup; }
// Entry reports have a file and table of their own. Exit reports use the same ones as the product
// reports, so filling one of them empties the table the other kind was written to.
QString groupReportFile(GroupReport r) { return groupReportIsEntry(r) ? kGroupEntryFile : kProductReportFile; }
QString groupReportTable(GroupReport r) { return groupReportIsEntry(r) ? kGroupEntryTable : kProductReportTable; }

QStringList groupNames()
{
    QStringList groups = shell::pickList(kGroupListFile);
    // Compares by the rules of Portuguese, so "Água" comes before "Bomba"; a plain comparison of
    // character codes would put the accented letter after Z.
    QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that differ only in case compare as equal, and std::sort promises no particular order
    // between them.
    std::sort(groups.begin(), groups.end(), [&c](const QString& a, const QString& b) { return c.compare(a, b) < 0; });
    return groups;
}

// Fills the work table of an entry report from MOVI or of an exit report from SAIDA, for one group
// or for all of them. A missing group is refused before the transaction is opened, so the table
// then keeps its rows. After that, errors are put in the transaction and come back through its
// commit.
ReportFill fillGroupReport(GroupReport r, const QString& from, const QString& to, const QString& group)
{
    ReportFill out;
    const bool byGroup = groupReportByGroup(r);
    if (byGroup && group.isEmpty()) {
        out.refusal = QStringLiteral("Selecione o Grupo.");
        out.focusField = QStringLiteral("A1");
        out.result = db::Result::success();
        return out;
    }
    const bool entry = groupReportIsEntry(r);
    const QString file = groupReportFile(r), table = groupReportTable(r);
    db::Transaction tx(file);
    if (!tx.ok()) {
        out.result = tx.status();
        return out;
    }
    workrows::empty(tx, file, table);
    const auto [isoFrom, isoTo] = isoPeriod(from, to);
    QString error;
    // Used for the connection and again in the error text, so a message names the file that was
    // really read.
    const QString source = entry ? kMovementFile : kSalesExitFile;
    QSqlDatabase conn = db::connection(source, &error);
    if (!conn.isValid()) {
        tx.fail(error);
        out.result = tx.commit();
        return out;
    }
    QString sql;
    QVariantList params;
    if (entry) {
        sql = QStringLiteral("SELECT GRUPO, A1, A2, A4, A5, A6, A7, A8 FROM MOVI WHERE A4 >= ? AND A4 <= ? AND ");
        // The dates come first because their marks stand first in the text; the group, when there
        // is one, is appended to both the statement and the parameters.
        params = {isoFrom, isoTo};
        if (byGroup) {
            sql += QStringLiteral("GRUPO = ?");
            params << group;
        } else {
            // The reports of all groups leave out rows without a group, whether it is null or an
            // empty text.
            sql += QStringLiteral("GRUPO IS NOT NULL AND GRUPO <> ''");
        }
        sql += QStringLiteral(" ORDER BY GRUPO, A4, CODIGO, LINHA");
    } else {
        sql = QStringLiteral("SELECT CODIGO, DATA, QTDA, COD, PRODUTO, VENDA, CUSTO, RETORNO, GRUPO FROM SAIDA "
                             "WHERE DATA >= ? AND DATA <= ? AND ");
        params = {isoFrom, isoTo};
        if (byGroup) {
            sql += QStringLiteral("GRUPO = ?");
            params << group;
        } else {
            sql += QStringLiteral("GRUPO IS NOT NULL AND GRUPO <> ''");
        }
        sql += QStringLiteral(" ORDER BY CODIGO");
    }
    db::Query q(conn, sql, params);
    if (!q.exec()) {
        tx.fail(db::describeError(q.raw().lastError(), source, QStringLiteral("leitura de %1").arg(entry ? "MOVI" : "SAIDA")));
        out.result = tx.commit();
        return out;
    }
    while (tx.ok() && q.next()) {
        QVariantMap row{{"DI", from}, {"DF", to}};
        if (entry) {
            const QString type = textOf(q, "A1");
            const QVariant quantity = q.value("A5");
            // A report of one group shows the group as it was chosen; the general one takes it
            // from each row, which also gives the order of the rows.
            row["a1"] = byGroup ? group : textOf(q, "GRUPO");
            row["RELA"] = byGroup ? QStringLiteral("RELATÓRIO DE ENTRADA POR GRUPO.")
                                  : QStringLiteral("RELATÓRIO DE ENTRADA POR GRUPOS GERAL.");
            row["QTDA"] = quantity;
            row["A2"] = textOf(q, "A6");
            row["A3"] = textOf(q, "A7");
            row["VLUNIT"] = q.value("A8");
            row["A4"] = textOf(q, "A2");
            row["TIPO"] = type;
            // Movements of other types keep their line in QTDA and VLUNIT but leave the two ENT
            // columns unset, so those hold entries only.
            if (type == kEntryType) {
                row["ENTQTDA"] = quantity;
                // In centavos per line, as the line's subtotal shows it.
                row["ENTVALOR"] = (Money::fromVariant(q.value("A8")) * quantity.toDouble()).roundedCents().toVariant();
            }
        } else {
            // Exit rows are copied unconverted under the same column names, so a column added here
            // must be in the SELECT above and in the work table too.
            for (const char* f : {"CODIGO", "DATA", "QTDA", "COD", "PRODUTO", "VENDA", "CUSTO", "RETORNO", "GRUPO"})
                row[QString::fromLatin1(f)] = q.value(QString::fromLatin1(f));
        }
        if (workrows::add(tx, file, table, row)) ++out.rows;
    }
    out.result = tx.commit();
    if (!out.result) out.rows = 0;
    return out;
}

} // namespace products
