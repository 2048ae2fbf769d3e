// The glass list on real database rows: every facade of the balcony whatever its system, each
// facade's own series and holes, the customer and balcony texts, a stored width that is not a
// number, a template file in the working directory, and verdalcam-cli report glass.
#include "core/Error.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/engine/TemplateFile.h"
#include "reports/glass/db/CamRaporuDM.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace vc;
using namespace vc::reports;
using vc::test::runProcess;
using vc::test::TempDb;

namespace {

// Firebird text of a panel line list: every line followed by CR LF.
QString liste(const QStringList &lines) {
    QStringList parts;
    for (const QString &l : lines)
        parts << QStringLiteral("'%1' || ASCII_CHAR(13) || ASCII_CHAR(10)").arg(l);
    return parts.isEmpty() ? QStringLiteral("NULL") : parts.join(QStringLiteral(" || "));
}

QString cephe(int id, int balkon, int sistem, int seri, const QString &cinsi,
              const QStringList &camlar, const QStringList &kollar = {}) {
    return QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                          "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMCINSI, "
                          "CAMUZUNLUK, KOLBOSLUK, BAZAUZUNLUK) VALUES (%1, %2, %1, %3, 3000, "
                          "2500, %4, 0, 0, %5, '%6', %7, %8, '1')")
        .arg(id)
        .arg(balkon)
        .arg(sistem)
        .arg(camlar.size())
        .arg(seri)
        .arg(cinsi, liste(camlar), liste(kollar));
}

// Balcony 1 of "Ali'nin Evi": system 1 with facades 5 (series 3, CAMBOSLUK 50: three panes of
// 780, the first with an arm of 20,15) and 6 (series 4, CAMBOSLUK 40: 780, 780, 780, a hole in
// panel 3); system 2 with facade 7 (series 3: 780 of another glass type, 640). Balcony 2 has a
// facade of its own with a hole in its panel 1.
const QStringList kSeed = {
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, CAMBOSLUK) VALUES "
                   "(3, 3, 'T', 'Katlanır', 1, 50)"),
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, CAMBOSLUK) VALUES "
                   "(4, 4, 'T', 'Sürme', 0, 40)"),
    QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ali''nin Evi')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES "
                   "(1, 1, 3, 'Annemin ''Ön'' Balkonu')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (2, 1, 3, 'Arka')"),
    cephe(5, 1, 1, 3, "Füme", {"800", "780", "780"}, {"20,15"}),
    cephe(6, 1, 1, 4, "Füme", {"780", "780", "780"}),
    cephe(7, 1, 2, 3, "Şeffaf", {"780", "640"}),
    cephe(20, 2, 1, 3, "Füme", {"780"}),
    QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, YON) "
                   "VALUES (6, 3, 100, 300, 0, 1)"),
    QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, YON) "
                   "VALUES (20, 1, 100, 300, 0, 1)"),
};

struct Fixture {
    TempDb t;
    std::unique_ptr<store::TDM> dm;

    explicit Fixture(const QStringList &extra = {}) {
        if (!t.ok())
            qFatal("no database: %s", qPrintable(t.error()));
        dm = std::make_unique<store::TDM>(t.path());
        for (const QString &sql : kSeed + extra)
            if (!dm->ExecQuery(sql))
                qFatal("seed failed: %s", qPrintable(sql));
        dm->IBTr.CommitRetaining();
        dm->T_Seri->refresh();
        dm->T_Cari->refresh();
        dm->T_Balkon->locate(QStringLiteral("ID"), 1);
        dm->T_Cephe->refresh();
    }
};

QStringList rows(const CamRaporuVerisi &v) {
    MemTable t = v.T_Cam;
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << QStringLiteral("%1x%2*%3 %4%5")
                   .arg(t.value("GENISLIK").toInt())
                   .arg(t.value("YUKSEKLIK").toInt())
                   .arg(t.value("ADET").toInt())
                   .arg(t.value("CINSI").toString())
                   .arg(t.value("DELIKVAR").toInt() == 1 ? QStringLiteral(" D") : QString());
    return out;
}

QString pdfText(const QString &file) {
    QProcess p;
    p.start("pdftotext", {"-layout", file, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TstCamRaporuDb : public QObject {
    Q_OBJECT
private slots:
    void everySystemOfTheBalcony() {
        Fixture f;
        const CamRaporuVerisi v = camRaporuHazirlaDM(*f.dm, u',');
        // 780 x 2450 (series 3) four times: facade 5's 800 less its arm of 20 and two more, then
        // facade 7's of another type; 780 x 2460 (series 4) twice and once with the hole; the
        // 640 went in before the row counted up last.
        QCOMPARE(rows(v), (QStringList{"780x2460*1 Füme D", "780x2460*2 Füme", "640x2450*1 Şeffaf",
                                       "780x2450*4 Füme"}));
        const QHash<QString, QString> vars = [&] {
            QHash<QString, QString> h;
            for (const auto &[n, value] : v.Degiskenler)
                h.insert(n, value);
            return h;
        }();
        QCOMPARE(vars["Unvani"], QStringLiteral("Ali'nin Evi"));
        QCOMPARE(vars["Aciklama"], QStringLiteral("Annemin 'Ön' Balkonu"));
        // 4 x 0.78 x 2.45 + 3 x 0.78 x 2.46 + 0.64 x 2.45
        QCOMPARE(vars["CamM2"], QStringLiteral("14,968"));
        // The data module's cursors stay where they were.
        QCOMPARE(f.dm->T_Balkon->asInt("ID"), 1);
    }

    void badWidthShowsNothing() {
        Fixture f({QStringLiteral("UPDATE CEPHE SET CAMUZUNLUK = '780' || ASCII_CHAR(13) || "
                                  "ASCII_CHAR(10) || '78O' || ASCII_CHAR(13) || ASCII_CHAR(10) "
                                  "WHERE ID = 6")});
        try {
            camRaporuHazirlaDM(*f.dm, u',');
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("2. cephenin 2. kanadının")),
                     qPrintable(e.text()));
        }
        // The command line writes nothing either.
        f.dm.reset();
        const QString pdf = f.t.dir() + "/cam.pdf", json = f.t.dir() + "/cam.json";
        const auto r =
            runProcess(VERDALCAM_CLI, {"report", "glass", "--db", f.t.path(), "--balcony", "1",
                                       "--pdf", pdf, "--data-out", json});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("2. cephenin 2. kanadının")), qPrintable(r.err));
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!QFile::exists(json));
    }

    void templateFileIsUsedAndSaved() {
        Fixture f;
        CamRaporuVerisi v = camRaporuHazirlaDM(*f.dm, u',');
        const auto tablolar = veriModuluKumeleri(*f.dm);
        {
            // No file: the built-in layout, and saving writes the file in the working folder.
            Report r;
            camRaporunuKur(r, v, tablolar);
            r.prepare();
            QVERIFY(r.warnings().isEmpty());
            r.reportTemplate().findObject("MemoBaslik")->text =
                QStringLiteral("[T_Cari.\"UNVAN\"] CAM SİPARİŞİ");
            r.saveToFile();
        }
        QVERIFY(QFile::exists(f.t.dir() + "/CamRapor.fr3"));
        Report r;
        camRaporunuKur(r, v, tablolar);
        r.prepare();
        const QString pdf = f.t.dir() + "/cam.pdf";
        exportPdf(r.prepared(), pdf);
        QVERIFY2(pdfText(pdf).contains(QStringLiteral("Ali'nin Evi CAM SİPARİŞİ")),
                 qPrintable(pdfText(pdf)));
    }

    void cliReportGlass() {
        Fixture f;
        f.dm.reset();
        const QString pdf = f.t.dir() + "/cam.pdf", json = f.t.dir() + "/cam.json",
                      xlsx = f.t.dir() + "/cam.xlsx";
        const auto r =
            runProcess(VERDALCAM_CLI, {"report", "glass", "--db", f.t.path(), "--balcony", "1",
                                       "--pdf", pdf, "--xlsx", xlsx, "--data-out", json});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.out, QStringLiteral("1 pages\n"));
        QFile file(json);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray cam = o["T_Cam"].toArray();
        QCOMPARE(cam.size(), 4);
        QCOMPARE(cam[0].toObject()["DELIKVAR"].toInt(), 1);
        QVERIFY(cam[0].toObject()["DELIK"].toObject()["pngBytes"].toInt() > 0);
        QCOMPARE(cam[3].toObject()["ADET"].toInt(), 4);
        // The area in the user's decimal separator (the tool runs in this test's locale).
        const QString m2 = QStringLiteral("14") + QLocale().decimalPoint() + QStringLiteral("968");
        QCOMPARE(o["variables"].toObject()["CamM2"].toString(), m2);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Ali'nin Evi"), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Annemin 'Ön' Balkonu")));
        QVERIFY(text.contains(m2));
        QVERIFY(QFileInfo(xlsx).size() > 0);

        // Balcony 2: its own hole only.
        const auto r2 = runProcess(VERDALCAM_CLI, {"report", "glass", "--db", f.t.path(),
                                                   "--balcony", "2", "--data-out", json});
        QVERIFY2(r2.code == 0, qPrintable(r2.err));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonArray cam2 = QJsonDocument::fromJson(file.readAll()).object()["T_Cam"].toArray();
        QCOMPARE(cam2.size(), 1);
        QCOMPARE(cam2[0].toObject()["DELIKVAR"].toInt(), 1);

        // Usage and a missing balcony.
        QCOMPARE(runProcess(VERDALCAM_CLI, {"report", "glass", "--db", f.t.path()}).code, 2);
        const auto missing = runProcess(VERDALCAM_CLI, {"report", "glass", "--db", f.t.path(),
                                                        "--balcony", "99", "--pdf", pdf});
        QCOMPARE(missing.code, 1);
        QVERIFY(missing.err.contains("99"));

        // A template file that cannot be read: its message, and no file written.
        QFile bad(f.t.dir() + "/CamRapor.fr3");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("<rapor");
        bad.close();
        const QString pdf2 = f.t.dir() + "/cam2.pdf", json2 = f.t.dir() + "/cam2.json";
        const auto broken =
            runProcess(VERDALCAM_CLI, {"report", "glass", "--db", f.t.path(), "--balcony", "1",
                                       "--pdf", pdf2, "--data-out", json2});
        QCOMPARE(broken.code, 1);
        QVERIFY2(broken.err.contains("CamRapor.fr3"), qPrintable(broken.err));
        QVERIFY(!QFile::exists(pdf2));
        QVERIFY(!QFile::exists(json2));
    }
};

QTEST_MAIN(TstCamRaporuDb)
#include "tst_camraporu_db.moc"
