// The cut plan and its list over a real database: the stored saw settings and the stock
// remnants of the balcony's colour go into the plan, and "verdalcam-cli cutplan --pdf" prints
// the cut list (from the working folder's template when there is one).
#include "design/db/HesapDM.h"
#include "production/db/KesimAyarDM.h"
#include "production/report/db/KesimListesiDM.h"
#include "reports/engine/TemplateFile.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vc::production;
using vc::store::TDM;
using vc::test::TempDb;

namespace {

// Runs the command-line program whose path the build passes in as VERDALCAM_CLI, and returns its
// exit code together with what it wrote to stdout and stderr.
vc::test::ProcessRun cli(const QStringList &args) {
    return vc::test::runProcess(QStringLiteral(VERDALCAM_CLI), args);
}

// The demo catalogue; balcony 1 in white with facade 11 (system 1, 3000 x 2400, 6 panels on the
// left, turning) and facade 12 (system 2, 7000 x 2400, 4 panels on the right: some of its
// pieces are longer than a bar); balcony 3 that cannot be calculated.
void seed(const QString &path) {
    // Seeds its own connection and commits it, so each test can then open a second TDM or start
    // the CLI process on the same file and see these rows.
    TDM dm(path);
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    // Balcony 3 holds a single facade 50 mm long with six panels on the left; the error test
    // expects its plan to fail with "HATA".
    const QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Ayşe Yılmaz')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (1, 1, 1, "
                       "'Ön cephe')"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                       "SABIT) VALUES (11, 1, 1, 1, 3000, 2400, 6, 0, 90, 1, 'ŞEFFAF', 'BEYAZ', "
                       "'')"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                       "SABIT) VALUES (12, 1, 2, 2, 7000, 2400, 0, 4, 0, 1, 'ŞEFFAF', 'BEYAZ', "
                       "'')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (3, 1, 1)"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM) "
                       "VALUES (13, 3, 1, 1, 50, 2400, 6, 0, 0, 1, 'ŞEFFAF', 'BEYAZ')")};
    // Each statement must report a result of zero or more, and a failing one is named in the
    // message.
    for (const QString &s : sql)
        QVERIFY2(dm.ExecQuery(s) >= 0, qPrintable(s));
    dm.IBTr.CommitRetaining();
}

// The customer is always located as ID 1 because every seeded balcony belongs to it.
// kesimPlaniHesaplaDM is then called with only the TDM, and the test checks that it reports the
// balcony located here (balkonId 1).
void balkonuAc(TDM &dm, int id) {
    namespace col = vc::store::col;
    QVERIFY(dm.T_Cari->locate(col::cari::ID, 1));
    QVERIFY(dm.T_Balkon->locate(col::balkon::ID, id));
    vc::design::acikBalkonSerisi(dm);
}

// The first profile cut from new bars: its name, bar length and new bar count.
struct IlkProfil {
    QString ad;
    int boy = 0, yeni = 0;
};
// Returns the first plan that still needs new bars. If there is none, it returns an empty name and
// zeros, which the test's isEmpty check catches.
IlkProfil ilkProfil(const std::vector<ProfilPlani> &planlar) {
    for (const ProfilPlani &p : planlar)
        if (p.yeniBoySayisi() > 0)
            return {p.ad, p.boyUzunlugu, p.yeniBoySayisi()};
    return {};
}

// pdftotext with "-" as its output writes the text to stdout. On failure the error text is
// returned instead, so the caller's contains check fails and prints it.
QString pdfMetni(const QString &pdf) {
    const auto r = vc::test::runProcess(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    return r.code == 0 ? r.out : QStringLiteral("pdftotext failed: ") + r.err;
}

} // namespace

// cliHatalari is data-driven: QtTest runs it once for each row that cliHatalari_data adds.
class TestKesimListesiDb : public QObject {
    Q_OBJECT
private slots:
    void planAyarVeStoklaHesaplanir();
    void cliPdfVeJson();
    void cliCalismaKlasorununSablonunuKullanir();
    void cliHatalari_data();
    void cliHatalari();
};

void TestKesimListesiDb::planAyarVeStoklaHesaplanir() {
    TempDb t(true);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    balkonuAc(dm, 1);
    // The settings are stored before the first computation, so every profile plan must carry 5, 20
    // and 300 back.
    KesimAyarlari ayar;
    ayar.testere = 5;
    ayar.kirpma = 20;
    ayar.enKisaArtik = 300;
    kesimAyarlariYaz(dm, ayar);

    const BalkonKesimPlani once = kesimPlaniHesaplaDM(dm, u',');
    QCOMPARE(once.liste.Renk, QStringLiteral("BEYAZ"));
    QCOMPARE(once.balkonId, 1);
    QCOMPARE(once.liste.Unvan, QStringLiteral("Ayşe Yılmaz"));
    // Facade IDs map to their SIRANO order: 11 is first and 12 is second.
    QCOMPARE(once.liste.cepheSirasi, (QHash<int, int>{{11, 1}, {12, 2}}));
    for (const ProfilPlani &p : once.liste.planlar) {
        QCOMPARE(p.ayar.testere, 5);
        QCOMPARE(p.ayar.kirpma, 20);
        QCOMPARE(p.ayar.enKisaArtik, 300);
    }
    // The profile chosen here needs at least one new bar, so a remnant as long as its bar can
    // replace exactly one.
    const IlkProfil ilk = ilkProfil(once.liste.planlar);
    QVERIFY(!ilk.ad.isEmpty());

    // A white remnant as long as a new bar (it saves one), one in another colour, and one of a
    // profile the balcony does not use.
    dm.ExecQuery(QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK) VALUES "
                                "(1, '%1', %2, 'SİYAH')")
                     .arg(ilk.ad)
                     .arg(ilk.boy));
    // Remnant 2 matches the balcony's colour and profile, so it is the only one of the three that
    // the plan may use.
    dm.ExecQuery(QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK) VALUES "
                                "(2, '%1', %2, 'BEYAZ')")
                     .arg(ilk.ad)
                     .arg(ilk.boy));
    dm.ExecQuery(QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK) VALUES "
                                "(3, 'YOK BÖYLE PROFİL', 6400, 'BEYAZ')"));
    // Committed so that the second computation reads the remnants from the database.
    dm.IBTr.CommitRetaining();

    const BalkonKesimPlani sonra = kesimPlaniHesaplaDM(dm, u',');
    QList<int> kullanilan;
    for (const ProfilPlani &p : sonra.liste.planlar)
        for (const KesimBoyu &b : p.boylar)
            if (b.stokId != 0) {
                QCOMPARE(p.ad, ilk.ad);
                kullanilan << b.stokId;
            }
    // Remnant 1 is the wrong colour and remnant 3 a profile the balcony does not use, so only ID 2
    // may appear, and only once.
    QCOMPARE(kullanilan, QList<int>{2});
    for (const ProfilPlani &p : sonra.liste.planlar)
        if (p.ad == ilk.ad)
            QCOMPARE(p.yeniBoySayisi(), ilk.yeni - 1); // one new bar saved
}

void TestKesimListesiDb::cliPdfVeJson() {
    TempDb t(true);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    QString profil;
    {
        // This connection is destroyed at the end of the block, before the CLI process opens the
        // same database.
        TDM dm(t.path());
        balkonuAc(dm, 1);
        const IlkProfil ilk = ilkProfil(kesimPlaniHesaplaDM(dm, u',').liste.planlar);
        profil = ilk.ad;
        dm.ExecQuery(QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK) VALUES "
                                    "(5, '%1', %2, 'BEYAZ')")
                         .arg(profil)
                         .arg(ilk.boy));
        dm.IBTr.CommitRetaining();
    }
    const QString pdf = t.dir() + QStringLiteral("/kesim.pdf");
    const QString json = t.dir() + QStringLiteral("/kesim.json");
    // A single run writes both the PDF and the JSON, so the two come from the same plan.
    const auto r =
        cli({"cutplan", "--db", t.path(), "--balcony", "1", "--pdf", pdf, "--json", json});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    QFile f(json);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QJsonArray profiller =
        QJsonDocument::fromJson(f.readAll()).object().value("profiles").toArray();
    // The CLI prints one non-empty stdout line per profile, matching the number of profiles in the
    // JSON.
    QCOMPARE(r.out.split(u'\n', Qt::SkipEmptyParts).size(), profiller.size());
    int stoktan = 0, sigmayan = 0;
    for (const QJsonValue &p : profiller) {
        for (const QJsonValue &b : p.toObject().value("bars").toArray())
            if (b.toObject().value("stock_id").toInt() == 5) {
                QCOMPARE(p.toObject().value("name").toString(), profil);
                ++stoktan;
            }
        // Facade 12 is 7000 mm wide, so some of its pieces are longer than a bar and land in
        // "unfit"; the PDF must therefore show the TEK PARÇA ÇIKMAZ section.
        sigmayan += p.toObject().value("unfit").toArray().size();
    }
    QCOMPARE(stoktan, 1); // the JSON is the plan the list prints, with the stock remnant
    QVERIFY(sigmayan > 0);

    const QString metin = pdfMetni(pdf);
    QVERIFY2(metin.contains(QStringLiteral("KESİM LİSTESİ")), qPrintable(metin));
    QVERIFY(metin.contains(QStringLiteral("PROFİL TOPLAMLARI")));
    QVERIFY(metin.contains(QStringLiteral("TEK PARÇA ÇIKMAZ")));
    QVERIFY(metin.contains(QStringLiteral("Stok artığı no 5")));
    QVERIFY(metin.contains(QStringLiteral("Ayşe Yılmaz")));
    QVERIFY(metin.contains(QStringLiteral("BEYAZ")));
}

void TestKesimListesiDb::cliCalismaKlasorununSablonunuKullanir() {
    TempDb t(true);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    // The template is written beside the test database under the name the cut list looks for.
    const QString sablon = t.dir() + QStringLiteral("/KesimListesi.fr3");
    const auto r = cli({"template", "--default", "cutlist", "--out", sablon});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // The written file must load back as a template and still contain the PictureBoy object.
    const vc::reports::ReportTemplate okunan = vc::reports::loadTemplateFile(sablon);
    QVERIFY(okunan.findObject(QStringLiteral("PictureBoy")));
    // The office changes the heading in its copy; the list printed takes it.
    QFile f(sablon);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QString xml = QString::fromUtf8(f.readAll());
    f.close();
    QVERIFY(xml.contains(QStringLiteral("KESİM LİSTESİ")));
    xml.replace(QStringLiteral("KESİM LİSTESİ"), QStringLiteral("ATÖLYE KESİM FÖYÜ"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml.toUtf8());
    f.close();
    const QString pdf = t.dir() + QStringLiteral("/kesim.pdf");
    // No template is named on the command line, so the changed heading can only come from the copy
    // in the folder.
    const auto c = cli({"cutplan", "--db", t.path(), "--balcony", "1", "--pdf", pdf});
    QVERIFY2(c.code == 0, qPrintable(c.err));
    const QString metin = pdfMetni(pdf);
    QVERIFY2(metin.contains(QStringLiteral("ATÖLYE KESİM FÖYÜ")), qPrintable(metin));
    QVERIFY(!metin.contains(QStringLiteral("KESİM LİSTESİ")));
}

void TestKesimListesiDb::cliHatalari_data() {
    // Columns: the arguments after the database, the expected exit code, and a fragment that
    // stderr must contain.
    QTest::addColumn<QStringList>("args"); // after cutplan --db PATH
    QTest::addColumn<int>("kod");
    QTest::addColumn<QString>("mesajParcasi");
    QTest::newRow("balcony that cannot be calculated")
        << QStringList{"--balcony", "3", "--pdf", "kesim.pdf"} << 1 << "HATA";
    QTest::newRow("unknown balcony")
        << QStringList{"--balcony", "99", "--pdf", "kesim.pdf"} << 1 << "Balkon bulunamadı";
    QTest::newRow("pdf without a file") << QStringList{"--balcony", "1", "--pdf"} << 2 << "eksik";
    QTest::newRow("pdf into a missing folder")
        << QStringList{"--balcony", "1", "--pdf", "yok/klasor/kesim.pdf"} << 1 << "";
}

void TestKesimListesiDb::cliHatalari() {
    QFETCH(QStringList, args);
    QFETCH(int, kod);
    QFETCH(QString, mesajParcasi);
    TempDb t(true);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    const auto r = cli(QStringList{"cutplan", "--db", t.path()} + args);
    QCOMPARE(r.code, kod);
    QVERIFY2(r.err.contains(mesajParcasi), qPrintable(r.err));
    QVERIFY(!r.err.trimmed().isEmpty());
    // No failing run may leave a kesim.pdf in the test folder.
    QVERIFY(!QFile::exists(t.dir() + QStringLiteral("/kesim.pdf")));
}

QTEST_MAIN(TestKesimListesiDb)
#include "tst_kesimlistesi_db.moc"
