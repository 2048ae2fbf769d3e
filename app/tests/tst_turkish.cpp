// Qt's own texts in Turkish, and dates as a Turkish user reads them on a machine set to C.
#include "app/Startup.h"
#include "records/BalkonEkle.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using vc::test::TempDb;

namespace {

QString withoutMnemonic(QString text) {
    return text.remove(u'&');
}

} // namespace

class TestTurkish : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void messageBoxButtons_data();
    void messageBoxButtons();
    void dialogButtons();
    void datesUnderLocaleC();
};

void TestTurkish::initTestCase() {
    // The machine's locale is C: nothing Turkish comes from it.
    QLocale::setDefault(QLocale::c());
    vc::app::loadTurkishTranslations();
}

void TestTurkish::messageBoxButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("Yes") << int(QMessageBox::Yes) << QStringLiteral("Evet");
    QTest::newRow("No") << int(QMessageBox::No) << QStringLiteral("Hayır");
    QTest::newRow("OK") << int(QMessageBox::Ok) << QStringLiteral("Tamam");
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << QStringLiteral("İptal");
    QTest::newRow("Close") << int(QMessageBox::Close) << QStringLiteral("Kapat");
}

void TestTurkish::messageBoxButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("Onay"), QStringLiteral("Silinsin mi?"),
                    QMessageBox::StandardButtons(button));
    QAbstractButton *b = box.button(QMessageBox::StandardButton(button));
    QVERIFY(b);
    QCOMPARE(withoutMnemonic(b->text()), text);
}

void TestTurkish::dialogButtons() {
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(withoutMnemonic(box.button(QDialogButtonBox::Ok)->text()), QStringLiteral("Tamam"));
    QCOMPARE(withoutMnemonic(box.button(QDialogButtonBox::Cancel)->text()),
             QStringLiteral("İptal"));
}

void TestTurkish::datesUnderLocaleC() {
    TempDb t;
    vc::store::TDM dm(t.path());
    QVERIFY(dm.ExecQuery(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Deneme')")));
    QVERIFY(
        dm.ExecQuery(QStringLiteral("INSERT INTO BALKON (ID, CARIID, TEKLIFTARIHI, "
                                    "MONTAJTARIHI) VALUES (1, 1, '2024-03-05', '2024-11-23')")));
    dm.T_Cari->refresh();
    QVERIFY(dm.T_Cari->locate(QStringLiteral("ID"), 1));
    QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 1));
    // Field text (reports, windows), the grid cell and the balcony dialog's box.
    QCOMPARE(dm.T_Balkon->asString(QStringLiteral("TEKLIFTARIHI")), QStringLiteral("05.03.2024"));
    QCOMPARE(dm.T_Balkon->asString(QStringLiteral("MONTAJTARIHI")), QStringLiteral("23.11.2024"));
    const int column = dm.DS_Balkon->columnOfField(QStringLiteral("TEKLIFTARIHI"));
    QVERIFY(column >= 0);
    const QModelIndex cell = dm.DS_Balkon->index(dm.T_Balkon->recNo() - 1, column);
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QStringLiteral("05.03.2024"));
    QCOMPARE(vc::records::TFormBalkonEkle::TarihMetni(QDate(2024, 3, 5)),
             QStringLiteral("05.03.2024"));
    // A date typed the same way is stored as that date.
    dm.T_Balkon->edit();
    dm.T_Balkon->setValue(QStringLiteral("MONTAJTARIHI"), QStringLiteral("07.01.2025"));
    dm.T_Balkon->post();
    QCOMPARE(dm.T_Balkon->asDate(QStringLiteral("MONTAJTARIHI")), QDate(2025, 1, 7));
}

QTEST_MAIN(TestTurkish)
#include "tst_turkish.moc"
