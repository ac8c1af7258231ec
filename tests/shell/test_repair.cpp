// Repair and compaction: a folder with a bloated file, a damaged one, one in use and the files
// left alone; the screen's question, its answers and its lists.
#include "common/datafolder.h"
#include "common/db.h"
#include "common/testing/testing.h"
#include "shell/core/repair.h"
#include "shell/ui/repara.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>

using namespace shell;

namespace {

QString pathOf(const QString& name) { return QDir(datafolder::path()).filePath(name); }

QByteArray digest(const QString& name)
{
    QFile f(pathOf(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

bool sql(sqlite3* db, const char* text)
{
    return sqlite3_exec(db, text, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A file with many deleted rows: compaction must make it smaller and keep the rows left.
void makeBloated(const QString& name)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(pathOf(name)).constData(), &db);
    sql(db, "CREATE TABLE T (K INTEGER, V TEXT)");
    sql(db, "BEGIN");
    for (int i = 0; i < 3000; ++i)
        sql(db, QStringLiteral("INSERT INTO T VALUES (%1, '%2')").arg(i).arg(QString(200, 'x')).toUtf8().constData());
    sql(db, "COMMIT");
    sql(db, "DELETE FROM T WHERE K >= 10");
    sqlite3_close(db);
}

qint64 rowsOf(const QString& name)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(pathOf(name)).constData(), &db);
    sqlite3_stmt* st = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM T", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// A table of 400 rows over a dozen pages with one leaf page in the middle overwritten: no index
// rebuild mends it, the rows of the other pages can be recovered.
void makeDamaged(const QString& name)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(pathOf(name)).constData(), &db);
    sql(db, "CREATE TABLE T (K INTEGER, V TEXT)");
    sql(db, "BEGIN");
    for (int i = 0; i < 400; ++i)
        sql(db, QStringLiteral("INSERT INTO T VALUES (%1, '%2')").arg(i).arg(QString(100, 'x')).toUtf8().constData());
    sql(db, "COMMIT");
    sqlite3_close(db);
    QFile f(pathOf(name));
    f.open(QIODevice::ReadWrite);
    f.seek(7 * 4096 + 200);  // inside page 8, past its header
    f.write(QByteArray(2000, '\xA5'));
}

// A sound table whose index has one key altered by hand in the index's own page.
void makeBadIndex(const QString& name)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(pathOf(name)).constData(), &db);
    sql(db, "CREATE TABLE T (K INTEGER, V TEXT)");
    sql(db, "CREATE INDEX I ON T (V)");
    for (int i = 0; i < 100; ++i)
        sql(db, QStringLiteral("INSERT INTO T VALUES (%1, 'v%2')").arg(i).arg(i, 4, 10, QChar('0')).toUtf8().constData());
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'I'", -1, &st, nullptr);
    sqlite3_step(st);
    const int root = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    QFile f(pathOf(name));
    f.open(QIODevice::ReadWrite);
    f.seek(qint64(root - 1) * 4096);
    QByteArray page = f.read(4096);
    const int at = page.indexOf("v0050");
    QVERIFY(at > 0);
    page[at] = 'w';
    f.seek(qint64(root - 1) * 4096);
    f.write(page);
}

QString integrityOf(const QString& file)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(file).constData(), &db);
    sqlite3_stmt* st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    else
        out = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

} // namespace

class TestRepair : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;

private slots:
    void init()
    {
        folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
    }
    void cleanup() { folder.reset(); }

    void question_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << 1 << "Deseja reparar o banco de dados existente?";
        QTest::newRow("two") << 2 << "Deseja reparar os 2 bancos de dados existentes?";
        QTest::newRow("many") << 31 << "Deseja reparar os 31 bancos de dados existentes?";
    }
    void question()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(repair::question(count), text);
    }

    void repairAllCompactsReportsAndSkips()
    {
        makeBloated("grande.db");
        makeDamaged("dano.db");
        QFile(pathOf("natu.db")).open(QIODevice::WriteOnly);  // any content: left alone
        // A scratch file left by an interrupted run does not block the run.
        QFile stale(pathOf(repair::kScratch));
        stale.open(QIODevice::WriteOnly);
        stale.write("lixo");
        stale.close();
        const qint64 before = QFileInfo(pathOf("grande.db")).size();
        const QByteArray users = digest("a5us.db"), damaged = digest("dano.db"), natu = digest("natu.db");

        const QStringList files = repair::databaseFiles();
        QVERIFY(files.contains("a5us.db") && files.contains("dano.db") && !files.contains(repair::kScratch));
        const repair::Run run = repair::repairAll(files);

        QVERIFY(QFileInfo(pathOf("grande.db")).size() < before / 10);
        QCOMPARE(rowsOf("grande.db"), 10);
        QCOMPARE(digest("a5us.db"), users);
        QCOMPARE(digest("natu.db"), natu);
        QVERIFY(!run.processed.contains("a5us.db") && !run.processed.contains("natu.db"));
        QVERIFY(run.processed.contains("dano.db") && run.processed.contains("grande.db"));
        QVERIFY(!QFile::exists(pathOf(repair::kScratch)));
        // The damaged file is recovered and its original kept, byte for byte, under a dated name.
        const repair::Outcome dano = *std::find_if(run.outcomes.cbegin(), run.outcomes.cend(),
                                                   [](const repair::Outcome& o) { return o.name == "dano.db"; });
        QVERIFY2(dano.status == repair::Status::Recovered, qPrintable(dano.detail));
        QVERIFY2(dano.kept.startsWith("dano.db.danificado-"), qPrintable(dano.kept));
        QCOMPARE(digest(dano.kept), damaged);
        QCOMPARE(integrityOf(pathOf("dano.db")), QString("ok"));
        const qint64 recovered = rowsOf("dano.db");
        QVERIFY2(recovered >= 300 && recovered < 400, qPrintable(QString::number(recovered)));
        QVERIFY(!repair::databaseFiles().contains(dano.kept));
        // The closing message says what was found and done, file by file, with the rows kept and
        // lost (here the row ids passed over stand for the lost rows: the table has no index to
        // count them).
        QCOMPARE(dano.tables.size(), 1);
        QCOMPARE(dano.tables[0].kept, recovered);
        const qint64 lost = dano.tables[0].lost;
        QVERIFY2(lost > 0 && recovered + lost <= 400, qPrintable(QString::number(lost)));
        QVERIFY2(run.message.contains(QString("dano.db: %1 linhas da tabela T recuperadas, %2 ilegíve%3; o original foi guardado como %4")
                                          .arg(recovered).arg(lost).arg(lost == 1 ? "l" : "is", dano.kept)) &&
                     run.message.contains("arquivos: sem danos, compactados."),
                 qPrintable(run.message));
        QVERIFY(!run.message.contains("grande.db"));
        // The installation's own files come through compacted and whole.
        for (const repair::Outcome& o : run.outcomes)
            if (o.name != "dano.db") QVERIFY2(o.status == repair::Status::Compacted, qPrintable(o.name + o.detail));
    }

    // The cash book with a page of its rows overwritten: its indexes still count every entry, so
    // the message (and the failure log) says how many were kept and how many could not be read.
    void recoveredCashBookCountsItsRows()
    {
        {
            db::Transaction tx("Caixa.Mdb");
            for (int i = 1; i <= 3103; ++i)
                QVERIFY(db::insertRow(tx, "Caixa.Mdb", "Cada", {{"codigo", QString("%1").arg(i, 7, 10, QChar('0'))},
                                                                 {"A1", "2026-03-01"}, {"A2", "Crédito"},
                                                                 {"A5", 10000 * i}, {"A6", QString(60, 'h')}}));
            QVERIFY(tx.commit().ok);
        }
        db::closeAll();
        // A leaf page of the table in the middle of it.
        QVERIFY(testing::damageLeafPage(pathOf("caixa.db"), "Cada", 20, 200, 3000));

        const repair::Run run = repair::repairOne("caixa.db");
        const repair::Outcome o = run.outcomes.value(0);
        QVERIFY2(o.status == repair::Status::Recovered, qPrintable(o.detail));
        QCOMPARE(o.tables.size(), 1);
        const qint64 kept = o.tables[0].kept, lost = o.tables[0].lost;
        QVERIFY2(lost > 0 && kept > 3000, qPrintable(QString("%1 %2").arg(kept).arg(lost)));
        QCOMPARE(kept + lost, qint64(3103));
        QCOMPARE(db::selectText("Caixa.Mdb", "SELECT COUNT(*) FROM Cada").toLongLong(), kept);
        // The day sums the balances read agree with the entries recovered, not with the lost ones.
        QCOMPARE(db::selectText("Caixa.Mdb", "SELECT SUM(N) FROM Cada_Dia").toLongLong(), kept);
        QCOMPARE(db::selectText("Caixa.Mdb", "SELECT SUM(A5) FROM Cada_Dia"),
                 db::selectText("Caixa.Mdb", "SELECT SUM(A5) FROM Cada"));
        const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
        const QString said = QString("caixa.db: %1 lançamentos recuperados, %2 ilegíve%3; o original foi guardado como %4")
                                 .arg(pt.toString(kept), pt.toString(lost), lost == 1 ? "l" : "is", o.kept);
        QCOMPARE(run.message, said + ".");
        QFile log(db::failureLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(log.readAll()).contains(said));
    }

    // The name-search index emptied behind its table: the file's own check finds nothing wrong,
    // the repair rebuilds it, says so, and the name is found again.
    void emptiedSearchIndexIsRebuilt()
    {
        {
            db::Transaction tx("Cada.Mdb");
            QVERIFY(db::insertRow(tx, "Cada.Mdb", "CADA", {{"CODIGO", "0001"}, {"A1", "JOÃO DA SILVA"}}));
            QVERIFY(db::insertRow(tx, "Cada.Mdb", "CADA", {{"CODIGO", "0002"}, {"A1", "MARIA SOUZA"}}));
            QVERIFY(tx.exec("INSERT INTO CADA_NOMES(CADA_NOMES) VALUES ('delete-all')"));
            QVERIFY(tx.commit().ok);
        }
        const auto found = [] {
            const db::SubstringFilter f = db::substringFilter("CADA_NOMES", "ID", "SILVA");
            return db::selectText("Cada.Mdb", "SELECT COUNT(*) FROM CADA WHERE " + f.condition, {f.value}).toInt();
        };
        QCOMPARE(found(), 0);
        QCOMPARE(db::selectText("Cada.Mdb", "PRAGMA integrity_check"), QString("ok"));
        const repair::Run run = repair::repairOne("cada.db");
        QCOMPARE(run.outcomes.value(0).status, repair::Status::Reindexed);
        QCOMPARE(run.message, QString("cada.db: índices danificados, reconstruídos; arquivo compactado."));
        QCOMPARE(found(), 1);
        // A second run finds it sound.
        QCOMPARE(repair::repairOne("cada.db").message, QString("Banco de Dados reparado com sucesso."));
        QCOMPARE(found(), 1);
    }

    void damagedIndexIsRebuilt()
    {
        makeBadIndex("indice.db");
        QVERIFY(integrityOf(pathOf("indice.db")) != "ok");
        const repair::Run run = repair::repairOne("indice.db");
        QCOMPARE(run.outcomes.value(0).status, repair::Status::Reindexed);
        QCOMPARE(integrityOf(pathOf("indice.db")), QString("ok"));
        QCOMPARE(rowsOf("indice.db"), 100);
        QCOMPARE(run.message, QString("indice.db: índices danificados, reconstruídos; arquivo compactado."));
        QCOMPARE(QDir(datafolder::path()).entryList({"indice.db*"}, QDir::Files), QStringList{"indice.db"});
    }

    void unrecoverableFileIsLeftAlone()
    {
        // Nothing readable: not even the header. The file stays as it was and says so.
        QFile f(pathOf("lixo.db"));
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(8192, '\x5A'));
        f.close();
        const QByteArray before = digest("lixo.db");
        const repair::Run run = repair::repairOne("lixo.db");
        QCOMPARE(run.outcomes.value(0).status, repair::Status::Damaged);
        QCOMPARE(digest("lixo.db"), before);
        QVERIFY2(run.message.startsWith("lixo.db: arquivo danificado; não foi possível recuperá-lo"), qPrintable(run.message));
        QVERIFY(!QFile::exists(pathOf(repair::kScratch)));
    }

    void fileInUseIsPassedOver()
    {
        makeBloated("grande.db");
        makeBloated("outro.db");
        sqlite3* other = nullptr;
        sqlite3_open(QFile::encodeName(pathOf("grande.db")).constData(), &other);
        QVERIFY(sql(other, "BEGIN EXCLUSIVE"));
        const QByteArray held = digest("grande.db");
        const qint64 before = QFileInfo(pathOf("outro.db")).size();
        const repair::Run run = repair::repairAll({"grande.db", "outro.db"});
        sql(other, "ROLLBACK");
        sqlite3_close(other);
        QCOMPARE(run.outcomes.size(), 2);
        QCOMPARE(run.outcomes[0].status, repair::Status::InUse);
        QCOMPARE(digest("grande.db"), held);
        QCOMPARE(run.outcomes[1].status, repair::Status::Compacted);
        QVERIFY(QFileInfo(pathOf("outro.db")).size() < before);
        QVERIFY(run.message.contains("grande.db: em uso em outra estação"));
    }

    void screenAsksAndLists()
    {
        makeBloated("grande.db");
        testing::PrompterScope prompter;
        REPARA screen;
        auto* files = screen.findChild<QListWidget*>("File1");
        auto* done = screen.findChild<QListWidget*>("List1");
        QVERIFY(files && done);
        const int listed = files->count();
        QVERIFY(listed > 2);

        // No changes nothing.
        const QByteArray before = digest("grande.db");
        prompter->answer(ui::Answer::No);
        screen.findChild<QPushButton*>("Command3")->click();
        QCOMPARE(prompter->last(), repair::question(listed));
        QCOMPARE(done->count(), 0);
        QCOMPARE(digest("grande.db"), before);

        prompter->clear();
        prompter->answer(ui::Answer::Yes);
        screen.findChild<QPushButton*>("Command3")->click();
        QCOMPARE(prompter->last(), QStringLiteral("Operação realizada com sucesso."));
        QCOMPARE(done->count(), listed - 2);  // a5us.db and natu.db left alone
        QVERIFY(digest("grande.db") != before);

        // One file by double click; none selected asks for one.
        prompter->clear();
        files->clearSelection();
        files->setCurrentItem(nullptr);
        screen.repairSelected();
        QCOMPARE(prompter->last(), QStringLiteral("Selecione o Banco de dados a ser reparado."));
        const auto found = files->findItems("grande.db", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        files->setCurrentItem(found.first());
        emit files->itemDoubleClicked(found.first());
        QCOMPARE(prompter->last(), QStringLiteral("Banco de Dados reparado com sucesso."));
        QCOMPARE(done->item(done->count() - 1)->text(), QStringLiteral("grande.db"));
        QVERIFY(!QFile::exists(pathOf(repair::kScratch)));
    }
};

QTEST_MAIN(TestRepair)
#include "test_repair.moc"
