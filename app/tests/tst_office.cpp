// The program's start on an office database over a Firebird server: the address from the
// data folder's VERITABANI.INI or the environment, and a server that does not answer.
#include "app/Main.h"
#include "app/Startup.h"
#include "store/Address.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/FirebirdServer.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTableView>
#include <QtTest>

using namespace vc;
using namespace vc::app;
using vc::test::FirebirdServer;
using vc::test::MessageAnswers;
using vc::test::TempDb;

// startOverServer runs once for each row added in startOverServer_data.
class TestOffice : public QObject {
    Q_OBJECT
private slots:
    void startOverServer_data();
    void startOverServer();
};

// The rows cover the address from VERITABANI.INI or from VERDALCAM_DB with a running server, and
// the ini file with a server stopped before start-up; no row pairs the environment with a stopped
// server.
void TestOffice::startOverServer_data() {
    QTest::addColumn<bool>("fromIni");
    QTest::addColumn<bool>("serverRunning");
    QTest::newRow("VERITABANI.INI, server running") << true << true;
    QTest::newRow("environment, server running") << false << true;
    QTest::newRow("VERITABANI.INI, server stopped") << true << false;
}

void TestOffice::startOverServer() {
    QFETCH(bool, fromIni);
    QFETCH(bool, serverRunning);
    // Each data row starts its own server, so rows share no database.
    FirebirdServer server;
    QVERIFY2(server.ok(), qPrintable(server.error()));
    const QString address = server.address();
    {
        // The login is exported only for createDatabase and TDM, then removed at the end of the
        // block, so the program under test must take it from the ini file or the environment set
        // below.
        server.exportLogin();
        store::createDatabase(address, true);
        // dm goes out of scope at the block's end, before startProgram opens the same database.
        store::TDM dm(address);
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
        dm.T_Cari->append();
        dm.T_Cari->setValue(QStringLiteral("UNVAN"), QStringLiteral("Ofisteki Müşteri"));
        dm.T_Cari->post();
        dm.IBTr.CommitRetaining();
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
    }
    TempDb folder(false, false); // the data folder (working folder) without DATA.GDB
    QVERIFY2(folder.ok(), qPrintable(folder.error()));
    if (fromIni) {
        QFile ini(QDir(folder.dir()).filePath(store::settingsFileName()));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The ini file carries the address, user and password under [Veritabani].
        ini.write(QStringLiteral("[Veritabani]\nAdres=%1\nKullanici=%2\nSifre=%3\n")
                      .arg(address, server.user(), server.password())
                      .toUtf8());
        ini.close();
    } else {
        qputenv("VERDALCAM_DB", address.toUtf8());
        // Without the ini file, the address comes from VERDALCAM_DB and the login from the
        // exported variables.
        server.exportLogin();
    }
    // The server is stopped after the database was made, so the address exists but does not
    // answer.
    if (!serverRunning)
        server.stop();
    MessageAnswers answers;
    auto p = startProgram(store::databaseLocation(folder.dir()));
    // Removed right after start-up so they do not carry into the next data row.
    qunsetenv("VERDALCAM_DB");
    qunsetenv("ISC_USER");
    qunsetenv("ISC_PASSWORD");
    QVERIFY(p->mainWindow);
    QVERIFY(!QFileInfo::exists(folder.path())); // nothing made on this PC
    p->mainWindow->show();
    auto *grid = p->mainWindow->findChild<QTableView *>(QStringLiteral("cxGrid1"));
    QVERIFY(grid);
    if (serverRunning) {
        QVERIFY2(p->dm->IsOpen(), qPrintable(p->dm->OpenError()));
        QCOMPARE(answers.count(), 0);
        // One row, the customer posted above, whose title is in column 0.
        QCOMPARE(grid->model()->rowCount(), 1);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("Ofisteki Müşteri"));
    } else {
        // One message, no offer to create a database here, and the window with empty lists.
        QVERIFY(!p->dm->IsOpen());
        QCOMPARE(answers.count(), 1);
        QVERIFY2(answers.last().contains(QStringLiteral("sunucusuna bağlanılamadı")),
                 qPrintable(answers.last()));
        // The message names the address that could not be reached.
        QVERIFY2(answers.last().contains(address), qPrintable(answers.last()));
        // With no connection, the grid is shown with no rows.
        QCOMPARE(grid->model()->rowCount(), 0);
    }
}

QTEST_MAIN(TestOffice)
#include "tst_office.moc"
