// Which database locations are a file on a Firebird server and which a file on this PC.
#include "store/Address.h"

#include <QTest>

using namespace vc::store;

// Data-driven check that serverAddress and isServerAddress agree on every location, and that each
// server location splits into host, port and path.
class TestAddress : public QObject {
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
};

void TestAddress::rule_data() {
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("path");
    // Local rows leave host and path empty and port 0. rule() returns before reading those columns
    // when server is false.
    auto local = [](const char *name, const QString &text) {
        QTest::newRow(name) << text << false << QString() << 0 << QString();
    };
    local("plain name", QStringLiteral("DATA.GDB"));
    local("absolute", QStringLiteral("/home/ofis/DATA.GDB"));
    // A single letter before the colon is read as a drive, so the location stays local. Compare
    // "pc:DATA.GDB" below, where two letters make a host.
    local("windows drive", QStringLiteral("C:\\VERI\\DATA.GDB"));
    local("windows drive slash", QStringLiteral("d:/veri/DATA.GDB"));
    local("colon in a folder name", QStringLiteral("/srv/ofis:2024/DATA.GDB"));
    local("relative folder with colon", QStringLiteral("./ofis:2024/DATA.GDB"));
    local("nothing after the colon", QStringLiteral("sunucu:"));
    // An invalid port before the colon makes the whole location local, not a server without a
    // port. Here the port is not a number, then 70000, then 0.
    local("port not a number", QStringLiteral("sunucu/gds:/x/DATA.GDB"));
    local("port out of range", QStringLiteral("sunucu/70000:/x/DATA.GDB"));
    local("port zero", QStringLiteral("sunucu/0:/x/DATA.GDB"));
    local("windows share", QStringLiteral("\\\\sunucu\\veri:x\\DATA.GDB"));
    local("empty", QString());
    // Expected port 0 means no port was given; only a "/port" part sets it.
    QTest::newRow("host and path")
        << QStringLiteral("sunucu:/var/lib/firebird/DATA.GDB") << true << QStringLiteral("sunucu")
        << 0 << QStringLiteral("/var/lib/firebird/DATA.GDB");
    QTest::newRow("ip, port") << QStringLiteral("192.168.1.10/3051:/veri/DATA.GDB") << true
                              << QStringLiteral("192.168.1.10") << 3051
                              << QStringLiteral("/veri/DATA.GDB");
    QTest::newRow("host with a windows path")
        << QStringLiteral("ofis-pc.local:C:\\VERI\\DATA.GDB") << true
        << QStringLiteral("ofis-pc.local") << 0 << QStringLiteral("C:\\VERI\\DATA.GDB");
    QTest::newRow("two letter host") << QStringLiteral("pc:DATA.GDB") << true
                                     << QStringLiteral("pc") << 0 << QStringLiteral("DATA.GDB");
    QTest::newRow("ipv6") << QStringLiteral("[::1]/3050:/veri/DATA.GDB") << true
                          << QStringLiteral("[::1]") << 3050 << QStringLiteral("/veri/DATA.GDB");
    QTest::newRow("alias on the server")
        << QStringLiteral("localhost:verdal") << true << QStringLiteral("localhost") << 0
        << QStringLiteral("verdal");
}

void TestAddress::rule() {
    QFETCH(QString, location);
    QFETCH(bool, server);
    const std::optional<ServerAddress> a = serverAddress(location);
    QCOMPARE(a.has_value(), server);
    QCOMPARE(isServerAddress(location), server);
    // Local locations get the fixed default login checked here.
    if (!server) {
        QCOMPARE(loginFor(location).user, QStringLiteral("SYSDBA"));
        QCOMPARE(loginFor(location).password, QStringLiteral("masterkey"));
        return;
    }
    QTEST(a->host, "host");
    QTEST(a->port, "port");
    QTEST(a->path, "path");
    // A server location is shown exactly as it was written.
    QCOMPARE(displayLocation(location), location);
}

QTEST_GUILESS_MAIN(TestAddress)
#include "tst_address.moc"
