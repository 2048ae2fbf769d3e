// The order sheet over a real database: every system of a balcony in one document, the
// customer's name printed as typed, a stored width that is not a whole number, and
// "verdalcam-cli report order".
#include "design/db/HesapDM.h"
#include "drawing/db/CizimDM.h"
#include "reports/engine/Report.h"
#include "reports/order/db/SiparisRaporuDM.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace vc;
using namespace vc::reports;
using namespace vc::reports::order;
using vc::test::TempDb;

namespace {

// An INSERT for a facade of balcony 1 whose SIRANO equals its ID, 2400 mm high, with `sol` panels
// on the left only. No widths are stored; the tests run the balcony calculation through ciz before
// preparing.
QString facade(int id, int sistem, int uzunluk, int sol, int acisi) {
    return QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                          "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI, CAMRENGI, SISTEM, "
                          "CAMCINSI) VALUES (%1, 1, %1, %2, %3, 2400, %4, 0, %5, 1, 'ŞEFFAF', "
                          "'BEYAZ', '4+16+4')")
        .arg(id)
        .arg(sistem)
        .arg(uzunluk)
        .arg(sol)
        .arg(acisi);
}

// Customer "Ali'nin Evi", balcony 1 of the demo folding series, system 1 with two facades at
// 95 degrees, system 2 with one facade.
void seed(store::TDM &dm) {
    // Doubled quotes escape the apostrophe in SQL. System 1 gets two facades joined at 95 degrees,
    // system 2 one facade.
    const QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN, ADRES) VALUES (1, 'Ali''nin Evi', "
                       "'Bağdat Cd. 5')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (1, 1, 1, "
                       "'Ön balkon')"),
        facade(1, 1, 3000, 4, 95), facade(2, 1, 1500, 2, 90), facade(3, 2, 2000, 3, 0)};
    for (const QString &s : sql)
        dm.ExecQuery(s);
    // Commits while keeping the transaction open, the same way the order preparation commits.
    dm.IBTr.CommitRetaining();
    dm.T_Cari->open();
    // The customer and the balcony must be current, because the report shows the current rows of
    // T_Cari and T_Balkon.
    QVERIFY(dm.T_Cari->locate(store::col::cari::ID, 1));
    QVERIFY(dm.T_Balkon->locate(store::col::balkon::ID, 1));
    design::acikBalkonSerisi(dm);
}

// Recalculates the system, then draws its report picture; this is what the print loop's callback
// returns for each system.
QImage ciz(store::TDM &dm, const QString &sistem) {
    design::BalkonHesaplaDM(dm, sistem, false, u',');
    return drawing::CepheleriCiz(drawing::cizimGirdisiOku(dm, sistem, Qt::white, Qt::white,
                                                          drawing::CizimHedefi::Rapor))
        .Resim;
}

QStringList texts(const PreparedPage &p) {
    QStringList t;
    for (const Primitive &i : p.items)
        t << i.lines.join(u'|');
    return t;
}

// Runs the command-line program at the path compiled in as VERDALCAM_CLI.
test::ProcessRun cli(const QStringList &args) {
    return test::runProcess(QStringLiteral(VERDALCAM_CLI), args);
}

} // namespace

class TstSiparisRaporuDb : public QObject {
    Q_OBJECT
private slots:
    void everySystemInOneDocument() {
        TempDb t(true);
        QVERIFY2(t.ok(), qPrintable(t.error()));
        store::TDM dm(t.path());
        seed(dm);
        SiparisRaporu rapor(dm);
        const QStringList sistemler = {"1", "2"};
        QStringList drawn;
        // The callback records each system it is asked for, so the test can check that they are
        // made current in order.
        const std::vector<SiparisVerisi> v = siparisBelgesiHazirla(
            rapor, sistemler,
            [&](int i) {
                drawn << sistemler[i];
                return ciz(dm, sistemler[i]);
            },
            false, u',');
        QCOMPARE(drawn, sistemler);
        QCOMPARE(int(v.size()), 2);
        // System 1's two facades give two frame rows and system 2's single facade gives one. The
        // 95 degree corner frames at 47.
        QCOMPARE(int(v[0].kasa.size()), 2);
        QCOMPARE(int(v[1].kasa.size()), 1);
        QCOMPARE(v[0].kasa[1].SOLACI, 47);
        const PreparedDocument &doc = rapor.rapor().prepared();
        // System 1 then system 2, each its own run of pages.
        int withCephe2 = -1, firstOfSystem2 = -1;
        for (int i = 0; i < doc.pages.size(); ++i) {
            const QStringList tx = texts(doc.pages[i]);
            if (tx.contains(QStringLiteral("2. Cephe")) && withCephe2 < 0)
                withCephe2 = i;
            // A page after the first that shows "1. Cephe" again marks the start of system 2's
            // run.
            if (i > 0 && tx.contains(QStringLiteral("1. Cephe")) && firstOfSystem2 < 0)
                firstOfSystem2 = i;
            QVERIFY2(tx.contains(QStringLiteral("Ali'nin Evi")), qPrintable(tx.join(" / ")));
        }
        QVERIFY(withCephe2 == 0);
        QVERIFY2(firstOfSystem2 > 0, "system 2 does not follow system 1");
        // T_Cephe is left on the system's last facade; the picture is the report drawing.
        QCOMPARE(dm.T_Cephe->asInt(store::col::cephe::ID), 3);
        QVERIFY(!rapor.rapor().findObject("Picture2")->picture.isNull());
    }

    // "Üstten Görünüşü Rapora Ekle" shows the plan view in "Picture3"; otherwise it stays hidden.
    void planViewOnlyWhenAsked() {
        TempDb t(true);
        store::TDM dm(t.path());
        seed(dm);
        SiparisRaporu rapor(dm);
        const QImage resim = ciz(dm, "1");
        rapor.hazirla("1", resim, false, u',');
        QVERIFY(!rapor.rapor().findObject("Picture3")->visible);
        // UsttenGorunus is the last variable, '0' without the plan view and '1' with it.
        QCOMPARE(rapor.veri().degiskenler.last().second, QStringLiteral("'0'"));
        rapor.hazirla("1", resim, true, u',');
        const ReportObject *plan = rapor.rapor().findObject("Picture3");
        QVERIFY(plan->visible && !plan->picture.isNull());
        QCOMPARE(rapor.veri().degiskenler.last().second, QStringLiteral("'1'"));
    }

    // A stored width that is not a whole number: a clear message naming the facade, the last
    // prepared sheet stays whole.
    void storedWidthNotAWholeNumber() {
        TempDb t(true);
        store::TDM dm(t.path());
        seed(dm);
        SiparisRaporu rapor(dm);
        ciz(dm, "1");
        rapor.hazirla("1", QImage(), false, u',');
        // Row count of the last good sheet, compared after the failed preparation.
        const int rows = rapor.T_Olcu().recordCount();
        // ASCII_CHAR(13) and ASCII_CHAR(10) build the stored CRLF, making the second base of
        // facade 2 "7x0".
        dm.ExecQuery(QStringLiteral("UPDATE CEPHE SET BAZAUZUNLUK = '760' || ASCII_CHAR(13) || "
                                    "ASCII_CHAR(10) || '7x0' WHERE ID = 2"));
        dm.IBTr.CommitRetaining();
        // T_Cephe has to be refreshed to read the updated row.
        dm.T_Cephe->refresh();
        try {
            rapor.hazirla("1", QImage(), false, u',');
            QFAIL("prepared");
        } catch (const Error &e) {
            QVERIFY2(e.text().contains(QStringLiteral("2. cephenin 2. kanadının baza")),
                     qPrintable(e.text()));
        }
        QCOMPARE(rapor.T_Olcu().recordCount(), rows);
    }

    void commandLine() {
        TempDb t(true);
        {
            store::TDM dm(t.path());
            seed(dm);
        }
        const QString pdf = t.dir() + "/s.pdf", json = t.dir() + "/s.json",
                      xlsx = t.dir() + "/s.xlsx";
        test::ProcessRun r = cli({"report", "order", "--db", t.path(), "--balcony", "1", "--pdf",
                                  pdf, "--xlsx", xlsx, "--data-out", json});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QFile f(json);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonArray systems = QJsonDocument::fromJson(f.readAll())["systems"].toArray();
        QCOMPARE(systems.size(), 2);
        QCOMPARE(systems[0]["system"].toInt(), 1);
        QCOMPARE(systems[1]["system"].toInt(), 2);
        const QJsonArray olcu = systems[0]["T_Olcu"].toArray();
        QCOMPARE(olcu[0]["BAZANO"].toString(), QStringLiteral("1. Cephe"));
        QCOMPARE(olcu[1]["SIRANO"].toInt(), 2);
        // With the system's decimal separator.
        QCOMPARE(olcu[4]["SAGACI"].toString().replace(u',', u'.'), QStringLiteral("-2.5"));
        QCOMPARE(systems[0]["T_KasaOlcu"].toArray()[1].toObject()["SOLACI"].toInt(), 47);
        QVERIFY(systems[1]["variables"]["SistemM2"].toString().startsWith(u'\''));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        // A PDF file starts with "%PDF-".
        QVERIFY(p.read(5) == "%PDF-");
        QFile x(xlsx);
        QVERIFY(x.open(QIODevice::ReadOnly));
        // An xlsx file is a zip archive, which starts with "PK".
        QVERIFY(x.read(2) == "PK");
        // The prepared data renders through the engine's own command as it is written.
        QJsonObject first = systems[0].toObject();
        // Only the two data sets go into the render input; the variables are left out here.
        QJsonObject sets{{"T_Olcu", first["T_Olcu"]}, {"T_KasaOlcu", first["T_KasaOlcu"]}};
        QFile d(t.dir() + "/d.json");
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write(QJsonDocument(sets).toJson());
        d.close();
        r = cli({"template", "--default", "order", "--out", t.dir() + "/o.fr3"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = cli({"render", "--template", t.dir() + "/o.fr3", "--data", t.dir() + "/d.json", "--pdf",
                 t.dir() + "/r.pdf"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Usage and failures.
        r = cli({"report", "order", "--db", t.path()});
        // Without --balcony the command exits with code 2.
        QCOMPARE(r.code, 2);
        r = cli({"report", "order", "--db", t.path(), "--balcony", "9"});
        // A balcony that does not exist gives exit code 1 and a message naming the problem.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QStringLiteral("Balkon bulunamadı")), qPrintable(r.err));
        // The engine's own subcommands stay reachable after the word "report".
        r = cli({"report", "template", "--default", "order", "--out", t.dir() + "/o2.fr3"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }
};

QTEST_MAIN(TstSiparisRaporuDb)
#include "tst_siparisraporu_db.moc"
