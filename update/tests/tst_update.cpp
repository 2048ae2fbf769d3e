// The update download against a real FTP server on 127.0.0.1: the newer-file test, the backup
// under "_" and its removal at the next run, broken transfers that put the old copy back, a
// server that does not answer, the start-up step and the window's progress texts.
#include "core/Error.h"
#include "tests/support/FtpServer.h"
#include "update/Guncelleme.h"
#include "update/Update.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <utime.h>

using namespace vc::update;
using vc::test::FtpServer;

namespace {

// A fixed server time on an even second, as the server's MDTM digits.
const QDateTime kUzakUtc = QDateTime(QDate(2024, 5, 6), QTime(10, 20, 30), Qt::UTC);

// The local time that shows the same digits as the server's MDTM (the program reads the
// server's time as local time), moved by `saniye`.
QDateTime yerelKarsilik(qint64 saniye) {
    return QDateTime(kUzakUtc.date(), kUzakUtc.time()).addSecs(saniye);
}

void dosyaYaz(const QString &yol, const QByteArray &icerik,
              const std::optional<QDateTime> &zaman = std::nullopt) {
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(icerik);
    f.close();
    if (zaman) {
        struct utimbuf t;
        t.actime = t.modtime = static_cast<time_t>(zaman->toSecsSinceEpoch());
        QCOMPARE(utime(QFile::encodeName(yol).constData(), &t), 0);
    }
}

QByteArray oku(const QString &yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

FtpAyarlari ayarlar(const FtpServer &s) {
    FtpAyarlari a;
    a.host = s.host();
    a.port = s.port();
    a.user = s.user();
    a.password = s.password();
    return a;
}

QByteArray icerik(int n, char tohum) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(tohum + i * 7 + i / 251);
    return b;
}

} // namespace

class TstUpdate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // --- the newer-file test, no server --------------------------------------------------
    void yeniSurum_data() {
        QTest::addColumn<bool>("uzakVar");
        QTest::addColumn<int>("uzakSaniye"); // the server's time from the fixed even second
        QTest::addColumn<bool>("yerelVar");
        QTest::addColumn<int>("yerelSaniye");
        QTest::addColumn<bool>("beklenen");
        QTest::newRow("server cannot tell") << false << 0 << true << -100 << false;
        QTest::newRow("no local file") << true << 0 << false << 0 << true;
        QTest::newRow("local older by 4 s") << true << 0 << true << -4 << true;
        QTest::newRow("local older by 2 s") << true << 0 << true << -2 << true;
        QTest::newRow("same time") << true << 0 << true << 0 << false;
        QTest::newRow("local later") << true << 0 << true << 60 << false;
        // Two-second resolution of the local time: an odd second falls to the even one below.
        QTest::newRow("local 1 s later, even server") << true << 0 << true << 1 << false;
        QTest::newRow("local 1 s earlier, even server") << true << 0 << true << -1 << true;
        QTest::newRow("same odd second") << true << 1 << true << 1 << true;
        QTest::newRow("local 1 s later, odd server") << true << 1 << true << 2 << false;
    }
    void yeniSurum() {
        QFETCH(bool, uzakVar);
        QFETCH(int, uzakSaniye);
        QFETCH(bool, yerelVar);
        QFETCH(int, yerelSaniye);
        QFETCH(bool, beklenen);
        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("OlcuRapor.fr3"));
        if (yerelVar)
            dosyaYaz(yol, "x", yerelKarsilik(yerelSaniye));
        const std::optional<QDateTime> uzak =
            uzakVar ? std::optional<QDateTime>(yerelKarsilik(uzakSaniye)) : std::nullopt;
        QCOMPARE(yeniSurumVar(uzak, yol), beklenen);
    }

    void megabayt_data() {
        QTest::addColumn<qint64>("bayt");
        QTest::addColumn<QString>("nokta");
        QTest::addColumn<QString>("metin");
        QTest::newRow("Turkish") << qint64(12345678) << QStringLiteral(",")
                                 << QStringLiteral("12,35 MB");
        QTest::newRow("English") << qint64(12345678) << QStringLiteral(".")
                                 << QStringLiteral("12.35 MB");
        QTest::newRow("zero") << qint64(0) << QStringLiteral(",") << QStringLiteral("0,00 MB");
        QTest::newRow("half rounds up")
            << qint64(5000) << QStringLiteral(",") << QStringLiteral("0,01 MB");
        QTest::newRow("just below half")
            << qint64(4999) << QStringLiteral(",") << QStringLiteral("0,00 MB");
        QTest::newRow("large") << qint64(5000000000) << QStringLiteral(",")
                               << QStringLiteral("5000,00 MB");
    }
    void megabayt() {
        QFETCH(qint64, bayt);
        QFETCH(QString, nokta);
        QFETCH(QString, metin);
        QCOMPARE(megabaytMetni(bayt, nokta.at(0)), metin);
    }

    void ilerlemeMetni() {
        TFormUpdate form(FtpAyarlari{});
        form.WorkCountMax = 12345678;
        form.IdFTP1WorkBegin(12345678);
        auto *l3 = form.findChild<QLabel *>(QStringLiteral("Label3"));
        auto *g = form.findChild<QProgressBar *>(QStringLiteral("G"));
        QCOMPARE(l3->text(), QStringLiteral("0.00 MB / 12,35 MB"));
        QCOMPARE(g->maximum(), 12345678);
        QCOMPARE(g->value(), 0);
        form.IdFTP1Work(6000000);
        QCOMPARE(l3->text(), QStringLiteral("6,00 MB / 12,35 MB"));
        QCOMPARE(g->value(), 6000000);
        QCOMPARE(form.size(), QSize(502, 105));
    }

    // --- against the server -----------------------------------------------------------------
    void uzakZamanYerelOkunur() {
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        s.dosyaKoy(QStringLiteral("OlcuRapor.fr3"), "x", kUzakUtc);
        FtpIstemci istemci(ayarlar(s));
        QVERIFY(istemci.baglan());
        const auto zaman = istemci.degisimZamani(QStringLiteral("OlcuRapor.fr3"));
        QVERIFY(zaman.has_value());
        QCOMPARE(*zaman, yerelKarsilik(0)); // the server's digits 10:20:30, as local time
        QVERIFY(!istemci.degisimZamani(QStringLiteral("Yok.fr3")).has_value());
    }

    void yeniSablonAlinirEskisiYedeklenir() {
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        const QByteArray yeni = icerik(300000, 'a');
        s.dosyaKoy(QStringLiteral("OlcuRapor.fr3"), yeni, kUzakUtc);
        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("OlcuRapor.fr3"));
        dosyaYaz(yol, "eski", yerelKarsilik(-4));

        TFormUpdate form(ayarlar(s));
        form.Klasor = dir.path();
        form.Aktar(QStringLiteral("OlcuRapor.fr3"), false, true);
        QCOMPARE(oku(yol), yeni);
        QCOMPARE(oku(yedekAdi(yol)), QByteArray("eski"));
        QVERIFY(form.BaslatilacakDosya.isEmpty());
        QCOMPARE(form.Xfilename, QStringLiteral("OlcuRapor.fr3"));
        QCOMPARE(form.WorkCountMax, qint64(yeni.size()));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("OlcuRapor.fr3"));
        QCOMPARE(form.findChild<QLabel *>(QStringLiteral("Label3"))->text(),
                 QStringLiteral("0,30 MB / 0,30 MB"));
        auto *g = form.findChild<QProgressBar *>(QStringLiteral("G"));
        QVERIFY(g->isVisible());
        QCOMPARE(g->value(), g->maximum());

        // The next run: the fetched file is not newer any more (it carries the download time),
        // and the backup goes.
        TFormUpdate sonraki(ayarlar(s));
        sonraki.Klasor = dir.path();
        sonraki.Aktar(QStringLiteral("OlcuRapor.fr3"), false, true);
        QVERIFY(!QFile::exists(yedekAdi(yol)));
        QCOMPARE(oku(yol), yeni);
    }

    void eskiDegilseAlinmaz_data() {
        QTest::addColumn<int>("yerelSaniye");
        QTest::newRow("same time") << 0;
        QTest::newRow("local later") << 3600;
    }
    void eskiDegilseAlinmaz() {
        QFETCH(int, yerelSaniye);
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        s.dosyaKoy(QStringLiteral("CamRapor.fr3"), "sunucudaki", kUzakUtc);
        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("CamRapor.fr3"));
        dosyaYaz(yol, "benim", yerelKarsilik(yerelSaniye));
        TFormUpdate form(ayarlar(s));
        form.Klasor = dir.path();
        form.Aktar(QStringLiteral("CamRapor.fr3"), false, true);
        QCOMPARE(oku(yol), QByteArray("benim"));
        QVERIFY(!QFile::exists(yedekAdi(yol)));
        QVERIFY(!form.findChild<QProgressBar *>(QStringLiteral("G"))->isVisible());
        QVERIFY(!form.isVisible());
    }

    void yerelDosyaYoksaAlinir() {
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        s.dosyaKoy(QStringLiteral("Maliyet.fr3"), "maliyet", kUzakUtc);
        QTemporaryDir dir;
        FtpIstemci istemci(ayarlar(s));
        QVERIFY(dosyaAktar(istemci, dir.path(), QStringLiteral("Maliyet.fr3")));
        QCOMPARE(oku(dir.filePath(QStringLiteral("Maliyet.fr3"))), QByteArray("maliyet"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Maliyet.fr3_"))));
        // A file the server does not have: nothing happens.
        QVERIFY(!dosyaAktar(istemci, dir.path(), QStringLiteral("Yok.fr3")));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Yok.fr3"))));
    }

    // A transfer that breaks leaves the previous copy under its own name and nothing else.
    void bozukAktarim_data() {
        QTest::addColumn<QString>("nasil");
        QTest::newRow("server killed half-way") << QStringLiteral("kill");
        QTest::newRow("server stalls half-way") << QStringLiteral("stall");
        QTest::newRow("server reports a larger size") << QStringLiteral("short");
    }
    void bozukAktarim() {
        QFETCH(QString, nasil);
        const bool kisa = nasil == QLatin1String("short");
        FtpServer s(kisa ? 0 : 400000, kisa ? 10 : 0);
        QVERIFY2(s.ok(), qPrintable(s.error()));
        s.dosyaKoy(QStringLiteral("OlcuRapor.fr3"), icerik(2000000, 'q'), kUzakUtc);
        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("OlcuRapor.fr3"));
        dosyaYaz(yol, "eski sablon", yerelKarsilik(-10));
        FtpAyarlari a = ayarlar(s);
        a.durmaSuresiSn = 2;
        FtpIstemci istemci(a);
        AktarimGozlemcisi g;
        bool yapildi = false;
        g.ilerledi = [&](qint64 n) {
            if (yapildi || n < 500000)
                return;
            yapildi = true;
            if (nasil == QLatin1String("kill"))
                s.durdur();
            else if (nasil == QLatin1String("stall"))
                s.duraklat();
        };
        QVERIFY_THROWS_EXCEPTION(
            vc::Error, dosyaAktar(istemci, dir.path(), QStringLiteral("OlcuRapor.fr3"), g));
        s.surdur();
        QVERIFY(kisa || yapildi);
        QCOMPARE(oku(yol), QByteArray("eski sablon"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"OlcuRapor.fr3"});
    }

    // A server that does not answer costs one connect time-out, however many files are asked.
    void sunucuCevapVermez_data() {
        QTest::addColumn<QString>("nasil");
        QTest::newRow("accepts, never greets") << QStringLiteral("silent");
        QTest::newRow("connection refused") << QStringLiteral("refused");
    }
    void sunucuCevapVermez() {
        QFETCH(QString, nasil);
        QTcpServer sessiz; // the kernel completes the handshake; nobody ever speaks
        QVERIFY(sessiz.listen(QHostAddress::LocalHost));
        FtpAyarlari a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = sessiz.serverPort();
        if (nasil == QLatin1String("refused"))
            sessiz.close();
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("verdalcam"));
        dosyaYaz(program, "program", yerelKarsilik(-100));
        QElapsedTimer t;
        t.start();
        const QString baslat = baslangicGuncellemesi(program, dir.path(), a);
        const qint64 ms = t.elapsed();
        qInfo("start-up update step with a server that %s: %lld ms", qPrintable(nasil), ms);
        QVERIFY(baslat.isEmpty());
        QCOMPARE(oku(program), QByteArray("program"));
        QVERIFY2(ms < 10000, qPrintable(QString::number(ms))); // one time-out of 3 s, not four
    }

    // A server that logs us in and then stops answering: the question times out and the
    // client counts as not connected, so start-up asks for no further file.
    void sunucuGirisSonrasiSusar() {
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        s.dosyaKoy(QStringLiteral("OlcuRapor.fr3"), "x", kUzakUtc);
        FtpAyarlari a = ayarlar(s);
        a.durmaSuresiSn = 2;
        FtpIstemci istemci(a);
        QVERIFY(istemci.baglan());
        s.duraklat();
        QVERIFY(!istemci.degisimZamani(QStringLiteral("OlcuRapor.fr3")).has_value());
        QVERIFY(!istemci.bagli());
        s.surdur();
    }

    // The four calls of start-up: a newer program file is fetched and kept to be started, the
    // templates are fetched into their folder all the same.
    void baslangicAdimi() {
        FtpServer s;
        QVERIFY2(s.ok(), qPrintable(s.error()));
        QTemporaryDir programKlasoru, veriKlasoru;
        const QString program = programKlasoru.filePath(QStringLiteral("verdalcam-x"));
        const QString isaret = veriKlasoru.filePath(QStringLiteral("basladi"));
        const QByteArray yeniProgram =
            QStringLiteral("#!/bin/sh\necho yeni > '%1'\n").arg(isaret).toUtf8();
        s.dosyaKoy(QStringLiteral("verdalcam-x"), yeniProgram, kUzakUtc);
        s.dosyaKoy(QStringLiteral("OlcuRapor.fr3"), "olcu", kUzakUtc);
        s.dosyaKoy(QStringLiteral("CamRapor.fr3"), "cam", kUzakUtc);
        // Maliyet.fr3 is not on the server.
        dosyaYaz(program, "#!/bin/sh\nexit 0\n", yerelKarsilik(-100));
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        dosyaYaz(veriKlasoru.filePath(QStringLiteral("CamRapor.fr3")), "benim cam",
                 yerelKarsilik(100));

        const QString baslat = baslangicGuncellemesi(program, veriKlasoru.path(), ayarlar(s));
        QCOMPARE(baslat, program);
        QCOMPARE(oku(program), yeniProgram);
        QVERIFY(QFileInfo(program).isExecutable());
        QCOMPARE(oku(program + "_"), QByteArray("#!/bin/sh\nexit 0\n"));
        QCOMPARE(oku(veriKlasoru.filePath(QStringLiteral("OlcuRapor.fr3"))), QByteArray("olcu"));
        QCOMPARE(oku(veriKlasoru.filePath(QStringLiteral("CamRapor.fr3"))),
                 QByteArray("benim cam"));
        QVERIFY(!QFile::exists(veriKlasoru.filePath(QStringLiteral("Maliyet.fr3"))));

        programiBaslat(baslat);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(isaret), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(oku(isaret), QByteArray("yeni\n"), 5000);
    }
};

// The tests run in a zone away from UTC, so that reading the server's time as local time (and
// not converting it) is what makes the cases pass.
int main(int argc, char *argv[]) {
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    QApplication app(argc, argv);
    TstUpdate t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_update.moc"
