// The material list without database or windows: whole lists for sliding and folding series,
// the switches from the series name, bars, weights, the box size carried in OldS, dropped rows;
// then the data set, its JSON and the built-in layout printing it.
#include "reports/cost/Maliyet.h"
#include "reports/cost/MaliyetSablonu.h"
#include "reports/cost/Rapor.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/Report.h"
#include "reports/engine/TemplateFile.h"
#include "reports/engine/tests/LayoutFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace vc::reports;
using namespace vc::reports::cost;
using vc::reports::test::findText;

namespace {

using Cepheler = std::vector<MaliyetCephesi>;

// "SIRANO|ACIKLAMA|ADET|KILO" per row.
QStringList rows(const MalzemeListesi &l) {
    QStringList out;
    for (const MalzemeSatiri &s : l.satirlar)
        out << QStringLiteral("%1|%2|%3|%4").arg(s.SIRANO).arg(s.ACIKLAMA, s.ADET, s.KILO);
    return out;
}

QStringList utf8(std::initializer_list<const char *> lines) {
    QStringList out;
    for (const char *l : lines)
        out << QString::fromUtf8(l);
    return out;
}

MaliyetGirdisi girdi(const char *seri, Cepheler cepheler, int F, int K) {
    return {QString::fromUtf8(seri), std::move(cepheler), F, K};
}

} // namespace

Q_DECLARE_METATYPE(MaliyetGirdisi)

class TstMaliyet : public QObject {
    Q_OBJECT
private slots:
    void wholeList_data() {
        QTest::addColumn<MaliyetGirdisi>("in");
        QTest::addColumn<QString>("oldS"); // OldS before the build
        QTest::addColumn<QStringList>("expected");

        // Two folding facades of 3000 x 2400, 6 and 4 panels, the first turning 90 degrees.
        const Cepheler iki = {{3000, 2400, 6, 0, 90}, {3000, 2400, 0, 4, 0}};
        QTest::newRow("folding") << girdi("PRO KATLANIR", iki, 30, 2) << QString()
                                 << utf8({"1|KASA|2 BOY|17,80 KG", "2|BAZA|2 BOY|11,40 KG",
                                          "3|DİKME|1 BOY|3,00 KG", "4|Kh FİTİL|2 BOY|2,40 KG",
                                          "5|BH FİTİL|3 BOY|4,20 KG", "6|45 FİTİL|1 BOY|1,00 KG",
                                          "7|PRO DÜZ KAPAK|32 ADET|", "8|PRO DİKME TAKOZU|4 ADET|",
                                          "9|PRO DİKME KAPAK|4 ADET|", "10|PRO 45 KAPAK|4 ADET|",
                                          "11|PRO 5 Lİ LAMA|2 ADET|", "12|PRO 8 Lİ LAMA|2 ADET|",
                                          "13|PRO PİM|4 ADET|", "14|PRO TEKER|32 ADET|",
                                          "15|PRO KİLİT|2 TAKIM|"});

        // Insulated glass: "ISI U FİTİL", "ISI" accessories, heavier profiles, 6000 mm seal
        // bars. The last facade turns too: its height counts for "45 FİTİL" but it gets no
        // "45 KAPAK".
        const Cepheler isi = {{3000, 2400, 6, 0, 90}, {3000, 2400, 0, 4, 135}};
        QTest::newRow("insulated")
            << girdi("PRO ISICAM", isi, 30, 2) << QString()
            << utf8({"1|KASA|2 BOY|18,00 KG", "2|BAZA|2 BOY|12,00 KG", "3|DİKME|1 BOY|3,00 KG",
                     "4|Kh FİTİL|2 BOY|2,80 KG", "5|BH FİTİL|3 BOY|4,50 KG",
                     "6|45 FİTİL|1 BOY|2,60 KG", "7|ISI U FİTİL|4 BOY|5,20 KG",
                     "8|ISI DÜZ KAPAK|32 ADET|", "9|ISI DİKME TAKOZU|4 ADET|",
                     "10|ISI DİKME KAPAK|4 ADET|", "11|ISI 45 KAPAK|4 ADET|",
                     "12|ISI 5 Lİ LAMA|2 ADET|", "13|ISI 8 Lİ LAMA|2 ADET|", "14|PRO PİM|4 ADET|",
                     "15|PRO TEKER|32 ADET|", "16|PRO KİLİT|2 TAKIM|"});

        // One panel on each side: "1 Lİ LAMA" 2 + 2, the other two LAMA rows dropped; an
        // unreadable series name gives the folding list without insulated glass.
        QTest::newRow("single panels")
            << girdi("", {{1000, 2000, 1, 1, 0}}, 0, 0) << QString()
            << utf8({"1|KASA|1 BOY|8,90 KG", "2|BAZA|1 BOY|5,70 KG", "3|DİKME|1 BOY|3,00 KG",
                     "4|Kh FİTİL|0 BOY|0,00 KG", "5|BH FİTİL|1 BOY|1,40 KG",
                     "6|45 FİTİL|0 BOY|0,00 KG", "7|PRO DÜZ KAPAK|4 ADET|",
                     "8|PRO DİKME TAKOZU|4 ADET|", "9|PRO DİKME KAPAK|4 ADET|",
                     "10|PRO 45 KAPAK|0 ADET|", "11|PRO 1 Lİ LAMA|4 ADET|", "12|PRO PİM|0 ADET|",
                     "13|PRO TEKER|8 ADET|", "14|PRO KİLİT|0 TAKIM|"});

        QTest::newRow("folding, no facades")
            << girdi("KATLANIR", {}, 10, 0) << QString()
            << utf8({"1|KASA|0 BOY|0,00 KG", "2|BAZA|0 BOY|0,00 KG", "3|DİKME|0 BOY|0,00 KG",
                     "4|Kh FİTİL|0 BOY|0,00 KG", "5|BH FİTİL|0 BOY|0,00 KG",
                     "6|45 FİTİL|0 BOY|0,00 KG", "7|PRO DÜZ KAPAK|0 ADET|",
                     "8|PRO DİKME TAKOZU|4 ADET|", "9|PRO DİKME KAPAK|4 ADET|",
                     "10|PRO 45 KAPAK|0 ADET|", "11|PRO PİM|0 ADET|", "12|PRO TEKER|0 ADET|",
                     "13|PRO KİLİT|0 TAKIM|"});

        // Sliding, 3 panels on the larger side of the last facade: the box and rail weights
        // by box size 3; the pull arm from the last facade.
        const Cepheler surme = {{3000, 2200, 3, 2, 90}, {2000, 2200, 3, 0, 0}};
        QTest::newRow("sliding 3")
            << girdi("PRO SÜRME", surme, 10, 0) << QString()
            << utf8({"1|3 LÜ KUTU|3 BOY|18,75 KG", "2|ÜST RAY|1 BOY|5,60 KG",
                     "3|ALT RAY|1 BOY|4,40 KG", "4|DİKME|1 BOY|2,80 KG", "5|ÇEKME KOL|1 BOY|",
                     "6|BAZA|2 BOY|12,60 KG", "7|ARA FİTİL|3 BOY|8,40 KG", "8|SÜRME TEKER|16 ADET|",
                     "9|SÜRME KAPAK|40 ADET|", "10|SÜRME HAVA KESİCİ|12 ADET|",
                     "11|SÜRME TAKOZ|4 ADET|"});

        // Box size 4 gives the rails no weight; threshold doubles the box; insulated glass
        // cuts "ARA FİTİL" into 6000 mm bars and counts "SÜRME TAKOZ" like the caps.
        QTest::newRow("sliding 4, threshold, insulated")
            << girdi("SÜRME EŞİKLİ ISICAM", {{2000, 2000, 4, 4, 0}}, 0, 0) << QString()
            << utf8({"1|4 LÜ KUTU|2 BOY|15,20 KG", "2|ÜST RAY|1 BOY| KG", "3|ALT RAY|1 BOY| KG",
                     "4|DİKME|1 BOY|2,80 KG", "5|ÇEKME KOL|2 BOY|", "6|BAZA|1 BOY|6,30 KG",
                     "7|ARA FİTİL|3 BOY|8,40 KG", "8|SÜRME TEKER|16 ADET|",
                     "9|SÜRME KAPAK|36 ADET|", "10|SÜRME HAVA KESİCİ|14 ADET|",
                     "11|SÜRME TAKOZ|36 ADET|"});

        // Box size 2 of an earlier facade is overruled by the last facade with 2 to 5 panels.
        QTest::newRow("sliding, last box decides")
            << girdi("SÜRME", {{1000, 1000, 5, 0, 0}, {1000, 1000, 2, 1, 0}, {1000, 1000, 7, 0, 0}},
                     0, 0)
            << QString()
            << utf8({"1|2 Lİ KUTU|2 BOY|7,60 KG", "2|ÜST RAY|1 BOY|3,60 KG",
                     "3|ALT RAY|1 BOY|3,40 KG", "4|DİKME|1 BOY|2,80 KG", "5|ÇEKME KOL|1 BOY|",
                     "6|BAZA|1 BOY|6,30 KG", "7|ARA FİTİL|2 BOY|5,60 KG", "8|SÜRME TEKER|30 ADET|",
                     "9|SÜRME KAPAK|72 ADET|", "10|SÜRME HAVA KESİCİ|24 ADET|",
                     "11|SÜRME TAKOZ|4 ADET|"});

        // No facades: no box size is found, so a size left in OldS by an earlier list is
        // replaced and the rails stay without weight; the pull arm has no quantity.
        QTest::newRow("sliding, no facades")
            << girdi("SÜRME", {}, 0, 0) << QStringLiteral("3")
            << utf8({"1|KUTU|0 BOY| KG", "2|ÜST RAY|0 BOY| KG", "3|ALT RAY|0 BOY| KG",
                     "4|DİKME|0 BOY|0,00 KG", "5|ÇEKME KOL||", "6|BAZA|0 BOY|0,00 KG",
                     "7|ARA FİTİL|0 BOY|0,00 KG", "8|SÜRME TEKER|0 ADET|", "9|SÜRME KAPAK|0 ADET|",
                     "10|SÜRME HAVA KESİCİ|0 ADET|", "11|SÜRME TAKOZ|4 ADET|"});

        // The words are matched as spelt: "Sürme" is not "SÜRME".
        QTest::newRow("case-sensitive name")
            << girdi("Verdal Sürme", {}, 0, 0) << QString()
            << utf8({"1|KASA|0 BOY|0,00 KG", "2|BAZA|0 BOY|0,00 KG", "3|DİKME|0 BOY|0,00 KG",
                     "4|Kh FİTİL|0 BOY|0,00 KG", "5|BH FİTİL|0 BOY|0,00 KG",
                     "6|45 FİTİL|0 BOY|0,00 KG", "7|PRO DÜZ KAPAK|0 ADET|",
                     "8|PRO DİKME TAKOZU|4 ADET|", "9|PRO DİKME KAPAK|4 ADET|",
                     "10|PRO 45 KAPAK|0 ADET|", "11|PRO PİM|0 ADET|", "12|PRO TEKER|0 ADET|",
                     "13|PRO KİLİT|0 TAKIM|"});
    }

    void wholeList() {
        QFETCH(MaliyetGirdisi, in);
        QFETCH(QString, oldS);
        QFETCH(QStringList, expected);
        QString OldS = oldS;
        const MalzemeListesi l = malzemeListesiHazirla(in, u',', OldS);
        QCOMPARE(rows(l), expected);
        QCOMPARE(l.sistemAdi, in.seriAdi);
    }

    // More opening panels than joints would give a negative seal length: no bars, not -1.
    void negativeSumsCountNothing() {
        const Cepheler dort(4, MaliyetCephesi{1000, 8000, 1, 1, 0});
        const MaliyetGirdisi g = girdi("KATLANIR", dort, 0, 8);
        const SeriAnahtarlari a = SeriAnahtarlari::oku(g.seriAdi);
        QCOMPARE(malzemeToplami(14, g, a), 0);
        QString OldS;
        const QStringList r = rows(malzemeListesiHazirla(g, u',', OldS));
        QVERIFY(r.contains(QString::fromUtf8("5|BH FİTİL|0 BOY|0,00 KG")));
    }

    void bars_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("bars");
        QTest::newRow("none") << 0 << 6500 << 0;
        QTest::newRow("one mm") << 1 << 6500 << 1;
        QTest::newRow("exact") << 6500 << 6500 << 1;
        QTest::newRow("just over") << 6501 << 6500 << 2;
        QTest::newRow("two exact") << 12000 << 6000 << 2;
    }

    void bars() {
        QFETCH(int, total);
        QFETCH(int, length);
        QFETCH(int, bars);
        QCOMPARE(boySayisi(total, length), bars);
    }

    void barLengths_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("insulated");
        QTest::addColumn<int>("length");
        for (int k : {6, 13, 14, 15, 16}) {
            QTest::addRow("seal %d insulated", k) << k << true << 6000;
            QTest::addRow("seal %d", k) << k << false << 6500;
        }
        for (int k : {1, 2, 3, 5, 11, 12})
            QTest::addRow("profile %d insulated", k) << k << true << 6500;
    }

    void barLengths() {
        QFETCH(int, kind);
        QFETCH(bool, insulated);
        QFETCH(int, length);
        QCOMPARE(boyUzunlugu(kind, insulated), length);
    }

    // The weight text uses the separator it is given; the box leaves its size in OldS.
    void weightTextAndBoxSize() {
        QString OldS = QStringLiteral("x");
        QCOMPARE(malzemeAgirligi(1, QString::fromUtf8("3 LÜ KUTU"), 3, false, OldS, u'.'),
                 QStringLiteral("18.75"));
        QCOMPARE(OldS, QStringLiteral("3"));
        QCOMPARE(malzemeAgirligi(2, QString::fromUtf8("ÜST RAY"), 7, false, OldS, u'.'),
                 QStringLiteral("39.20"));
        QCOMPARE(malzemeAgirligi(1, QString::fromUtf8("5 Lİ KUTU"), 1, true, OldS, u','),
                 QStringLiteral("9,50"));
        QCOMPARE(OldS, QStringLiteral("5"));
        QCOMPARE(malzemeAgirligi(2, QString::fromUtf8("ALT RAY"), 1, false, OldS, u','), QString());
        QCOMPARE(malzemeAgirligi(16, QString::fromUtf8("ISI U FİTİL"), 2, false, OldS, u','),
                 QString());
    }

    void dataSetAndJson() {
        QString OldS;
        const MalzemeListesi l = malzemeListesiHazirla(
            girdi("Ali'nin SÜRME", {{3000, 2200, 3, 2, 90}}, 0, 0), u',', OldS);
        auto t = maliyetTablosu();
        QStringList names;
        for (const FieldDef &f : t->fieldDefs())
            names << f.name;
        QCOMPARE(names, QStringList({"ACIKLAMA", "ADET", "BIRIMFIYAT", "TUTAR", "SIRANO", "KILO"}));
        tabloyaYaz(*t, l);
        tabloyaYaz(*t, l); // emptied before it is filled again
        QCOMPARE(t->recordCount(), 11);
        t->first();
        QCOMPARE(t->value("SIRANO").toInt(), 1);
        QCOMPARE(t->value("ACIKLAMA").toString(), QString::fromUtf8("3 LÜ KUTU"));
        QCOMPARE(t->value("BIRIMFIYAT").toDouble(), 0.0);

        const QJsonObject root = QJsonDocument::fromJson(veriJson(*t, l.sistemAdi)).object();
        QCOMPARE(root.value("variables").toObject().value("SistemAdi").toString(),
                 QStringLiteral("Ali'nin SÜRME"));
        const QJsonArray arr = root.value("T_Maliyet").toArray();
        QCOMPARE(arr.size(), 11);
        const QJsonObject r1 = arr[0].toObject();
        QCOMPARE(r1.value("SIRANO").toInt(), 1);
        QCOMPARE(r1.value("ADET").toString(), QStringLiteral("2 BOY"));
        QCOMPARE(r1.value("KILO").toString(), QStringLiteral("12,50 KG"));
        QCOMPARE(r1.value("TUTAR").toDouble(-1), 0.0);
        QCOMPARE(arr[4].toObject().value("KILO").toString(), QString());
    }

    // The built-in layout prints every row and the series name as typed, apostrophe included.
    void builtInLayoutPrintsTheList() {
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QString OldS;
        const MalzemeListesi l = malzemeListesiHazirla(
            girdi("Ali'nin KATLANIR", {{3000, 2400, 6, 0, 90}, {3000, 2400, 0, 4, 0}}, 30, 2), u',',
            OldS);
        auto t = maliyetTablosu();
        tabloyaYaz(*t, l);
        Report r;
        r.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        sablonuYukle(r); // no Maliyet.fr3 here: the built-in layout
        raporaBagla(r, *t, l.sistemAdi);
        r.prepare();
        QDir::setCurrent(old);
        QVERIFY2(r.warnings().isEmpty(), qPrintable(r.warnings().join('\n')));
        const PreparedDocument &doc = r.prepared();
        QCOMPARE(doc.pages.size(), 1);
        QCOMPARE(findText(doc, "Ali'nin KATLANIR").page, 0);
        QCOMPARE(findText(doc, "KASA").rect.top(), findText(doc, "17,80 KG").rect.top());
        QCOMPARE(findText(doc, QString::fromUtf8("PRO KİLİT")).rect.top(),
                 findText(doc, "2 TAKIM").rect.top());
        QCOMPARE(findText(doc, "15").page, 0);
        QCOMPARE(findText(doc, "Sayfa 1 / 1").page, 0);
        // The file name is kept: saving writes Maliyet.fr3 where it was looked for.
        QCOMPARE(QFileInfo(r.fileName()).fileName(), QStringLiteral("Maliyet.fr3"));
    }

    void builtInLayoutSurvivesItsFile() {
        const QByteArray xml = writeTemplate(maliyetSablonu());
        QCOMPARE(writeTemplate(readTemplate(xml, "Maliyet.fr3")), xml);
    }
};

QTEST_MAIN(TstMaliyet)
#include "tst_maliyet.moc"
