// The data folder at start: remembered files that went missing, an emptied folder, leftovers of
// an interrupted save over several files.
#include "common/datafolder.h"
#include "common/testing/testing.h"
#include "common/ui/screens.h"
#include "shell/ui/veri.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString pathOf(const QString& name) { return QDir(datafolder::path()).filePath(name); }

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A rollback journal still holding its undo, naming the super-journal of its save.
QByteArray hotJournal(const QString& superJournal)
{
    const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    QByteArray j = magic + QByteArray(512 - 8, '\0');
    const QByteArray name = superJournal.toUtf8();
    auto be32 = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i) b[i] = char((v >> (24 - 8 * i)) & 0xff);
        return b;
    };
    j += be32(0x40000001) + name + be32(quint32(name.size())) + be32(0) + magic;
    return j;
}

void age(const QString& path, int minutes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutes), QFileDevice::FileModificationTime));
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;

private slots:
    void init()
    {
        folder = std::make_unique<testing::ProgramFolder>();
        QVERIFY2(folder->ok(), qPrintable(folder->error()));
    }
    void cleanup() { folder.reset(); }

    void missingFileIsNamedAndCreatedOnlyOnYes()
    {
        QVERIFY(QFile::remove(pathOf("cada.db")));
        {
            testing::PrompterScope prompts;
            prompts->answer(ui::Answer::No);
            QVERIFY(!shell::prepareDataFolder());
            QCOMPARE(prompts->shown.size(), 1);
            QCOMPARE(prompts->shown[0].kind, QString("yesNo"));
            QVERIFY2(prompts->last().contains("cada.db") && prompts->last().contains(QDir::toNativeSeparators(datafolder::path())),
                     qPrintable(prompts->last()));
            QVERIFY(!QFile::exists(pathOf("cada.db")));
        }
        testing::PrompterScope prompts;
        prompts->answer(ui::Answer::Yes);
        QVERIFY(shell::prepareDataFolder());
        QVERIFY(QFile::exists(pathOf("cada.db")));
        // Laid out again, it is no longer missing: the next start asks nothing.
        prompts->clear();
        QVERIFY(shell::prepareDataFolder());
        QVERIFY(prompts->shown.isEmpty());
    }

    // What the subsystems register to be said at start (work cut off at the last run) is said
    // once the folder is ready, and nothing when they have nothing to say.
    void startNoticesAreSaid()
    {
        static QString notice;
        ui::registerStartNotice([] { return notice; });
        testing::PrompterScope prompts;
        QVERIFY(shell::prepareDataFolder());
        QVERIFY(prompts->shown.isEmpty());
        notice = QStringLiteral("Há reajuste de preços não concluído.");
        QVERIFY(shell::prepareDataFolder());
        QCOMPARE(prompts->messages(), QStringList{notice});
        notice.clear();
    }

    void emptiedFolderCreatesNothingOnNo()
    {
        // The folder's own record goes with its files (a share not mounted): the machine remembers.
        QDir dir(datafolder::path());
        QVERIFY(dir.removeRecursively());
        QVERIFY(QDir().mkpath(datafolder::path()));
        testing::PrompterScope prompts;
        prompts->answer(ui::Answer::No);
        QVERIFY(!shell::prepareDataFolder());
        QVERIFY2(prompts->last().contains("está vazia"), qPrintable(prompts->last()));
        QVERIFY(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }

    void newInstallationAndNewFilesAreLaidOutUnasked()
    {
        // A folder and machine that never saw the program.
        QTemporaryDir fresh, machine;
        datafolder::setPath(fresh.path());
        datafolder::setMachinePath(machine.path());
        testing::PrompterScope prompts;
        QVERIFY(shell::prepareDataFolder());
        QVERIFY(prompts->shown.isEmpty());
        QVERIFY(QFile::exists(pathOf("cada.db")));
        // A file this version brings that the records do not know (an earlier version had none).
        QVERIFY(QFile::remove(pathOf("gg.db")));
        QFile record(pathOf("bancos.lst"));
        QVERIFY(record.open(QIODevice::ReadOnly));
        QByteArray list = record.readAll();
        record.close();
        list.replace("gg.db\n", "");
        writeFile(pathOf("bancos.lst"), list);
        QSettings ini(QDir(machine.path()).filePath("pastas.ini"), QSettings::IniFormat);
        for (const QString& g : ini.childGroups()) {
            QStringList files = ini.value(g + "/bancos").toStringList();
            files.removeAll("gg.db");
            ini.setValue(g + "/bancos", files);
        }
        ini.sync();
        QVERIFY(shell::prepareDataFolder());
        QVERIFY(prompts->shown.isEmpty());
        QVERIFY(QFile::exists(pathOf("gg.db")));
    }

    void interruptedSaveOfAnotherFolderOpensNothing()
    {
        QVERIFY(QFile::remove(pathOf("gg.db")));
        const QString elsewhere = "/mnt/loja-antiga/otica";
        writeFile(pathOf("caixa.db-journal"), hotJournal(elsewhere + "/caixa.db-mj0A1B2C9D4"));
        testing::PrompterScope prompts;
        QVERIFY(!shell::prepareDataFolder());
        QCOMPARE(prompts->shown.size(), 1);
        QVERIFY2(prompts->last().contains(elsewhere) && prompts->last().contains("Nenhum arquivo foi aberto"),
                 qPrintable(prompts->last()));
        QVERIFY(QFile::exists(pathOf("caixa.db-journal")));
        QVERIFY(!QFile::exists(pathOf("gg.db")));
        // The same save recorded in this very folder is SQLite's own business: the start goes on.
        writeFile(pathOf("caixa.db-journal"), hotJournal(pathOf("caixa.db-mj0A1B2C9D4")));
        prompts->clear();
        prompts->answer(ui::Answer::Yes);
        QVERIFY(shell::prepareDataFolder());
    }

    // The folder records the path its stations reach it under; seen elsewhere it is taken over
    // only on Yes and only when no interrupted save waits to be undone under the old path.
    void folderSeenUnderAnotherPathIsTakenOverOnlyOnYes()
    {
        QCOMPARE(datafolder::recordedPath(), datafolder::stationPath());
        const QString recorded = "/mnt/servidor-antigo/otica";
        writeFile(pathOf("caminho.txt"), recorded.toUtf8() + "\n");
        const QString refusal = datafolder::pathConflictMessage(datafolder::stationPath(), recorded);
        QVERIFY(refusal.contains(recorded) && refusal.contains(QDir::toNativeSeparators(datafolder::stationPath())));
        {
            testing::PrompterScope prompts;
            prompts->answer(ui::Answer::No);
            QVERIFY(!shell::prepareDataFolder());
            QCOMPARE(prompts->shown.size(), 2);
            QCOMPARE(prompts->shown[0].kind, QString("yesNo"));
            QVERIFY(prompts->shown[0].text.contains(recorded));
            QCOMPARE(prompts->last(), refusal);
            QCOMPARE(datafolder::recordedPath(), recorded);
        }
        // A save interrupted here still waits to be undone (its super-journal is there): refused
        // without a question.
        writeFile(pathOf("caixa.db-journal"), hotJournal(pathOf("caixa.db-mj0A1B2C9D4")));
        writeFile(pathOf("caixa.db-mj0A1B2C9D4"), "caixa.db-journal");
        {
            testing::PrompterScope prompts;
            QVERIFY(!shell::prepareDataFolder());
            QCOMPARE(prompts->shown.size(), 1);
            QCOMPARE(prompts->last(), refusal);
            QCOMPARE(datafolder::recordedPath(), recorded);
        }
        // Its super-journal gone, the save was committed and nothing is left to undo: the leftover
        // journal does not stop the takeover, which is asked and done on Yes.
        QVERIFY(QFile::remove(pathOf("caixa.db-mj0A1B2C9D4")));
        testing::PrompterScope prompts;
        prompts->answer(ui::Answer::Yes);
        QVERIFY(shell::prepareDataFolder());
        QCOMPARE(prompts->shown.size(), 1);
        QCOMPARE(prompts->shown[0].kind, QString("yesNo"));
        QCOMPARE(datafolder::recordedPath(), datafolder::stationPath());
        QVERIFY(datafolder::pathConflict().isEmpty());
    }

    // A full disk at the first start is named as such, not as a file that could not be made:
    // on a small file system where the test may mount one, else from the engine's own text.
    void fullDiskAtFirstStartIsNamed()
    {
        const QString full = QStringLiteral("o disco da pasta de dados %1 está cheio").arg(QDir::toNativeSeparators(datafolder::path()));
        QVERIFY(datafolder::creationFailure("o arquivo de dados caixa.db", "database or disk is full").contains(full));
        QVERIFY(!datafolder::creationFailure("o arquivo de dados caixa.db", "unable to open database file").contains("cheio"));
        QTemporaryDir mountPoint, machine;
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=96k", "tmpfs", mountPoint.path()}) != 0)
            QSKIP("no small file system can be mounted here");
        const auto unmount = qScopeGuard([&] {
            datafolder::setPath(folder->path());
            QProcess::execute("umount", {mountPoint.path()});
        });
        datafolder::setPath(mountPoint.path());
        datafolder::setMachinePath(machine.path());
        testing::PrompterScope prompts;
        QVERIFY(!shell::prepareDataFolder());
        QVERIFY2(prompts->last().contains(QStringLiteral("o disco da pasta de dados %1 está cheio").arg(mountPoint.path())),
                 qPrintable(prompts->last()));
    }

    void onlyOldUnnamedSuperJournalsAreRemoved()
    {
        const QString orphan = pathOf("caixa.db-mj0A1B2C9D4"), recent = pathOf("caixa.db-mj111111922"),
                      named = pathOf("cada.db-mj2222229AB");
        for (const QString& p : {orphan, recent, named}) writeFile(p, "x");
        age(orphan, 11);
        age(named, 60);
        writeFile(pathOf("cada.db-journal"), hotJournal(named));
        QCOMPARE(datafolder::removeStaleSuperJournals(), 1);
        QVERIFY(!QFile::exists(orphan));
        QVERIFY(QFile::exists(recent) && QFile::exists(named));
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
