// verdalcam-cli update against a real FTP server: newer files fetched, others left alone, the
// exit codes of a server that cannot be reached and of a bad command line.
#include "tests/support/FtpServer.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using vc::test::FtpServer;
using vc::test::runProcess;

class TstUpdateCli : public QObject {
    Q_OBJECT
private slots:
    void update() {
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        const QDateTime uzak = QDateTime::currentDateTime().addDays(-1);
        s.dosyaKoy(QStringLiteral("OlcuRapor.fr3"), "yeni olcu", uzak);
        s.dosyaKoy(QStringLiteral("CamRapor.fr3"), "yeni cam", uzak);
        QTemporaryDir dir;
        {
            QFile f(dir.filePath(QStringLiteral("CamRapor.fr3")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("benim cam"); // written now: later than the server copy
        }
        const auto r = runProcess(QStringLiteral(VERDALCAM_CLI),
                                  {"update", "--dir", dir.path(), "--host", s.host(), "--port",
                                   QString::number(s.port()), "--user", s.user(), "--password",
                                   s.password(), "OlcuRapor.fr3", "CamRapor.fr3", "Maliyet.fr3"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(
            r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            QStringList({"OlcuRapor.fr3: indirildi", "CamRapor.fr3: sunucuda daha yeni kopya yok",
                         "Maliyet.fr3: sunucuda daha yeni kopya yok"}));
        QFile f(dir.filePath(QStringLiteral("OlcuRapor.fr3")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("yeni olcu"));
        QFile c(dir.filePath(QStringLiteral("CamRapor.fr3")));
        QVERIFY(c.open(QIODevice::ReadOnly));
        QCOMPARE(c.readAll(), QByteArray("benim cam"));

        // Wrong password: the server cannot be used, exit 1 with the reason.
        const auto yanlis = runProcess(QStringLiteral(VERDALCAM_CLI),
                                       {"update", "--dir", dir.path(), "--host", s.host(), "--port",
                                        QString::number(s.port()), "--user", s.user(), "--password",
                                        "yanlis", "OlcuRapor.fr3"});
        QCOMPARE(yanlis.code, 1);
        QVERIFY2(yanlis.err.contains(QStringLiteral("bağlanılamadı")), qPrintable(yanlis.err));
    }

    void kullanim_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no files") << QStringList{"update", "--dir", ".", "--host", "127.0.0.1"};
        QTest::newRow("no dir") << QStringList{"update", "--host", "127.0.0.1", "a.fr3"};
        QTest::newRow("bad port") << QStringList{"update", "--dir",  ".", "--host",
                                                 "h",      "--port", "x", "a.fr3"};
        QTest::newRow("unknown option")
            << QStringList{"update", "--dir", ".", "--host", "h", "--foo", "a.fr3"};
    }
    void kullanim() {
        QFETCH(QStringList, args);
        const auto r = runProcess(QStringLiteral(VERDALCAM_CLI), args);
        QCOMPARE(r.code, 2);
    }

    // A folder part in a file name is refused; nothing is written outside the folder.
    void klasorDisinaYazmaz() {
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QTemporaryDir dir;
        const auto r = runProcess(QStringLiteral(VERDALCAM_CLI),
                                  {"update", "--dir", dir.path(), "--host", s.host(), "--port",
                                   QString::number(s.port()), "--user", s.user(), "--password",
                                   s.password(), "../x.fr3"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("geçersiz")), qPrintable(r.err));
    }
};

QTEST_MAIN(TstUpdateCli)
#include "tst_update_cli.moc"
