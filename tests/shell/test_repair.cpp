// Repair and compaction: a folder with a bloated file, a damaged one, one in use and the files
// left alone; the screen's question, its answers and its lists.
#include "common/datafolder.h"
#include "common/testing/testing.h"
#include "shell/core/repair.h"
#include "shell/ui/repara.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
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

void makeDamaged(const QString& name)
{
    makeBloated(name);
    QFile f(pathOf(name));
    f.open(QIODevice::ReadWrite);
    f.seek(4096 + 100);  // inside the table's pages, past the header
    f.write(QByteArray(8000, '\xA5'));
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
        QFile stale(pathOf("tmpz.db"));
        stale.open(QIODevice::WriteOnly);
        stale.write("lixo");
        stale.close();
        const qint64 before = QFileInfo(pathOf("grande.db")).size();
        const QByteArray users = digest("a5us.db"), damaged = digest("dano.db"), natu = digest("natu.db");

        const QStringList files = repair::databaseFiles();
        QVERIFY(files.contains("a5us.db") && files.contains("dano.db") && !files.contains("tmpz.db"));
        const repair::Run run = repair::repairAll(files);

        QVERIFY(QFileInfo(pathOf("grande.db")).size() < before / 10);
        QCOMPARE(rowsOf("grande.db"), 10);
        QCOMPARE(digest("a5us.db"), users);
        QCOMPARE(digest("natu.db"), natu);
        QCOMPARE(digest("dano.db"), damaged);
        QVERIFY(!run.processed.contains("a5us.db") && !run.processed.contains("natu.db"));
        QVERIFY(run.processed.contains("dano.db") && run.processed.contains("grande.db"));
        QVERIFY(!QFile::exists(pathOf("tmpz.db")));
        QVERIFY2(run.message.contains("dano.db está danificado e não foi alterado"), qPrintable(run.message));
        QVERIFY(!run.message.contains("grande.db"));
        // The installation's own files come through compacted and whole.
        for (const repair::Outcome& o : run.outcomes)
            if (o.name != "dano.db") QVERIFY2(o.status == repair::Status::Compacted, qPrintable(o.name + o.detail));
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
        QVERIFY(run.message.contains("grande.db está em uso em outra estação"));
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
        QCOMPARE(done->count(), listed - 1);  // a5us.db left alone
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
        QVERIFY(!QFile::exists(pathOf("tmp.db")));
    }
};

QTEST_MAIN(TestRepair)
#include "test_repair.moc"
