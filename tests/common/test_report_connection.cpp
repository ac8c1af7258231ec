// The connection kind from what the system reports.
#include "common/report/connection.h"

#include <QTest>

using net::ConnectionFacts;
using Medium = ConnectionFacts::Medium;

// Lets kinds_data() store the struct as a table column and kinds() fetch it back by type.
Q_DECLARE_METATYPE(ConnectionFacts)

class TestConnection : public QObject {
    Q_OBJECT
private slots:
    void kinds_data()
    {
        QTest::addColumn<ConnectionFacts>("facts");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("kind");
        // Sets known on each result; the last two rows skip this helper and leave known at its
        // default.
        const auto backend = [](bool online, Medium m, bool proxy = false, bool disconnected = false) {
            ConnectionFacts f;
            f.known = true;
            f.online = online;
            f.medium = m;
            f.proxy = proxy;
            f.disconnected = disconnected;
            return f;
        };
        QTest::newRow("ethernet") << backend(true, Medium::Ethernet) << true << "LAN";
        // The proxy flag is set too, yet a recognised medium wins: LAN here, while the same flag
        // with an Unknown medium gives Proxy.
        QTest::newRow("wifi") << backend(true, Medium::WiFi, true) << true << "LAN";
        QTest::newRow("cellular") << backend(true, Medium::Cellular) << true << "Modem";
        QTest::newRow("proxy") << backend(true, Medium::Unknown, true) << true << "Proxy";
        QTest::newRow("bluetooth") << backend(true, Medium::Bluetooth) << true << "Remota";
        QTest::newRow("unknown medium") << backend(true, Medium::Unknown) << true << "Configurada";
        // The kind doesn't depend on being online: the medium still yields LAN although the result
        // is false.
        QTest::newRow("local only") << backend(false, Medium::Ethernet) << false << "LAN";
        QTest::newRow("disconnected") << backend(false, Medium::Unknown, false, true) << false << "Offline";
        ConnectionFacts up;
        up.interfaceUp = true;
        // With no medium given, interfaceUp alone is enough for true and LAN.
        QTest::newRow("no backend, interface up") << up << true << "LAN";
        QTest::newRow("no backend, nothing") << ConnectionFacts() << false << "Offline";
    }
    void kinds()
    {
        QFETCH(ConnectionFacts, facts);
        QFETCH(bool, connected);
        QFETCH(QString, kind);
        // Matches no expected kind, so a call that leaves the output untouched fails the second
        // comparison, also when it returns false.
        QString got = "antes";
        QCOMPARE(net::connectionKind(facts, got), connected);
        QCOMPARE(got, kind);
    }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "test_report_connection.moc"
