// The start lock belongs to the machine: separate programs (each with its own runtime folder
// standing for its machine) on one shared data folder.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

struct Station {
    QTemporaryDir runtime;
};

// Starts a program on the folder as seen from a machine; its first line says whether it got in.
// Without a machine, the copy starts without XDG_RUNTIME_DIR (its per-user folders under home).
std::unique_ptr<QProcess> start(const QString& folder, const Station* machine, QString* said, const QString& home = {})
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OTICA_PASTA", folder);
    if (machine) env.insert("XDG_RUNTIME_DIR", machine->runtime.path());
    else env.remove("XDG_RUNTIME_DIR");
    if (!home.isEmpty()) env.insert("XDG_CONFIG_HOME", home);
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(OTICA_PROBE), {});
    if (!p->waitForStarted(5000) || !p->waitForReadyRead(10000)) {
        *said = "sem resposta";
        return p;
    }
    *said = QString::fromUtf8(p->readLine()).trimmed();
    return p;
}

} // namespace

class TestInstance : public QObject {
    Q_OBJECT

private slots:
    void lockIsPerMachineAndFreedByACrash()
    {
        QTemporaryDir shared, otherFolder;
        Station one, two;
        for (Station* s : {&one, &two}) QFile::setPermissions(s->runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QString said;

        auto first = start(shared.path(), &one, &said);
        QCOMPARE(said, QString("livre"));
        // Another station on the same folder starts normally.
        auto station2 = start(shared.path(), &two, &said);
        QCOMPARE(said, QString("livre"));
        // A second copy on the first machine is refused; on another folder it is not.
        auto again = start(shared.path(), &one, &said);
        QCOMPARE(said, QString("ocupado"));
        QVERIFY(again->waitForFinished(5000));
        auto elsewhere = start(otherFolder.path(), &one, &said);
        QCOMPARE(said, QString("livre"));

        // The first copy dies without cleaning up: the next start on that machine goes in.
        first->kill();
        QVERIFY(first->waitForFinished(5000));
        auto after = start(shared.path(), &one, &said);
        QCOMPARE(said, QString("livre"));
        QVERIFY(QDir(shared.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        for (auto* p : {station2.get(), elsewhere.get(), after.get()}) {
            p->closeWriteChannel();
            QVERIFY(p->waitForFinished(5000));
        }
    }

    // A second copy is refused when it reaches the folder through a symbolic link, and when it
    // runs without XDG_RUNTIME_DIR beside one that also has none.
    void lockFollowsTheFolderNotHowItIsReached()
    {
        QTemporaryDir shared, links, home;
        QVERIFY(QFile::link(shared.path(), links.path() + "/atalho"));
        Station one;
        QFile::setPermissions(one.runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QString said;
        auto first = start(shared.path(), &one, &said);
        QCOMPARE(said, QString("livre"));
        auto linked = start(links.path() + "/atalho", &one, &said);
        QCOMPARE(said, QString("ocupado"));
        QVERIFY(linked->waitForFinished(5000));

        auto bare = start(shared.path(), nullptr, &said, home.path());
        QCOMPARE(said, QString("livre"));
        auto bareAgain = start(links.path() + "/atalho", nullptr, &said, home.path());
        QCOMPARE(said, QString("ocupado"));
        QVERIFY(bareAgain->waitForFinished(5000));
        for (auto* p : {first.get(), bare.get()}) {
            p->closeWriteChannel();
            QVERIFY(p->waitForFinished(5000));
        }
    }
};

QTEST_GUILESS_MAIN(TestInstance)
#include "test_instance.moc"
