// verdalcam-cli update against a real FTP server: newer files fetched, others left alone, the
// exit codes of a server that cannot be reached and of a bad command line.
#include "tests/support/FtpServer.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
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

    // The program itself: a newer copy of its own file on the server is fetched with the
    // templates, started once this run has released DATA.GDB, and this run ends (exit 0)
    // without showing its window.
    void programKendiniGunceller() {
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QTemporaryDir programKlasoru, veri;
        const QString program = programKlasoru.filePath(QStringLiteral("verdalcam"));
        QVERIFY(QFile::copy(QStringLiteral(VERDALCAM_APP), program));
        const auto olustur = runProcess(QStringLiteral(VERDALCAM_CLI),
                                        {"create", "--db", veri.filePath("DATA.GDB")});
        QCOMPARE(olustur.code, 0);
        const QString isaret = veri.filePath(QStringLiteral("yeni-basladi"));
        // The new program checks that it can open DATA.GDB at once.
        const QByteArray yeni =
            QStringLiteral("#!/bin/sh\n'%1' open --db '%2' > '%3.log' 2>&1 && echo tamam > '%3'\n")
                .arg(QStringLiteral(VERDALCAM_CLI), veri.filePath("DATA.GDB"), isaret)
                .toUtf8();
        // Newer than the copy just made.
        const QDateTime yarin = QDateTime::currentDateTime().addDays(1);
        s.dosyaKoy(QStringLiteral("verdalcam"), yeni, yarin);
        s.dosyaKoy(QStringLiteral("Maliyet.fr3"), "maliyet", yarin);

        QProcess p;
        p.setWorkingDirectory(veri.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VERDALCAM_FTP_HOST", s.host());
        env.insert("VERDALCAM_FTP_PORT", QString::number(s.port()));
        env.insert("VERDALCAM_FTP_USER", s.user());
        env.insert("VERDALCAM_FTP_PASSWORD", s.password());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, {});
        const bool bitti = p.waitForFinished(60000);
        if (!bitti)
            p.kill(); // the window was shown: the update did not happen
        QVERIFY(bitti);
        QCOMPARE(p.exitCode(), 0);
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(isaret) && t.elapsed() < 20000)
            QTest::qWait(50);
        QFile log(isaret + ".log");
        QVERIFY2(QFile::exists(isaret),
                 (log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray("not started")) +
                     p.readAllStandardError());
        QFile f(program);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), yeni);
        QVERIFY(QFile::exists(program + "_"));
        QFile m(veri.filePath(QStringLiteral("Maliyet.fr3")));
        QVERIFY(m.open(QIODevice::ReadOnly));
        QCOMPARE(m.readAll(), QByteArray("maliyet"));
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
