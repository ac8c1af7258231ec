#include "products/core/readjust.h"
#include "common/core/rowinserter.h"
#include "common/db.h"
#include "products/core/pricechain.h"
#include "products/core/product.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QSqlError>
#include <QSysInfo>
#include <QThread>
#include <algorithm>
#include <malloc.h>
#include <vector>

namespace products {

namespace {

const QString kJobs = QStringLiteral("REAJUSTE");
ReadjustPace g_pace;
const QString kStamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

Money pct(const QVariant& v) { return v.isNull() ? Money() : Money::fromDouble(v.toDouble()); }

QString fieldOf(ReadjustBy by) { return by == ReadjustBy::Brand ? QStringLiteral("E7") : QStringLiteral("E26"); }

// The passes the old screen ran one after the other, as they apply to one product.
struct Pass {
    Money percent;
    int sign;
};
QList<Pass> passesOf(ReadjustWhat what, const Money& r, const Money& d)
{
    QList<Pass> passes;
    if (what == ReadjustWhat::SalePrice) {
        if (d.isZero()) passes << Pass{r, +1};
        if (r.isZero()) passes << Pass{d, -1};
    } else {
        if (!r.isZero()) passes << Pass{r, +1};
        if (!d.isZero()) passes << Pass{d, -1};
    }
    return passes;
}

ReadjustJob jobOf(const db::Query& q)
{
    ReadjustJob j;
    j.id = q.value(0).toLongLong();
    j.by = q.str(1) == QLatin1String("MARCA") ? ReadjustBy::Brand : ReadjustBy::Group;
    j.chosen = q.str(2);
    j.what = q.str(3) == QLatin1String("CUSTO") ? ReadjustWhat::Cost : ReadjustWhat::SalePrice;
    j.r = Money::fromVariant(q.value(4));
    j.d = Money::fromVariant(q.value(5));
    j.total = q.value(6).toInt();
    j.done = q.value(7).toInt();
    j.last = q.str(8);
    j.started = QDateTime::fromString(q.str(9), kStamp);
    j.lastStep = QDateTime::fromString(q.str(10), kStamp);
    j.station = q.str(11);
    return j;
}

const char* kJobColumns = "ID, POR, ESCOLHA, VALOR, R, D, TOTAL, FEITOS, ULTIMO, INICIO, PASSO, ESTACAO";

struct Row {
    qint64 rowid;
    QString code;
    QVariant e8, e11, e13, e20, e22;
};

// One step of a job, in its own transaction: the products after the job's last one, up to
// `limit`, readjusted, and the job moved on past them (or removed when none is left). The job is
// read inside the step's transaction, so a step of another station running the same job is never
// repeated. False when it failed (tx's message); *finished when nothing is left.
bool step(qint64 id, int limit, int* done, int* total, int* edited, int* passCount, bool* finished, db::Result* failure)
{
    db::Transaction tx(kProductFile);
    const QString jobs = tx.table(kProductFile, kJobs);
    const QString esto = tx.table(kProductFile, QStringLiteral("ESTO"));
    const QString operation = QStringLiteral("reajuste");
    auto read = tx.select(QStringLiteral("SELECT %1, ATE FROM %2 WHERE ID = ?").arg(QLatin1String(kJobColumns), jobs), {id},
                          operation);
    if (!read) {
        *failure = tx.status();
        return false;
    }
    if (!read->next()) {
        // Finished meanwhile (at another station running the same job).
        *finished = true;
        return true;
    }
    const ReadjustJob job = jobOf(*read);
    const QVariant upTo = read->value(12);
    *total = job.total;
    const QList<Pass> passes = passesOf(job.what, job.r, job.d);
    *passCount = int(passes.size());
    const QString field = fieldOf(job.by);
    // Through the index of the brand or group and the code, in the order of the codes.
    const QString from = job.last.isNull() ? QString() : QStringLiteral(" AND CODIGO > ? COLLATE FOLD");
    QVariantList params{job.chosen};
    if (!job.last.isNull()) params << job.last;
    params << upTo << limit;
    std::vector<Row> rows;
    {
        auto q = tx.select(QStringLiteral("SELECT rowid, CODIGO, E8, E11, E13, E20, E22 FROM %1 WHERE %2 = ?%3 "
                                          "AND CODIGO <= ? COLLATE FOLD ORDER BY CODIGO COLLATE FOLD LIMIT ?")
                               .arg(esto, field, from),
                           params, operation);
        if (!q) {
            *failure = tx.status();
            return false;
        }
        while (q->next())
            rows.push_back(Row{q->value(0).toLongLong(), q->str(1), q->value(2), q->value(3), q->value(4), q->value(5),
                               q->value(6)});
    }
    // Each step runs the same UPDATE for thousands of rows: prepared once, values bound by place.
    const bool salePrice = job.what == ReadjustWhat::SalePrice;
    db::RowInserter write = db::RowInserter::forStatement(
        tx, kProductFile,
        salePrice ? QStringLiteral("UPDATE %1 SET E22 = ? WHERE rowid = ?").arg(esto)
                  : QStringLiteral("UPDATE %1 SET E8 = ?, E12 = ?, E14 = ?, E19 = ?, E21 = ?, E22 = ? WHERE rowid = ?").arg(esto),
        operation);
    for (const Row& p : rows) {
        if (salePrice) {
            // A product without a price keeps it empty.
            if (p.e22.isNull()) continue;
            Money price = Money::fromVariant(p.e22);
            for (const Pass& s : passes) {
                const Money share = percentOf(price, s.percent);
                price = s.sign > 0 ? price + share : price - share;
            }
            write.value(0, price.toVariant());
            write.value(1, p.rowid);
        } else {
            // Without an initial cost there is nothing to readjust.
            if (p.e8.isNull()) continue;
            Money e8 = Money::fromVariant(p.e8);
            Money e12, e14, e19, e21, e22;
            for (const Pass& s : passes) {
                const Money share = percentOf(e8, s.percent);
                e8 = s.sign > 0 ? e8 + share : e8 - share;
                e12 = percentOf(e8, pct(p.e11));
                e14 = percentOf(e8, pct(p.e13));
                e19 = e8 + e12 + e14;
                e21 = percentOf(e19, pct(p.e20));
                e22 = e19 + e21;
            }
            const Money chain[] = {e8, e12, e14, e19, e21, e22};
            for (int i = 0; i < 6; ++i) write.value(i, chain[i].toVariant());
            write.value(6, p.rowid);
        }
        if (!write.run()) break;
        ++*edited;
    }
    *finished = int(rows.size()) < limit;
    *done = job.done + int(rows.size());
    if (*finished)
        tx.exec(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(jobs), {id}, operation);
    else if (!rows.empty())
        tx.exec(QStringLiteral("UPDATE %1 SET FEITOS = ?, ULTIMO = ?, PASSO = ? WHERE ID = ?").arg(jobs),
                {*done, rows.back().code, QDateTime::currentDateTime().toString(kStamp), id}, operation);
    *failure = tx.commit();
    if (!failure->ok) *edited = 0;
    return failure->ok;
}

// Each step's changed pages (tens of megabytes) are freed at its commit and taken again by the
// next; the C library would give them back to the system each time and fault them in again,
// which cost a fifth of the work. They are kept until the job ends.
struct KeepFreedMemory {
    KeepFreedMemory() { mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024); }
    ~KeepFreedMemory()
    {
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        malloc_trim(0);
    }
};

// Runs a recorded job to its end. Each step holds the file's write lock for under half a second; a
// station waiting for it tries again every 2 ms, so the short pause after each step lets every
// waiting station have the file between two steps.
ReadjustResult run(qint64 id, const ReadjustProgress& progress)
{
    const ReadjustPace pace = g_pace;
    KeepFreedMemory keep;
    ReadjustResult out;
    int limit = pace.rows > 0 ? pace.rows : 500;
    int done = 0, total = 0;
    for (bool first = true;; first = false) {
        if (!first) QThread::msleep(pace.pauseMs);
        QElapsedTimer t;
        t.start();
        int edited = 0, passes = 0;
        bool finished = false;
        db::Result failure;
        if (!step(id, limit, &done, &total, &edited, &passes, &finished, &failure)) {
            out.result = failure;
            break;
        }
        out.passes = passes;
        out.changed += edited * passes;
        if (progress && total > 0) progress(std::min(done, total), total);
        if (finished) return out;
        // Steps of about the same length whatever the machine and the rows; growing at most
        // twofold, so one quick step (pages already in memory) is not followed by a long one.
        const qint64 ms = std::max<qint64>(1, t.elapsed());
        if (pace.rows == 0)
            limit = int(std::clamp<qint64>(qint64(limit) * pace.stepMs / ms, std::max(50, limit / 4), std::min(50000, limit * 2)));
    }
    out.passes = 0;
    // How far it got: read again, the job holds it.
    const auto jobs = unfinishedReadjustments();
    if (jobs)
        for (const ReadjustJob& j : *jobs)
            if (j.id == id && j.done > 0)
                out.result.message = QStringLiteral("Reajuste interrompido: %1 de %2 produtos já reajustados (até o código "
                                                    "%3). O reajuste ficou registrado e pode ser concluído depois "
                                                    "na tela de reajuste.\n%4")
                                         .arg(j.done)
                                         .arg(j.total)
                                         .arg(j.last, out.result.message);
    return out;
}

} // namespace

ReadjustResult readjust(ReadjustBy by, const QString& chosen, ReadjustWhat what, const Money& r, const Money& d,
                        const ReadjustProgress& progress)
{
    ReadjustResult out;
    if (chosen.isEmpty()) return out;
    const QList<Pass> passes = passesOf(what, r, d);
    out.passes = int(passes.size());
    // Percentages of zero leave every product as it is: nothing to write.
    if (std::all_of(passes.begin(), passes.end(), [](const Pass& p) { return p.percent.isZero(); })) return out;
    const QString field = fieldOf(by);

    // The job is recorded with the brand or group as it is now: its greatest code bounds the work,
    // so a product added later is not part of it.
    qint64 id = 0;
    {
        db::Transaction tx(kProductFile);
        const QString esto = tx.table(kProductFile, QStringLiteral("ESTO"));
        const QString operation = QStringLiteral("reajuste");
        auto q = tx.select(QStringLiteral("SELECT COUNT(*), (SELECT CODIGO FROM %1 WHERE %2 = ? ORDER BY CODIGO COLLATE "
                                          "FOLD DESC LIMIT 1) FROM %1 WHERE %2 = ?")
                               .arg(esto, field),
                           {chosen, chosen}, operation);
        if (!q) {
            out.result = tx.status();
            out.passes = 0;
            return out;
        }
        q->next();
        const int total = q->value(0).toInt();
        const QString upTo = q->str(1);
        if (total == 0) return out;
        auto pending = tx.select(QStringLiteral("SELECT 1 FROM %1 WHERE POR = ? AND ESCOLHA = ? LIMIT 1")
                                     .arg(tx.table(kProductFile, kJobs)),
                                 {by == ReadjustBy::Brand ? QStringLiteral("MARCA") : QStringLiteral("GRUPO"), chosen}, operation);
        if (!pending) {
            out.result = tx.status();
            out.passes = 0;
            return out;
        }
        if (pending->next()) {
            out.result = db::Result::failure(kUnfinishedReadjustment);
            out.passes = 0;
            return out;
        }
        tx.exec(QStringLiteral("INSERT INTO %1 (POR, ESCOLHA, VALOR, R, D, ATE, FEITOS, TOTAL, INICIO, ESTACAO) "
                               "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?)")
                    .arg(tx.table(kProductFile, kJobs)),
                {by == ReadjustBy::Brand ? QStringLiteral("MARCA") : QStringLiteral("GRUPO"), chosen,
                 what == ReadjustWhat::Cost ? QStringLiteral("CUSTO") : QStringLiteral("VENDA"), r.toVariant(),
                 d.toVariant(), upTo, total, QDateTime::currentDateTime().toString(kStamp), QSysInfo::machineHostName()},
                operation);
        auto last = tx.select(QStringLiteral("SELECT last_insert_rowid()"));
        if (last && last->next()) id = last->value(0).toLongLong();
        const db::Result recorded = tx.commit();
        if (!recorded) {
            out.result = recorded;
            out.passes = 0;
            return out;
        }
    }
    ReadjustResult done = run(id, progress);
    if (done.result.ok) done.passes = int(passes.size());
    return done;
}

db::Read<QList<ReadjustJob>> unfinishedReadjustments()
{
    using R = db::Read<QList<ReadjustJob>>;
    QString error;
    const QSqlDatabase conn = db::connection(kProductFile, &error);
    if (!conn.isOpen()) return R::failure(error);
    db::Query q(conn, QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(QLatin1String(kJobColumns), kJobs));
    if (!q.exec()) return R::failure(db::describeError(q.raw().lastError(), kProductFile, QStringLiteral("leitura do reajuste")));
    QList<ReadjustJob> out;
    while (q.next()) out << jobOf(q);
    return R::of(out);
}

QString describeJob(const ReadjustJob& j)
{
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    const QString what = j.what == ReadjustWhat::Cost ? QStringLiteral("do valor de custo") : QStringLiteral("do valor de venda");
    const QString of = j.by == ReadjustBy::Brand ? QStringLiteral("da marca") : QStringLiteral("do grupo");
    QString text = QStringLiteral("Reajuste %1 %2 %3 (reajuste %4 %, desconto %5 %): %6 de %7 produtos reajustados")
                       .arg(what, of, j.chosen, plainAmount(j.r), plainAmount(j.d), pt.toString(j.done), pt.toString(j.total));
    if (!j.last.isEmpty()) text += QStringLiteral(", até o código %1").arg(j.last);
    text += QStringLiteral("; começou em %1").arg(j.started.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")));
    if (!j.station.isEmpty()) text += QStringLiteral(" na estação %1").arg(j.station);
    return text + QLatin1Char('.');
}

ReadjustResult finishReadjustment(qint64 id, const ReadjustProgress& progress) { return run(id, progress); }

QString unfinishedReadjustmentsNotice()
{
    const auto jobs = unfinishedReadjustments();
    if (!jobs || jobs->isEmpty()) return {};
    QStringList lines;
    for (const ReadjustJob& j : *jobs) lines << describeJob(j);
    return QStringLiteral("Há reajuste de preços não concluído:\n%1\n\nConclua-o na tela de reajuste (cadastro de "
                          "produtos, menu \"Reajustes\"); se estiver em andamento em outra estação, aguarde o término.")
        .arg(lines.join(QLatin1Char('\n')));
}

void setReadjustPace(const ReadjustPace& pace) { g_pace = pace; }

db::Result deleteAllProducts()
{
    db::Transaction tx(kProductFile);
    if (!tx.ok()) return tx.status();
    tx.exec(QStringLiteral("DELETE FROM %1").arg(tx.table(kProductFile, QStringLiteral("ESTO"))));
    return tx.commit();
}

} // namespace products
