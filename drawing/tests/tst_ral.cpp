/*
 * Tests the colour lookups: RenkBul turns a finish name into a colour, RalRenkBul turns a RAL code
 * into its table colour, and CizimRenkleriBul combines a glass name, a system finish and a RAL
 * code into the glass and profile colours of a drawing. Each lookup is checked against exact hits
 * and against near misses that must fall back to white. The table test walks RalTablosu once and
 * feeds every code back through RalRenkBul.
 */
#include "drawing/RAL.h"

#include <QSet>
#include <QTest>

using namespace vc;
using namespace vc::drawing;

class TstRal : public QObject {
    Q_OBJECT
private slots:
    void renkBul_data();
    void renkBul();
    void ralRenkBul_data();
    void ralRenkBul();
    void ralTableIsComplete();
    void cizimRenkleri_data();
    void cizimRenkleri();
};

void TstRal::renkBul_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRgb>("rgb");
    QTest::newRow("ELOKSAL") << QStringLiteral("ELOKSAL") << qRgb(0x80, 0x80, 0x80);
    QTest::newRow("BRONZ") << QStringLiteral("BRONZ") << qRgb(0xCD, 0x7F, 0x32);
    QTest::newRow("FÜME") << QStringLiteral("FÜME") << qRgb(0x75, 0x7A, 0x80);
    QTest::newRow("MAVİ") << QStringLiteral("MAVİ") << qRgb(0xAD, 0xD8, 0xE6);
    QTest::newRow("YEŞİL") << QStringLiteral("YEŞİL") << qRgb(0x66, 0xFF, 0x00);
    QTest::newRow("SİYAH") << QStringLiteral("SİYAH") << qRgb(0, 0, 0);
    QTest::newRow("mixed case") << QStringLiteral("Bronz") << qRgb(255, 255, 255);
    QTest::newRow("trailing blank") << QStringLiteral("BRONZ ") << qRgb(255, 255, 255);
    QTest::newRow("plain I") << QStringLiteral("MAVI") << qRgb(255, 255, 255);
    QTest::newRow("plain U") << QStringLiteral("FUME") << qRgb(255, 255, 255);
    QTest::newRow("empty") << QString() << qRgb(255, 255, 255);
}

void TstRal::renkBul() {
    QFETCH(QString, name);
    QFETCH(QRgb, rgb);
    QCOMPARE(RenkBul(name).rgb(), rgb);
}

void TstRal::ralRenkBul_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QRgb>("rgb");
    QTest::newRow("9016") << "9016" << qRgb(0xF6, 0xF6, 0xF6);
    QTest::newRow("7016") << "7016" << qRgb(0x29, 0x31, 0x33);
    QTest::newRow("first 1000") << "1000" << qRgb(0xBE, 0xBD, 0x7F);
    QTest::newRow("1037") << "1037" << qRgb(0xF3, 0x9F, 0x18);
    QTest::newRow("3020") << "3020" << qRgb(0xCC, 0x06, 0x05);
    QTest::newRow("6038") << "6038" << qRgb(0x00, 0xBB, 0x2D);
    QTest::newRow("8029") << "8029" << qRgb(0x76, 0x3C, 0x28);
    QTest::newRow("9005") << "9005" << qRgb(0x0A, 0x0A, 0x0A);
    QTest::newRow("last 9023") << "9023" << qRgb(0x82, 0x82, 0x82);
    // Codes match as whole strings. A code absent from the table, an added leading zero or blank,
    // "0" and the empty string all give white.
    QTest::newRow("no such code 1008") << "1008" << qRgb(255, 255, 255);
    QTest::newRow("leading zero") << "09016" << qRgb(255, 255, 255);
    QTest::newRow("blank around") << " 9016" << qRgb(255, 255, 255);
    QTest::newRow("zero") << "0" << qRgb(255, 255, 255);
    QTest::newRow("empty") << "" << qRgb(255, 255, 255);
}

void TstRal::ralRenkBul() {
    QFETCH(QString, code);
    QFETCH(QRgb, rgb);
    QCOMPARE(RalRenkBul(code).rgb(), rgb);
}

// Every code of the table is found, four digits, each once, in ascending order.
void TstRal::ralTableIsComplete() {
    const auto table = RalTablosu();
    QCOMPARE(table.size(), std::size_t(213));
    QSet<QString> seen;
    // Starting from an empty string, the strict "greater than" check below lets any first code
    // pass. After that it enforces ascending order, which also rules out duplicates.
    QString previous;
    for (const RalRenk &r : table) {
        const QString code = QLatin1String(r.Kod);
        QCOMPARE(code.size(), 4);
        QVERIFY2(code > previous, qPrintable(code));
        previous = code;
        seen.insert(code);
        // Renk is ORed with an opaque alpha because QColor::rgb() always reports alpha 255. For
        // example, 0xF6F6F6 becomes 0xFFF6F6F6.
        QCOMPARE(RalRenkBul(code).rgb(), r.Renk | 0xFF000000u);
    }
    QCOMPARE(seen.size(), 213);
}

void TstRal::cizimRenkleri_data() {
    QTest::addColumn<QString>("camRengi");
    QTest::addColumn<QString>("sistem");
    QTest::addColumn<QString>("ral");
    QTest::addColumn<QRgb>("cam");
    QTest::addColumn<QRgb>("profil");
    QTest::newRow("finish applies") << "MAVİ"
                                    << "ELOKSAL"
                                    << "" << qRgb(0xAD, 0xD8, 0xE6) << qRgb(0x80, 0x80, 0x80);
    // A RAL code that is found replaces the system finish for the profile only. The glass keeps
    // its own named colour.
    QTest::newRow("RAL wins") << "FÜME"
                              << "ELOKSAL"
                              << "9005" << qRgb(0x75, 0x7A, 0x80) << qRgb(0x0A, 0x0A, 0x0A);
    // An empty glass name and RAL "0" both come out white, and "0" leaves the profile white
    // instead of taking the BRONZ finish.
    QTest::newRow("RAL 0 is white") << ""
                                    << "BRONZ"
                                    << "0" << qRgb(255, 255, 255) << qRgb(255, 255, 255);
    // An unknown RAL code does not fall back to the system finish either: the profile turns white
    // while the glass still resolves to black.
    QTest::newRow("unknown RAL") << "SİYAH"
                                 << "BRONZ"
                                 << "1008" << qRgb(0, 0, 0) << qRgb(255, 255, 255);
}

void TstRal::cizimRenkleri() {
    QFETCH(QString, camRengi);
    QFETCH(QString, sistem);
    QFETCH(QString, ral);
    QFETCH(QRgb, cam);
    QFETCH(QRgb, profil);
    const CizimRenkleri r = CizimRenkleriBul(camRengi, sistem, ral);
    QCOMPARE(r.CamRengi.rgb(), cam);
    QCOMPARE(r.ProfilRengi.rgb(), profil);
}

QTEST_GUILESS_MAIN(TstRal)
#include "tst_ral.moc"
