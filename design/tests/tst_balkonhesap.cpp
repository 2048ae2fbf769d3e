/*
 * Checks the balcony calculation `BalkonHesapla` and its helper rules (`KapakAciPayi`,
 * `OrtadanAcilirMi`, `SabitCamDegeri`, `KesimAcisi`) against hand-worked numbers. Each case is
 * built from plain row structs through the helpers below: `seri`/`katlanir` for the series,
 * `kapak` for covers, `cephe` for facades and `girdi` to bundle them. `ozet` then turns a result
 * into one comparable line per facade. `rowsFromColumns` separately checks how adapters fill those
 * structs from column values.
 */
#include "design/BalkonHesap.h"
#include "design/PanelList.h"

#include <QtTest>

using namespace vc;
using namespace vc::design;

// Lets `QFETCH` and `addColumn` carry a whole `BalkonHesapInput` as one data column of
// `hesap_data`.
Q_DECLARE_METATYPE(vc::design::BalkonHesapInput)

namespace {

// Series of the worked example: sliding, wall allowance 15, middle opening 40, glass 2 less.
SeriRow seri() {
    SeriRow s;
    s.ID = 1;
    s.BALKON = 0;
    s.KASAPAYI = 15;
    s.ORTADANACILIR = 40;
    s.CAMDANDUS = 2;
    s.KOLTUMDENDUS = 0;
    // Under `KULP` "1" a single panel is both first and last, so it takes the edge value 12: the
    // plain 960 of a 1000 facade drops to 948 in "one panel uses the edge handle".
    s.HOROZKULP = QStringLiteral("30");
    s.HOROZKULPKENAR = QStringLiteral("12");
    s.MARTIKULP = QStringLiteral("25");
    // Holds no number, so it reads as 0; "handle allowance not a number, unknown code" expects the
    // plain 960 because of it.
    s.MARTIKULPKENAR = QStringLiteral("abc");
    return s;
}

// `BALKON` 1 is what makes `katlanir()` true (see `rowsFromColumns`). `KOLTUMDENDUS` 1 turns the
// arm deduction on, and "no arm without KOLTUMDENDUS" sets it back to 0 to show that.
SeriRow katlanir(int kolBosluk, int kolBosluk2) {
    SeriRow s = seri();
    s.BALKON = 1;
    s.KOLTUMDENDUS = 1;
    s.KOLBOSLUK = kolBosluk;
    s.KOLBOSLUK2 = kolBosluk2;
    return s;
}

KapakRow kapak(double bas, double bit, double solEt, double sagEt, double solIc, double sagIc) {
    KapakRow k;
    k.BASLANGICACI = bas;
    k.BITISACI = bit;
    k.SOLKAPAKETKALINLIGI = solEt;
    k.SAGKAPAKETKALINLIGI = sagEt;
    k.SOLKAPAKICOLCU = solIc;
    k.SAGKAPAKICOLCU = sagIc;
    return k;
}

// Covers of the worked example: a wall cover for 0 degrees and the straight-joint cover.
const KapakRow K0 = kapak(0, 0, 5, 5, 20, 20);
// Used where two facades of the series meet in a straight line at 180 degrees, as in "arm
// positions across facades".
const KapakRow K180 = kapak(180, 180, 3, 3, 10, 10);
// Two corner covers around 90 degrees; the second one wins at exactly 90.
const KapakRow R = kapak(80.5, 90.5, 30, 35, 25, 24);
// Its range is the single angle 90 and it follows `R` in the cover list. At exactly 90 both rows
// match, so the expected lengths at 90 come from this row's thicknesses.
const KapakRow R2 = kapak(90, 90, 33, 40, 26, 30);

// Every facade made here belongs to system "1" of balcony series 1, matching `girdi`'s `sistemNo`.
// `sabit`, `kulp` and `sabitCam` hold one code or line per panel, counted from the first left
// panel.
CepheRow cephe(int id, int uzunluk, int sol, int sag, int acisi, const QString &sabit = {},
               const QString &kulp = {}, const QString &sabitCam = {}) {
    CepheRow c;
    c.ID = id;
    c.SISTEMNO = QStringLiteral("1");
    c.UZUNLUK = uzunluk;
    c.SOLKANATSAYISI = sol;
    c.SAGKANATSAYISI = sag;
    c.ACISI = acisi;
    c.BALKONSISTEMI = 1;
    c.SABIT = sabit;
    c.KULP = kulp;
    c.SABITCAM = sabitCam;
    return c;
}

CepheRow sistem(CepheRow c, const char *no) {
    c.SISTEMNO = QString::fromLatin1(no);
    return c;
}

// Filled lists mark a facade as already computed. Without `Sifirla` it is reported "kept" and its
// lists are not recalculated.
CepheRow hesaplanmis(CepheRow c) {
    c.CAMUZUNLUK = QStringLiteral("1\r\n");
    c.BAZAUZUNLUK = QStringLiteral("2\r\n");
    return c;
}

// Defaults to system "1", the worked-example series, only the wall and straight covers, no
// `Sifirla`, and "." as decimal separator. Cases override just what they test.
BalkonHesapInput girdi(std::vector<CepheRow> cepheler, SeriRow s = seri(),
                       std::vector<KapakRow> kapaklar = {K0, K180}, bool sifirla = false,
                       QChar sep = u'.') {
    BalkonHesapInput in;
    in.cepheler = std::move(cepheler);
    in.sistemNo = QStringLiteral("1");
    in.seri = s;
    in.kapaklar = std::move(kapaklar);
    in.Sifirla = sifirla;
    in.decimalSeparator = sep;
    return in;
}

// "ID: glass lines | base lines | CAMTOPLAM", "ID: kept" or "ID: cleared"; "cleared " marks a
// facade that was emptied before it was computed.
QStringList ozet(const BalkonHesapResult &r) {
    QStringList out;
    for (const CepheSonucu &c : r.cepheler) {
        QString s = QString::number(c.ID) + QStringLiteral(": ");
        // `computed` and `cleared` are independent flags. A facade can be emptied and then fail
        // before it is computed, which prints "cleared" alone as in `failureStopsAtFacade`.
        if (c.computed) {
            if (c.cleared)
                s += QStringLiteral("cleared ");
            s += PanelList::parseLines(c.CAMUZUNLUK).join(u' ') + QStringLiteral(" | ") +
                 PanelList::parseLines(c.BAZAUZUNLUK).join(u' ') + QStringLiteral(" | ") +
                 QString::number(c.CAMTOPLAM);
        } else {
            s += c.cleared ? QStringLiteral("cleared") : QStringLiteral("kept");
        }
        out << s;
    }
    return out;
}

} // namespace

class TestBalkonHesap : public QObject {
    Q_OBJECT
private slots:
    void hesap_data();
    void hesap();
    void workedExampleText();
    void failureStopsAtFacade();
    void rowsFromColumns();
    void KapakAciPayi_data();
    void KapakAciPayi();
    void OrtadanAcilirMi_data();
    void OrtadanAcilirMi();
    void SabitCamDegeri_data();
    void SabitCamDegeri();
    void KesimAcisi_data();
    void KesimAcisi();
};

// Each row gives the balcony input and one summary line per facade that `BalkonHesapla` wrote, in
// `ozet` form.
void TestBalkonHesap::hesap_data() {
    QTest::addColumn<BalkonHesapInput>("input");
    QTest::addColumn<QStringList>("expected");

    // Two left and two right sliding panels at a wall on both ends. 2908 shared by four is 727,
    // less the series' 2 for glass gives 725.
    const CepheRow ornek = cephe(1, 3000, 2, 2, 0);

    // Worked example: left 5 + 15 + (40 - 6) = 54, right 20, J = 3, L = 3000 - 74 - 18.
    QTest::newRow("worked example")
        << girdi({ornek}) << QStringList{"1: 725 725 725 725 | 695 705 705 695 | 2908"};
    // With every panel set to "1" the middle opening is not used. The total rises from 2908 to
    // 2942, the 34 that the middle opening's 40 - 6 took.
    QTest::newRow("all sliding left, no middle opening")
        << girdi({cephe(1, 3000, 2, 2, 0, "1111")})
        << QStringList{"1: 733 733 733 733 | 704 714 714 704 | 2942"};
    // Same 2942 as the all-left row: a folding series drops the middle opening whatever the panel
    // sides are.
    QTest::newRow("folding series never adds the middle opening")
        << girdi({ornek}, katlanir(0, 0))
        << QStringList{"1: 733 733 733 733 | 704 714 714 704 | 2942"};

    // Right cover 35 at 100 degrees is 36.8; the next facade's left cover 30 is 31.8.
    QTest::newRow("cover adjusted by angle")
        << girdi({cephe(1, 2000, 2, 0, 100), cephe(2, 1500, 0, 2, 0)}, seri(),
                 {K0, K180, kapak(75, 115, 30, 35, 25, 24)})
        << QStringList{"1: 966 966 | 937 933 | 1937", "2: 719 719 | 684 689 | 1442"};

    // Negative corners lengthen both neighbours: the start band reaches to -100, the end
    // band to -105; 16.5 rounds to 16.
    const struct {
        int aci;
        const char *first;
        const char *second;
    } negatif[] = {
        {-130, "1: 994 | 974 | 996", "2: 994 | 974 | 996"},
        {-120, "1: 998 | 978 | 1000", "2: 998 | 978 | 1000"},
        {-100, "1: 978 | 958 | 980", "2: 1004 | 984 | 1006"},
        {-105, "1: 1003 | 983 | 1005", "2: 1003 | 983 | 1005"},
        {-175, "1: 980 | 960 | 982", "2: 980 | 960 | 982"},
        {-176, "1: 978 | 958 | 980", "2: 978 | 958 | 980"},
        {-90, "1: 1026 | 1006 | 1020", "2: 1026 | 1006 | 1020"},
    };
    // Facade 1 carries the angle under test and facade 2 ends at a wall. Both are one-panel 1000
    // facades, so only the shared corner changes their numbers.
    for (const auto &c : negatif) {
        QTest::addRow("angle %d", c.aci)
            << girdi({cephe(1, 1000, 1, 0, c.aci), cephe(2, 1000, 1, 0, 0)})
            << QStringList{c.first, c.second};
    }
    // Same -90 corner as the single-panel case, but facade 1 now has two panels over 2000. Facade
    // 2's line is unchanged at 1026.
    QTest::newRow("-90 shares 8 more over two panels")
        << girdi({cephe(1, 2000, 2, 0, -90), cephe(2, 1000, 1, 0, 0)})
        << QStringList{"1: 1009 1009 | 979 999 | 2014", "2: 1026 | 1006 | 1020"};

    // Covers chosen by the end angle of a facade; bounds 80.5 and 90.5 round to 80 and 90,
    // the later row wins at 90. The balcony's last row belongs to system 2.
    const struct {
        int aci;
        const char *expected;
    } kose[] = {
        {90, "1: 938 | 888 | 940"},
        {91, "1: 978 | 958 | 980"},
        {80, "1: 940 | 897 | 942"},
        {89, "1: 942 | 899 | 944"},
    };
    // The second facade is system "2", so it is not written. Facade 1 is then the last row of its
    // system, while its end angle still picks the cover.
    for (const auto &c : kose) {
        QTest::addRow("cover at %d", c.aci)
            << girdi({cephe(1, 1000, 1, 0, c.aci), sistem(cephe(2, 1000, 1, 0, 0), "2")}, seri(),
                     {K0, K180, R, R2})
            << QStringList{c.expected};
    }
    // A thickness stored in single precision (14.8 reads as 14.80000019) is used as 14.8:
    // 14.8 + 1.2 = 16 exactly, so the length stays 964 and the glass 962.
    QTest::newRow("cover thickness to four decimals")
        << girdi({cephe(1, 1000, 1, 0, 85), sistem(cephe(2, 1000, 1, 0, 0), "2")}, seri(),
                 {K0, K180, kapak(80.5, 90.5, 30, static_cast<double>(14.8f), 25, 24)})
        << QStringList{"1: 962 | 918 | 964"};

    // The last row of the balcony always ends at a wall; a row of another system in between
    // neither gives its angle nor is written.
    QTest::newRow("last row of the balcony has end angle 0")
        << girdi({cephe(1, 1000, 1, 0, 90), cephe(2, 1000, 1, 0, 90)}, seri(), {K0, K180, R, R2})
        << QStringList{"1: 938 | 888 | 940", "2: 945 | 899 | 947"};
    // Facade 5 of system "2" stands between the two and is skipped. The expected lines equal the
    // "end angle 0" row, so its -90 plays no part.
    QTest::newRow("other system between")
        << girdi({cephe(1, 1000, 1, 0, 90), sistem(cephe(5, 1000, 1, 0, -90), "2"),
                  cephe(2, 1000, 1, 0, 90)},
                 seri(), {K0, K180, R, R2})
        << QStringList{"1: 938 | 888 | 940", "2: 945 | 899 | 947"};
    // Facade 2 is no longer the balcony's last row, so it keeps the end angle 90 and shortens to
    // 925 instead of the 945 it gets at a wall.
    QTest::newRow("other system last") << girdi({cephe(1, 1000, 1, 0, 90), cephe(2, 1000, 1, 0, 90),
                                                 sistem(cephe(5, 1000, 1, 0, 0), "2")},
                                                seri(), {K0, K180, R, R2})
                                       << QStringList{"1: 938 | 888 | 940", "2: 925 | 869 | 927"};
    // A facade with stored lists keeps them but still hands its angle on.
    QTest::newRow("angle carried from a kept facade")
        << girdi({hesaplanmis(cephe(1, 1000, 1, 0, 90)), cephe(2, 1000, 1, 0, 0)}, seri(),
                 {K0, K180, R, R2})
        << QStringList{"1: kept", "2: 945 | 899 | 947"};

    // Stored lists are kept without Sifirla even when the series changed; Sifirla recomputes.
    QTest::newRow("kept without Sifirla") << girdi({hesaplanmis(ornek)}) << QStringList{"1: kept"};
    // With `Sifirla` the stored lists are emptied first ("cleared") and the result is the worked
    // example's again.
    QTest::newRow("recomputed with Sifirla")
        << girdi({hesaplanmis(ornek)}, seri(), {K0, K180}, true)
        << QStringList{"1: cleared 725 725 725 725 | 695 705 705 695 | 2908"};
    {
        // Only the base list is empty while the glass list is kept, yet the facade is recomputed
        // without being marked "cleared".
        CepheRow bazaBos = hesaplanmis(ornek);
        bazaBos.BAZAUZUNLUK.clear();
        QTest::newRow("empty base list marks the facade")
            << girdi({bazaBos}) << QStringList{"1: 725 725 725 725 | 695 705 705 695 | 2908"};
    }
    // Zero panels still yield a total of 966 for a 1000 facade, with both lists empty.
    QTest::newRow("no panels stores empty lists")
        << girdi({cephe(1, 1000, 0, 0, 0)}) << QStringList{"1:  |  | 966"};

    // Handles: the edge allowance on the first and last panel, characters beyond the panel
    // count still count (as middle panels), allowances that are not numbers count 0.
    QTest::newRow("one panel uses the edge handle")
        << girdi({cephe(1, 1000, 1, 0, 0, {}, "1")}) << QStringList{"1: 946 | 906 | 948"};
    // "0101" has four codes for two panels; the extra codes are still counted, as middle panels.
    QTest::newRow("handle beyond the panel count") << girdi({cephe(1, 2000, 1, 1, 0, {}, "0101")})
                                                   << QStringList{"1: 937 937 | 907 907 | 1878"};
    QTest::newRow("handle allowance not a number, unknown code")
        << girdi({cephe(1, 1000, 1, 0, 0, {}, "25")}) << QStringList{"1: 958 | 918 | 960"};

    // Hand-set widths.
    QTest::newRow("hand-set 1200 among four")
        << girdi({cephe(1, 3000, 2, 2, 0, {}, {}, "\r\n1200\r\n")})
        << QStringList{"1: 567 1198 567 567 | 537 1178 547 537 | 1708"};
    // With "," as separator 1200,5 is read, and the other three share 2908 - 1200.5 = 1707.5,
    // reported as 1707.
    QTest::newRow("hand-set with the locale separator")
        << girdi({cephe(1, 3000, 2, 2, 0, {}, {}, "\r\n1200,5\r\n")}, seri(), {K0, K180}, false,
                 u',')
        << QStringList{"1: 567 1198 567 567 | 537 1179 547 537 | 1707"};
    // Under the default "." separator "1200,5" is no number, so all four panels share evenly as in
    // the worked example.
    QTest::newRow("hand-set with a foreign separator is not hand-set")
        << girdi({cephe(1, 3000, 2, 2, 0, {}, {}, "\r\n1200,5\r\n")})
        << QStringList{"1: 725 725 725 725 | 695 705 705 695 | 2908"};
    QTest::newRow("hand-set 0 is not hand-set")
        << girdi({cephe(1, 3000, 2, 2, 0, {}, {}, "\r\n0\r\n")})
        << QStringList{"1: 725 725 725 725 | 695 705 705 695 | 2908"};
    // The fifth line would belong to a fifth panel, and this facade has four.
    QTest::newRow("hand-set line beyond the panels is ignored")
        << girdi({cephe(1, 3000, 2, 2, 0, {}, {}, "\r\n\r\n\r\n\r\n1200\r\n")})
        << QStringList{"1: 725 725 725 725 | 695 705 705 695 | 2908"};
    // When every width is hand-set, the total reported is what is left: 2908 - 4 * 700 = 108. Each
    // glass is 700 - 2.
    QTest::newRow("every panel hand-set")
        << girdi({cephe(1, 3000, 2, 2, 0, {}, {}, "700\r\n700\r\n700\r\n700\r\n")})
        << QStringList{"1: 698 698 698 698 | 668 678 678 668 | 108"};

    // Arm deduction, folding series with KOLBOSLUK 40 + KOLBOSLUK2 10 - 2 J = 44 per panel.
    QTest::newRow("arm on the outermost left panel")
        << girdi({cephe(1, 3000, 4, 0, 0)}, katlanir(40, 10))
        << QStringList{"1: 722 722 722 722 | 693 703 703 693 | 2898"};
    // The outermost left panel loses one arm: 2942 - 44 = 2898.
    QTest::newRow("arm by code 4 and after an opening panel")
        << girdi({cephe(1, 3000, 4, 0, 0, "0040")}, katlanir(40, 10))
        << QStringList{"1: 700 700 700 700 | 671 681 681 671 | 2810"};
    // Code "9" marks a fixed panel, and with it in place of the first panel no arm is taken: back
    // to 2942.
    QTest::newRow("fixed panel takes no arm")
        << girdi({cephe(1, 3000, 4, 0, 0, "9000")}, katlanir(40, 10))
        << QStringList{"1: 733 733 733 733 | 704 714 714 704 | 2942"};
    // Built in a lambda so the series can be changed after `katlanir` sets its arm values.
    QTest::newRow("no arm without KOLTUMDENDUS") << [] {
        SeriRow s = katlanir(40, 10);
        s.KOLTUMDENDUS = 0;
        return girdi({cephe(1, 3000, 4, 0, 0)}, s);
    }() << QStringList{"1: 733 733 733 733 | 704 714 714 704 | 2942"};
    // Panels are numbered on across facades: the second facade's first panel follows a
    // left-moving panel and carries no arm.
    QTest::newRow("arm positions across facades")
        << girdi({cephe(1, 2000, 2, 0, 180), cephe(2, 2000, 2, 0, 0)}, katlanir(40, 10))
        << QStringList{"1: 961 961 | 932 942 | 1927", "2: 983 983 | 964 954 | 1971"};
    // With the second facade's panels on the right, its outermost right panel takes the arm. The
    // lists mirror facade 1's: base 942 932.
    QTest::newRow("arm on the outermost right panel")
        << girdi({cephe(1, 2000, 2, 0, 180), cephe(2, 2000, 0, 2, 0)}, katlanir(40, 10))
        << QStringList{"1: 961 961 | 932 942 | 1927", "2: 961 961 | 942 932 | 1927"};
}

// Runs each `hesap_data` row; a failed calculation reports its own message instead of a line
// mismatch.
void TestBalkonHesap::hesap() {
    QFETCH(BalkonHesapInput, input);
    QFETCH(QStringList, expected);
    const BalkonHesapResult r = BalkonHesapla(input);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(ozet(r), expected);
}

// Checks the raw stored text: each value ends with CRLF, including the last, and `index` is the
// facade's position in the input.
void TestBalkonHesap::workedExampleText() {
    const BalkonHesapResult r = BalkonHesapla(girdi({cephe(7, 3000, 2, 2, 0)}));
    QVERIFY(r.ok());
    QCOMPARE(r.cepheler.size(), size_t(1));
    QCOMPARE(r.cepheler[0].index, 0);
    QCOMPARE(r.cepheler[0].CAMUZUNLUK, QStringLiteral("725\r\n725\r\n725\r\n725\r\n"));
    QCOMPARE(r.cepheler[0].BAZAUZUNLUK, QStringLiteral("695\r\n705\r\n705\r\n695\r\n"));
    QCOMPARE(r.cepheler[0].CAMTOPLAM, 2908);
}

// A width no column can hold stops the run at that facade: the facade before keeps its new
// lists, the failing one stays cleared, the one after is not touched.
void TestBalkonHesap::failureStopsAtFacade() {
    // Facade 9 of system "2" sits between the two, and facade 2's hand-set 1e300 cannot be stored.
    const BalkonHesapResult r =
        BalkonHesapla(girdi({cephe(1, 1000, 1, 0, 0), sistem(cephe(9, 1000, 1, 0, 0), "2"),
                             cephe(2, 1000, 2, 0, 0, {}, {}, "1e300\r\n"), cephe(3, 1000, 1, 0, 0)},
                            seri(), {K0, K180}, true));
    QVERIFY(!r.ok());
    QVERIFY(r.message().startsWith(QStringLiteral("HATA: 0 - ")));
    QCOMPARE(ozet(r), (QStringList{"1: cleared 958 | 918 | 960", "2: cleared"}));
    // `index` counts every input row, skipped systems included, so failing facade 2 is at 2, not
    // 1.
    QCOMPARE(r.cepheler[1].index, 2);

    // A panel count no facade can hold stops the run before any facade.
    const BalkonHesapResult tooMany =
        BalkonHesapla(girdi({cephe(1, 1000, 1, 0, 0), cephe(2, 1000, 2000000000, 2000000000, 0)}));
    // Two billion panels on each side overflow the panel count, and the run stops before any
    // facade is reported.
    QVERIFY(!tooMany.ok());
    QVERIFY(tooMany.cepheler.empty());
}

// Adapters fill the structs by column name; NULL reads 0 or "", a number that does not
// convert reads 0.
void TestBalkonHesap::rowsFromColumns() {
    const QVariantMap cephe{{"ID", 4},
                            {"SISTEMNO", 2},
                            {"UZUNLUK", 3000},
                            {"ACISI", -90},
                            {"SOLKANATSAYISI", 2},
                            {"SAGKANATSAYISI", QVariant()},
                            {"BALKONSISTEMI", 3},
                            {"SABIT", "0040"},
                            {"KULP", "01"},
                            {"SABITCAM", "\r\n1200\r\n"},
                            {"CAMUZUNLUK", QVariant()},
                            {"BAZAUZUNLUK", "5\r\n"}};
    // Each `fromRow` takes a column-name lookup, so the maps stand in for a database row.
    const CepheRow c = CepheRow::fromRow([&](const QString &col) { return cephe.value(col); });
    QCOMPARE(c.ID, 4);
    QCOMPARE(c.SISTEMNO, QStringLiteral("2"));
    QCOMPARE(c.UZUNLUK, 3000);
    QCOMPARE(c.ACISI, -90);
    // 2 left plus a NULL right, which reads as 0.
    QCOMPARE(c.kanatSayisi(), 2);
    QCOMPARE(c.BALKONSISTEMI, 3);
    QCOMPARE(c.SABIT, QStringLiteral("0040"));
    QCOMPARE(c.KULP, QStringLiteral("01"));
    QCOMPARE(c.SABITCAM, QStringLiteral("\r\n1200\r\n"));
    QVERIFY(c.CAMUZUNLUK.isEmpty());
    QCOMPARE(c.BAZAUZUNLUK, QStringLiteral("5\r\n"));

    const QVariantMap seri{{"ID", 1},
                           {"BALKON", 1},
                           {"KASAPAYI", 15},
                           {"ORTADANACILIR", 40},
                           {"HOROZKULP", "30"},
                           {"MARTIKULP", "31"},
                           {"SIKSIKKULP", "32"},
                           {"HOROZKULPKENAR", "12"},
                           {"MARTIKULPKENAR", "13"},
                           {"SIKSIKKULPKENAR", "14"},
                           {"KOLTUMDENDUS", 1},
                           {"KOLBOSLUK", 40},
                           {"KOLBOSLUK2", 10},
                           {"CAMDANDUS", "x"},
                           {"FITILHESAPTIPI", 6}};
    // `BALKON` 1 makes the series folding, and `CAMDANDUS` "x" is no number, so it reads 0.
    const SeriRow s = SeriRow::fromRow([&](const QString &col) { return seri.value(col); });
    QVERIFY(s.katlanir());
    QCOMPARE(s.KASAPAYI, 15);
    QCOMPARE(s.ORTADANACILIR, 40);
    QCOMPARE(QStringList({s.HOROZKULP, s.MARTIKULP, s.SIKSIKKULP, s.HOROZKULPKENAR,
                          s.MARTIKULPKENAR, s.SIKSIKKULPKENAR}),
             QStringList({"30", "31", "32", "12", "13", "14"}));
    QCOMPARE(s.KOLTUMDENDUS, 1);
    QCOMPARE(s.KOLBOSLUK, 40);
    QCOMPARE(s.KOLBOSLUK2, 10);
    QCOMPARE(s.CAMDANDUS, 0);
    QCOMPARE(s.FITILHESAPTIPI, 6);

    const QVariantMap kapak{{"BASLANGICACI", 80.5},        {"BITISACI", 90.5},
                            {"SOLKAPAKETKALINLIGI", 30.0}, {"SAGKAPAKETKALINLIGI", 35.0},
                            {"SOLKAPAKICOLCU", 25.0},      {"SAGKAPAKICOLCU", QVariant()}};
    // Cover values keep their fractions (80.5, 90.5); a NULL inside size reads 0.0.
    const KapakRow k = KapakRow::fromRow([&](const QString &col) { return kapak.value(col); });
    QCOMPARE(k.BASLANGICACI, 80.5);
    QCOMPARE(k.BITISACI, 90.5);
    QCOMPARE(k.SOLKAPAKETKALINLIGI, 30.0);
    QCOMPARE(k.SAGKAPAKETKALINLIGI, 35.0);
    QCOMPARE(k.SOLKAPAKICOLCU, 25.0);
    QCOMPARE(k.SAGKAPAKICOLCU, 0.0);
}

// `a` is the joint angle and `t` the cover thickness. Each row gives the thickness after the angle
// allowance.
void TestBalkonHesap::KapakAciPayi_data() {
    QTest::addColumn<int>("a");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("expected");
    QTest::newRow("91 adds 0") << 91 << 10.0 << 10.0;
    QTest::newRow("89 adds 0.4") << 89 << 10.0 << 10.4;
    QTest::newRow("100 adds 1.8") << 100 << 35.0 << 36.8;
    QTest::newRow("80 adds 2.2") << 80 << 10.0 << 12.2;
    QTest::newRow("standard 90") << 90 << 5.0 << 5.0;
    QTest::newRow("75 lowest adjusted") << 75 << 5.0 << 8.2;
    // Only angles from 75 to 285 are adjusted; 74, 286 and negative angles return the thickness as
    // given.
    QTest::newRow("74 below range") << 74 << 5.0 << 5.0;
    QTest::newRow("140 against 135") << 140 << 5.0 << 5.8;
    QTest::newRow("136 against 135 adds 0") << 136 << 5.0 << 5.0;
    QTest::newRow("200 against 180") << 200 << 3.0 << 6.8;
    QTest::newRow("285 against 270") << 285 << 5.0 << 7.8;
    QTest::newRow("286 above range") << 286 << 5.0 << 5.0;
    QTest::newRow("negative unchanged") << -100 << 35.0 << 35.0;
}

void TestBalkonHesap::KapakAciPayi() {
    QFETCH(int, a);
    QFETCH(double, t);
    QFETCH(double, expected);
    QCOMPARE(vc::design::KapakAciPayi(a, t), expected);
}

// `sol` is the count of left panels among `n`. The middle opening needs at least one left-moving
// and one right-moving panel after the codes are applied.
void TestBalkonHesap::OrtadanAcilirMi_data() {
    QTest::addColumn<QString>("sabit");
    QTest::addColumn<int>("sol");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("expected");
    QTest::newRow("two left two right") << "" << 2 << 4 << true;
    QTest::newRow("all set to slide left") << "1111" << 2 << 4 << false;
    QTest::newRow("left group only") << "" << 4 << 4 << false;
    QTest::newRow("right group only") << "" << 0 << 4 << false;
    // A "0" code leaves a panel on its default side, yet here it counts as left even with `sol` 0.
    QTest::newRow("0 counts as left") << "0" << 0 << 2 << true;
    QTest::newRow("opening and fixed count as neither") << "39" << 1 << 2 << false;
    QTest::newRow("right group turned left") << "0011" << 2 << 4 << false;
    // Code "2" moves the last of four left panels to the right, which gives both sides.
    QTest::newRow("one panel turned right") << "0002" << 4 << 4 << true;
}

void TestBalkonHesap::OrtadanAcilirMi() {
    QFETCH(QString, sabit);
    QFETCH(int, sol);
    QFETCH(int, n);
    QFETCH(bool, expected);
    QCOMPARE(vc::design::OrtadanAcilirMi(sabit, sol, n), expected);
}

// `p` is a 1-based position in the fixed `lines` below, and 727.0 is the value returned whenever
// the line gives no usable width.
void TestBalkonHesap::SabitCamDegeri_data() {
    QTest::addColumn<int>("p");
    QTest::addColumn<QChar>("sep");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty line") << 1 << QChar(u',') << 727.0;
    QTest::newRow("whole number") << 2 << QChar(u',') << 1200.0;
    QTest::newRow("not a number") << 3 << QChar(u',') << 727.0;
    QTest::newRow("zero") << 4 << QChar(u',') << 727.0;
    QTest::newRow("fraction with comma") << 5 << QChar(u',') << 12.5;
    QTest::newRow("comma with point locale") << 5 << QChar(u'.') << 727.0;
    QTest::newRow("point with comma locale") << 6 << QChar(u',') << 727.0;
    QTest::newRow("point with point locale") << 6 << QChar(u'.') << 8.25;
    QTest::newRow("negative") << 7 << QChar(u',') << 727.0;
    // Position 8 is past the seven lines, so the default comes back.
    QTest::newRow("no line") << 8 << QChar(u',') << 727.0;
}

void TestBalkonHesap::SabitCamDegeri() {
    QFETCH(int, p);
    QFETCH(QChar, sep);
    QFETCH(double, expected);
    // A value counts only with the separator passed as `sep`; zero, negative and non-numeric lines
    // give the default.
    const QStringList lines{"", "1200", "abc", "0", "12,5", "8.25", "-5"};
    QCOMPARE(vc::design::SabitCamDegeri(lines, p, 727.0, sep), expected);
}

// Rows pin where the cut angle jumps: between 74 and 75, 155 and 156, 204 and 205, 285 and 286.
void TestBalkonHesap::KesimAcisi_data() {
    QTest::addColumn<int>("aci");
    QTest::addColumn<double>("expected");
    QTest::newRow("95") << 95 << -2.5;
    QTest::newRow("120") << 120 << 7.5;
    QTest::newRow("180") << 180 << 0.0;
    // Negative angles mirror their positive ones with the sign flipped: -95 gives 2.5 against 95's
    // -2.5, and -285 gives 7.5 against 285's -7.5.
    QTest::newRow("-95") << -95 << 2.5;
    QTest::newRow("60") << 60 << 0.0;
    QTest::newRow("74") << 74 << 0.0;
    QTest::newRow("75") << 75 << 7.5;
    QTest::newRow("155") << 155 << -10.0;
    QTest::newRow("156") << 156 << 12.0;
    QTest::newRow("204") << 204 << -12.0;
    QTest::newRow("205") << 205 << 10.0;
    QTest::newRow("285") << 285 << -7.5;
    QTest::newRow("286") << 286 << 0.0;
    QTest::newRow("-130") << -130 << -2.5;
    QTest::newRow("-285") << -285 << 7.5;
    QTest::newRow("-270") << -270 << 0.0;
}

void TestBalkonHesap::KesimAcisi() {
    QFETCH(int, aci);
    QFETCH(double, expected);
    QCOMPARE(vc::design::KesimAcisi(aci), expected);
}

// No application object is created; the cases only run calculations on structs.
QTEST_APPLESS_MAIN(TestBalkonHesap)
#include "tst_balkonhesap.moc"
