// The material list over a real database: its inputs read from the open balcony, and
// "verdalcam-cli report cost" run as a user runs it (the balcony opened as "Seç" opens it, so
// the opening panels come from the first system's drawing).
#include "design/db/HesapDM.h"
#include "reports/cost/MaliyetSablonu.h"
#include "reports/cost/db/MaliyetDM.h"
#include "reports/engine/TemplateFile.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QStandardPaths>
#include <QtTest>

using namespace vc::reports::cost;
using vc::store::TDM;
using vc::test::TempDb;

namespace {

// Runs the built command-line binary, whose path comes from the VERDALCAM_CLI definition, and
// returns its exit code with the captured stdout and stderr.
vc::test::ProcessRun cli(const QStringList &args) {
    return vc::test::runProcess(QStringLiteral(VERDALCAM_CLI), args);
}

// The demo catalogue with series 1 (folding, FITILPAYI 10) renamed; balcony 1 of customer 1
// with a facade in system 1 (6 panels on the left, turning 90 degrees: its first panel opens)
// and one in system 2 (4 panels on the right: the last opens, the first is set to open);
// balcony 2 without facades; balcony 3 that cannot be calculated.
void seed(const QString &path, const QString &seriAdi) {
    TDM dm(path);
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    QString ad = seriAdi;
    // Apostrophes are doubled because the name is placed inside a SQL string literal. The
    // "Ali'nin" names later check that the single apostrophe prints back as typed.
    ad.replace(u'\'', QStringLiteral("''"));
    const QStringList sql = {
        QStringLiteral("UPDATE SERI SET ACIKLAMA = '%1' WHERE ID = 1").arg(ad),
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (2, 1, 1)"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                       "SABIT) VALUES (1, 1, 1, 1, 3000, 2400, 6, 0, 90, 1, 'ŞEFFAF', 'BEYAZ', "
                       "'')"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                       "SABIT) VALUES (2, 1, 2, 2, 3000, 2400, 0, 4, 0, 1, 'ŞEFFAF', 'BEYAZ', "
                       "'3000')"),
        // Balcony 3: a facade too short for its panels, which the calculation refuses.
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (3, 1, 1)"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM) "
                       "VALUES (3, 3, 1, 1, 50, 2400, 6, 0, 0, 1, 'ŞEFFAF', 'BEYAZ')")};
    // A negative result from ExecQuery counts as failure, and the statement itself is the message,
    // so the failing one is named.
    for (const QString &s : sql)
        QVERIFY2(dm.ExecQuery(s) >= 0, qPrintable(s));
    // Committed so that a second TDM or a CLI process opening the same file sees the seeded rows.
    dm.IBTr.CommitRetaining();
}

QString kg(const char *number) {
    QString t = QString::fromLatin1(number);
    const QString d = QLocale().decimalPoint();
    return t.replace(u'.', d.isEmpty() ? QStringLiteral(".") : d) + QStringLiteral(" KG");
}

} // namespace

class TstMaliyetDM : public QObject {
    Q_OBJECT
private slots:
    void inputsFromTheOpenBalcony();
    void cliRunsTheButtonsWork();
    void cliFailures_data();
    void cliFailures();
    void defaultTemplateFromTheCli();
};

// Checks that the inputs cover every system of the balcony, follow the current facade row for the
// series name, and leave the cursor where it was.
void TstMaliyetDM::inputsFromTheOpenBalcony() {
    TempDb t(true);
    seed(t.path(), QStringLiteral("PRO ISICAM"));
    TDM dm(t.path());
    QVERIFY(dm.T_Cari->locate(QStringLiteral("ID"), 1));
    QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 1));
    vc::design::acikBalkonSerisi(dm);
    // Makes facade 2 current. The cursor check below expects it to remain current after the read.
    dm.T_Cephe->last();
    // acilirKanat is only passed through, so 5 is used to show it comes back unchanged.
    MaliyetGirdisi g = maliyetGirdisiOku(dm, 5);
    QCOMPARE(g.seriAdi, QStringLiteral("PRO ISICAM"));
    // 10 is the FITILPAYI of series 1 in the demo catalogue, the series the seed renames.
    QCOMPARE(g.fitilPayi, 10);
    QCOMPARE(g.acilirKanat, 5);
    // Both facades are counted although they lie in systems 1 and 2.
    QCOMPARE(int(g.cepheler.size()), 2); // every system
    QCOMPARE(g.cepheler[0].SOLKANATSAYISI, 6);
    QCOMPARE(g.cepheler[0].ACISI, 90);
    QCOMPARE(g.cepheler[1].SAGKANATSAYISI, 4);
    QCOMPARE(dm.T_Cephe->value(QStringLiteral("ID")).toInt(), 2); // the cursor stays

    // The series by the current facade's BALKONSISTEMI: a series that is gone gives no name.
    QVERIFY(dm.ExecQuery(QStringLiteral("UPDATE CEPHE SET BALKONSISTEMI = 99 WHERE ID = 2")) == 1);
    // The refresh picks up the changed row, and last makes facade 2 current again, because the
    // name lookup follows the current row.
    dm.T_Cephe->refresh();
    dm.T_Cephe->last();
    QCOMPARE(maliyetGirdisiOku(dm, 0).seriAdi, QString());

    // A balcony without facades: nothing summed, no name.
    QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 2));
    g = maliyetGirdisiOku(dm, 0);
    QVERIFY(g.cepheler.empty());
    QCOMPARE(g.seriAdi, QString());
}

void TstMaliyetDM::cliRunsTheButtonsWork() {
    TempDb t(true);
    const QString seri = QStringLiteral("Ali'nin ISICAM");
    seed(t.path(), seri);
    const QString json = t.dir() + QStringLiteral("/maliyet.json");
    const QString pdf = t.dir() + QStringLiteral("/maliyet.pdf");
    const QString xlsx = t.dir() + QStringLiteral("/maliyet.xlsx");
    // Runs every output at once: PDF, XLSX and the JSON data file, all inside the temporary
    // directory.
    const auto r = cli({"report", "cost", "--db", t.path(), "--balcony", "1", "--pdf", pdf,
                        "--xlsx", xlsx, "--data-out", json});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(QFileInfo(xlsx).size() > 0);

    QFile f(json);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    QCOMPARE(root.value("variables").toObject().value("SistemAdi").toString(), seri);
    QStringList got;
    for (const QJsonValue &v : root.value("T_Maliyet").toArray()) {
        const QJsonObject o = v.toObject();
        got << QStringLiteral("%1|%2|%3|%4")
                   .arg(o.value("SIRANO").toInt())
                   .arg(o.value("ACIKLAMA").toString(), o.value("ADET").toString(),
                        o.value("KILO").toString());
        // The price fields are read with -1 as the default, so a missing key fails the comparison
        // instead of passing as 0.
        QCOMPARE(o.value("BIRIMFIYAT").toDouble(-1), 0.0);
        QCOMPARE(o.value("TUTAR").toDouble(-1), 0.0);
    }
    // F = 10; K = 1: the one opening panel of system 1 (system 2 has two).
    const QStringList expected = {"1|KASA|2 BOY|" + kg("18.00"),
                                  "2|BAZA|2 BOY|" + kg("12.00"),
                                  QString::fromUtf8("3|DİKME|1 BOY|") + kg("3.00"),
                                  QString::fromUtf8("4|Kh FİTİL|1 BOY|") + kg("1.40"),
                                  QString::fromUtf8("5|BH FİTİL|3 BOY|") + kg("4.50"),
                                  QString::fromUtf8("6|45 FİTİL|1 BOY|") + kg("2.60"),
                                  QString::fromUtf8("7|ISI U FİTİL|4 BOY|") + kg("5.20"),
                                  QString::fromUtf8("8|ISI DÜZ KAPAK|32 ADET|"),
                                  QString::fromUtf8("9|ISI DİKME TAKOZU|4 ADET|"),
                                  QString::fromUtf8("10|ISI DİKME KAPAK|4 ADET|"),
                                  QString::fromUtf8("11|ISI 45 KAPAK|4 ADET|"),
                                  QString::fromUtf8("12|ISI 5 Lİ LAMA|2 ADET|"),
                                  QString::fromUtf8("13|ISI 8 Lİ LAMA|2 ADET|"),
                                  QString::fromUtf8("14|PRO PİM|2 ADET|"),
                                  QString::fromUtf8("15|PRO TEKER|36 ADET|"),
                                  QString::fromUtf8("16|PRO KİLİT|1 TAKIM|")};
    // Against the database-free PRO ISICAM case, which uses F = 30 and K = 2, four rows change: Kh
    // FİTİL goes from 2 to 1 bars, PRO PİM from 4 to 2, PRO TEKER from 32 to 36 and PRO KİLİT from
    // 2 to 1 set. Here F = 10 and K = 1.
    QCOMPARE(got, expected);
    // The same rows on stdout.
    QVERIFY2(r.out.contains(QString::fromUtf8("16\tPRO KİLİT\t1 TAKIM\t\n")), qPrintable(r.out));

    // The data file feeds "render": the series name prints as typed, apostrophe included.
    const QString tpl = t.dir() + QStringLiteral("/t.fr3");
    // Writes the built-in layout to a file and renders it from the JSON alone. The data file must
    // therefore carry everything the layout prints, the SistemAdi variable included.
    auto w = cli({"template", "--default", "cost", "--out", tpl});
    QVERIFY2(w.code == 0, qPrintable(w.err));
    const QString again = t.dir() + QStringLiteral("/again.pdf");
    w = cli({"render", "--template", tpl, "--data", json, "--pdf", again});
    QVERIFY2(w.code == 0, qPrintable(w.err));
    // A render that resolved every field and variable writes no warning to stderr.
    QVERIFY2(!w.err.contains("warning"), qPrintable(w.err));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without pdftotext only the read-back is skipped; the exit codes and file sizes above have
    // already been checked.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed: the printed text cannot be read back");
    // The direct export and the re-render from JSON must both show the name with its apostrophe as
    // typed.
    for (const QString &file : {pdf, again}) {
        const auto text = vc::test::runProcess(pdftotext, {file, "-"});
        QCOMPARE(text.code, 0);
        QVERIFY2(text.out.contains(seri), qPrintable(text.out));
        QVERIFY2(text.out.contains(QString::fromUtf8("PRO KİLİT")), qPrintable(text.out));
    }
}

void TstMaliyetDM::cliFailures_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Usage errors such as a missing --balcony or an unknown --png exit with 2, and failures
    // during the run exit with 1. The message only has to appear somewhere in stderr.
    QTest::newRow("no balcony") << QStringList{"report", "cost", "--db", "@DB"} << 2
                                << "--balcony ID gerekli";
    QTest::newRow("unknown balcony")
        << QStringList{"report", "cost", "--db", "@DB", "--balcony", "7"} << 1
        << QString::fromUtf8("Balkon bulunamadı: 7");
    QTest::newRow("unknown option")
        << QStringList{"report", "cost", "--db", "@DB", "--balcony", "1", "--png", "x"} << 2
        << "--png";
    // Balcony 3 has one facade 50 mm long with 6 panels, which the calculation refuses. The error
    // is thrown before the data file is opened.
    QTest::newRow("calculation fails")
        << QStringList{"report",    "cost", "--db",       "@DB",
                       "--balcony", "3",    "--data-out", "@DIR/m.json"}
        << 1 << "HATA: 0 - ";
    // The parent directory does not exist, so the open fails and the run reports "Veri dosyası
    // yazılamadı".
    QTest::newRow("unwritable data file")
        << QStringList{"report",    "cost", "--db",       "@DB",
                       "--balcony", "1",    "--data-out", "/nonexistent/dir/m.json"}
        << 1 << QString::fromUtf8("Veri dosyası yazılamadı");
}

void TstMaliyetDM::cliFailures() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    TempDb t(true);
    seed(t.path(), QStringLiteral("PRO"));
    // @DB and @DIR are replaced on each run with the fresh database path and its directory.
    args.replaceInStrings("@DB", t.path());
    args.replaceInStrings("@DIR", t.dir());
    const auto r = cli(args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // After a nonzero exit, m.json must not exist in the temporary directory.
    if (code != 0) // nothing written for a run that failed
        QVERIFY(!QFileInfo::exists(t.dir() + QStringLiteral("/m.json")));
}

void TstMaliyetDM::defaultTemplateFromTheCli() {
    // Only the directory of the TempDb is used, and no database is opened.
    TempDb t;
    const QString tpl = t.dir() + QStringLiteral("/Maliyet.fr3");
    const auto r = cli({"report", "template", "--default", "cost", "--out", tpl});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Comparing the serialised forms shows that the file written by the CLI reads back to exactly
    // the built-in layout.
    QCOMPARE(vc::reports::writeTemplate(vc::reports::loadTemplateFile(tpl)),
             vc::reports::writeTemplate(maliyetSablonu()));
}

QTEST_MAIN(TstMaliyetDM)
#include "tst_maliyetdm.moc"
