// The "Kesim" tab of the definitions dialog as a user works it: the stored settings shown, a
// refused value keeping the dialog open with nothing stored, a good value stored on closing.
#include "catalogue/Tanimlar.h"
#include "production/ui/KesimAyarSekmesi.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace vc;
using vc::production::KesimAyarSekmesi;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

QString sakli(const QString &path) {
    return vc::test::committed(path, QStringLiteral("SELECT TESTERE || '/' || KIRPMA || '/' || "
                                                    "ENKISAARTIK FROM KESIMAYAR"));
}

} // namespace

class TestKesimAyarUi : public QObject {
    Q_OBJECT
private slots:
    void reddedilenDegerPencereyiKapatmaz_data();
    void reddedilenDegerPencereyiKapatmaz();
    void kaydetDugmesi();
    void artikSilinir_data();
    void artikSilinir();
};

// Each row names a line edit by its objectName, gives the text typed into it, and gives a fragment
// the error message must contain.
void TestKesimAyarUi::reddedilenDegerPencereyiKapatmaz_data() {
    QTest::addColumn<QString>("kutu");
    QTest::addColumn<QString>("deger");
    QTest::addColumn<QString>("mesajParcasi");
    QTest::newRow("negative blade") << "EditTestere"
                                    << "-4"
                                    << "eksi";
    QTest::newRow("letters in trim") << "EditKirpma"
                                     << "on"
                                     << "tam sayı değil";
    QTest::newRow("empty remnant") << "EditEnKisaArtik"
                                   << ""
                                   << "boş";
    QTest::newRow("decimal remnant") << "EditEnKisaArtik"
                                     << "500,5"
                                     << "tam sayı değil";
}

// A bad value in one box must keep the definitions dialog open and bring the Kesim tab back. It
// must show one error and store nothing. Once corrected, the same close button closes the dialog
// and stores all three values.
void TestKesimAyarUi::reddedilenDegerPencereyiKapatmaz() {
    QFETCH(QString, kutu);
    QFETCH(QString, deger);
    QFETCH(QString, mesajParcasi);
    TempDb db(true);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    MessageAnswers answers;
    store::TDM dm(db.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    catalogue::TFormTanimlar tanimlar;
    tanimlar.show();
    auto *sekmeler = tanimlar.findChild<QTabWidget *>(QStringLiteral("PageControlTanimlar"));
    QVERIFY(sekmeler);
    KesimAyarSekmesi *sekme = tanimlar.kesimSekmesi();
    QCOMPARE(sekmeler->tabText(sekmeler->indexOf(sekme)), QStringLiteral("Kesim"));
    sekmeler->setCurrentWidget(sekme);
    // The defaults, as nothing is stored yet.
    QCOMPARE(sekme->EditTestere->text(), QStringLiteral("4"));
    QCOMPARE(sekme->EditKirpma->text(), QStringLiteral("10"));
    QCOMPARE(sekme->EditEnKisaArtik->text(), QStringLiteral("500"));

    // This good change is overwritten by the bad value in the "negative blade" row, because that
    // row targets this same box.
    sekme->EditTestere->setText(QStringLiteral("3")); // a good change beside the bad one
    auto *e = tanimlar.findChild<QLineEdit *>(kutu);
    QVERIFY(e);
    e->setText(deger);
    sekmeler->setCurrentIndex(0);
    tanimlar.findChild<QPushButton *>(QStringLiteral("RzBitBtn9"))->click();
    QVERIFY(tanimlar.isVisible());
    QCOMPARE(sekmeler->currentWidget(), sekme);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.kinds.front(), MessageKind::Error);
    QVERIFY2(answers.last().contains(mesajParcasi), qPrintable(answers.last()));
    QCOMPARE(sakli(db.path()), QString()); // nothing stored, not even the good change

    // Put right, the dialog closes and stores.
    e->setText(QStringLiteral("7"));
    tanimlar.findChild<QPushButton *>(QStringLiteral("RzBitBtn9"))->click();
    QVERIFY(!tanimlar.isVisible());
    QCOMPARE(answers.count(), 1);
    QStringList beklenen{QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("500")};
    beklenen[kutu == QLatin1String("EditTestere")  ? 0
             : kutu == QLatin1String("EditKirpma") ? 1
                                                   : 2] = QStringLiteral("7");
    QCOMPARE(sakli(db.path()), beklenen.join(u'/'));
}

// The tab is built directly on the connection and shows a committed row. A stored 0 is shown as
// "0" and not as the default. A padded " 650 " is saved as 650 with one information message, and
// Degisti is false both after loading and after saving.
void TestKesimAyarUi::kaydetDugmesi() {
    TempDb db(true);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    MessageAnswers answers;
    store::TDM dm(db.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    dm.ExecQuery(QStringLiteral("INSERT INTO KESIMAYAR (TESTERE, KIRPMA, ENKISAARTIK) VALUES "
                                "(5, 0, 800)"));
    dm.IBTr.CommitRetaining();
    KesimAyarSekmesi sekme(dm);
    sekme.show();
    QCOMPARE(sekme.EditTestere->text(), QStringLiteral("5"));
    QCOMPARE(sekme.EditKirpma->text(), QStringLiteral("0"));
    QCOMPARE(sekme.EditEnKisaArtik->text(), QStringLiteral("800"));
    QVERIFY(!sekme.Degisti());
    sekme.EditEnKisaArtik->setText(QStringLiteral(" 650 "));
    sekme.BtnKaydet->click();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.kinds.front(), MessageKind::Information);
    QCOMPARE(sakli(db.path()), QStringLiteral("5/0/650"));
    QVERIFY(!sekme.Degisti());
}

// evet is the answer given to the yes/no question, and kalan lists the ARTIK IDs left after the
// click, in order and separated by spaces.
void TestKesimAyarUi::artikSilinir_data() {
    QTest::addColumn<bool>("evet");
    QTest::addColumn<bool>("baskasiAldi"); // taken by another plan while the list was shown
    QTest::addColumn<QString>("kalan");
    QTest::newRow("yes") << true << false << "1";
    QTest::newRow("no") << false << false << "1 2";
    QTest::newRow("gone meanwhile") << true << true << "1";
}

// ID 2 (2400 mm) comes before ID 1 (900 mm). Row 1 therefore shows ID 1's date in column 4 and its
// BALKONID in column 5. Row 0, the 2400 mm remnant, is selected. In the "gone meanwhile" row it is
// deleted before the button is clicked.
void TestKesimAyarUi::artikSilinir() {
    QFETCH(bool, evet);
    QFETCH(bool, baskasiAldi);
    QFETCH(QString, kalan);
    TempDb db(true);
    QVERIFY2(db.ok(), qPrintable(db.error()));
    MessageAnswers answers;
    store::TDM dm(db.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    dm.ExecQuery(QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK, TARIH, BALKONID) "
                                "VALUES (1, 'KASA', 900, 'BEYAZ', '2026-12-01', 4)"));
    dm.ExecQuery(QStringLiteral("INSERT INTO ARTIK (ID, PROFIL, UZUNLUK, RENK) VALUES (2, "
                                "'KASA', 2400, 'BEYAZ')"));
    dm.IBTr.CommitRetaining();
    KesimAyarSekmesi sekme(dm);
    sekme.show();
    // Longest first.
    QCOMPARE(sekme.GridArtik->rowCount(), 2);
    QCOMPARE(sekme.GridArtik->item(0, 0)->text(), QStringLiteral("2"));
    QCOMPARE(sekme.GridArtik->item(1, 4)->text(), QStringLiteral("01.12.2026"));
    QCOMPARE(sekme.GridArtik->item(1, 5)->text(), QStringLiteral("4"));
    sekme.GridArtik->selectRow(0);
    if (baskasiAldi) {
        dm.ExecQuery(QStringLiteral("DELETE FROM ARTIK WHERE ID = 2"));
        dm.IBTr.CommitRetaining();
    }
    answers.queue(evet);
    sekme.BtnArtikSil->click();
    QCOMPARE(answers.kinds.front(), MessageKind::YesNoWarning);
    // Even when the row is already gone, the confirmation is still asked first. A second message
    // then reports it, and ID 1 is left as it was.
    QCOMPARE(answers.count(), baskasiAldi ? 2 : 1);
    if (baskasiAldi)
        QVERIFY2(answers.last().contains(QStringLiteral("zaten stokta yok")),
                 qPrintable(answers.last()));
    // LIST aggregates the ordered IDs into one space-separated string, for example "1 2".
    QCOMPARE(vc::test::committed(db.path(), QStringLiteral("SELECT LIST(ID, ' ') FROM (SELECT ID "
                                                           "FROM ARTIK ORDER BY ID)")),
             kalan);
    // The grid is reloaded after the click, so its row count equals the number of remaining IDs.
    // This includes the case where the selected row vanished before the click.
    QCOMPARE(sekme.GridArtik->rowCount(), kalan.split(u' ').size()); // the list read again
}

QTEST_MAIN(TestKesimAyarUi)
#include "tst_kesimayar_ui.moc"
