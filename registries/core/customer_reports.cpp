/*
 * Fills the work table of the customer reports from the customer file, and gives each numbered
 * option its caption, layout, notice and the message shown when a needed choice is missing. The
 * option number ties the switches together, so a change to one option has to be followed through
 * listRow, keeps, reportGuard, reportLayout and the caption list. Each fill empties the one report
 * table and refills it in a single transaction, so two reports cannot be held there at once.
 * Labels by month of birth and the text file of e-mail addresses have functions of their own.
 */
#include "registries/core/customer_reports.h"
#include "common/db.h"
#include "registries/core/customer.h"

#include "common/core/instance.h"
#include "common/datafolder.h"
#include "common/dates.h"

#include <QFile>
#include <functional>
#include <QStringEncoder>

namespace registries {

namespace {

const QString kLabelNotice = QStringLiteral(
    "A impressão de etiquetas é para impressora Laser ou Jato de Tinta. Recomenda-se Etiquetas Pimaco - Cód.6280 - "
    "30(Etiquetas p/ folha).");

// Walks the whole map so that "Codigo" and "CODIGO" find the same column. A missing column gives
// an invalid value, which callers treat like a null.
QVariant fieldOf(const QVariantMap& r, const QString& name)
{
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

QString textOf(const QVariantMap& r, const QString& name)
{
    const QVariant v = fieldOf(r, name);
    return v.isNull() ? QString() : v.toString();
}

// The stored return or birth date as a day (ISO text, or dd/mm/yyyy left by another writer).
QDate storedDate(const QVariant& v)
{
    if (v.isNull()) return {};
    const QString t = v.toString().trimmed();
    // Ten characters hold yyyy-mm-dd, so a time after the day does no harm. If that is no date,
    // the whole text is tried in the display form.
    QDate d = dates::fromIso(t.left(10));
    if (!d.isValid()) d = dates::fromDisplay(t);
    return d;
}

// The work columns are slots whose content depends on the option: APELIDO holds A2, A8 or A23, and
// RUA holds a street or, in option 3, A36. NOME comes from A1, while the customer's own NOME
// column goes to EMPRESA. An option without a case gets NOME alone.
QVariantMap listRow(int option, const QVariantMap& c, bool withCareOf)
{
    auto t = [&](const char* f) { return textOf(c, QString::fromLatin1(f)); };
    QVariantMap r;
    r["NOME"] = t("A1");
    switch (option) {
    case 1:
        r["APELIDO"] = t("A2"); r["FONE"] = t("A4"); r["CIDADE"] = t("A12"); r["EMPRESA"] = t("NOME");
        break;
    case 2:
        r["APELIDO"] = t("A8"); r["FONE"] = t("A4"); r["CIDADE"] = t("A12"); r["EMPRESA"] = t("NOME");
        r["TIPO"] = t("A11"); r["T"] = t("A23");
        r["RUA"] = labelStreet(fieldOf(c, "A9"), fieldOf(c, "A10"), QVariant(), QStringLiteral(" "));
        break;
    case 3:
        r["APELIDO"] = t("A23"); r["FONE"] = t("A4"); r["CIDADE"] = t("A12"); r["EMPRESA"] = t("NOME");
        r["TIPO"] = t("A18"); r["RUA"] = t("A36"); r["T"] = QStringLiteral("VENDEDOR: ");
        break;
    case 4: case 7: case 8:
        r["APELIDO"] = t("A23"); r["FONE"] = t("A4"); r["CIDADE"] = t("A12"); r["EMPRESA"] = t("NOME");
        // TIPO repeats the field that keeps() filters on for these options (A12, A22 or A26), and
        // T is the caption that goes with it.
        r["TIPO"] = t(option == 4 ? "A12" : option == 7 ? "A22" : "A26");
        r["T"] = option == 4 ? QStringLiteral("CIDADE: ") : option == 7 ? QStringLiteral("TIPO/REGIÃO: ")
                                                                        : QStringLiteral("CLASSIFICAÇÃO: ");
        break;
    case 5: case 6:
        r["APELIDO"] = t("A2"); r["FONE"] = t("A4"); r["CIDADE"] = t("A12"); r["EMPRESA"] = t("NOME");
        r["TIPO"] = option == 5 ? t("A18") : QStringLiteral("POR DATA DE RETORNO");
        // Passed on as the stored value rather than through t(), so a null stays null instead of
        // becoming an empty text.
        r["DR"] = fieldOf(c, "DR");
        r["RUA"] = labelStreet(fieldOf(c, "A9"), fieldOf(c, "A10"), QVariant(), QStringLiteral(" "));
        r["BAIRRO"] = t("A11");
        r["T"] = option == 5 ? QStringLiteral("VENDEDOR: ") : QStringLiteral("RETORNO: ");
        break;
    case 9:
        r["APELIDO"] = t("A2"); r["TIPO"] = t("A15"); r["T"] = QStringLiteral("CLASSIFICAÇÃO: ");
        break;
    case 12: case 13: case 14:
        // The last argument only parts street from complement; labelStreet puts two spaces before
        // the district in any case.
        r["RUA"] = labelStreet(fieldOf(c, "A9"), fieldOf(c, "A10"), fieldOf(c, "A11"),
                               option == 12 ? QStringLiteral(" ") : QStringLiteral("  "));
        r["CIDADE"] = labelCity(fieldOf(c, "A12"), fieldOf(c, "A13"));
        r["CEP"] = t("A14");
        // withCareOf has an effect in option 14 only.
        if (option == 14 && withCareOf) r["APELIDO"] = QStringLiteral("A/C.: ") + t("A8");
        break;
    default:
        break;
    }
    return r;
}

// Whether a customer passes the option's filter (exact comparison, capitals counting).
bool keeps(int option, const QVariantMap& c, const ReportContext& ctx)
{
    // An empty value in ctx would match the customers whose field is empty or null, since textOf
    // gives an empty text for both. reportGuard is what stops such a run beforehand.
    switch (option) {
    case 3: case 5: case 14: return textOf(c, "A18") == ctx.seller;
    case 4: return textOf(c, "A12") == ctx.city;
    case 6: {
        const QDate wanted = dates::fromDisplay(ctx.openedReturn);
        // Without the validity test, an unreadable wanted date would equal the invalid date of
        // every customer that has no return date, and all of them would be listed.
        return wanted.isValid() && storedDate(fieldOf(c, "DR")) == wanted;
    }
    case 7: return textOf(c, "A22") == ctx.region;
    case 8: case 9: case 13: return textOf(c, "A26") == ctx.className;
    case 12: return textOf(c, "CODIGO") == ctx.code;
    default: return true;
    }
}

// Frame of every fill: opens the report and customer files in one transaction, empties the table,
// lets the callback add rows and count them, then commits. The count reaches the caller only after
// a successful commit; otherwise it is 0. rows may be null.
db::Result fillRows(const std::function<void(db::Transaction&, int*)>& fill, int* rows)
{
    db::Transaction tx(QStringList{QString::fromLatin1(kReportFile), QString::fromLatin1(kCustomerFile)});
    if (!tx.ok()) return tx.status();
    // Has to come before fill, or the new rows would be removed along with the old ones.
    workrows::empty(tx, kReportFile, kReportTable);
    int n = 0;
    fill(tx, &n);
    db::Result r = tx.commit();
    if (rows) *rows = r.ok ? n : 0;
    return r;
}

} // namespace

// Takes the sender from the first C15 row in order of NOME. When the table is missing, cannot be
// read or has no rows, ctx keeps what it had.
void loadSender(ReportContext& ctx)
{
    if (!db::tableExists(QStringLiteral("C15.Mdb"), QStringLiteral("C15"))) return;
    auto rows = db::selectRows(QStringLiteral("C15.Mdb"), QStringLiteral("SELECT * FROM C15 ORDER BY NOME"));
    if (!rows || rows->isEmpty()) return;
    const QVariantMap& c = rows->first();
    ctx.senderName = textOf(c, "NOME");
    ctx.senderStreet = textOf(c, "END") + QStringLiteral("  ") + textOf(c, "COMP");
    ctx.senderDistrict = textOf(c, "BAIRRO");
    ctx.senderCity = textOf(c, "CIDADE") + QStringLiteral("  ") + textOf(c, "UF");
    ctx.senderCep = textOf(c, "CEP");
}

// The list is in option order, with option 1 at index 0, so a caption put in the middle would
// shift all those after it. A number outside 1 to 16 gives an empty text.
QString reportCaption(int option)
{
    static const QStringList captions = {
        QStringLiteral("> LISTA RESUMIDA GERAL."),
        QStringLiteral("> LISTA RESUMIDA GERAL 2."),
        QStringLiteral("> LISTA RESUMIDA POR VENDEDOR."),
        QStringLiteral(">LISTA RESUMIDA POR CIDADE."),
        QStringLiteral("> LISTA VISITA POR VENDEDOR."),
        QStringLiteral("> LISTA VISITA POR DATA DE RETORNO."),
        QStringLiteral("> LISTA RESUMIDA POR TIPO/REGIÃO."),
        QStringLiteral("> LISTA RESUMIDA POR CLASSIFICAÇÃO."),
        QStringLiteral("> LISTA DE E-MAIL POR CLASSIFICAÇÃO."),
        QStringLiteral("> LISTA DE E-MAIL EM ARQUIVO TXT."),
        QStringLiteral("> FICHA CADASTRAL INDIVIDUAL."),
        QStringLiteral("> ENDEREÇO INDIVIDUAL (P/CORRESPONDÊNCIA)."),
        QStringLiteral("> ENDEREÇO(S) POR CLASSIFICAÇÃO P/ MALA DIRETA."),
        QStringLiteral("> ENDEREÇO(S) POR VENDEDOR P/ MALA DIRETA."),
        QStringLiteral(">ENDEREÇO(S) POR MÊS DE NASCIMENTO P/ MALA DIRETA."),
        QStringLiteral("> ETIQUETAS P/ REMETENTE."),
    };
    return captions.value(option - 1);
}

// Options that share a layout must fill the columns it reads in the same way; 3, 4, 7 and 8, for
// example, all set TIPO and T. Option 10 and unknown numbers have no layout and give an empty
// text.
QString reportLayout(int option)
{
    switch (option) {
    case 1: return QStringLiteral("R1");
    case 2: return QStringLiteral("R1C");
    case 3: case 4: case 7: case 8: return QStringLiteral("R2");
    case 5: case 6: return QStringLiteral("RV");
    case 9: return QStringLiteral("EMA");
    case 11: return QStringLiteral("INDI");
    case 12: return QStringLiteral("R3");
    case 13: case 14: case 15: case 16: return QStringLiteral("R4");
    default: return {};
    }
}

QString reportNotice(int option)
{
    if (option == 13 || option == 14 || option == 15) return kLabelNotice;
    if (option == 16)
        return QStringLiteral(
            "A impressão de etiquetas é para impressora Laser ou Jato de Tinta. Recomenda-se Etiquetas Pimaco - "
            "Cód.6280 - 30(Etiquetas p/ folha), para alterar o endereço do Remetente mude no cadastro da empresa.");
    return {};
}

// Returns the message to show, or an empty text when the report may go on. It must be asked before
// fillReport, which does not repeat these tests.
QString reportGuard(int option, const ReportContext& ctx)
{
    switch (option) {
    case 3: case 5:
        if (ctx.seller.isEmpty())
            return QStringLiteral("Para imprimir por Vendedor, selecione o nome do mesmo no cadastro, antes da impressão.");
        break;
    case 14:
        if (ctx.seller.isEmpty())
            return QStringLiteral("Para imprimir Endereço(s) por Vendedor, selecione o nome do vendedor no cadastro, antes da impressão.");
        break;
    case 4:
        if (ctx.city.isEmpty())
            return QStringLiteral("Para imprimir por Cidade, digite a cidade no cadastro, antes da impressão.");
        break;
    case 6:
        // Only asks whether something was typed; whether it is a date is not tested here.
        if (ctx.screenReturn.trimmed().isEmpty())
            return QStringLiteral("Para imprimir por Data de Retorno, digite a data no campo Data de Retorno no cadastro, antes da impressão.");
        break;
    case 7:
        if (ctx.region.isEmpty())
            return QStringLiteral("Para imprimir por Tipo/Região, selecione o mesmo no cadastro, antes da impressão.");
        break;
    case 8: case 9:
        if (ctx.className.isEmpty())
            return QStringLiteral("Para imprimir por Classificação, selecione a mesma no cadastro, antes da impressão.");
        break;
    case 13:
        if (ctx.className.isEmpty())
            return QStringLiteral("Para imprimir Endereço(s) por Classificação, selecione a Classificação no cadastro, antes da impressão.");
        break;
    case 12:
        if (ctx.code.isEmpty())
            return QStringLiteral("Para imprimir Endereço Individual, selecione o cliente no cadastro, antes da impressão.");
        break;
    default:
        break;
    }
    return {};
}

// Reads every customer and filters in keeps() rather than in SQL, so that the comparison is exact.
// Option 16 reads no customers: it uses the sender fields of ctx, so loadSender has to run first.
db::Result fillReport(int option, const ReportContext& ctx, bool withCareOf, int* rows)
{
    return fillRows([&](db::Transaction& tx, int* n) {
        if (option == 16) {
            // One sheet of 30 labels with the shop's own address.
            for (int i = 0; i < 30; ++i) {
                workrows::add(tx, kReportFile, kReportTable,
                              {{"NOME", ctx.senderName}, {"RUA", ctx.senderStreet},
                               {"CIDADE", ctx.senderCity}, {"CEP", ctx.senderCep}});
                ++*n;
            }
            return;
        }
        // Rows are added in the order of this query, by customer code.
        auto q = tx.select(QStringLiteral("SELECT * FROM %1 ORDER BY CODIGO").arg(tx.table(kCustomerFile, kCustomerTable)));
        if (!q) return;
        while (q->next()) {
            const QVariantMap c = q->row();
            if (!keeps(option, c, ctx)) continue;
            workrows::add(tx, kReportFile, kReportTable, listRow(option, c, withCareOf));
            ++*n;
        }
    }, rows);
}

// A fill that adds nothing leaves the table empty.
db::Result clearReport()
{
    return fillRows([](db::Transaction&, int*) {}, nullptr);
}

// Writes the same label columns as option 13, chosen by month of birth. A customer born on
// 15/03/1980 gives "03" and is kept when month is "03", whatever the year.
db::Result fillBirthMonth(const QString& month, int* rows)
{
    return fillRows([&](db::Transaction& tx, int* n) {
        auto q = tx.select(QStringLiteral("SELECT * FROM %1 ORDER BY CODIGO").arg(tx.table(kCustomerFile, kCustomerTable)));
        if (!q) return;
        while (q->next()) {
            const QVariantMap c = q->row();
            const QDate born = storedDate(fieldOf(c, "A34"));
            // Exactly two digits, as the month of a dd/mm/yyyy text: "3" matches nobody.
            if (!born.isValid() || month.size() != 2 || born.toString(QStringLiteral("MM")) != month) continue;
            QVariantMap r;
            r["NOME"] = textOf(c, "A1");
            r["RUA"] = labelStreet(fieldOf(c, "A9"), fieldOf(c, "A10"), fieldOf(c, "A11"), QStringLiteral("  "));
            r["CIDADE"] = labelCity(fieldOf(c, "A12"), fieldOf(c, "A13"));
            r["CEP"] = textOf(c, "A14");
            workrows::add(tx, kReportFile, kReportTable, r);
            ++*n;
        }
    }, rows);
}

db::Result writeEmailList(int* lines)
{
    if (lines) *lines = 0;
    const QString path = datafolder::file(QStringLiteral("EMAIL.txt"));
    // The old file goes before the query, so when the query fails or finds no address, no earlier
    // list is left to be taken for the new one.
    if (QFile::exists(path) && !QFile::remove(path))
        return db::Result::failure(QStringLiteral("Não foi possível apagar o arquivo %1.").arg(path));
    QString error;
    auto rows = db::selectRows(kCustomerFile,
                               QStringLiteral("SELECT A15 FROM CADA WHERE A15 IS NOT NULL AND A15 <> '' ORDER BY A15"), {}, &error);
    if (!rows) return db::Result::failure(error);
    // No address is a success with *lines at 0 and no file written.
    if (rows->isEmpty()) return db::Result::success();
    QByteArray out;
    // One byte per character: accented Portuguese letters fit, and a character outside Latin-1 is
    // written as a question mark.
    QStringEncoder latin1(QStringConverter::Latin1);
    for (const QVariantMap& r : *rows) {
        // The query returns a single column, so the first key is A15 however its name is spelled
        // in the map.
        out += latin1(r.value(r.firstKey()).toString());
        out += "\r\n";
    }
    QFile f(path);
    // write may only reach the buffer of QFile; flush brings out an error such as a full disk
    // before success is reported.
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.flush())
        return db::Result::failure(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path));
    if (lines) *lines = int(rows->size());
    return db::Result::success();
}

// A null part is left out together with its separator, while an empty text still brings its
// separator. "RUA A", "10" and "CENTRO" with a one-space separator give "RUA A 10  CENTRO".
QString labelStreet(const QVariant& street, const QVariant& complement, const QVariant& district, const QString& separator)
{
    QString s = street.isNull() ? QString() : street.toString();
    if (!complement.isNull()) s += separator + complement.toString();
    if (!district.isNull()) s += QStringLiteral("  ") + district.toString();
    return s;
}

// Follows the same null rule as labelStreet: "SANTOS" and "SP" give "SANTOS  SP", and a null state
// gives "SANTOS".
QString labelCity(const QVariant& city, const QVariant& state)
{
    QString s = city.isNull() ? QString() : city.toString();
    if (!state.isNull()) s += QStringLiteral("  ") + state.toString();
    return s;
}

// Quotes are taken out because one inside the code would end the quoted text early and break the
// formula: 00'12 gives {CADA.CODIGO} = '0012'.
QString recordSheetFormula(const QString& code)
{
    QString c = code;
    c.remove(QLatin1Char('\''));
    return QStringLiteral("{CADA.CODIGO} = '") + c + QStringLiteral("'");
}

} // namespace registries
