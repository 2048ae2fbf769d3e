// The price list and the offer over a real database: FIYAT and FIYATAYAR made by the start-up
// upgrade, amounts stored and read to the kuruş, a failed write that keeps the stored list,
// the material list unchanged while no price is set, and "verdalcam-cli report offer" run as
// a user runs it.
#include "reports/offer/db/FiyatDM.h"
#include "reports/offer/db/TeklifDM.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

using namespace vc::reports::offer;
using vc::store::TDM;
using vc::test::TempDb;

namespace {

// Builds a QString from a UTF-8 literal, so Turkish letters in names such as PRO PİM and ŞEFFAF
// compare exactly with what the program stores and prints.
QString u(const char *s) {
    return QString::fromUtf8(s);
}

QString veri(const QString &ad) {
    return QStringLiteral(TEKLIF_VERI) + u'/' + ad;
}

// Reads a whole file, or returns an empty array when it cannot be opened, so a missing expected
// file shows up as a mismatch.
QByteArray oku(const QString &yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The CLI in a given locale (its number format follows it).
vc::test::ProcessRun cli(const QStringList &args, const char *yerel = "C") {
    // Sets LC_ALL in this process's environment before the CLI starts; every call sets it again,
    // so a Turkish run does not carry into the next call, which defaults to the C locale.
    qputenv("LC_ALL", yerel);
    return vc::test::runProcess(QStringLiteral(VERDALCAM_CLI), args);
}

// The two balconies of tests/data/teklif_ornek.sql on the demo catalogue.
void ornekBalkonlar(TDM &dm) {
    // Splits the sample script into statements and runs each one; a negative result from ExecQuery
    // fails the test and prints the statement.
    for (const QString &sql :
         vc::store::splitSqlScript(QString::fromUtf8(oku(veri("teklif_ornek.sql")))))
        QVERIFY2(dm.ExecQuery(sql) >= 0, qPrintable(sql));
    // Commits the inserted rows while keeping the transaction open, so the CLI, which opens the
    // database file in its own process, sees the balconies.
    dm.IBTr.CommitRetaining();
}

QString pdfMetni(const QString &pdf) {
    // The "-" argument makes pdftotext write the text to standard output; the sentence returned
    // when the tool is missing matches no expected text, so callers skip before comparing.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        return QStringLiteral("pdftotext is not installed");
    return vc::test::runProcess(pdftotext, {pdf, QStringLiteral("-")}).out;
}

FiyatListesi ornekFiyatlar() {
    FiyatListesi f;
    f.malzemeler = {{u("KASA"), FiyatBirimi::Boy, 45050},
                    {u("BAZA"), FiyatBirimi::Kg, 12345},
                    {u("PRO PİM"), FiyatBirimi::Adet, 1250},
                    {u("PRO KİLİT"), FiyatBirimi::Takim, 99999999999999}};
    // Two rows for one glass type: the empty colour prices every colour of that type, the FÜME row
    // only that colour.
    f.camlar = {{u("8 MM TEMPER"), QString(), 95000}, {u("8 MM TEMPER"), u("FÜME"), 110050}};
    // Percentages are in hundredths of a percent, so 750 is a 7,5 % discount and 1800 is 18 % VAT;
    // labour 20000 is 200,00 per m² of system.
    f.ayar.iscilik = 20000;
    f.ayar.iskonto = 750;
    f.ayar.kdv = 1800;
    f.ayar.paraBirimi = u("TL");
    f.ayar.gecerlilikGun = 21;
    f.ayar.fiyatliKalemler = false;
    f.ayar.firmaBaslik = u("VERDAL CAM BALKON\nŞişli / İstanbul");
    return f;
}

} // namespace

class TstTeklifDM : public QObject {
    Q_OBJECT
private slots:
    void fiyatListesiSaklanirVeOkunur();
    void yazilamayanListeEskisiniKorur();
    void fiyatsizMalzemeListesiAyni_data();
    void fiyatsizMalzemeListesiAyni();
    void fiyatliMalzemeListesi();
    void teklifKomutu();
    void teklifKomutuHatalari_data();
    void teklifKomutuHatalari();
};

void TstTeklifDM::fiyatListesiSaklanirVeOkunur() {
    TempDb t(true);
    {
        // The first TDM lives only in this block, so it is closed before the committed check and
        // the reopening below.
        TDM dm(t.path());
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
        // Nothing stored: the defaults.
        const FiyatListesi bos = fiyatListesiOku(dm);
        QVERIFY(bos.malzemeler.empty() && bos.camlar.empty());
        QCOMPARE(bos.ayar.kdv, 2000);
        QCOMPARE(bos.ayar.paraBirimi, u("TL"));
        QVERIFY(bos.ayar.fiyatliKalemler);
        fiyatListesiYaz(dm, ornekFiyatlar());
    }
    // Committed, exact to the kuruş, and the next start's upgrade keeps it.
    QCOMPARE(
        vc::test::committed(t.path(), QStringLiteral("SELECT CAST(FIYAT * 100 AS BIGINT) "
                                                     "FROM FIYAT WHERE ACIKLAMA = 'PRO KİLİT'")),
        u("99999999999999"));
    // Opening the file again runs the start-up upgrade once more; the CAST(FIYAT * 100) query
    // above has already shown the largest price stored without a lost kuruş.
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    const FiyatListesi f = fiyatListesiOku(dm);
    const FiyatListesi beklenen = ornekFiyatlar();
    QCOMPARE(int(f.malzemeler.size()), 4);
    for (const MalzemeFiyati &m : beklenen.malzemeler) {
        const MalzemeFiyati *g = f.malzeme(m.aciklama);
        QVERIFY2(g, qPrintable(m.aciklama));
        QCOMPARE(g->fiyat, m.fiyat);
        QCOMPARE(int(g->birim), int(m.birim));
    }
    QCOMPARE(int(f.camlar.size()), 2);
    // BRONZ has no row of its own, so the lookup falls back to the empty-colour row of 8 MM TEMPER
    // and gives its 95000.
    QCOMPARE(f.cam(u("8 MM TEMPER"), u("BRONZ"))->fiyat, 95000);
    QCOMPARE(f.cam(u("8 MM TEMPER"), u("FÜME"))->fiyat, 110050);
    QCOMPARE(f.ayar.iscilik, 20000);
    QCOMPARE(f.ayar.iskonto, 750);
    QCOMPARE(f.ayar.kdv, 1800);
    QCOMPARE(f.ayar.gecerlilikGun, 21);
    QVERIFY(!f.ayar.fiyatliKalemler);
    QCOMPARE(f.ayar.firmaBaslik, beklenen.ayar.firmaBaslik);
}

void TstTeklifDM::yazilamayanListeEskisiniKorur() {
    TempDb t(true);
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    fiyatListesiYaz(dm, ornekFiyatlar());
    // A change of another window waits in the transaction.
    QCOMPARE(dm.ExecQuery(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (7, 'Bekleyen')")),
             1);
    // KASA is changed to 1 kuruş and a glass row with a 150-character type is added, so the whole
    // write must fail.
    FiyatListesi bozuk = ornekFiyatlar();
    bozuk.malzemeler[0].fiyat = 1;
    bozuk.camlar.push_back({QString(150, u'X'), QString(), 100}); // too long for its column
    QVERIFY_THROWS_EXCEPTION(vc::Error, fiyatListesiYaz(dm, bozuk));
    const FiyatListesi f = fiyatListesiOku(dm);
    QCOMPARE(f.malzeme(u("KASA"))->fiyat, 45050);
    QCOMPARE(int(f.camlar.size()), 2);
    // The change that was pending before the failed write still ends up committed, and FIYAT keeps
    // its six rows: the four materials and two glass prices of the first write.
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT UNVAN FROM CARI WHERE ID = 7")),
             u("Bekleyen"));
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM FIYAT")), u("6"));
}

// Each row gives the balcony ID passed to --balcony; the sample script holds balconies 1 and 2.
void TstTeklifDM::fiyatsizMalzemeListesiAyni_data() {
    QTest::addColumn<QString>("balkon");
    QTest::newRow("folding, insulated glass, two systems") << "1";
    QTest::newRow("sliding") << "2";
}

// The material list with an empty price list is the list printed before prices existed: its
// data file byte for byte, its printed text and its output lines (kept in tests/data from the
// program before the price list).
void TstTeklifDM::fiyatsizMalzemeListesiAyni() {
    QFETCH(QString, balkon);
    TempDb t(true);
    {
        TDM dm(t.path());
        ornekBalkonlar(dm);
        // An offer setting alone prices nothing.
        FiyatListesi ayar;
        // The written list has no material or glass row, only a changed discount, so a stored
        // setting alone must not change any line of the material list.
        ayar.ayar.iskonto = 1000;
        fiyatListesiYaz(dm, ayar);
    }
    const QString json = t.dir() + QStringLiteral("/m.json"),
                  pdf = t.dir() + QStringLiteral("/m.pdf");
    // One run writes the PDF and the data file; the data file, standard output and PDF text are
    // each compared with their own reference file for this balcony.
    const auto r = cli({"report", "cost", "--db", t.path(), "--balcony", balkon, "--pdf", pdf,
                        "--data-out", json});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(oku(json), oku(veri(QStringLiteral("maliyet_fiyatsiz_%1.json").arg(balkon))));
    QCOMPARE(r.out,
             QString::fromUtf8(oku(veri(QStringLiteral("maliyet_fiyatsiz_%1.out").arg(balkon)))));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed: the printed text cannot be read back");
    QCOMPARE(pdfMetni(pdf),
             QString::fromUtf8(oku(veri(QStringLiteral("maliyet_fiyatsiz_%1.txt").arg(balkon)))));
}

void TstTeklifDM::fiyatliMalzemeListesi() {
    TempDb t(true);
    {
        TDM dm(t.path());
        ornekBalkonlar(dm);
        fiyatListesiYaz(dm, ornekFiyatlar());
    }
    const QString json = t.dir() + QStringLiteral("/m.json");
    const auto r = cli({"report", "cost", "--db", t.path(), "--balcony", "1", "--data-out", json});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QStringList satirlar;
    for (const QJsonValue &v :
         QJsonDocument::fromJson(oku(json)).object().value("T_Maliyet").toArray()) {
        const QJsonObject o = v.toObject();
        // Only rows with a unit price or an amount are kept, so unpriced materials drop out and
        // the four priced materials remain in report order.
        if (o.value("BIRIMFIYAT").toDouble() != 0 || o.value("TUTAR").toDouble() != 0)
            satirlar << QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(o.value("ACIKLAMA").toString(), o.value("ADET").toString(),
                                 o.value("KILO").toString())
                            .arg(o.value("BIRIMFIYAT").toDouble(), 0, 'f', 2)
                            .arg(o.value("TUTAR").toDouble(), 0, 'f', 2);
    }
    // KASA 3 bars x 450,50; BAZA 18,00 kg x 123,45 = 2.222,10; PRO PİM 4 x 12,50; PRO KİLİT
    // 2 sets of the largest price.
    const QStringList beklenen = {
        u("KASA|3 BOY|27.00 KG|450.50|1351.50"), u("BAZA|3 BOY|18.00 KG|123.45|2222.10"),
        u("PRO PİM|4 ADET||12.50|50.00"), u("PRO KİLİT|2 TAKIM||999999999999.99|1999999999999.98")};
    QCOMPARE(satirlar, beklenen);
}

void TstTeklifDM::teklifKomutu() {
    TempDb t(true);
    FiyatListesi f = ornekFiyatlar();
    // The largest-price PRO KİLİT row is replaced by one at 750,00 a set, so its two sets come to
    // 1.500,00 TL.
    f.malzemeler.pop_back(); // a normal lock price
    f.malzemeler.push_back({u("PRO KİLİT"), FiyatBirimi::Takim, 75000});
    f.ayar.fiyatliKalemler = true;
    {
        TDM dm(t.path());
        ornekBalkonlar(dm);
        fiyatListesiYaz(dm, f);
    }
    const QString json = t.dir() + QStringLiteral("/teklif.json");
    const QString pdf = t.dir() + QStringLiteral("/teklif.pdf");
    // The Turkish locale gives the dot thousands separator and comma decimals of the expected
    // amounts, such as 1.351,50.
    const auto r = cli(
        {"report", "offer", "--db", t.path(), "--balcony", "1", "--pdf", pdf, "--data-out", json},
        "tr_TR.UTF-8");
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const QJsonObject kok = QJsonDocument::fromJson(oku(json)).object();

    // The glass of each type and colour from the widths the calculation stored, in mm², to
    // the thousandth of a m²: (width sum) x (height - 20).
    QHash<QString, long long> camMm2;
    for (int id = 1; id <= 2; ++id) { // the 8 mm glass; facade 3 has 10 mm glass, unpriced
        const QString renk = vc::test::committed(
            t.path(), QStringLiteral("SELECT CAMRENGI FROM CEPHE WHERE ID = %1").arg(id));
        const int h =
            vc::test::committed(t.path(),
                                QStringLiteral("SELECT YUKSEKLIK FROM CEPHE WHERE ID = %1").arg(id))
                .toInt();
        long long toplam = 0;
        // CAMUZUNLUK holds one width per line separated by CRLF; empty pieces are skipped, so a
        // trailing line break adds nothing.
        for (const QString &w :
             vc::test::committed(
                 t.path(), QStringLiteral("SELECT CAMUZUNLUK FROM CEPHE WHERE ID = %1").arg(id))
                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            toplam += w.toLongLong();
        QVERIFY(toplam > 0);
        // Areas are summed per colour, matching the offer's one glass line per type and colour.
        camMm2[renk] += toplam * (h - 20);
    }
    // Rounds mm² to the nearest thousandth of a m² (1000 mm²), half up: 2345500 mm² gives (2345500
    // + 500) / 1000 = 2346, shown as 2,346 m².
    const long long seffaf = (camMm2[u("ŞEFFAF")] + 500) / 1000,
                    fume = (camMm2[u("FÜME")] + 500) / 1000;
    QStringList satirlar;
    long long toplam = 0;
    for (const QJsonValue &v : kok.value("T_Teklif").toArray()) {
        const QJsonObject o = v.toObject();
        satirlar << o.value("ACIKLAMA").toString() + u'|' + o.value("MIKTAR").toString() + u'|' +
                        o.value("TUTAR").toString();
        toplam += o.value("TUTARKURUS").toInteger();
    }
    // Formats thousandths of a m² with a zero-padded fraction: 17500 gives 17,500 m² and 2005
    // gives 2,005 m².
    const auto m2 = [](long long mili) {
        return QStringLiteral("%1,%2 m²")
            .arg(mili / 1000)
            .arg(mili % 1000, 3, 10, QLatin1Char('0'));
    };
    QCOMPARE(satirlar.size(), 7);
    QCOMPARE(satirlar[0], u("KASA|3 BOY|1.351,50 TL"));
    QCOMPARE(satirlar[1], u("BAZA|18,00 KG|2.222,10 TL"));
    QCOMPARE(satirlar[2], u("PRO PİM|4 ADET|50,00 TL"));
    QCOMPARE(satirlar[3], u("PRO KİLİT|2 TAKIM|1.500,00 TL"));
    // Only text and area are compared for the glass lines; their kuruş amounts enter the subtotal
    // check through TUTARKURUS.
    QVERIFY2(satirlar[4].startsWith(u("Cam: 8 MM TEMPER ŞEFFAF|") + m2(seffaf) + QChar(u'|')),
             qPrintable(satirlar[4] + QStringLiteral(" / ") + m2(seffaf)));
    QVERIFY2(satirlar[5].startsWith(u("Cam: 8 MM TEMPER FÜME|") + m2(fume) + QChar(u'|')),
             qPrintable(satirlar[5]));
    // 17,5 m² of system (7,2 + 4,8 + 5,5) at 200,00.
    QCOMPARE(satirlar[6], u("İşçilik (montaj dahil)|17,500 m²|3.500,00 TL"));

    // Totals by the rule: 7,5 % discount and 18 % VAT, each rounded half away from zero.
    const QJsonObject ozet = kok.value("T_TeklifOzet").toArray()[0].toObject();
    QCOMPARE(ozet.value("ARATOPLAMKURUS").toInteger(), toplam);
    // Adding 5000 before dividing by 10000 rounds half up: a 7 kuruş base gives 7 × 750 = 5250,
    // then 10250 / 10000 = 1 kuruş of discount.
    const long long iskonto = (toplam * 750 + 5000) / 10000;
    const long long kdv = ((toplam - iskonto) * 1800 + 5000) / 10000;
    QCOMPARE(ozet.value("ISKONTOKURUS").toInteger(), iskonto);
    QCOMPARE(ozet.value("KDVKURUS").toInteger(), kdv);
    QCOMPARE(ozet.value("GENELTOPLAMKURUS").toInteger(), toplam - iskonto + kdv);
    const QString genel = ozet.value("GENELTOPLAM").toString();
    // Turkish money format: digits grouped by three with dots, a comma and two decimals, then the
    // currency, as in 12.345,67 TL.
    QVERIFY2(QRegularExpression(u("^\\d{1,3}(\\.\\d{3})*,\\d\\d TL$")).match(genel).hasMatch(),
             qPrintable(genel));
    // Dated the balcony's offer date, valid 21 days.
    QCOMPARE(ozet.value("TEKLIFTARIHI").toString(), u("02.03.2026"));
    // The validity date is the offer date plus the 21 days of gecerlilikGun.
    QCOMPARE(ozet.value("GECERLILIKTARIHI").toString(), u("23.03.2026"));
    QCOMPARE(kok.value("T_TeklifSistem").toArray().size(), 2);
    QVERIFY(!kok.value("T_TeklifSistem").toArray()[1].toObject().value("RESIM").isNull());
    QVERIFY2(r.out.contains(u("Genel Toplam\t") + genel), qPrintable(r.out));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed: the printed text cannot be read back");
    // The sheet and the same data rendered again through the built-in layout print the
    // customer, the heading, the validity and the total.
    const QString tpl = t.dir() + QStringLiteral("/t.fr3"),
                  again = t.dir() + QStringLiteral("/again.pdf");
    // Writes the built-in offer layout to a template file and renders the saved data file through
    // it, so the data alone must rebuild a sheet with the same content.
    auto w = cli({"template", "--default", "offer", "--out", tpl});
    QVERIFY2(w.code == 0, qPrintable(w.err));
    w = cli({"render", "--template", tpl, "--data", json, "--pdf", again});
    QVERIFY2(w.code == 0, qPrintable(w.err));
    for (const QString &dosya : {pdf, again}) {
        const QString metin = pdfMetni(dosya);
        for (const QString &parca : {u("Ayşe Yılmaz İnşaat"), u("VERDAL CAM BALKON"),
                                     u("23.03.2026"), genel, u("İskonto (%7,5)"), u("KDV (%18)")})
            QVERIFY2(metin.contains(parca), qPrintable(parca + QStringLiteral("\n") + metin));
    }
}

void TstTeklifDM::teklifKomutuHatalari_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Usage errors such as a missing --balcony or an unknown option end with code 2; an unknown
    // balcony or an unwritable data file with code 1.
    QTest::newRow("no balcony") << QStringList{"report", "offer", "--db", "@DB"} << 2
                                << "--balcony ID gerekli";
    QTest::newRow("unknown balcony")
        << QStringList{"report", "offer", "--db", "@DB", "--balcony", "9"} << 1
        << u("Balkon bulunamadı: 9");
    QTest::newRow("unknown option")
        << QStringList{"report", "offer", "--db", "@DB", "--balcony", "1", "--xlsx", "x"} << 2
        << "--xlsx";
    QTest::newRow("unwritable data file")
        << QStringList{"report",    "offer", "--db",       "@DB",
                       "--balcony", "1",     "--data-out", "/nonexistent/dir/t.json"}
        << 1 << u("Veri dosyası yazılamadı");
}

void TstTeklifDM::teklifKomutuHatalari() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    TempDb t(true);
    {
        TDM dm(t.path());
        ornekBalkonlar(dm);
    }
    args.replaceInStrings("@DB", t.path());
    const auto r = cli(args);
    QCOMPARE(r.code, code);
    // Only a substring of standard error is checked, so the message may carry more text around it.
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
}

QTEST_MAIN(TstTeklifDM)
#include "tst_teklifdm.moc"
