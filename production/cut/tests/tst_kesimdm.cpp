// The cut plan over a real database, through "verdalcam-cli cutplan" as a user runs it: the same
// items and bar counts as "report cost" prints for the balcony, facade IDs on the pieces, the
// JSON file, and the failures.
#include "design/db/HesapDM.h"
#include "production/cut/db/KesimDM.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using vc::store::TDM;
using vc::test::TempDb;

namespace {

// Runs the command-line tool named by VERDALCAM_CLI as a separate process; the tests read its exit
// code, standard output and standard error from the result.
vc::test::ProcessRun cli(const QStringList &args) {
    return vc::test::runProcess(QStringLiteral(VERDALCAM_CLI), args);
}

// Series 1 of the demo catalogue renamed; balcony 1 with facade 11 (system 1, 3000 x 2400, 6
// panels on the left, turning) and facade 12 (system 2, 7000 x 2400, 4 panels on the right:
// its rails and frame pieces are longer than a bar); balcony 3 that cannot be calculated.
void seed(const QString &path, const QString &seriAdi) {
    // QVERIFY2 inside this helper only returns from seed, so a failed open or statement is
    // recorded while the calling test goes on with a half-seeded database.
    TDM dm(path);
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    const QStringList sql = {
        QStringLiteral("UPDATE SERI SET ACIKLAMA = '%1' WHERE ID = 1").arg(seriAdi),
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"),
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
    // Every statement must succeed (ExecQuery >= 0); the failing SQL text is the failure message.
    for (const QString &s : sql)
        QVERIFY2(dm.ExecQuery(s) >= 0, qPrintable(s));
    // The rows must be committed here, because the CLI runs that follow open the same file from
    // another process and would not see uncommitted data.
    dm.IBTr.CommitRetaining();
}

} // namespace

class TstKesimDM : public QObject {
    Q_OBJECT
private slots:
    void planMatchesTheMaterialList_data() {
        QTest::addColumn<QString>("seri");
        QTest::newRow("folding insulated") << QStringLiteral("PRO ISICAM");
        QTest::newRow("sliding") << QString::fromUtf8("SÜRME");
    }
    // Runs "cutplan" and "report cost" on the same balcony and holds the plan's printed lines, its
    // JSON and the list's bar rows against each other.
    void planMatchesTheMaterialList() {
        QFETCH(QString, seri);
        TempDb t(true);
        seed(t.path(), seri);
        const QString json = t.dir() + QStringLiteral("/plan.json");
        const auto r = cli({"cutplan", "--db", t.path(), "--balcony", "1", "--json", json});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const auto liste = cli({"report", "cost", "--db", t.path(), "--balcony", "1"});
        QVERIFY2(liste.code == 0, qPrintable(liste.err));

        // The list's bar rows (name and count), in order, against the plan's lines.
        QStringList listeBoylari, planBoylari;
        // Only rows whose third field ends in " BOY" and whose fourth field is not empty count as
        // bar rows; chopped(4) strips " BOY", so "3 BOY" becomes "3" to match the plan's fourth
        // column.
        for (const QString &satir : liste.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList f = satir.split(u'\t');
            if (f.value(2).endsWith(QLatin1String(" BOY")) && !f.value(3).isEmpty())
                listeBoylari << f[1] + u'|' + f[2].chopped(4);
        }
        QFile f(json);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray profiller =
            QJsonDocument::fromJson(f.readAll()).object().value("profiles").toArray();
        // cutplan prints one line per profile in the same order as the JSON's profiles, so index i
        // pairs a line with its JSON object.
        const QStringList satirlar = r.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(satirlar.size(), profiller.size());
        for (int i = 0; i < satirlar.size(); ++i) {
            const QStringList s = satirlar[i].split(u'\t');
            // The five fields are name, bars, lower bound, the list's bars and the unfit count, in
            // the order kesimPlaniCalistir prints them.
            QCOMPARE(s.size(), 5);
            planBoylari << s[0] + u'|' + s[3];
            const QJsonObject p = profiller[i].toObject();
            QCOMPARE(p.value("name").toString(), s[0]);
            QCOMPARE(QString::number(p.value("bars").toArray().size()), s[1]);
            QCOMPARE(QString::number(p.value("unfit").toArray().size()), s[4]);
            // The CLI run passes no stock, so every bar is new and the printed bar count can be
            // held against the lower bound on new bars.
            QVERIFY(s[1].toInt() >= s[2].toInt()); // never below the lower bound
            // 4 and 10 are KesimAyarlari's defaults; the command line here gives no saw settings.
            QCOMPARE(p.value("blade").toInt(), 4);
            QCOMPARE(p.value("trim").toInt(), 10);
            // Pieces name the facades by their IDs.
            for (const QJsonValue &b : p.value("bars").toArray())
                for (const QJsonValue &x : b.toObject().value("pieces").toArray())
                    QVERIFY(QList<int>({0, 11, 12}).contains(x.toArray()[1].toInt()));
        }
        QCOMPARE(planBoylari, listeBoylari);

        // The frame (KASA / KUTU) of facade 12 is 7000 long: listed apart, never cut.
        const QJsonObject kasa = profiller[0].toObject();
        // Profile 0 is the frame; facade 12's 7000 is longer than a bar, so its frame pieces land
        // in "unfit" with panel 0 instead of on a bar.
        const QJsonArray sigmayan = kasa.value("unfit").toArray();
        QVERIFY(!sigmayan.isEmpty());
        for (const QJsonValue &x : sigmayan)
            QCOMPARE(x.toArray(), (QJsonArray{7000, 12, 0}));
    }

    // The adapter with the office's settings and stock: both reach the plan; facades by ID.
    void adapterTakesSettingsAndStock() {
        // Calls kesimPlaniHazirla in process instead of through the CLI, so settings and stock can
        // be passed directly.
        TempDb t(true);
        seed(t.path(), QStringLiteral("PRO"));
        TDM dm(t.path());
        // Customer 1 and balcony 1 are located first so that balcony 1 is the open one the plan
        // reads.
        QVERIFY(dm.T_Cari->locate(QStringLiteral("ID"), 1));
        QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 1));
        vc::design::acikBalkonSerisi(dm);
        const vc::production::KesimAyarlari ayar{3, 12, 500};
        // Blade 3, trim 12, and a single KASA remnant with id 5 and length 6100.
        const std::vector<vc::production::ProfilPlani> planlar = vc::production::kesimPlaniHazirla(
            dm, ayar, u',', {{QStringLiteral("KASA"), {{5, 6100}}}});
        QVERIFY(!planlar.empty());
        const vc::production::ProfilPlani &kasa = planlar[0];
        QCOMPARE(kasa.ad, QStringLiteral("KASA"));
        QCOMPARE(kasa.ayar.testere, 3);
        QCOMPARE(kasa.ayar.kirpma, 12);
        // 2 x 3000 of facade 11 fit the remnant: 6100 - 12 - 2 x 3003 = 82 left.
        QCOMPARE(kasa.boylar.size(), size_t(1));
        QCOMPARE(kasa.boylar[0].stokId, 5);
        QCOMPARE(kasa.boylar[0].artik, 82);
        for (const vc::production::Parca &p : kasa.boylar[0].parcalar)
            QCOMPARE(p.cepheId, 11);
        // The two 7000 pieces also exceed the 6100 remnant, so neither the remnant nor a new bar
        // takes them.
        QCOMPARE(kasa.sigmayan.size(), size_t(2)); // 2 x 7000 of facade 12
        QCOMPARE(kasa.sigmayan[0].cepheId, 12);
    }

    // Each row gives the arguments, the expected exit code and a text the standard error must
    // contain; "@DB" and "@DIR" are replaced with the temporary database path and directory before
    // the run.
    void cliFailures_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Usage errors (no balcony, unknown option) exit with 2; failures during the run exit with
        // 1.
        QTest::newRow("no balcony")
            << QStringList{"cutplan", "--db", "@DB"} << 2 << "--balcony ID gerekli";
        QTest::newRow("unknown balcony") << QStringList{"cutplan", "--db", "@DB", "--balcony", "7"}
                                         << 1 << QString::fromUtf8("Balkon bulunamadı: 7");
        QTest::newRow("unknown option")
            << QStringList{"cutplan", "--db", "@DB", "--balcony", "1", "--png", "x"} << 2
            << "--png";
        // Balcony 3's facade is 50 long with 6 panels and its calculation fails; --json is given
        // so the test can check that no file appears.
        QTest::newRow("calculation fails")
            << QStringList{"cutplan", "--db", "@DB", "--balcony", "3", "--json", "@DIR/m.json"} << 1
            << "HATA: 0 - ";
        // The directory does not exist, so opening the QSaveFile fails and kesimPlaniCalistir
        // throws its own message.
        QTest::newRow("unwritable json")
            << QStringList{"cutplan",
                           "--db",
                           "@DB",
                           "--balcony",
                           "1",
                           "--json",
                           "/nonexistent/dir/m.json"}
            << 1 << QString::fromUtf8("Kesim planı dosyası yazılamadı");
        // Points at a database file in the temporary directory that was never created.
        QTest::newRow("missing database")
            << QStringList{"cutplan", "--db", "@DIR/yok.gdb", "--balcony", "1"} << 1
            << QString::fromUtf8("Veritabanı bulunamadı");
    }
    void cliFailures() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        TempDb t(true);
        seed(t.path(), QStringLiteral("PRO"));
        args.replaceInStrings("@DB", t.path());
        args.replaceInStrings("@DIR", t.dir());
        const auto r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // No failing row may leave m.json behind: the calculation failure throws before anything
        // is written.
        QVERIFY(!QFileInfo::exists(t.dir() + QStringLiteral("/m.json")));
    }
};

QTEST_MAIN(TstKesimDM)
#include "tst_kesimdm.moc"
