// Qt's own texts in Turkish, dates as a Turkish user reads them on a machine set to C, and
// Turkish text shown whole: the marks above capitals and long titles are not cut.
#include "app/Startup.h"
#include "app/Style.h"
#include "catalogue/SeriTanim.h"
#include "catalogue/Tanimlar.h"
#include "records/BalkonEkle.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using vc::test::TempDb;

namespace {

// Button texts may carry an & marking the keyboard shortcut; removing it leaves only the words to
// compare.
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
    void comboListRowsHoldCapitalMarks_data();
    void comboListRowsHoldCapitalMarks();
    void boxesSizedFromTheFont_data();
    void boxesSizedFromTheFont();
};

void TestTurkish::initTestCase() {
    // The machine's locale is C: nothing Turkish comes from it.
    QLocale::setDefault(QLocale::c());
    // Translations are loaded after the default locale is set to C, so any Turkish button text can
    // only come from them.
    vc::app::loadTurkishTranslations();
    vc::app::installTurkishTextStyle(); // as the program does
}

void TestTurkish::messageBoxButtons_data() {
    // Each row pairs a standard button, passed as an int, with its expected Turkish label.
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
    // The box is built with only the button under test, so button() returns it, or null when the
    // box does not create it.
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

// Without the demo catalogue: only the two rows inserted below exist.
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
    // -1 means the model has no such column, which the next check rejects.
    const int column = dm.DS_Balkon->columnOfField(QStringLiteral("TEKLIFTARIHI"));
    QVERIFY(column >= 0);
    // recNo counts from 1 while model rows count from 0, hence the minus one.
    const QModelIndex cell = dm.DS_Balkon->index(dm.T_Balkon->recNo() - 1, column);
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QStringLiteral("05.03.2024"));
    QCOMPARE(vc::records::TFormBalkonEkle::TarihMetni(QDate(2024, 3, 5)),
             QStringLiteral("05.03.2024"));
    // A date typed the same way is stored as that date.
    dm.T_Balkon->edit();
    // Typed as day.month.year, "07.01.2025" must be 7 January 2025, not 1 July as month.day would
    // read it.
    dm.T_Balkon->setValue(QStringLiteral("MONTAJTARIHI"), QStringLiteral("07.01.2025"));
    dm.T_Balkon->post();
    QCOMPARE(dm.T_Balkon->asDate(QStringLiteral("MONTAJTARIHI")), QDate(2025, 1, 7));
}

void TestTurkish::comboListRowsHoldCapitalMarks_data() {
    // Both an editable box and a plain drop-down list are measured.
    QTest::addColumn<bool>("editable");
    QTest::newRow("editable (glass colour, system)") << true;
    QTest::newRow("drop-down list (series)") << false;
}

void TestTurkish::comboListRowsHoldCapitalMarks() {
    QFETCH(bool, editable);
    QComboBox combo;
    combo.setEditable(editable);
    // The items hold capitals with marks above (İ, Ğ, Ü, Ö) and below (Ş, Ç).
    combo.addItems({QStringLiteral("ŞEFFAF"), QStringLiteral("SİYAH"), QStringLiteral("YEŞİL"),
                    QStringLiteral("ÇİFT TEKERLEK"), QStringLiteral("ĞÜÖ")});
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    // The closed box and every row of its open list are tall enough for İ's dot above the
    // ascent and for the descenders.
    const int room = vc::app::textLineRoom(combo.fontMetrics());
    QVERIFY(room > combo.fontMetrics().ascent() + combo.fontMetrics().descent());
    QVERIFY2(combo.height() >= room, qPrintable(QString::number(combo.height())));
    combo.showPopup();
    QAbstractItemView *list = combo.view();
    // Rows are measured only once the popup window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    for (int row = 0; row < combo.count(); ++row) {
        const int h = list->visualRect(combo.model()->index(row, 0)).height();
        QVERIFY2(h >= room,
                 qPrintable(QStringLiteral("row %1: %2 < %3").arg(row).arg(h).arg(room)));
    }
    combo.hidePopup();
}

void TestTurkish::boxesSizedFromTheFont_data() {
    // Both a small and a large application font are tried, so sizes fixed in pixels would fail at
    // one of them.
    QTest::addColumn<int>("pointSize");
    QTest::newRow("9 pt") << 9;
    QTest::newRow("14 pt") << 14;
}

void TestTurkish::boxesSizedFromTheFont() {
    QFETCH(int, pointSize);
    // The application font is changed for the forms below and put back at the end.
    const QFont old = QApplication::font();
    QFont font = old;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    TempDb t(true); // the demo catalogue: "KATLANIR SİSTEMLER", "Verdal Katlanır 8 mm"
    {
        vc::store::TDM dm(t.path());
        vc::catalogue::TFormSeriTanim series;
        series.show();
        QVERIFY(QTest::qWaitForWindowExposed(&series));
        // Each box must be at least 8 pixels wider than its text; the non-empty check stops an
        // empty box from passing on width alone.
        for (const char *name : {"Seri_BASLIK", "Seri_ACIKLAMA"}) {
            auto *box = series.findChild<QLineEdit *>(QLatin1String(name));
            QVERIFY(box);
            QVERIFY(!box->text().isEmpty());
            const int text = box->fontMetrics().horizontalAdvance(box->text());
            QVERIFY2(box->width() >= text + 8, qPrintable(QStringLiteral("%1: %2 for %3 of text")
                                                              .arg(QLatin1String(name))
                                                              .arg(box->width())
                                                              .arg(text)));
        }
        // The glass types: five lines of the font.
        auto *camTipi = series.findChild<QPlainTextEdit *>(QStringLiteral("Seri_CAMTIPI"));
        // The glass-type box must show five lines of the current font without scrolling.
        QVERIFY(camTipi->viewport()->height() >= 5 * camTipi->fontMetrics().lineSpacing());

        vc::catalogue::TFormTanimlar lists;
        lists.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lists));
        // Every plain-text box on the lists form must show nine lines and fit the sample text on
        // one line.
        for (auto *memo : lists.findChildren<QPlainTextEdit *>()) {
            const QFontMetrics fm = memo->fontMetrics();
            QVERIFY(memo->viewport()->height() >= 9 * fm.lineSpacing());
            QVERIFY(memo->viewport()->width() >=
                    fm.horizontalAdvance(QStringLiteral("PASLANMAZ KİLİTLİ ÇİFT")));
        }
    }
    QApplication::setFont(old);
}

QTEST_MAIN(TestTurkish)
#include "tst_turkish.moc"
