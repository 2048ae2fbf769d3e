// The glass order files written by verdalcam-cli export glass from a real DATA.GDB: the CSV holds
// the glass list's rows, and every DXF, read back by an independent reader (ezdxf), holds its
// pane's outline and hole where the glass list puts them, in millimetres, on their layers.
// Failed writes leave no half-written file and an older CSV as it was.
#include "production/glass/CamSiparisi.h"
#include "reports/glass/db/CamRaporuDM.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vc;
using namespace vc::production;
using vc::test::runProcess;
using vc::test::TempDb;

namespace {

const QString Python = QStringLiteral("/usr/bin/python3");

QString liste(const QStringList &lines) {
    QStringList parts;
    for (const QString &l : lines)
        parts << QStringLiteral("'%1' || ASCII_CHAR(13) || ASCII_CHAR(10)").arg(l);
    return parts.isEmpty() ? QStringLiteral("NULL") : parts.join(QStringLiteral(" || "));
}

QString cephe(int id, int sistem, int seri, int yukseklik, const QString &cinsi,
              const QString &renk, const QStringList &camlar, const QStringList &kollar = {}) {
    return QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                          "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMCINSI, "
                          "CAMRENGI, CAMUZUNLUK, KOLBOSLUK, BAZAUZUNLUK) VALUES (%1, 1, %1, %2, "
                          "3000, %3, %4, 0, 0, %5, '%6', '%7', %8, %9, '1')")
        .arg(id)
        .arg(sistem)
        .arg(yukseklik)
        .arg(camlar.size())
        .arg(seri)
        .arg(cinsi, renk, liste(camlar), liste(kollar));
}

QString menfez(int cephe, int kanat, int cap, int ust, int sol, int yon) {
    return QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP, USTMESAFE, SOLMESAFE, YON) "
                          "VALUES (%1, %2, %3, %4, %5, %6)")
        .arg(cephe)
        .arg(kanat)
        .arg(cap)
        .arg(ust)
        .arg(sol)
        .arg(yon);
}

// Balcony 1 "Ön Balkon; Kat 2" of "Ali'nin Evi": facade 5 (series 3, CAMBOSLUK 50): 800 with an
// arm of 20, 781 with a centred hole, 780; facade 6 (series 4, CAMBOSLUK 45, other glass): 780,
// 780 with a hole 150 from its right edge, 780 with a hole 200 from its left edge; facade 7
// (system 2, series 3): 780.
const QStringList kSeed = {
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, CAMBOSLUK) VALUES "
                   "(3, 3, 'T', 'Katlanır', 1, 50)"),
    QStringLiteral("INSERT INTO SERI (ID, SIRANO, BASLIK, ACIKLAMA, BALKON, CAMBOSLUK) VALUES "
                   "(4, 4, 'T', 'Sürme', 0, 45)"),
    QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ali''nin Evi')"),
    QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES "
                   "(1, 1, 3, 'Ön Balkon; Kat 2')"),
    cephe(5, 1, 3, 2500, "Füme", "FÜME", {"800", "781", "780"}, {"20,15"}),
    cephe(6, 1, 4, 2400, "Şeffaf", "", {"780", "780", "780"}),
    cephe(7, 2, 3, 2500, "Füme", "FÜME", {"780"}),
    menfez(5, 2, 120, 300, 0, 1),
    menfez(6, 2, 100, 250, 150, 2),
    menfez(6, 3, 80, 400, 200, 1),
};

struct Fixture {
    TempDb t;
    explicit Fixture(const QStringList &extra = {}) {
        if (!t.ok())
            qFatal("no database: %s", qPrintable(t.error()));
        store::TDM dm(t.path());
        for (const QString &sql : kSeed + extra)
            if (!dm.ExecQuery(sql))
                qFatal("seed failed: %s", qPrintable(sql));
        dm.IBTr.CommitRetaining();
    }
    QString file(const QString &name) const { return QDir(t.dir()).filePath(name); }

    // The glass list of balcony 1 as the list's own adapter prepares it.
    reports::CamRaporuVerisi glassList() const {
        store::TDM dm(t.path());
        dm.T_Cari->refresh();
        dm.T_Balkon->locate(QStringLiteral("ID"), 1);
        dm.T_Cephe->refresh();
        return reports::camRaporuHazirlaDM(dm, u',');
    }
};

QByteArray readAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The DXF files read by ezdxf: one object per file. A missing ezdxf fails the test.
QJsonArray readDxf(const QStringList &files) {
    if (!QFileInfo::exists(Python))
        qFatal("%s is needed to read the DXF files back (Debian's python3 with python3-ezdxf)",
               qPrintable(Python));
    const auto r = runProcess(Python, QStringList{QStringLiteral(DXF_OKU)} + files);
    if (r.code == 3)
        qFatal("ezdxf is needed to read the DXF files back: %s", qPrintable(r.err));
    if (r.code != 0)
        qFatal("reading the DXF files failed (%d): %s", r.code, qPrintable(r.err));
    return QJsonDocument::fromJson(r.out.toUtf8()).array();
}

bool near(double a, double b) {
    return std::abs(a - b) <= 0.01;
}

} // namespace

class TstCamSiparisiDb : public QObject {
    Q_OBJECT
private slots:
    void cliWritesTheGlassListsRowsAndDrawings() {
        Fixture f;
        const QString csv = f.file("siparis.csv"), dxfDir = f.file("dxf");
        // The user's decimal separator is the one of the tool's locale.
        qputenv("LC_ALL", "tr_TR.UTF-8");
        const auto r =
            runProcess(VERDALCAM_CLI, {"export", "glass", "--db", f.t.path(), "--balcony", "1",
                                       "--csv", csv, "--dxf-dir", dxfDir});
        qunsetenv("LC_ALL");
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const reports::CamRaporuVerisi list = f.glassList();

        // The CSV: one line per row of the glass list, with its size, count and glass.
        const QByteArray bytes = readAll(csv);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.takeLast(), QString());
        QCOMPARE(lines.takeFirst(),
                 QStringLiteral("Sipariş;Müşteri;Cephe;Kanatlar;Genişlik;Yükseklik;Cam Cinsi;"
                                "Renk;Adet;m²;Delikler"));
        QCOMPARE(size_t(lines.size()), list.Satirlar.size());
        QStringList holeTexts;
        for (int i = 0; i < lines.size(); ++i) {
            const reports::CamSatiri &row = list.Satirlar[size_t(i)];
            const QStringList fields = lines[i].split(u';');
            // The order's text holds a ';' and is quoted; the rest splits plainly.
            QCOMPARE(fields.size(), 12);
            QCOMPARE(fields[0] + u';' + fields[1], QStringLiteral("\"1 - Ön Balkon; Kat 2\""));
            QCOMPARE(fields[2], QStringLiteral("Ali'nin Evi"));
            QCOMPARE(fields[5].toInt(), row.Genislik);
            QCOMPARE(fields[6].toInt(), row.Yukseklik);
            QCOMPARE(fields[7], row.Cinsi);
            QCOMPARE(fields[9].toInt(), row.adet());
            QVERIFY2(fields[10].contains(u','), qPrintable(fields[10]));
            holeTexts << fields[11];
        }
        // The holes as x/y/diameter from the lower left corner, in the user's separator:
        // 781 centred: 390,5 / 2450 - (300 - 25); 780 from the right: 630 / 2355 - (250 - 22);
        // 780 from the left: 200 / 2355 - (400 - 22).
        holeTexts.removeAll(QString());
        holeTexts.sort();
        QCOMPARE(holeTexts, (QStringList{"200/1977/80", "390,5/2175/120", "630/2127/100"}));

        // The DXF files: one per holed pane, named after the balcony, facade and panel.
        QStringList expected;
        std::vector<const reports::CamSatiri *> holed;
        for (const reports::CamSatiri &row : list.Satirlar)
            if (row.Delik) {
                holed.push_back(&row);
                expected << QStringLiteral("1_On_Balkon_Kat_2_C%1_K%2.dxf")
                                .arg(row.Kanatlar.front().CepheNo)
                                .arg(row.Kanatlar.front().KanatNo);
            }
        QCOMPARE(holed.size(), size_t(3));
        QStringList written = QDir(dxfDir).entryList(QDir::Files, QDir::Name);
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        QCOMPARE(written, sortedExpected);
        for (const QString &name : expected)
            QVERIFY2(r.out.contains(QDir(dxfDir).filePath(name)), qPrintable(r.out));

        QStringList paths;
        for (const QString &name : expected)
            paths << QDir(dxfDir).filePath(name);
        const QJsonArray dxf = readDxf(paths);
        QCOMPARE(dxf.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QJsonObject d = dxf[i].toObject();
            const reports::CamSatiri &row = *holed[size_t(i)];
            const QString where = expected[i];
            QCOMPARE(d["insunits"].toInt(), 4);
            QCOMPARE(d["audit_errors"].toInt(), 0);
            for (const char *layer : {"CAM", "DELIK", "YAZI"})
                QVERIFY2(d["layers"].toArray().contains(QString::fromLatin1(layer)),
                         qPrintable(where));
            QVERIFY2(d["others"].toArray().isEmpty() && d["lines"].toArray().isEmpty(),
                     qPrintable(where));
            // The outline: a closed polyline around (0, 0) .. (width, height) on "CAM".
            const QJsonArray polylines = d["polylines"].toArray();
            QCOMPARE(polylines.size(), 1);
            const QJsonObject outline = polylines[0].toObject();
            QCOMPARE(outline["layer"].toString(), QStringLiteral("CAM"));
            QVERIFY(outline["closed"].toBool());
            const QJsonArray pts = outline["points"].toArray();
            const double corners[4][2] = {{0, 0},
                                          {double(row.Genislik), 0},
                                          {double(row.Genislik), double(row.Yukseklik)},
                                          {0, double(row.Yukseklik)}};
            QCOMPARE(pts.size(), 4);
            for (int k = 0; k < 4; ++k)
                QVERIFY2(near(pts[k][0].toDouble(), corners[k][0]) &&
                             near(pts[k][1].toDouble(), corners[k][1]),
                         qPrintable(QStringLiteral("%1 corner %2").arg(where).arg(k)));
            // The hole where the glass list's hole picture puts it, on "DELIK".
            const QJsonArray circles = d["circles"].toArray();
            QCOMPARE(circles.size(), 1);
            const QJsonObject c = circles[0].toObject();
            QCOMPARE(c["layer"].toString(), QStringLiteral("DELIK"));
            QVERIFY2(near(c["x"].toDouble(), row.Delik->Merkez.X) &&
                         near(c["y"].toDouble(), row.Delik->Merkez.Y),
                     qPrintable(QStringLiteral("%1: %2/%3 against %4/%5")
                                    .arg(where)
                                    .arg(c["x"].toDouble())
                                    .arg(c["y"].toDouble())
                                    .arg(row.Delik->Merkez.X)
                                    .arg(row.Delik->Merkez.Y)));
            QVERIFY(near(c["r"].toDouble(), row.Delik->Menfez.CAP / 2.0));
            // The label on "YAZI", Turkish letters intact.
            const QJsonArray texts = d["texts"].toArray();
            QCOMPARE(texts.size(), 1);
            QCOMPARE(texts[0]["layer"].toString(), QStringLiteral("YAZI"));
            QCOMPARE(texts[0]["text"].toString(),
                     QStringLiteral("1 - Ön Balkon; Kat 2 / Cephe %1 / Kanat %2 / %3 x %4")
                         .arg(row.Kanatlar.front().CepheNo)
                         .arg(row.Kanatlar.front().KanatNo)
                         .arg(row.Genislik)
                         .arg(row.Yukseklik));
        }
    }

    void failedWritesLeaveNoHalfFile() {
        Fixture f;
        const QString csv = f.file("siparis.csv");
        QFile old(csv);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("eski sipariş\r\n");
        old.close();

        // The DXF folder cannot be made (a file of that name): no DXF, the old CSV as it was.
        const QString blocked = f.file("dosya");
        QFile b(blocked);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.close();
        auto r = runProcess(VERDALCAM_CLI, {"export", "glass", "--db", f.t.path(), "--balcony", "1",
                                            "--csv", csv, "--dxf-dir", blocked + "/dxf"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(blocked + "/dxf") && r.err.contains(QStringLiteral("açılamadı")),
                 qPrintable(r.err));
        QCOMPARE(readAll(csv), QByteArray("eski sipariş\r\n"));

        // A DXF that cannot be written (a folder holds its name): a message naming it, no new
        // CSV, the DXF written before it whole.
        const QString dxfDir = f.file("dxf");
        QVERIFY(QDir().mkpath(dxfDir + "/1_On_Balkon_Kat_2_C2_K2.dxf"));
        r = runProcess(VERDALCAM_CLI, {"export", "glass", "--db", f.t.path(), "--balcony", "1",
                                       "--csv", csv, "--dxf-dir", dxfDir});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(dxfDir + "/1_On_Balkon_Kat_2_C2_K2.dxf") &&
                     r.err.contains(QStringLiteral("yazılamadı")),
                 qPrintable(r.err));
        QCOMPARE(readAll(csv), QByteArray("eski sipariş\r\n"));
        QVERIFY(readAll(dxfDir + "/1_On_Balkon_Kat_2_C1_K2.dxf").trimmed().endsWith("EOF"));

        // A CSV in a folder that does not exist: a Turkish message naming the file, nothing
        // left behind.
        const QString missing = f.file("yok/siparis.csv");
        r = runProcess(VERDALCAM_CLI,
                       {"export", "glass", "--db", f.t.path(), "--balcony", "1", "--csv", missing});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(missing) && r.err.contains(QStringLiteral("yazılamadı")),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(f.file("yok")));

        // A CSV over a folder: the write fails and the folder is untouched.
        QVERIFY(QDir(f.t.dir()).mkdir("klasor"));
        r = runProcess(VERDALCAM_CLI, {"export", "glass", "--db", f.t.path(), "--balcony", "1",
                                       "--csv", f.file("klasor")});
        QCOMPARE(r.code, 1);
        QVERIFY(QFileInfo(f.file("klasor")).isDir());
        const QStringList left = QDir(f.t.dir()).entryList(QDir::Files);
        QCOMPARE(left, (QStringList{"DATA.GDB", "dosya", "siparis.csv"}));
    }

    void aHoleOffItsPaneWritesNothing() {
        // 0 from the right is the pane's right edge: no machine can drill that.
        Fixture f({QStringLiteral("UPDATE MENFEZ SET SOLMESAFE = 0 WHERE CEPHEID = 6 AND "
                                  "KANATID = 2")});
        const QString csv = f.file("siparis.csv"), dxfDir = f.file("dxf");
        const auto r =
            runProcess(VERDALCAM_CLI, {"export", "glass", "--db", f.t.path(), "--balcony", "1",
                                       "--csv", csv, "--dxf-dir", dxfDir});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("2. cephenin 2. kanadındaki delik camın dışına")),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(csv));
        QVERIFY(!QFileInfo::exists(dxfDir));
    }

    void usage() {
        Fixture f;
        QCOMPARE(
            runProcess(VERDALCAM_CLI, {"export", "glass", "--db", f.t.path(), "--balcony", "1"})
                .code,
            2);
        const auto r = runProcess(VERDALCAM_CLI, {"export", "glass", "--db", f.t.path(),
                                                  "--balcony", "99", "--csv", f.file("a.csv")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains("99"));
        QVERIFY(!QFileInfo::exists(f.file("a.csv")));
    }
};

QTEST_MAIN(TstCamSiparisiDb)
#include "tst_camsiparisi_db.moc"
