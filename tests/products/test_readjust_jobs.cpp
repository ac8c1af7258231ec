// A readjustment cut off at any moment leaves the group as it was or a recorded job that says how
// far it got; finishing the job touches only the products not yet done, so no product is raised
// twice by one request, and a new readjustment of the same products waits for it.
#include "products/core/product.h"
#include "products/core/readjust.h"
#include "products/ui/reajuste.h"

#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/plans.h"
#include "common/testing/screens.h"
#include "common/testing/stations.h"
#include "common/testing/testing.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <memory>

using namespace products;

namespace {

constexpr int kProducts = 3000;
constexpr qint64 kPrice = 1000000;   // 100,00
constexpr qint64 kRaised = 1100000;  // 110,00

QString code(int i) { return QString::number(i + 1).rightJustified(6, '0'); }

// Lenses, with a frame every seventh code (another group, never touched) and a lens without a
// price every hundredth (left empty, yet counted as done).
bool fillShop()
{
    return testing::fillTable(kProductFile, "ESTO", kProducts, [](int i) {
        QVariantMap row{{"CODIGO", code(i)}, {"E5", QStringLiteral("LENTE ORGÂNICA %1").arg(i)},
                        {"E26", i % 7 == 3 ? QStringLiteral("ARMAÇÕES") : QStringLiteral("LENTES")}};
        if (i % 100 != 50) row.insert("E22", kPrice);
        return row;
    });
}

struct Shelf {
    QList<QString> codes;       // lenses, in code order
    QList<QVariant> prices;
    int framesTouched = 0;
};
Shelf shelf()
{
    Shelf s;
    const auto rows = db::selectRows(kProductFile, "SELECT CODIGO, E26, E22 FROM ESTO ORDER BY CODIGO");
    for (const QVariantMap& r : *rows) {
        if (r.value("E26").toString() == "LENTES") {
            s.codes << r.value("CODIGO").toString();
            s.prices << r.value("E22");
        } else if (!r.value("E22").isNull() && r.value("E22").toLongLong() != kPrice) {
            ++s.framesTouched;
        }
    }
    return s;
}

// The state a kill may leave: every lens as it was, every lens raised once, or a job whose last
// code splits the raised lenses from the others and counts them.
QString checkCut(const Shelf& s, const QList<ReadjustJob>& jobs)
{
    if (s.framesTouched) return QString("%1 frames changed").arg(s.framesTouched);
    int raised = 0, untouched = 0;
    for (const QVariant& p : s.prices) {
        if (p.isNull()) continue;
        if (p.toLongLong() == kRaised) ++raised;
        else if (p.toLongLong() == kPrice) ++untouched;
        else return QString("a lens at %1").arg(p.toLongLong());
    }
    if (jobs.isEmpty()) return raised && untouched ? QString("%1 raised, %2 not, and no job").arg(raised).arg(untouched) : QString();
    if (jobs.size() != 1) return QString("%1 jobs").arg(jobs.size());
    const ReadjustJob& j = jobs[0];
    int done = 0;
    for (int i = 0; i < s.codes.size(); ++i) {
        const bool before = !j.last.isEmpty() && s.codes[i] <= j.last;
        if (before) ++done;
        if (s.prices[i].isNull()) continue;
        if (s.prices[i].toLongLong() != (before ? kRaised : kPrice)) return QString("lens %1 against job at %2").arg(s.codes[i], j.last);
    }
    if (done != j.done) return QString("job says %1 done, %2 are").arg(j.done).arg(done);
    if (j.total != s.codes.size()) return QString("job total %1").arg(j.total);
    return {};
}

std::unique_ptr<QProcess> station(const QString& folder, const QStringList& options = {})
{
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(OTICA_READJUSTING_STATION), QStringList{folder} + options);
    return p;
}

// Starts the station and kills it after `ms` of work; false when it could not start.
bool killAfter(const QString& folder, int ms, const QStringList& options = {})
{
    const auto p = station(folder, options);
    if (!p->waitForStarted(5000) || !p->waitForReadyRead(10000)) return false;
    QTest::qWait(ms);
    p->kill();
    return p->waitForFinished(5000);
}

} // namespace

class TestReadjustJobs : public QObject {
    Q_OBJECT
private slots:
    void init() { setReadjustPace({}); }

    void killedAtAnyMomentIsFinishedOnTheProductsNotYetDone()
    {
        testing::ProgramFolder folder;
        QVERIFY2(folder.ok(), qPrintable(folder.error()));
        QVERIFY(fillShop());
        int cutMidway = 0;
        for (int round = 0; round < 6; ++round) {
            QVERIFY(testing::otherStationExec(kProductFile, QString("UPDATE ESTO SET E22 = %1 WHERE E22 IS NOT NULL").arg(kPrice)));
            QVERIFY(killAfter(folder.path(), int(QRandomGenerator::global()->bounded(30, 600))));
            auto jobs = unfinishedReadjustments();
            QVERIFY(jobs.ok());
            QString broken = checkCut(shelf(), *jobs);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
            if (jobs->isEmpty()) continue;
            ++cutMidway;
            // Asked again, the same readjustment is refused while the cut one waits.
            const ReadjustResult again =
                readjust(ReadjustBy::Group, "LENTES", ReadjustWhat::SalePrice, Money::fromReais(10), Money());
            QCOMPARE(again.result.message, kUnfinishedReadjustment);
            QCOMPARE(again.passes, 0);
            // Finishing it is cut off too, then finished here.
            QVERIFY(killAfter(folder.path(), int(QRandomGenerator::global()->bounded(10, 200)), {"--conclui"}));
            jobs = unfinishedReadjustments();
            broken = checkCut(shelf(), *jobs);
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
            for (const ReadjustJob& j : *jobs) {
                const ReadjustResult done = finishReadjustment(j.id);
                QVERIFY2(done.result.ok, qPrintable(done.result.message));
                QCOMPARE(done.passes, 1);
            }
            QVERIFY(unfinishedReadjustments()->isEmpty());
            const Shelf after = shelf();
            for (int i = 0; i < after.codes.size(); ++i)
                if (!after.prices[i].isNull()) QCOMPARE(after.prices[i].toLongLong(), kRaised);
            QCOMPARE(after.framesTouched, 0);
        }
        qInfo("%d of 6 kills cut the readjustment midway", cutMidway);
        QVERIFY(cutMidway >= 3);
    }

    // The job as recorded, and the notice the start-up shows.
    void unfinishedJobIsDescribed()
    {
        testing::ProgramFolder folder;
        QVERIFY(fillShop());
        setReadjustPace({0, 0, 200});
        const ReadjustResult r = readjust(ReadjustBy::Group, "LENTES", ReadjustWhat::SalePrice, Money::fromReais(10), Money(),
                                          [](int done, int) {
                                              // A step's failure stands for the cut: the path refused from here on.
                                              if (done >= 400) {
                                                  QFile f(datafolder::path() + "/caminho.txt");
                                                  f.open(QIODevice::WriteOnly);
                                                  f.write("/outra/estacao\n");
                                              }
                                          });
        QVERIFY(!r.result.ok);
        QVERIFY2(r.result.message.startsWith("Reajuste interrompido") || r.result.message.startsWith("Esta estação"),
                 qPrintable(r.result.message));
        datafolder::setPath(folder.path());
        QVERIFY(datafolder::recordStationPath().ok);
        const auto jobs = unfinishedReadjustments();
        QCOMPARE(jobs->size(), 1);
        const ReadjustJob& j = jobs->first();
        QCOMPARE(j.done, 400);
        QCOMPARE(j.last, shelf().codes[399]);
        QCOMPARE(describeJob(j),
                 QString("Reajuste do valor de venda do grupo LENTES (reajuste 10 %, desconto 0 %): 400 de %1 produtos "
                         "reajustados, até o código %2; começou em %3 na estação %4.")
                     .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(j.total))
                     .arg(j.last, j.started.toString("dd/MM/yyyy 'às' HH:mm"), QSysInfo::machineHostName()));
        QVERIFY(unfinishedReadjustmentsNotice().contains(describeJob(j)));
        QVERIFY(unfinishedReadjustmentsNotice().startsWith("Há reajuste de preços não concluído:"));
    }

    // The screen says the cut job when it opens and finishes it on Yes; asked for a new
    // readjustment of the same group it offers the job again instead, and on No changes nothing.
    void screenOffersTheUnfinishedJob()
    {
        testing::ProgramFolder folder;
        QVERIFY(fillShop());
        QVERIFY(testing::otherStationExec(
            kProductFile,
            QString("INSERT INTO REAJUSTE (POR, ESCOLHA, VALOR, R, D, ATE, ULTIMO, FEITOS, TOTAL, INICIO, ESTACAO) "
                    "VALUES ('GRUPO', 'LENTES', 'VENDA', 100000, 0, '003000', '001000', 857, %1, '2025-03-10T09:15:00', "
                    "'CAIXA')")
                .arg(kProducts - kProducts / 7)));
        QVERIFY(testing::otherStationExec(
            kProductFile, QString("UPDATE ESTO SET E22 = %1 WHERE E26 = 'LENTES' AND CODIGO <= '001000' AND E22 IS NOT NULL").arg(kRaised)));
        {
            testing::PrompterScope prompts;
            prompts->answer(ui::Answer::No);
            reajuste w;
            w.show();
            testing::settle();
            QCOMPARE(prompts->shown.size(), qsizetype(1));
            QVERIFY(prompts->last().contains("começou em 10/03/2025 às 09:15 na estação CAIXA"));
            auto* group = testing::child<QComboBox>(&w, "E26");
            group->setEditText("LENTES");
            testing::fill(&w, "e20", "10");
            testing::click(&w, "Command3");
            QCOMPARE(prompts->last(), QString("Conclua o reajuste pendente antes de fazer outro nos mesmos produtos."));
            QCOMPARE(shelf().prices.last().toLongLong(), kPrice);
            prompts->clear();
            prompts->answer(ui::Answer::Yes);
            testing::click(&w, "Command3");
            QCOMPARE(prompts->messages().last(), QString("Operação realizada."));
        }
        const Shelf s = shelf();
        for (const QVariant& p : s.prices)
            if (!p.isNull()) QCOMPARE(p.toLongLong(), kRaised);
        QVERIFY(unfinishedReadjustments()->isEmpty());
    }
};

QTEST_MAIN(TestReadjustJobs)
#include "test_readjust_jobs.moc"
