/*
 * Brings customers from outside tables into the customer file. A separate reader process prints
 * one table as JSON, runReader turns that into a SourceTable of text fields, and the two import
 * functions map each source row to customer columns and pass the work to runImport, which saves
 * one customer per transaction through addOne. A SourceTable with ok false can be passed on as it
 * is: the import then fails with the reader's message. The time limit is shared by both readers
 * and has to be set before the read it should govern.
 */
#include "registries/core/customer_import.h"
#include "common/db.h"
#include "registries/core/customer.h"

#include "common/dates.h"
#include "common/money.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <algorithm>
#include <vector>


namespace registries {

// ---------------------------------------------------------------- readers

namespace {

int g_readerTimeoutMs = 60000;

// The reader executable: beside the program (installed or in the build tree), else where the
// build put it; OTICA_LEITOR names another one.
QString readerPath()
{
    // A path named here is returned without a check, so a wrong one shows up only when runReader
    // cannot start it.
    const QString env = qEnvironmentVariable("OTICA_LEITOR");
    if (!env.isEmpty()) return env;
    // applicationDirPath needs an application object; without one this place is passed over.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("otica-leitor"));
        if (QFileInfo(beside).isExecutable()) return beside;
    }
#ifdef OTICA_READER_BUILT
    if (QFileInfo(QStringLiteral(OTICA_READER_BUILT)).isExecutable()) return QStringLiteral(OTICA_READER_BUILT);
#endif
    return {};
}

// Runs the reader on one table of an outside file. The libraries that parse these files run in
// that process: a damaged file that crashes or stalls it ends there, and nothing is imported.
SourceTable runReader(const QString& kind, const QString& path, const QString& table)
{
    // ok starts as false, so the early returns below only need to set error.
    SourceTable out;
    const QString name = QFileInfo(path).fileName();
    if (!QFileInfo::exists(path)) {
        out.error = QStringLiteral("Arquivo %1 não encontrado na pasta do software.").arg(name);
        return out;
    }
    const QString program = readerPath();
    if (program.isEmpty()) {
        out.error = QStringLiteral("O leitor de arquivos de importação (otica-leitor) não foi encontrado junto ao programa.");
        return out;
    }
    // Shared by the time-out, the abnormal end and a reply that gives no reason of its own.
    const QString damaged = kind == QLatin1String("mdb")
                                ? QStringLiteral("O arquivo %1 está danificado ou não é um banco de dados.").arg(name)
                                : QStringLiteral("O arquivo %1 está danificado ou não é uma planilha.").arg(name);
    QProcess p;
    // Messages of the reader are dropped, and with an empty input it cannot sit waiting for
    // something to be typed.
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    // The arguments go as a list, without a shell, so a path with spaces stays one argument.
    p.start(program, {kind, path, table});
    if (!p.waitForStarted(10000)) {
        db::logFailure({}, QStringLiteral("leitura de %1").arg(name), p.errorString());
        out.error = QStringLiteral("O leitor de arquivos de importação (otica-leitor) não pôde ser iniciado.");
        return out;
    }
    // The whole output is kept by QProcess until the reader ends.
    if (!p.waitForFinished(g_readerTimeoutMs)) {
        // The wait after the kill lets the process end before p is destroyed, and costs at most 5
        // more seconds.
        p.kill();
        p.waitForFinished(5000);
        db::logFailure({}, QStringLiteral("leitura de %1").arg(name),
                       QStringLiteral("o leitor não terminou em %1 s").arg(g_readerTimeoutMs / 1000));
        out.error = damaged;
        return out;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &parseError);
    // All three tests are needed: a crash, an error code, or output that is no JSON object. A
    // logged code of 0 therefore means the reader ended normally but its output could not be used.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !doc.isObject()) {
        db::logFailure({}, QStringLiteral("leitura de %1").arg(name),
                       p.exitStatus() != QProcess::NormalExit ? QStringLiteral("o leitor terminou com falha (%1)").arg(p.exitCode())
                                                              : QStringLiteral("o leitor terminou com o código %1").arg(p.exitCode()));
        out.error = damaged;
        return out;
    }
    const QJsonObject o = doc.object();
    // A reply without "ok" counts as a failure too, since toBool gives false for a missing value.
    if (!o.value(QStringLiteral("ok")).toBool()) {
        out.error = o.value(QStringLiteral("error")).toString();
        if (out.error.isEmpty()) out.error = damaged;
        return out;
    }
    for (const QJsonValue& c : o.value(QStringLiteral("numberColumns")).toArray()) out.numberColumns << c.toString();
    const QJsonArray rows = o.value(QStringLiteral("rows")).toArray();
    out.rows.reserve(rows.size());
    for (const QJsonValue& r : rows) {
        QVariantMap row;
        const QJsonObject fields = r.toObject();
        // A JSON null becomes an invalid QVariant, which lets jetRow tell a missing value from an
        // empty text. Other values must arrive as JSON strings, because toString gives an empty
        // text for a bare number.
        for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
            row.insert(it.key(), it->isNull() ? QVariant() : QVariant(it->toString()));
        out.rows << row;
    }
    out.ok = true;
    return out;
}

} // namespace

// In milliseconds; the next wait for a reader uses it. The 10 s allowed for starting the process
// is separate.
void setReaderTimeout(int ms) { g_readerTimeoutMs = ms; }

SourceTable readJetTable(const QString& path, const QString& table)
{
    return runReader(QStringLiteral("mdb"), path, table);
}

SourceTable readXlsSheet(const QString& path, const QString& sheet)
{
    return runReader(QStringLiteral("xls"), path, sheet);
}

// Decides whether a point is a decimal mark or may be grouping. Text "250.50" has two digits after
// the point, so it becomes "250,50" before Money::parse; "1.500" has three and goes to the parser
// unchanged. In a number column the point is decimal whatever follows it, so there "1.500" becomes
// "1,500".
std::optional<Money> sourceAmount(const QString& text, bool numberColumn)
{
    static const QRegularExpression plain(QStringLiteral("^-?\\d+([.,]\\d+)?$"));
    const QString t = text.trimmed();
    if (numberColumn || (t.contains(QLatin1Char('.')) && plain.match(t).hasMatch() && t.section('.', 1).size() != 3)) {
        // Only a number column can fail here, as a text has already matched the pattern to enter
        // this branch.
        if (!plain.match(t).hasMatch()) return std::nullopt;
        QString c = t;
        return Money::parse(c.replace(QLatin1Char('.'), QLatin1Char(',')));
    }
    return Money::parse(t);
}

// ---------------------------------------------------------------- imports

namespace {

// A missing field and a null one both come back as an empty text.
QString text(const QVariantMap& r, const char* f)
{
    const QVariant v = r.value(QString::fromLatin1(f));
    return v.isNull() ? QString() : v.toString();
}

// Sort of "order by a1": numbers by value, texts without regard to case.
bool keyLess(const QVariantMap& a, const QVariantMap& b)
{
    // Keys that are numbers come before those that are not: "2", "10", "abc". Comparing them as
    // texts would put "10" before "2". An empty key is no number and so falls after the numbers.
    const QString x = text(a, "a1"), y = text(b, "a1");
    bool nx = false, ny = false;
    const double dx = x.toDouble(&nx), dy = y.toDouble(&ny);
    if (nx && ny) return dx < dy;
    if (nx != ny) return nx;
    return x.compare(y, Qt::CaseInsensitive) < 0;
}

// A date as the Jet file gives it: its date columns through mdbtools as dd/MM/yyyy, or a text
// column typed as d/M/yyyy or ISO; a time part after the date is left out. Invalid when none.
QDate sourceDate(const QString& text)
{
    // "05/03/2001 00:00:00" is cut at the first space to "05/03/2001".
    const QString t = text.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const char* f : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

// The CPF as the screen stores it (its digits) when the text is one once points and dashes go.
QString sourceCpf(const QString& text)
{
    // "123.456.789-09" becomes 11 digits and is stored that way. A text with a slash, or of
    // another length, is returned as it came but in capitals.
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('.')).remove(QLatin1Char('-'));
    const bool cpf = digits.size() == 11 && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) {
                         return c >= QLatin1Char('0') && c <= QLatin1Char('9');
                     });
    return cpf ? digits : text.toUpper();
}

// Builds the customer row of the import database. A null source field leaves its column out of the
// row, and a bad date or amount only raises *unread, so the rest of the customer is still stored.
QVariantMap jetRow(const QVariantMap& s, const QStringList& numberColumns, int* unread)
{
    QVariantMap row;
    auto put = [&](const char* from, const char* to, bool capitals) {
        const QVariant v = s.value(QString::fromLatin1(from));
        if (v.isNull()) return;
        const QString t = v.toString();
        row[QString::fromLatin1(to)] = capitals ? t.toUpper() : t;
    };
    put("a3", "A1", false);
    // a1 has to land in A2, because addOne looks there for a1 to recognise a row that was imported
    // before.
    put("a1", "A2", false);
    put("a4", "A9", false);
    put("a5", "A12", false);
    put("a6", "A13", true);
    put("a8", "A14", true);
    put("a9", "A4", true);
    if (!s.value("a11").isNull()) row["A24"] = sourceCpf(s.value("a11").toString());
    put("a12", "A25", true);
    put("a13", "A8", true);
    put("a24", "A36", true);
    put("a25", "A35", true);
    // A value that is no date or amount is counted, not stored as something else.
    if (!s.value("a2").isNull() && !s.value("a2").toString().trimmed().isEmpty()) {
        const QDate d = sourceDate(s.value("a2").toString());
        if (d.isValid()) row["A3"] = dates::toIso(d);
        else ++*unread;
    }
    if (!s.value("a22").isNull() && !s.value("a22").toString().trimmed().isEmpty()) {
        // The comparison counts capitals, so numberColumns must hold the names in lower case, as
        // the row keys do.
        const auto m = sourceAmount(s.value("a22").toString(), numberColumns.contains(QStringLiteral("a22")));
        if (m) row["A32"] = m->toVariant();
        else ++*unread;
    }
    row["A26"] = QString::fromLatin1(kClassCustomer);
    row["A31"] = Money().toVariant();
    return row;
}

// Unlike jetRow, this sets every mapped column, with an empty text where the sheet has nothing,
// and keeps the letters as typed. A3 gets the day of the import.
QVariantMap sheetRow(const QVariantMap& s)
{
    static const QList<QPair<const char*, const char*>> map = {
        {"nomerazao", "A1"}, {"nomefantasia", "A2"}, {"telefone1", "A4"}, {"telefone2", "A5"},
        {"endereco", "A9"}, {"numero", "A10"}, {"bairro", "A11"}, {"cidade", "A12"}, {"uf", "A13"},
        {"cep", "A14"}, {"email", "A15"}, {"observacoes", "A36"}};
    QVariantMap row;
    for (const auto& [from, to] : map) row[QString::fromLatin1(to)] = text(s, from);
    row["A3"] = dates::toIso(dates::currentDate());
    row["A26"] = QString::fromLatin1(kClassCustomer);
    return row;
}

// Adds one customer in its own transaction; skipIfNickname: the duplicate test of the import
// database. Returns false with *error on failure; *skipped when it was imported before.
bool addOne(QVariantMap row, const QString& skipIfNickname, bool* skipped, QString* code, QString* error)
{
    *skipped = false;
    db::Transaction tx(kCustomerFile);
    if (!skipIfNickname.isEmpty()) {
        // The test runs in the transaction of the insert and once per row, so a second row with
        // the same a1 in one file finds the customer the first one added.
        auto q = tx.select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE A2 = ? COLLATE FOLD").arg(tx.table(kCustomerTable)),
                           {skipIfNickname});
        if (q && q->next() && q->value(0).toLongLong() > 0) {
            *skipped = true;
            // A skipped row also returns true, so the caller must look at *skipped before counting
            // an addition.
            tx.rollback();
            return true;
        }
    }
    *code = insertCustomer(tx, row);
    // *code is already filled at this point, but it stands for a stored customer only if the
    // commit succeeds.
    db::Result r = tx.commit();
    if (!r.ok) *error = r.message;
    return r.ok;
}

// The loop shared by both imports. prepare fills the row, the nickname key and the unread count,
// or returns false to skip the row. Each row read raises exactly one of added, skipped and failed.
ImportOutcome runImport(const QList<QVariantMap>& rows, const ImportProgress& progress,
                        const std::function<bool(const QVariantMap&, QVariantMap*, QString*, int*)>& prepare)
{
    ImportOutcome o;
    QString firstError;
    for (const QVariantMap& s : rows) {
        // Asked before the row is touched: a stop leaves this row uncounted and the earlier ones
        // stored.
        if (progress && !progress(o.read, int(rows.size()), o.lastCode)) {
            o.stopped = true;
            break;
        }
        ++o.read;
        QVariantMap row;
        QString nickKey;
        int unread = 0;
        if (!prepare(s, &row, &nickKey, &unread)) {
            ++o.skipped;
            continue;
        }
        bool skipped = false;
        QString code, error;
        if (!addOne(row, nickKey, &skipped, &code, &error)) {
            ++o.failed;
            // Only the first message is kept; later failures are just counted.
            if (firstError.isEmpty()) firstError = error;
            continue;
        }
        if (skipped) {
            ++o.skipped;
            continue;
        }
        ++o.added;
        // Added only after the save, so values of skipped or failed rows do not count.
        o.unread += unread;
        o.lastCode = code;
    }
    // The loop reports 0, 1 and 2 for three rows; this last call reports 3. Its answer is ignored.
    if (progress && !o.stopped) progress(o.read, int(rows.size()), o.lastCode);
    // One failed row makes the result a failure even when others went in, so added must be read as
    // well.
    o.result = o.failed ? db::Result::failure(firstError) : db::Result::success();
    return o;
}

} // namespace

ImportOutcome importFromJetRows(const SourceTable& source, const ImportProgress& progress)
{
    if (!source.ok) return ImportOutcome{db::Result::failure(source.error)};
    // A copy, since source is const. The stable sort keeps rows with equal keys in file order.
    QList<QVariantMap> rows = source.rows;
    std::stable_sort(rows.begin(), rows.end(), keyLess);
    return runImport(rows, progress, [&source](const QVariantMap& s, QVariantMap* row, QString* nickKey, int* unread) {
        if (text(s, "a3").trimmed().isEmpty()) return false;
        *row = jetRow(s, source.numberColumns, unread);
        // An empty key never equals a nickname, so such a row is always added.
        *nickKey = text(s, "a1");
        return true;
    });
}

// Keeps the sheet's order. The empty nickname key switches off the lookup in addOne, so importing
// the same sheet twice adds its customers twice.
ImportOutcome importFromSheetRows(const SourceTable& source, const ImportProgress& progress)
{
    if (!source.ok) return ImportOutcome{db::Result::failure(source.error)};
    return runImport(source.rows, progress, [](const QVariantMap& s, QVariantMap* row, QString* nickKey, int*) {
        if (text(s, "nomerazao").trimmed().isEmpty()) return false;
        *row = sheetRow(s);
        *nickKey = QString();
        return true;
    });
}

// The first sentence is always there; the others appear only when their count or flag is set. The
// message shown with the failed rows is the first one runImport met.
QString importSummary(const ImportOutcome& o)
{
    QString s = QStringLiteral("%1 cliente(s) incluído(s) de %2 linha(s) lida(s).").arg(o.added).arg(o.read);
    if (o.skipped) s += QStringLiteral("\n%1 linha(s) sem nome ou já importada(s) não incluída(s).").arg(o.skipped);
    if (o.failed)
        s += QStringLiteral("\n%1 linha(s) não gravada(s): %2").arg(o.failed).arg(o.result.message);
    if (o.unread) s += QStringLiteral("\n%1 campo(s) não puderam ser lidos.").arg(o.unread);
    if (o.stopped) s += QStringLiteral("\nImportação interrompida pelo usuário.");
    return s;
}

} // namespace registries
