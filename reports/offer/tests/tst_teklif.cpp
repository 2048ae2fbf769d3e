// The offer's arithmetic without database or windows: reading typed amounts, the number
// format, the rounding rule, pricing the material list and the offer's totals.
#include "reports/engine/MemTable.h"
#include "reports/offer/Teklif.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace vc::reports::offer;
using vc::reports::cost::Birim;
using vc::reports::cost::MalzemeSatiri;

// Lets OkumaSonucu serve as a column of test data.
Q_DECLARE_METATYPE(OkumaSonucu)

namespace {

// Reads the UTF-8 source literals, which carry Turkish letters.
QString u(const char *s) {
    return QString::fromUtf8(s);
}

// Builds a material row of `miktar` bars or pieces. `kiloYuzde` is its weight in hundredths of a
// kilogram (1801 for 18,01 kg), and -1 gives a row without a weight. Any unit but Adet gets the
// "BOY" label in ADET.
MalzemeSatiri satir(const char *ad, Birim birim, long long miktar, long long kiloYuzde = -1) {
    MalzemeSatiri s;
    s.ACIKLAMA = u(ad);
    s.birim = birim;
    s.miktar = miktar;
    s.kiloYuzde = kiloYuzde;
    s.ADET = QString::number(miktar) + (birim == Birim::Adet ? u(" ADET") : u(" BOY"));
    return s;
}

} // namespace

class TstTeklif : public QObject {
    Q_OBJECT
private slots:
    void ondalikOkuma_data();
    void ondalikOkuma();
    void paraYazisi_data();
    void paraYazisi();
    void yuvarlama_data();
    void yuvarlama();
    void toplamlarKurusunaKadar_data();
    void toplamlarKurusunaKadar();
    void malzemeFiyatlari();
    void fiyatMetinleriReddedilir_data();
    void fiyatMetinleriReddedilir();
    void fiyatMetinleriGidipGelir();
    void teklifKalemleriVeToplamlar();
    void metrekareOzeti();
    void camGenisligiSayiDegilse();
    void tablolarVeJson();
};

// ondalikOku reads text scaled to `basamak` decimal places (2 gives kuruş), with `ondalik` as the
// decimal mark and the other mark allowed only as a grouping of three digits. The expected value
// is 0 whenever the result is not Tamam.
void TstTeklif::ondalikOkuma_data() {
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QChar>("ondalik");
    QTest::addColumn<int>("basamak");
    QTest::addColumn<OkumaSonucu>("sonuc");
    QTest::addColumn<qint64>("deger");
    const QChar v = u',', n = u'.';
    QTest::newRow("whole") << "1250" << v << 2 << OkumaSonucu::Tamam << qint64(125000);
    QTest::newRow("decimal comma") << "1250,5" << v << 2 << OkumaSonucu::Tamam << qint64(125050);
    // Surrounding spaces are ignored; 12.345,67 is 1234567 hundredths.
    QTest::newRow("grouped") << " 12.345,67 " << v << 2 << OkumaSonucu::Tamam << qint64(1234567);
    QTest::newRow("grouped, no decimals")
        << "1.234" << v << 2 << OkumaSonucu::Tamam << qint64(123400);
    QTest::newRow("point locale") << "12,345.6" << n << 2 << OkumaSonucu::Tamam << qint64(1234560);
    // Zeros beyond the allowed places are accepted: "3,500" is 3,50, or 350.
    QTest::newRow("trailing zeros beyond the places")
        << "3,500" << v << 2 << OkumaSonucu::Tamam << qint64(350);
    QTest::newRow("only a fraction") << ",5" << v << 2 << OkumaSonucu::Tamam << qint64(50);
    QTest::newRow("zero") << "0" << v << 2 << OkumaSonucu::Tamam << qint64(0);
    QTest::newRow("empty") << "  " << v << 2 << OkumaSonucu::Bos << qint64(0);
    // A negative amount is reported as Eksi rather than read.
    QTest::newRow("negative") << "-5" << v << 2 << OkumaSonucu::Eksi << qint64(0);
    QTest::newRow("negative decimal") << "-0,01" << v << 2 << OkumaSonucu::Eksi << qint64(0);
    QTest::newRow("minus sign alone") << "-" << v << 2 << OkumaSonucu::Gecersiz << qint64(0);
    QTest::newRow("letters") << "12a" << v << 2 << OkumaSonucu::Gecersiz << qint64(0);
    QTest::newRow("currency typed") << "12 TL" << v << 2 << OkumaSonucu::Gecersiz << qint64(0);
    // In a comma locale the point only groups digits, and "5" is not a group of three.
    QTest::newRow("point as decimal in a comma locale")
        << "12.5" << v << 2 << OkumaSonucu::Gecersiz << qint64(0);
    QTest::newRow("bad grouping") << "1.23,5" << v << 2 << OkumaSonucu::Gecersiz << qint64(0);
    QTest::newRow("two separators") << "1,2,3" << v << 2 << OkumaSonucu::Gecersiz << qint64(0);
    // A non-zero third decimal is one place too many when only 2 are allowed.
    QTest::newRow("a third decimal") << "1,005" << v << 2 << OkumaSonucu::FazlaBasamak << qint64(0);
    // With 0 places, as for days, any non-zero fraction is refused.
    QTest::newRow("days are whole") << "15,5" << v << 0 << OkumaSonucu::FazlaBasamak << qint64(0);
    // 10000000000000 with two places needs 16 digits, while 9999999999999,99 is the largest value
    // that fits in 15.
    QTest::newRow("beyond NUMERIC(15,2)")
        << "10000000000000" << v << 2 << OkumaSonucu::CokBuyuk << qint64(0);
    QTest::newRow("largest NUMERIC(15,2)")
        << "9999999999999,99" << v << 2 << OkumaSonucu::Tamam << qint64(999999999999999);
}

void TstTeklif::ondalikOkuma() {
    QFETCH(QString, metin);
    QFETCH(QChar, ondalik);
    QFETCH(int, basamak);
    QFETCH(OkumaSonucu, sonuc);
    QFETCH(qint64, deger);
    OkumaSonucu s;
    const qint64 v = ondalikOku(metin, basamak, ondalik, s);
    QCOMPARE(int(s), int(sonuc));
    QCOMPARE(v, deger);
}

// Kuruş are written with two decimals, groups of three in the other mark and the currency after a
// space; a minus sign leads negative amounts.
void TstTeklif::paraYazisi_data() {
    QTest::addColumn<qint64>("kurus");
    QTest::addColumn<QChar>("ondalik");
    QTest::addColumn<QString>("yazi");
    QTest::newRow("thousands") << qint64(1234567) << QChar(u',') << "12.345,67 TL";
    QTest::newRow("millions") << qint64(123456789012) << QChar(u',') << "1.234.567.890,12 TL";
    QTest::newRow("point locale") << qint64(1234567) << QChar(u'.') << "12,345.67 TL";
    QTest::newRow("below a lira") << qint64(5) << QChar(u',') << "0,05 TL";
    QTest::newRow("three digits, no separator") << qint64(99999) << QChar(u',') << "999,99 TL";
    QTest::newRow("negative") << qint64(-100050) << QChar(u',') << "-1.000,50 TL";
    QTest::newRow("zero") << qint64(0) << QChar(u',') << "0,00 TL";
}

void TstTeklif::paraYazisi() {
    QFETCH(qint64, kurus);
    QFETCH(QChar, ondalik);
    QFETCH(QString, yazi);
    // SayiBicimi::ile builds the format from the decimal mark alone.
    QCOMPARE(tutarYazisi(kurus, SayiBicimi::ile(ondalik), QStringLiteral("TL")), yazi);
}

// bolYuvarla divides and rounds halves away from zero on both sides of zero, so 2,5 gives 3 rather
// than the even 2.
void TstTeklif::yuvarlama_data() {
    QTest::addColumn<qint64>("pay");
    QTest::addColumn<qint64>("payda");
    QTest::addColumn<qint64>("sonuc");
    QTest::newRow("half up") << qint64(5) << qint64(10) << qint64(1);
    QTest::newRow("just below half") << qint64(4999) << qint64(10000) << qint64(0);
    QTest::newRow("half of a negative goes away from zero")
        << qint64(-5) << qint64(10) << qint64(-1);
    QTest::newRow("2.5 is 3, not 2") << qint64(25) << qint64(10) << qint64(3);
    QTest::newRow("exact") << qint64(3000) << qint64(1000) << qint64(3);
    // 999999999999995000 / 10000 is 99999999999999,5, which rounds up to 10^14 and stays within 64
    // bits.
    QTest::newRow("large") << qint64(99999999999999) * 10000 + 5000 << qint64(10000)
                           << qint64(100000000000000);
}

void TstTeklif::yuvarlama() {
    QFETCH(qint64, pay);
    QFETCH(qint64, payda);
    QFETCH(qint64, sonuc);
    QCOMPARE(bolYuvarla(pay, payda), sonuc);
}

// toplamlar takes line amounts in kuruş and rates in hundredths of a percent (500 is 5 %). The
// subtotal is the sum of the lines, and the discount is the subtotal times the rate over 10000,
// rounded. The discounted total is the subtotal less the discount, VAT is the discounted total
// times its rate, rounded, and the total is the discounted total plus VAT. Each step rounds to the
// kuruş, so the shown figures add up exactly.
void TstTeklif::toplamlarKurusunaKadar_data() {
    QTest::addColumn<QList<qint64>>("satirlar");
    QTest::addColumn<int>("iskontoOrani");
    QTest::addColumn<int>("kdvOrani");
    QTest::addColumn<QList<qint64>>("beklenen"); // subtotal, discount, discounted, VAT, total
    // 1.000,00 less 5 % = 950,00; 20 % VAT 190,00; 1.140,00.
    QTest::newRow("round figures") << QList<qint64>{33333, 33333, 33334} << 500 << 2000
                                   << QList<qint64>{100000, 5000, 95000, 19000, 114000};
    // 19,99 less 12,5 % = 2,49875 -> 2,50; 17,49 x 18 % = 3,1482 -> 3,15; 20,64.
    QTest::newRow("fractions of a kuruş")
        << QList<qint64>{1999} << 1250 << 1800 << QList<qint64>{1999, 250, 1749, 315, 2064};
    // Halves: 0,10 less 5 % = 0,005 -> 0,01; 0,09 x 50 % = 0,045 -> 0,05.
    QTest::newRow("halves away from zero")
        << QList<qint64>{10} << 500 << 5000 << QList<qint64>{10, 1, 9, 5, 14};
    // 7 % of 12.345,67 is 864,1969 -> 864,20; 20 % of 11.481,47 is 2.296,294 -> 2.296,29.
    QTest::newRow("odd rates") << QList<qint64>{1234567} << 700 << 2000
                               << QList<qint64>{1234567, 86420, 1148147, 229629, 1377776};
    QTest::newRow("no discount, no VAT")
        << QList<qint64>{100, 200} << 0 << 0 << QList<qint64>{300, 0, 300, 0, 300};
    // An empty list totals zero at every step.
    QTest::newRow("nothing priced")
        << QList<qint64>{} << 1000 << 2000 << QList<qint64>{0, 0, 0, 0, 0};
}

void TstTeklif::toplamlarKurusunaKadar() {
    QFETCH(QList<qint64>, satirlar);
    QFETCH(int, iskontoOrani);
    QFETCH(int, kdvOrani);
    QFETCH(QList<qint64>, beklenen);
    // The data column is a QList, while the function takes a std::vector of Kurus.
    const Toplamlar t =
        toplamlar(std::vector<Kurus>(satirlar.begin(), satirlar.end()), iskontoOrani, kdvOrani);
    QCOMPARE((QList<qint64>{t.araToplam, t.iskonto, t.iskontolu, t.kdv, t.genelToplam}), beklenen);
}

// malzemeleriFiyatla fills BIRIMFIYAT and TUTAR of each row from the price with the same
// description. Expected: KASA, 3 bars x 450,50 = 1.351,50; PRO PİM, 4 x 12,50 = 50,00; PRO KİLİT,
// with no price, 0 and 0; 4 LÜ KUTU keeps its per-kg price but, without a weight, gets an amount
// of 0; DİKME, a bar with a per-piece price, gets 0 and 0.
void TstTeklif::malzemeFiyatlari() {
    vc::reports::cost::MalzemeListesi liste;
    liste.satirlar = {satir("KASA", Birim::Boy, 3, 2700),    // priced per bar
                      satir("BAZA", Birim::Boy, 3, 1801),    // per kg: 18,01 kg
                      satir("PRO PİM", Birim::Adet, 4),      // per piece
                      satir("PRO KİLİT", Birim::Takim, 2),   // no price
                      satir("4 LÜ KUTU", Birim::Boy, 2, -1), // per kg but without a weight
                      satir("DİKME", Birim::Boy, 1, 300)};   // a per-piece price does not suit
    FiyatListesi f;
    f.malzemeler = {{u("KASA"), FiyatBirimi::Boy, 45050},
                    {u("BAZA"), FiyatBirimi::Kg, 12345},
                    {u("PRO PİM"), FiyatBirimi::Adet, 1250},
                    {u("4 LÜ KUTU"), FiyatBirimi::Kg, 10000},
                    {u("DİKME"), FiyatBirimi::Adet, 999}};
    malzemeleriFiyatla(liste, f);
    const auto &s = liste.satirlar;
    QCOMPARE(s[0].BIRIMFIYAT, 45050);
    QCOMPARE(s[0].TUTAR, 135150);
    // 18,01 kg x 123,45 = 2.223,3345 -> 2.223,33
    QCOMPARE(s[1].BIRIMFIYAT, 12345);
    QCOMPARE(s[1].TUTAR, 222333);
    QCOMPARE(s[2].TUTAR, 5000);
    QCOMPARE(s[3].BIRIMFIYAT, 0);
    QCOMPARE(s[3].TUTAR, 0);
    QCOMPARE(s[4].BIRIMFIYAT, 10000);
    QCOMPARE(s[4].TUTAR, 0);
    QCOMPARE(s[5].BIRIMFIYAT, 0);
    QCOMPARE(s[5].TUTAR, 0);
}

// Each row names the text to spoil (a material, "KASA:ADET" for a bar priced per piece, a glass
// case or a setting), the text itself and a part of the expected message.
void TstTeklif::fiyatMetinleriReddedilir_data() {
    QTest::addColumn<QString>("alan");
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("negative price") << "KASA"
                                    << "-450" << u("\"KASA\" fiyatı eksi olamaz");
    QTest::newRow("price not a number") << "KASA"
                                        << "dörtyüz" << u("\"KASA\" fiyatı bir sayı değil");
    QTest::newRow("three decimals") << "KASA"
                                    << "450,505" << u("en çok 2 ondalık");
    QTest::newRow("per piece for a bar") << "KASA:ADET"
                                         << "450" << u("ADET başına fiyatlanamaz");
    QTest::newRow("negative glass") << "cam"
                                    << "-1" << u("camının m² fiyatı eksi olamaz");
    QTest::newRow("glass without type") << "cam-cinssiz"
                                        << "100" << u("cam cinsi boş");
    QTest::newRow("glass twice") << "cam-iki"
                                 << "100" << u("iki kez yazılmış");
    QTest::newRow("VAT over 100") << "kdv"
                                  << "120" << u("KDV oranı çok büyük");
    QTest::newRow("VAT empty") << "kdv"
                               << "" << u("KDV oranı boş bırakılamaz");
    QTest::newRow("negative discount") << "iskonto"
                                       << "-5" << u("İskonto oranı eksi olamaz");
    QTest::newRow("labour not a number") << "iscilik"
                                         << "x" << u("İşçilik m² fiyatı bir sayı");
    QTest::newRow("validity in fractions") << "gun"
                                           << "7,5" << u("tam sayı olmalı");
    QTest::newRow("no currency") << "para"
                                 << " " << u("Para birimi boş");
}

void TstTeklif::fiyatMetinleriReddedilir() {
    QFETCH(QString, alan);
    QFETCH(QString, metin);
    QFETCH(QString, mesaj);
    // Valid texts for every setting and one valid material, so only the field under test can cause
    // the refusal.
    FiyatMetinleri m;
    m.kdv = QStringLiteral("20");
    m.paraBirimi = QStringLiteral("TL");
    m.gecerlilikGun = QStringLiteral("15");
    m.malzemeler = {{u("PRO PİM"), u("ADET"), u("12,50")}};
    // In "cam-iki" the second type differs only by surrounding spaces and both colours are empty,
    // so the two count as the same glass.
    if (alan.startsWith(u("KASA")))
        m.malzemeler.push_back({u("KASA"), alan.contains(u':') ? u("ADET") : u("BOY"), metin});
    else if (alan == u("cam"))
        m.camlar = {{u("8 MM TEMPER"), u("FÜME"), metin}};
    else if (alan == u("cam-cinssiz"))
        m.camlar = {{QString(), u("FÜME"), metin}};
    else if (alan == u("cam-iki"))
        m.camlar = {{u("8 MM TEMPER"), u(""), metin}, {u(" 8 MM TEMPER "), u(""), u("5")}};
    else if (alan == u("kdv"))
        m.kdv = metin;
    else if (alan == u("iskonto"))
        m.iskonto = metin;
    else if (alan == u("iscilik"))
        m.iscilik = metin;
    else if (alan == u("gun"))
        m.gecerlilikGun = metin;
    else if (alan == u("para"))
        m.paraBirimi = metin;
    try {
        // Reading must throw a vc::Error whose text contains the expected part; returning normally
        // fails the row.
        fiyatMetinleriniOku(m, u',');
        QFAIL("refused input was read");
    } catch (const vc::Error &e) {
        QVERIFY2(e.text().contains(mesaj), qPrintable(e.text()));
    }
}

// Reads typed texts into a price list. "1.234,5" per KG gives 123450, an empty price drops its
// material while "0" keeps one at 0, an all-empty glass row is dropped, and " TL " is trimmed.
void TstTeklif::fiyatMetinleriGidipGelir() {
    FiyatMetinleri m;
    m.malzemeler = {{u("KASA"), u("KG"), u("1.234,5")},
                    {u("PRO PİM"), u("ADET"), u("")}, // no price: left out
                    {u("ÇEKME KOL"), u("BOY"), u("0")}};
    m.camlar = {{u("8 MM TEMPER"), u(""), u("950")}, {u(""), u(""), u("")}};
    m.iscilik = u("125,75");
    m.iskonto = u("7,5");
    m.kdv = u("20");
    m.paraBirimi = u(" TL ");
    m.gecerlilikGun = u("30");
    m.firmaBaslik = u("Verdal Cam\nİstanbul");
    m.fiyatliKalemler = false;
    const FiyatListesi f = fiyatMetinleriniOku(m, u',');
    QCOMPARE(int(f.malzemeler.size()), 2);
    QCOMPARE(f.malzemeler[0].fiyat, 123450);
    QCOMPARE(int(f.malzemeler[0].birim), int(FiyatBirimi::Kg));
    QCOMPARE(f.malzemeler[1].fiyat, 0);
    QCOMPARE(int(f.camlar.size()), 1);
    QCOMPARE(f.ayar.iscilik, 12575);
    QCOMPARE(f.ayar.iskonto, 750);
    QCOMPARE(f.ayar.kdv, 2000);
    QCOMPARE(f.ayar.paraBirimi, u("TL"));
    QCOMPARE(f.ayar.gecerlilikGun, 30);
    QVERIFY(!f.ayar.fiyatliKalemler);
    // What the editor shows reads back to the same list.
    const FiyatMetinleri geri = fiyatMetinleri(f, u',');
    QCOMPARE(geri.malzemeler[0].fiyat, u("1234,50"));
    QCOMPARE(geri.iskonto, u("7,5"));
    const FiyatListesi tekrar = fiyatMetinleriniOku(geri, u',');
    QCOMPARE(tekrar.malzemeler[0].fiyat, f.malzemeler[0].fiyat);
    QCOMPARE(tekrar.ayar.iscilik, f.ayar.iscilik);
    QCOMPARE(tekrar.ayar.iskonto, f.ayar.iskonto);
    // A colour of its own wins over the type's price for every colour.
    FiyatListesi c;
    c.camlar = {{u("8 MM TEMPER"), u(""), 100}, {u("8 MM TEMPER"), u("FÜME"), 200}};
    QCOMPARE(c.cam(u("8 MM TEMPER"), u("FÜME"))->fiyat, 200);
    QCOMPARE(c.cam(u("8 MM TEMPER"), u("BRONZ"))->fiyat, 100);
    // A type with no glass row at all gives null, whatever the colour.
    QVERIFY(!c.cam(u("10 MM TEMPER"), u("FÜME")));
}

namespace {

// Two systems: system 1 of two facades (3000 x 2400 with 6 panels of 490 mm; 2000 x 2400 with
// 3 panels of 650 mm, fumed glass), system 2 of one facade (2500 x 2200, 4 panels of 600 mm);
// the series' glass allowance is 20 mm.
TeklifGirdisi ornekGirdi() {
    // Glass height is the facade height less the 20 mm allowance: 2380 mm for system 1 and 2180 mm
    // for system 2. Facade 4 has no panels and no widths.
    TeklifGirdisi g;
    g.seriAdi = u("VERDAL KATLANIR");
    g.bicim = SayiBicimi::ile(u',');
    g.teklifTarihi = QDate(2026, 3, 2);
    // Builds one line per panel, each width followed by CR LF.
    const auto liste = [](int n, int w) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QString::number(w) + QStringLiteral("\r\n");
        return s;
    };
    g.cepheler = {{1, u("1"), 3000, 2400, 6, u("8 MM TEMPER"), u("ŞEFFAF"), liste(6, 490), 20},
                  {2, u("1"), 2000, 2400, 3, u("8 MM TEMPER"), u("FÜME"), liste(3, 650), 20},
                  {3, u("2"), 2500, 2200, 4, u("8 MM TEMPER"), u("ŞEFFAF"), liste(4, 600), 20},
                  {4, u("2"), 900, 2200, 0, u("8 MM TEMPER"), u("ŞEFFAF"), QString(), 20}};
    g.sistemler = {{u("1"), QImage()}, {u("2"), QImage()}};
    g.malzemeler.sistemAdi = g.seriAdi;
    // KASA and BAZA come already priced; PRO PİM has no amount and so gets no line in the offer.
    MalzemeSatiri kasa = satir("KASA", Birim::Boy, 3, 2700);
    kasa.BIRIMFIYAT = 45050;
    kasa.TUTAR = 135150;
    MalzemeSatiri baza = satir("BAZA", Birim::Boy, 3, 1801);
    baza.BIRIMFIYAT = 12345;
    baza.TUTAR = 222333;
    g.malzemeler.satirlar = {kasa, baza, satir("PRO PİM", Birim::Adet, 4)};
    g.fiyatlar.malzemeler = {{u("KASA"), FiyatBirimi::Boy, 45050},
                             {u("BAZA"), FiyatBirimi::Kg, 12345}};
    // 950,00 per m² for the type in any colour, 1.100,50 for fumed glass.
    g.fiyatlar.camlar = {{u("8 MM TEMPER"), u(""), 95000}, {u("8 MM TEMPER"), u("FÜME"), 110050}};
    // Labour 200,00 per m², a 5 % discount and 20 % VAT in hundredths of a percent, and 15 days of
    // validity.
    g.fiyatlar.ayar.iscilik = 20000;
    g.fiyatlar.ayar.iskonto = 500;
    g.fiyatlar.ayar.kdv = 2000;
    g.fiyatlar.ayar.gecerlilikGun = 15;
    return g;
}

} // namespace

void TstTeklif::teklifKalemleriVeToplamlar() {
    // Areas are held in thousandths of a square metre: 3000 x 2400 mm is 7.200.000 mm², 7,2 m²,
    // held as 7200. System 1's glass, 6,9972 + 4,641 = 11,6382 m², becomes 11638.
    const TeklifVerisi v = teklifHazirla(ornekGirdi());
    // Areas: system 1 = 7,2 + 4,8 = 12,000 m²; system 2 = 5,500 m² (the facade without panels
    // adds nothing). Glass: 6 x 490 x 2380 = 6,997200; 3 x 650 x 2380 = 4,641000;
    // 4 x 600 x 2180 = 5,232000.
    QCOMPARE(int(v.sistemler.size()), 2);
    QCOMPARE(v.sistemler[0].sistemMiliM2, 12000);
    QCOMPARE(v.sistemler[1].sistemMiliM2, 5500);
    QCOMPARE(v.sistemler[0].camMiliM2, 11638);
    QCOMPARE(v.sistemMiliM2, 17500);
    QCOMPARE(v.camMiliM2, 16870);
    QStringList satirlar;
    for (const TeklifKalemi &k : v.kalemler)
        satirlar << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(k.SIRANO)
                        .arg(k.ACIKLAMA, k.MIKTAR)
                        .arg(k.birimFiyat)
                        .arg(k.tutar);
    // Clear glass: 6,997200 + 5,232000 = 12,229 m² x 950,00 = 11.617,55; fumed glass 4,641 m² x
    // 1.100,50 = 5.107,4205 -> 5.107,42; labour 17,5 m² x 200,00 = 3.500,00.
    const QStringList beklenen = {u("1|KASA|3 BOY|45050|135150"), u("2|BAZA|18,01 KG|12345|222333"),
                                  u("3|Cam: 8 MM TEMPER ŞEFFAF|12,229 m²|95000|1161755"),
                                  u("4|Cam: 8 MM TEMPER FÜME|4,641 m²|110050|510742"),
                                  u("5|İşçilik (montaj dahil)|17,500 m²|20000|350000")};
    // Glass lines join facades of the same type and colour across systems, and their amount comes
    // from the rounded quantity shown: 12,229 x 950,00 is 11.617,55, not the 11.617,74 of the
    // exact 12,2292 m².
    QCOMPARE(satirlar, beklenen);
    // 1.351,50 + 2.223,33 + 11.617,55 + 5.107,42 + 3.500,00 = 23.799,80; less 5 % (1.189,99)
    // = 22.609,81; VAT 20 % = 4.521,962 -> 4.521,96; total 27.131,77.
    QCOMPARE(v.araToplam, 2379980);
    QCOMPARE(v.iskonto, 118999);
    QCOMPARE(v.iskontolu, 2260981);
    QCOMPARE(v.kdv, 452196);
    QCOMPARE(v.genelToplam, 2713177);
    // Valid until the offer date plus the 15 days of validity.
    QCOMPARE(v.gecerlilikTarihi, QDate(2026, 3, 17));
}

void TstTeklif::metrekareOzeti() {
    TeklifGirdisi g = ornekGirdi();
    // With priced items off, the offer has a single line for the whole balcony, priced per m² of
    // system area.
    g.fiyatlar.ayar.fiyatliKalemler = false;
    const TeklifVerisi v = teklifHazirla(g);
    QCOMPARE(int(v.kalemler.size()), 1);
    const TeklifKalemi &k = v.kalemler[0];
    QCOMPARE(k.ACIKLAMA, u("Cam balkon sistemi: VERDAL KATLANIR"));
    QCOMPARE(k.MIKTAR, u("17,500 m²"));
    // The m² price 23.799,80 / 17,5 = 1.359,988... -> 1.359,99; the line 17,5 x 1.359,99 =
    // 23.799,825 -> 23.799,83, as the buyer multiplies it out; less 5 % (1.189,99) = 22.609,84;
    // VAT 4.521,968 -> 4.521,97; total 27.131,81.
    QCOMPARE(k.birimFiyat, 135999);
    QCOMPARE(k.tutar, 2379983);
    QCOMPARE(v.araToplam, 2379983);
    QCOMPARE(v.iskonto, 118999);
    QCOMPARE(v.kdv, 452197);
    QCOMPARE(v.genelToplam, 2713181);
}

void TstTeklif::camGenisligiSayiDegilse() {
    TeklifGirdisi g = ornekGirdi();
    // The second facade's widths hold "6x0", which is not a number; the error must name the facade
    // by its ID.
    g.cepheler[1].CAMUZUNLUK = QStringLiteral("650\r\n6x0\r\n650\r\n");
    try {
        teklifHazirla(g);
        QFAIL("a glass width that is not a number was summed");
    } catch (const vc::Error &e) {
        QVERIFY2(e.text().contains(u("Cephe 2")), qPrintable(e.text()));
    }
}

void TstTeklif::tablolarVeJson() {
    TeklifGirdisi g = ornekGirdi();
    g.musteri = {u("Ayşe Yılmaz"), u("Ayşe"), u("0212"), u("0532"), u("Kadıköy"), u("Balkon")};
    g.fiyatlar.ayar.firmaBaslik = u("VERDAL CAM\nİstanbul");
    QImage resim(40, 20, QImage::Format_RGB32);
    resim.fill(Qt::blue);
    g.sistemler[0].resim = resim;
    const TeklifVerisi v = teklifHazirla(g);
    TeklifTablolari t;
    tablolariDoldur(v, t);
    // tablolariDoldur turns the offer into the three report tables, and teklifJson writes them as
    // one JSON object keyed by table name, each table an array of row objects.
    const QJsonObject kok = QJsonDocument::fromJson(teklifJson(t)).object();
    const QJsonArray kalemler = kok.value("T_Teklif").toArray();
    QCOMPARE(kalemler.size(), 5);
    // Amounts reach the tables as formatted text with the currency.
    QCOMPARE(kalemler[2].toObject().value("TUTAR").toString(), u("11.617,55 TL"));
    const QJsonObject ozet = kok.value("T_TeklifOzet").toArray()[0].toObject();
    QCOMPARE(ozet.value("GENELTOPLAM").toString(), u("27.131,77 TL"));
    // The grand total is also kept as a whole number of kuruş.
    QCOMPARE(ozet.value("GENELTOPLAMKURUS").toInteger(), 2713177);
    // The headings and amounts of the totals block are parallel newline-joined texts; the discount
    // shows as a negative amount.
    QCOMPARE(ozet.value("TOPLAMBASLIKLARI").toString(),
             u("Ara Toplam\nİskonto (%5)\nİskontolu Toplam\nKDV (%20)"));
    QCOMPARE(ozet.value("TOPLAMLAR").toString(),
             u("23.799,80 TL\n-1.189,99 TL\n22.609,81 TL\n4.521,96 TL"));
    // The validity date is written as day.month.year.
    QCOMPARE(ozet.value("GECERLILIKTARIHI").toString(), u("17.03.2026"));
    QCOMPARE(ozet.value("UNVAN").toString(), u("Ayşe Yılmaz"));
    const QJsonArray sistemler = kok.value("T_TeklifSistem").toArray();
    QCOMPARE(sistemler.size(), 2);
    QCOMPARE(sistemler[0].toObject().value("SISTEMM2").toString(), u("12,000 m²"));
    // A system's image travels as base64 PNG under RESIM.base64 and decodes back to its size; a
    // system without an image gets a null RESIM.
    const QByteArray png = QByteArray::fromBase64(
        sistemler[0].toObject().value("RESIM").toObject().value("base64").toString().toLatin1());
    QCOMPARE(QImage::fromData(png).size(), QSize(40, 20));
    QVERIFY(sistemler[1].toObject().value("RESIM").isNull());

    // No discount: the totals block has no discount lines.
    g.fiyatlar.ayar.iskonto = 0;
    // With a zero discount, both the discount line and the discounted-total line leave the block.
    tablolariDoldur(teklifHazirla(g), t);
    const QJsonObject ozet2 = QJsonDocument::fromJson(teklifJson(t))
                                  .object()
                                  .value("T_TeklifOzet")
                                  .toArray()[0]
                                  .toObject();
    QCOMPARE(ozet2.value("TOPLAMBASLIKLARI").toString(), u("Ara Toplam\nKDV (%20)"));
}

QTEST_MAIN(TstTeklif)
#include "tst_teklif.moc"
