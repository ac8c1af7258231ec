// Printer-port documents through a real print system: a private cupsd started here (its own
// folders and port, nothing of the machine's own printing touched) with a raw queue whose device
// writes what it receives into a file, a queue that rejects jobs, and a server that never answers.
#include "common/core/printerport.h"
#include "common/datafolder.h"
#include "common/report/report.h"
#include "common/testing/testing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A listening socket that is never accepted from: connections open, requests go unanswered.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) return;
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~SilentServer()
    {
        if (fd >= 0) ::close(fd);
    }
};

int freePort()
{
    SilentServer s;
    return s.port;  // closed again when s goes: free for cupsd to take
}

// cupsd run in the foreground on a port of its own, configured in a temporary folder. Its
// backends are the system's, plus "capture", which writes each job's bytes to the file its
// device URI names.
class PrivateCups {
public:
    QString why;  // why it could not start
    QString server;

    bool start()
    {
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"});
        if (cupsd.isEmpty() || QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/sbin"}).isEmpty()) {
            why = "cupsd/lpadmin not installed (cups-daemon, cups-client)";
            return false;
        }
        if (!m_dir.isValid()) return fail("no temporary folder");
        const QString d = m_dir.path();
        for (const char* sub : {"cache", "state", "spool", "log", "tmp", "ppd", "bin/backend"}) QDir(d).mkpath(sub);
        // The system's server programs, with one backend of our own beside its backends.
        for (const QFileInfo& fi : QDir("/usr/lib/cups").entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (fi.fileName() != "backend") QFile::link(fi.filePath(), d + "/bin/" + fi.fileName());
        for (const QFileInfo& fi : QDir("/usr/lib/cups/backend").entryInfoList(QDir::Files))
            QFile::link(fi.filePath(), d + "/bin/backend/" + fi.fileName());
        const QString capture = d + "/bin/backend/capture";
        if (!writeFile(capture, "#!/bin/sh\n"
                                "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
                                "out=\"${DEVICE_URI#capture:}\"\n"
                                "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.tmp\"; else cat > \"$out.tmp\"; fi\n"
                                "mv \"$out.tmp\" \"$out\"\n"))
            return fail("cannot write the capture backend");
        // Run as the user that runs cupsd (0700: cupsd keeps its own user for it).
        QFile::setPermissions(capture, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const int port = freePort();
        server = QStringLiteral("127.0.0.1:%1").arg(port);
        const QByteArray conf = QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                               "DefaultAuthType None\n"
                                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                               "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                               "</Policy>\n")
                                    .arg(port)
                                    .toUtf8();
        const QByteArray files = QStringLiteral("ServerRoot %1\nCacheDir %1/cache\nStateDir %1/state\n"
                                                "RequestRoot %1/spool\nTempDir %1/tmp\nAccessLog %1/log/access_log\n"
                                                "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                                "ServerBin %1/bin\nDataDir /usr/share/cups\nSandboxing Relaxed\n")
                                     .arg(d)
                                     .toUtf8();
        if (!writeFile(d + "/cupsd.conf", conf) || !writeFile(d + "/cups-files.conf", files))
            return fail("cannot write the configuration");
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
        if (!m_cupsd.waitForStarted(5000)) return fail("cupsd did not start");
        qputenv("CUPS_SERVER", server.toUtf8());
        // Up when lpstat gets an answer from it.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            if (m_cupsd.state() != QProcess::Running)
                return fail("cupsd stopped: " + QString::fromLocal8Bit(m_cupsd.readAll()).trimmed() + " "
                            + QString::fromLocal8Bit(readAll(d + "/log/error_log")).right(300));
            QProcess lpstat;
            lpstat.start("lpstat", {"-r"});
            if (lpstat.waitForFinished(5000) && lpstat.readAllStandardOutput().contains("scheduler is running")) return true;
            QTest::qWait(100);
        }
        return fail("cupsd did not answer within 10 s");
    }

    // A raw queue whose jobs land in the returned file.
    QString addQueue(const QString& name, bool accepting = true)
    {
        const QString out = m_dir.filePath(name + ".out");
        // A scheduler just started may still be loading its backends: tried a few times.
        bool added = false;
        for (int i = 0; i < 10 && !added; ++i) {
            added = run("lpadmin", {"-p", name, "-E", "-v", "capture:" + out, "-m", "raw"}) == 0;
            if (!added) QTest::qWait(500);
        }
        if (!added) return {};
        if (!accepting && run("cupsreject", {name}) != 0) return {};
        return out;
    }

    ~PrivateCups()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(5000)) m_cupsd.kill();
            m_cupsd.waitForFinished(2000);
        }
        qunsetenv("CUPS_SERVER");
    }

private:
    bool fail(const QString& w)
    {
        why = w;
        return false;
    }
    static int run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(QStandardPaths::findExecutable(program, {"/usr/sbin", "/usr/bin", "/sbin"}), args);
        if (!p.waitForFinished(15000)) return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir m_dir {QDir::tempPath() + "/otica-cups-XXXXXX"};
    QProcess m_cupsd;
};

printerport::Document coupon()
{
    printerport::Document d;
    d.line(printerport::Line().at(7, "ÓTICA VISÃO").at(38, "1.234,50"));
    d.plainLine(QStringLiteral("Armação \u20ac 199,90"));
    d.blankLines(2);
    d.cut();
    return d;
}

} // namespace

class TestReportPort : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::ProgramFolder> folder;

private slots:
    void init()
    {
        folder = std::make_unique<testing::ProgramFolder>();
        printerport::setReceiptQueue({});
    }
    void cleanup()
    {
        printerport::setTimeLimit(0);
        printerport::setSpoolProgram({});
        folder.reset();
    }

    // A port document reaches a raw queue of a real print system byte for byte; a queue that
    // rejects jobs and a queue that does not exist are reported as not printed, the document kept.
    void throughARealPrintSystem()
    {
        PrivateCups cups;
        if (!cups.start()) QSKIP(qPrintable("no private print system: " + cups.why));
        const QString raw = cups.addQueue("recibos");
        const QString refused = cups.addQueue("fechada", false);
        QVERIFY(!raw.isEmpty() && !refused.isEmpty());
        QCOMPARE(printerport::queueState("recibos", 5000), printerport::QueueState::Accepting);
        QCOMPARE(printerport::queueState("fechada", 5000), printerport::QueueState::Refusing);
        QCOMPARE(printerport::queueState("nenhuma", 5000), printerport::QueueState::Missing);

        testing::PrompterScope prompter;
        printerport::setReceiptQueue("recibos");
        const printerport::Document d = coupon();
        QVERIFY(report::printDocument(d, "LPT1", "Cupom"));
        QVERIFY(prompter->shown.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(raw), 15000);
        QCOMPARE(readAll(raw), d.bytes());

        printerport::setReceiptQueue("fechada");
        QVERIFY(!report::printDocument(d, {}, "Cupom"));
        QCOMPARE(prompter->messages().size(), 1);
        QVERIFY2(prompter->last().startsWith("Não foi possível imprimir: a impressora fechada não está aceitando documentos. "
                                             "O documento foi guardado em "),
                 qPrintable(prompter->last()));
        QVERIFY(!QFile::exists(refused));

        printerport::setReceiptQueue("nenhuma");
        const auto r = printerport::send(d, {}, "Cupom");
        QVERIFY(!r.printed);
        QVERIFY2(r.message.startsWith("Não foi possível imprimir: a impressora nenhuma não existe no sistema de impressão."),
                 qPrintable(r.message));
        const QStringList kept = QDir(datafolder::path() + "/Impressos").entryList(QDir::Files);
        QCOMPARE(kept.size(), 2);
        for (const QString& k : kept) QCOMPARE(readAll(datafolder::path() + "/Impressos/" + k), d.bytes());
    }

    // A print system that takes the connection and never answers: given up at the time limit,
    // reported and kept; the window goes on painting meanwhile, behind a wait window.
    void printSystemThatNeverAnswers()
    {
        SilentServer silent;
        QVERIFY(silent.port > 0);
        qputenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(silent.port).toUtf8());
        printerport::setReceiptQueue("recibos");
        printerport::setTimeLimit(1500);
        testing::PrompterScope prompter;
        bool ticked = false, waitShown = false;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ticked = true;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) waitShown = true;
        });
        tick.start(200);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!report::printDocument(coupon(), {}, "Cupom"));
        const qint64 took = clock.elapsed();
        qunsetenv("CUPS_SERVER");
        QVERIFY2(took < 6000, qPrintable(QString::number(took)));
        QVERIFY(ticked);
        QVERIFY(waitShown);
        QCOMPARE(prompter->messages().size(), 1);
        QVERIFY2(prompter->last().startsWith("Não foi possível imprimir: o sistema de impressão não respondeu em 1 segundos. "
                                             "O documento foi guardado em "),
                 qPrintable(prompter->last()));
        QCOMPARE(QDir(datafolder::path() + "/Impressos").entryList(QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TestReportPort)
#include "test_report_port.moc"
