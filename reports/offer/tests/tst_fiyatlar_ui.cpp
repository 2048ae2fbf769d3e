// The "Fiyatlar" tab through its real controls on a real database: refused prices leave the
// stored list as it was and say why in Turkish; accepted ones are stored, committed and shown
// again as stored.
#include "reports/offer/db/FiyatDM.h"
#include "reports/offer/ui/FiyatlarSayfasi.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

using namespace vc::reports::offer;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

QString u(const char *s) {
    return QString::fromUtf8(s);
}

// Returns the row whose first cell reads `ad`, or -1; rows without a first-column item are passed
// over.
int satir(QTableWidget *t, const QString &ad) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->text() == ad)
            return r;
    return -1;
}

// Types a price into a material row (the unit chosen first when given).
void fiyatYaz(FiyatlarSayfasi &s, const QString &ad, const QString &fiyat,
              const QString &birim = QString()) {
    // A missing row fails the test, with the row's name as the message.
    const int r = satir(s.GridMalzeme, ad);
    QVERIFY2(r >= 0, qPrintable(ad));
    if (!birim.isEmpty())
        qobject_cast<QComboBox *>(s.GridMalzeme->cellWidget(r, 1))->setCurrentText(birim);
    s.GridMalzeme->item(r, 2)->setText(fiyat);
}

} // namespace

class TstFiyatlarUi : public QObject {
    Q_OBJECT
private slots:
    // Turkish number format for the whole run: comma for decimals and point for grouping, as the
    // typed prices are written.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
    void reddedilenGirdiSaklanmaz_data();
    void reddedilenGirdiSaklanmaz();
    void kaydedilenFiyatlarGeriGelir();
};

// Each row names the field (a material row, or the object name of a line edit starting with
// "Edit"), the text typed into it, and a part of the message the refusal must show.
void TstFiyatlarUi::reddedilenGirdiSaklanmaz_data() {
    QTest::addColumn<QString>("kutu");
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QString>("mesaj");
    QTest::newRow("negative price") << "KASA"
                                    << "-450" << u("\"KASA\" fiyatı eksi olamaz");
    QTest::newRow("price in words") << "KASA"
                                    << "dört yüz" << u("\"KASA\" fiyatı bir sayı değil");
    QTest::newRow("negative VAT") << "EditKdv"
                                  << "-18" << u("KDV oranı eksi olamaz");
    QTest::newRow("discount not a number") << "EditIskonto"
                                           << "%5" << u("İskonto oranı bir sayı");
    QTest::newRow("negative labour") << "EditIscilik"
                                     << "-1" << u("İşçilik m² fiyatı eksi");
    QTest::newRow("validity not whole") << "EditGecerlilik"
                                        << "1,5" << u("tam sayı olmalı");
}

void TstFiyatlarUi::reddedilenGirdiSaklanmaz() {
    QFETCH(QString, kutu);
    QFETCH(QString, metin);
    QFETCH(QString, mesaj);
    // A new temporary database for each row.
    TempDb t(true);
    // Collects the messages the page would show, so the test can count them and read the last one.
    MessageAnswers answers;
    vc::store::TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    FiyatlarSayfasi s;
    // A valid price beside the refused entry: it must not be stored either.
    fiyatYaz(s, u("PRO PİM"), u("12,50"));
    if (kutu.startsWith(u("Edit")))
        s.findChild<QLineEdit *>(kutu)->setText(metin);
    else
        fiyatYaz(s, kutu, metin);
    QVERIFY(s.degisti());
    // A refused save returns false and shows exactly one message.
    QVERIFY(!s.FiyatKaydetClick());
    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().contains(mesaj), qPrintable(answers.last()));
    // Read back from the database file, both tables still hold no row, so the valid price typed
    // beside the refused one was not stored either.
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM FIYAT")), u("0"));
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM FIYATAYAR")),
             u("0"));
    QVERIFY(s.degisti()); // what was typed stays for the user to correct
}

void TstFiyatlarUi::kaydedilenFiyatlarGeriGelir() {
    TempDb t(true);
    MessageAnswers answers;
    vc::store::TDM dm(t.path());
    {
        // The first editor lives in its own scope, so the second one below starts only from what
        // was stored.
        FiyatlarSayfasi s;
        // The defaults of an empty price list.
        QCOMPARE(s.EditKdv->text(), u("20"));
        QCOMPARE(s.EditParaBirimi->text(), u("TL"));
        QVERIFY(s.CheckFiyatliKalem->isChecked());
        // A bar item may be priced per bar or per kg, a piece only per piece.
        const int kasa = satir(s.GridMalzeme, u("KASA"));
        QCOMPARE(qobject_cast<QComboBox *>(s.GridMalzeme->cellWidget(kasa, 1))->count(), 2);
        const int pim = satir(s.GridMalzeme, u("PRO PİM"));
        QVERIFY(!qobject_cast<QComboBox *>(s.GridMalzeme->cellWidget(pim, 1))->isEnabled());
        // A material with no stored price still has a row to price.
        QVERIFY(satir(s.GridMalzeme, u("3 LÜ KUTU")) >= 0);

        // Grouped Turkish text with the unit switched to KG; it is stored as 123456 kuruş.
        fiyatYaz(s, u("KASA"), u("1.234,56"), u("KG"));
        fiyatYaz(s, u("PRO PİM"), u("12,5"));
        // The new glass row gets its type in column 0 and its price in column 2; its colour stays
        // empty.
        s.CamSatirEkleClick();
        s.GridCam->item(0, 0)->setText(u("8 MM TEMPER"));
        s.GridCam->item(0, 2)->setText(u("950"));
        s.EditIskonto->setText(u("7,5"));
        s.EditIscilik->setText(u("200"));
        s.CheckFiyatliKalem->setChecked(false);
        s.MemoFirmaBaslik->setPlainText(u("VERDAL CAM\nİstanbul"));
        // An accepted save shows no message and leaves nothing pending.
        QVERIFY(s.FiyatKaydetClick());
        QCOMPARE(answers.count(), 0);
        QVERIFY(!s.degisti());
    }
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT CAST(FIYAT * 100 AS BIGINT) FROM "
                                                          "FIYAT WHERE ACIKLAMA = 'KASA'")),
             u("123456"));
    QCOMPARE(vc::test::committed(t.path(), QStringLiteral("SELECT BIRIM FROM FIYAT WHERE "
                                                          "ACIKLAMA = 'KASA'")),
             u("KG"));
    // A new editor shows what was stored.
    FiyatlarSayfasi s;
    // Prices come back with two decimals and no grouping ("12,5" as "12,50", "950" as "950,00"),
    // while the discount shows as "7,5".
    QCOMPARE(s.GridMalzeme->item(satir(s.GridMalzeme, u("KASA")), 2)->text(), u("1234,56"));
    QCOMPARE(s.GridMalzeme->item(satir(s.GridMalzeme, u("PRO PİM")), 2)->text(), u("12,50"));
    QCOMPARE(s.GridCam->rowCount(), 1);
    QCOMPARE(s.GridCam->item(0, 2)->text(), u("950,00"));
    QCOMPARE(s.EditIskonto->text(), u("7,5"));
    QVERIFY(!s.CheckFiyatliKalem->isChecked());
    QCOMPARE(s.MemoFirmaBaslik->toPlainText(), u("VERDAL CAM\nİstanbul"));
    QVERIFY(!s.degisti());
}

QTEST_MAIN(TstFiyatlarUi)
#include "tst_fiyatlar_ui.moc"
