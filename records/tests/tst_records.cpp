// Customer cards and balcony projects through the real customer page and dialogs.
#include "records/CariArama.h"
#include "records/tests/Harness.h"
#include "store/Schema.h"

#include <QPlainTextEdit>
#include <QtTest>

using namespace vc;
using namespace vc::test;

namespace {

// Reads the display text of column c from every row of the grid's model, top to bottom, so a test
// can compare a whole column with one list; a model without rows gives an empty list.
QStringList column(QTableView *grid, int c) {
    QStringList out;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        out << grid->model()->index(r, c).data().toString();
    return out;
}

} // namespace

// Most tests build their own Harness and so start from fresh data; only the search rows share
// m_searchCards, which is built by the first search row and kept for the rest.
class TestRecords : public QObject {
    Q_OBJECT
    std::unique_ptr<Harness> m_searchCards; // one set of cards for every search case

private slots:
    // Releases the shared search cards after the last test; resetting an empty pointer does
    // nothing, so this also holds when search never ran.
    void cleanupTestCase() { m_searchCards.reset(); }
    void customerListNewestFirst();
    void addCardAndKeepTexts();
    void newCardTakesNextBalcony();
    void editModeSurvivesVazgec();
    void longAddressRefused();
    void deleteCardCascades_data();
    void deleteCardCascades();
    void newBalconyProposal_data();
    void newBalconyProposal();
    void balconySaveRefused_data();
    void balconySaveRefused();
    void balconyBadDateStaysEditing();
    void balconyListShowsSeriesName();
    void editStampsSeriesOnOlderBalcony_data();
    void editStampsSeriesOnOlderBalcony();
    void deleteBalcony();
    void openBalconyTabs_data();
    void openBalconyTabs();
    void openNeedsCustomerAndBalcony();
    void openBalconyChoices();
    void openBalconyTools_data();
    void openBalconyTools();
    void splitLines_data();
    void splitLines();
    // Last: its cards stay for all of its cases.
    void search_data();
    void search();
};

// --- customers -------------------------------------------------------------------------------

void TestRecords::search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // The five card IDs in descending order, which is the newest-first order the customer grid
    // keeps, expected when the box is cleared.
    const QStringList all{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3"),
                          QStringLiteral("2"), QStringLiteral("1")};
    // "hmet" lies inside 'Ahmet Yılmaz' (card 1) but not inside 'AHMET KAYA' (card 4), so only
    // card 1 is found.
    QTest::newRow("substring of a name") << "hmet" << QStringList{"1"};
    QTest::newRow("case-sensitive") << "ahmet" << QStringList{};
    QTest::newRow("upper case finds only upper") << "AHMET" << QStringList{"4"};
    // "444 98" spans card 4's fax '0216 444 9876', so the fax column is among the searched ones.
    QTest::newRow("part of a fax number") << "444 98" << QStringList{"4"};
    QTest::newRow("gsm") << "0532" << QStringList{"2"};
    QTest::newRow("contact") << "Sean" << QStringList{"2"};
    // Card 3 holds 'Kadıköy' only in ADRES, and no card is expected.
    QTest::newRow("address is not searched") << "Kadıköy" << QStringList{};
    // Card 2's name is stored as O'Brien through the doubled quote in its insert, so the quote has
    // to be matched as an ordinary character.
    QTest::newRow("quote in the text") << "O'Brien" << QStringList{"2"};
    // Expects only card 5, whose name holds exactly this text; the text is matched as it stands
    // and never acts as a condition that every card would meet.
    QTest::newRow("crafted condition") << "' OR '1'='1" << QStringList{"5"};
    // No card holds this text, so nothing is found, and the comment marker must not cut off the
    // rest of the condition.
    QTest::newRow("crafted comment") << "x' OR 1=1 --" << QStringList{};
    // 200 letters, more than any stored value can hold: no card is found and no message may
    // appear.
    QTest::newRow("longer than every column") << QString(200, u'a') << QStringList{};
    // The dotless ı has to match as stored, giving card 1.
    QTest::newRow("Turkish letters") << QStringLiteral("Yılmaz") << QStringList{"1"};
    QTest::newRow("outside the code page") << QStringLiteral("日本") << QStringList{};
    // An emptied box lifts the filter, so every card comes back newest first.
    QTest::newRow("cleared box lists every card") << "" << all;
}

void TestRecords::search() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // The cards are inserted only on the first row; later rows reuse them, which is why search is
    // the last slot and no row may change the cards.
    if (!m_searchCards) {
        m_searchCards = std::make_unique<Harness>();
        Harness &h = *m_searchCards;
        QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN, TELEFON) VALUES (1, 'Ahmet Yılmaz', "
                       "'0212 555 1234')"));
        QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN, YETKILI, GSM) VALUES (2, 'O''Brien Ltd', "
                       "'Sean', '0532 111 2233')"));
        QVERIFY(h.exec("INSERT INTO CARI (ID, ADRES) VALUES (3, 'Kadıköy')"));
        QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN, FAKS) VALUES (4, 'AHMET KAYA', "
                       "'0216 444 9876')"));
        QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (5, 'Evler '' OR ''1''=''1 Sitesi')"));
        h.reread();
        QCOMPARE(h.w.cxGrid1->model()->rowCount(), 5); // no filter before the first change
    }
    Harness &h = *m_searchCards;
    // Forgets the messages of earlier rows so the check for zero messages covers only this row.
    h.answers.texts.clear();
    // "zz" followed by select-all makes the next delete or insert a real change of the whole box,
    // even when the previous row left the same text there.
    h.w.cxTextEdit11->setText(QStringLiteral("zz"));
    QTest::keyClick(h.w.cxTextEdit11, Qt::Key_A, Qt::ControlModifier);
    // Deleting the selection empties the box in one change; insert replaces the selection in one
    // change.
    if (text.isEmpty())
        QTest::keyClick(h.w.cxTextEdit11, Qt::Key_Delete);
    else
        h.w.cxTextEdit11->insert(text); // one change, as typing or pasting it
    // No text, crafted ones included, may bring up a message.
    QCOMPARE(h.answers.count(), 0);
    // The IDs are read from the data set itself, so both the order and the content are checked
    // before the grid's row count.
    QStringList ids;
    for (int r = 0; r < h.dm->T_Cari->recordCount(); ++r)
        ids << h.dm->T_Cari->valueAt(r, h.dm->T_Cari->fieldIndex(QStringLiteral("ID"))).toString();
    QCOMPARE(ids, found);
    QCOMPARE(h.w.cxGrid1->model()->rowCount(), found.size());

    // The same text through the searched columns kept in memory finds the same cards.
    records::CariArama arama(h.dm->db());
    while (!arama.loadStep()) {
    }
    QVariantList params;
    // AramaKosulu turns the text into a filter condition and fills params with any values that
    // condition needs; the CariArama is passed so the searched columns held in memory can be used.
    const QString condition = records::CustomerPage::AramaKosulu(text, &params, &arama);
    // Every non-empty row here matches fewer than five cards, so each one must be answered without
    // parameters; only the cleared box is exempt.
    if (!text.isEmpty() && found.size() < 5)
        QVERIFY2(params.isEmpty(), qPrintable(condition)); // answered from memory
    // The condition and its params, applied to the same table and reopened, must list the same IDs
    // in the same order as typing did.
    h.dm->T_Cari->setFilter(condition, params);
    h.dm->T_Cari->open();
    QStringList fromMemory;
    for (int r = 0; r < h.dm->T_Cari->recordCount(); ++r)
        fromMemory
            << h.dm->T_Cari->valueAt(r, h.dm->T_Cari->fieldIndex(QStringLiteral("ID"))).toString();
    QCOMPARE(fromMemory, found);
}

void TestRecords::customerListNewestFirst() {
    Harness h;
    QTableView *g = h.w.cxGrid1;
    // The customer grid has six captioned columns, each 150 wide, cannot be edited and offers no
    // sorting by the user.
    QCOMPARE(g->model()->columnCount(), 6);
    const QStringList captions{"Ünvan", "Yetkili", "Telefon", "GSM", "Faks", "Adres"};
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(g->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        QCOMPARE(g->columnWidth(c), 150);
    }
    QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!g->isSortingEnabled());
    // The cards are inserted as 3, 1, 2, yet the list shows 3, 2, 1: the order follows the ID, not
    // the order of insertion.
    for (int id : {3, 1, 2})
        QVERIFY(
            h.exec(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (%1, 'Kart %1')").arg(id)));
    h.reread();
    QCOMPARE(column(g, 0), QStringList({"Kart 3", "Kart 2", "Kart 1"}));
    // Choosing a row makes it the current card, and its balconies are listed.
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (1, 1, 'B1')"));
    // Row 2 is the oldest card, ID 1; choosing it moves T_Cari there and the balcony grid shows
    // only that card's balcony.
    g->setCurrentIndex(g->model()->index(2, 0));
    QCOMPARE(h.dm->T_Cari->asInt(QStringLiteral("ID")), 1);
    QCOMPARE(column(h.w.cxGrid2, 0), QStringList{"B1"});
}

void TestRecords::addCardAndKeepTexts() {
    Harness h(false);
    auto *dlg = h.cariEkle;
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Cari Ekle"));
    // onModal drives the dialog while it is shown modally, because the click that opens it does
    // not return until the dialog closes.
    h.onModal = [dlg](QDialog *) {
        dlg->cxTextEdit1->setText(QStringLiteral("İlk Şirket"));
        // Typed key by key, as a user would, unlike the title that is set directly.
        QTest::keyClicks(dlg->cxTextEdit5, QStringLiteral("0216 000"));
        dlg->cxMemo1->setPlainText(QStringLiteral("Üsküdar\nİstanbul"));
        dlg->RzBitBtn1->click();
    };
    h.w.RzBitBtn28->click();
    QCOMPARE(h.answers.count(), 0);
    // The first card gets ID 1, and the contact box that was left untouched is stored as NULL, not
    // as an empty text.
    QCOMPARE(h.count("SELECT COUNT(*) FROM CARI WHERE ID = 1 AND UNVAN = 'İlk Şirket' AND "
                     "FAKS = '0216 000' AND YETKILI IS NULL"),
             1);
    // The memo's bare line feed is stored as a carriage return and line feed.
    QCOMPARE(h.dm->ExecSQL("SELECT ADRES FROM CARI WHERE ID = 1"),
             QStringLiteral("Üsküdar\r\nİstanbul"));
    QVERIFY(!dlg->isVisible());
    // The dialog keeps the texts; a second card is listed first and is the current card.
    QCOMPARE(dlg->cxTextEdit1->text(), QStringLiteral("İlk Şirket"));
    h.onModal = [dlg](QDialog *) {
        dlg->cxTextEdit1->setText(QStringLiteral("İkinci"));
        dlg->RzBitBtn1->click();
    };
    h.w.RzBitBtn28->click();
    // The second card comes first in the list, becomes the current card, and its row is the
    // selected one.
    QCOMPARE(column(h.w.cxGrid1, 0), QStringList({"İkinci", "İlk Şirket"}));
    QCOMPARE(h.dm->T_Cari->asInt(QStringLiteral("ID")), 2);
    QCOMPARE(h.w.cxGrid1->currentIndex().row(), 0);
    // "Temizle" empties all six boxes.
    dlg->RzBitBtn2->click();
    QVERIFY(dlg->cxTextEdit1->text().isEmpty() && dlg->cxTextEdit5->text().isEmpty() &&
            dlg->cxMemo1->toPlainText().isEmpty());
}

void TestRecords::newCardTakesNextBalcony() {
    Harness h;
    for (int id = 1; id <= 3; ++id)
        QVERIFY(
            h.exec(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (%1, 'Kart %1')").arg(id)));
    h.reread();
    // The oldest card is chosen when "Cari Ekle" is pressed.
    h.w.cxGrid1->setCurrentIndex(h.w.cxGrid1->model()->index(2, 0));
    QCOMPARE(h.dm->T_Cari->asInt(QStringLiteral("ID")), 1);
    h.onModal = [&](QDialog *) {
        h.cariEkle->cxTextEdit1->setText(QStringLiteral("Yeni Müşteri"));
        h.cariEkle->RzBitBtn1->click();
    };
    h.w.RzBitBtn28->click();
    QCOMPARE(column(h.w.cxGrid1, 0), QStringList({"Yeni Müşteri", "Kart 3", "Kart 2", "Kart 1"}));
    QCOMPARE(h.dm->T_Cari->asInt(QStringLiteral("ID")), 4);
    QCOMPARE(h.w.cxGrid1->currentIndex().row(), 0);
    // "Balkon Ekle" right after: the balcony is the new customer's.
    h.onModal = [&](QDialog *) {
        // A customer without balconies is offered "1. Balkon"; with two balconies the offer is "3.
        // Balkon" (see newBalconyProposal).
        QCOMPARE(h.balkonEkle->cxMemo1->toPlainText(), QStringLiteral("1. Balkon"));
        // A series has to be chosen, otherwise the save is refused (see balconySaveRefused).
        h.balkonEkle->cxLookupComboBox2->setCurrentIndex(0);
        h.balkonEkle->RzBitBtn4->click();
    };
    h.w.RzBitBtn30->click();
    QCOMPARE(h.answers.count(), 0);
    QCOMPARE(h.count("SELECT COUNT(*) FROM BALKON WHERE CARIID = 4"), 1);
    // Only one balcony exists in all, so none went to card 1.
    QCOMPARE(h.count("SELECT COUNT(*) FROM BALKON"), 1);
    QCOMPARE(column(h.w.cxGrid2, 0), QStringList{"1. Balkon"});
    QCOMPARE(h.w.cxGrid2->currentIndex().row(), 0);
}

void TestRecords::editModeSurvivesVazgec() {
    Harness h;
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN, GSM) VALUES (1, 'Eski', '0555')"));
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (2, 'Yeni')"));
    h.reread();
    h.dm->T_Cari->locate(QStringLiteral("ID"), 1);
    auto *dlg = h.cariEkle;
    // RzBitBtn29 leaves the dialog without saving.
    h.onModal = [dlg](QDialog *) { dlg->RzBitBtn29->click(); };
    // Dzenle1 opens the dialog filled from the current card, ID 1, and puts it in edit mode.
    h.w.Dzenle1->trigger();
    QCOMPARE(dlg->cxTextEdit1->text(), QStringLiteral("Eski"));
    QCOMPARE(dlg->cxTextEdit4->text(), QStringLiteral("0555"));
    // After leaving, CariDuzelt is still set and the save button still reads "Düzelt".
    QVERIFY(h.CariDuzelt);
    QCOMPARE(dlg->RzBitBtn1->text(), QStringLiteral("Düzelt"));
    // "Cari Ekle" right after: still "Düzelt", and saving changes the current card.
    h.onModal = [dlg](QDialog *) {
        QCOMPARE(dlg->RzBitBtn1->text(), QStringLiteral("Düzelt"));
        dlg->cxTextEdit1->setText(QStringLiteral("Değişti"));
        dlg->RzBitBtn1->click();
    };
    // While CariDuzelt is set, "Cari Ekle" opens the edit mode: saving changes card 1 and the card
    // count stays 2.
    h.w.RzBitBtn28->click();
    QCOMPARE(h.count("SELECT COUNT(*) FROM CARI"), 2);
    QCOMPARE(h.dm->ExecSQL("SELECT UNVAN FROM CARI WHERE ID = 1"), QStringLiteral("Değişti"));
    // A successful save clears the edit mode and gives the button its "Cari Ekle" caption back.
    QVERIFY(!h.CariDuzelt);
    QCOMPARE(dlg->RzBitBtn1->text(), QStringLiteral("Cari Ekle"));
    // Moving to another card ends the edit mode.
    h.onModal = nullptr;
    h.w.Dzenle1->trigger();
    QVERIFY(h.CariDuzelt);
    // first() moves to card 2, the top row in newest-first order; changing the current card ends
    // the edit mode even though the dialog never saved.
    h.dm->T_Cari->first();
    QVERIFY(!h.CariDuzelt);
    QCOMPARE(dlg->RzBitBtn1->text(), QStringLiteral("Cari Ekle"));
}

void TestRecords::longAddressRefused() {
    Harness h(false);
    auto *dlg = h.cariEkle;
    // The address memo has no such limit, so its text of 201 characters reaches the save and is
    // refused with a single message.
    QCOMPARE(dlg->cxTextEdit1->maxLength(), 100); // one-line boxes cut at the column's width
    QCOMPARE(dlg->cxTextEdit3->maxLength(), 50);
    h.onModal = [&](QDialog *) {
        dlg->cxTextEdit1->setText(QStringLiteral("Uzun Adresli"));
        dlg->cxMemo1->setPlainText(QString(201, u'a'));
        dlg->RzBitBtn1->click();
        QCOMPARE(h.answers.count(), 1);
        QVERIFY(dlg->isVisible());
        // After the refusal the card is still being edited, so the user can correct it in the open
        // dialog.
        QVERIFY(h.dm->T_Cari->isEditing());
        dlg->RzBitBtn29->click(); // leaving discards the refused card
    };
    h.w.RzBitBtn28->click();
    QVERIFY(!h.dm->T_Cari->isEditing());
    // Committing first makes the count show the stored state, which must still be no cards.
    h.dm->IBTr.CommitRetaining();
    QCOMPARE(h.count("SELECT COUNT(*) FROM CARI"), 0);
}

void TestRecords::deleteCardCascades_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestRecords::deleteCardCascades() {
    QFETCH(bool, yes);
    Harness h;
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Kalan')"));
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (2, 'Silinen')"));
    // Card 1 keeps balcony 9 with facade 90 and one MENFEZ row; card 2 gets balconies 1 and 2 with
    // facades 11–13 and 21–23, and facade 22 gets two MENFEZ rows. Before the delete: 2 cards, 3
    // balconies, 7 facades, 3 MENFEZ rows.
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID) VALUES (9, 1)"));
    QVERIFY(h.exec("INSERT INTO CEPHE (ID, BALKONID) VALUES (90, 9)"));
    QVERIFY(h.exec("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (90, 1)"));
    for (int b = 1; b <= 2; ++b) {
        QVERIFY(h.exec(QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (%1, 2)").arg(b)));
        for (int c = 1; c <= 3; ++c)
            QVERIFY(h.exec(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (%1, %2)")
                               .arg(b * 10 + c)
                               .arg(b)));
    }
    QVERIFY(h.exec("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (22, 1)"));
    QVERIFY(h.exec("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (22, 2)"));
    // Commits the setup so that the committed counts start from it.
    h.dm->IBTr.CommitRetaining();
    h.reread();
    // Card 2 is current because it is the newest.
    QCOMPARE(h.dm->T_Cari->asInt(QStringLiteral("ID")), 2);
    // The queued answer replies to the confirmation question.
    h.answers.queue(yes);
    h.w.Sil1->trigger();
    QCOMPARE(h.answers.kinds.front(), MessageKind::YesNoWarning);
    QCOMPARE(h.answers.texts.front(), QStringLiteral("Seçili Kayıt Silinecek\r\nEmin misiniz?"));
    QCOMPARE(h.answers.count(), 1);
    const QString path = h.db.path();
    // With Yes, card 2 goes together with its 2 balconies, 6 facades and 2 MENFEZ rows, leaving 1
    // of each; with No all counts stay as they were.
    QCOMPARE(committed(path, "SELECT COUNT(*) FROM CARI"), yes ? "1" : "2");
    QCOMPARE(committed(path, "SELECT COUNT(*) FROM BALKON"), yes ? "1" : "3");
    QCOMPARE(committed(path, "SELECT COUNT(*) FROM CEPHE"), yes ? "1" : "7");
    QCOMPARE(committed(path, "SELECT COUNT(*) FROM MENFEZ"), yes ? "1" : "3");
    if (yes) {
        // The next card is current and its balcony is listed.
        QCOMPARE(h.dm->T_Cari->asInt(QStringLiteral("ID")), 1);
        QCOMPARE(h.w.cxGrid2->model()->rowCount(), 1);
        // Nothing left to delete: the data layer says so, nothing changes.
        h.w.cxTextEdit11->setText(QStringLiteral("yok böyle biri"));
        h.answers.queue(true);
        h.w.Sil1->trigger();
        QCOMPARE(h.answers.kinds.back(), MessageKind::Error);
        QCOMPARE(committed(path, "SELECT COUNT(*) FROM CARI"), "1");
    }
}

// --- balconies -------------------------------------------------------------------------------

void TestRecords::newBalconyProposal_data() {
    QTest::addColumn<QString>("teslim");
    QTest::addColumn<int>("days");
    // An empty TESLIMGUNSURE gives 12 days from today for the assembly date; a set value is used
    // as the number of days.
    QTest::newRow("empty setting") << "NULL" << 12;
    QTest::newRow("five days") << "5" << 5;
}

void TestRecords::newBalconyProposal() {
    QFETCH(QString, teslim);
    QFETCH(int, days);
    Harness h;
    // The row's text is placed into the statement as it stands: NULL or a number.
    QVERIFY(h.exec("UPDATE AYAR SET TESLIMGUNSURE = " + teslim));
    h.dm->T_Ayar->refresh();
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID) VALUES (2, 1)"));
    h.reread();
    auto *dlg = h.balkonEkle;
    h.onModal = [&](QDialog *) {
        // With two balconies the third is offered; the dates are today and today plus the days,
        // written with TarihMetni.
        QCOMPARE(dlg->cxMemo1->toPlainText(), QStringLiteral("3. Balkon"));
        QCOMPARE(dlg->cxDateEdit1->text(),
                 records::TFormBalkonEkle::TarihMetni(QDate::currentDate()));
        QCOMPARE(dlg->cxDateEdit2->text(),
                 records::TFormBalkonEkle::TarihMetni(QDate::currentDate().addDays(days)));
        dlg->cxLookupComboBox2->setCurrentIndex(0);
        dlg->RzBitBtn4->click();
    };
    h.w.RzBitBtn30->click();
    QCOMPARE(h.answers.count(), 0);
    // The saved balcony has ID 3, today's offer date, an assembly date that many days ahead, and a
    // series set.
    QCOMPARE(h.count("SELECT COUNT(*) FROM BALKON WHERE ID = 3 AND CARIID = 1 AND "
                     "ACIKLAMA = '3. Balkon' AND TEKLIFTARIHI = CURRENT_DATE AND "
                     "MONTAJTARIHI = CURRENT_DATE + " +
                     QString::number(days) + " AND BALKONID IS NOT NULL"),
             1);
    // The newest balcony is current; the dialog proposes the next description.
    QCOMPARE(h.dm->T_Balkon->asInt(QStringLiteral("ID")), 3);
    // After the save the dialog already offers the next description for the same customer.
    QCOMPARE(dlg->cxMemo1->toPlainText(), QStringLiteral("4. Balkon"));
    QCOMPARE(column(h.w.cxGrid2, 0).size(), 3);
}

void TestRecords::balconySaveRefused_data() {
    QTest::addColumn<bool>("customer");
    QTest::addColumn<bool>("series");
    // Each row leaves out one of the two things a save needs: a listed customer or a chosen
    // series.
    QTest::newRow("no customer listed") << false << true;
    QTest::newRow("no series chosen") << true << false;
}

void TestRecords::balconySaveRefused() {
    QFETCH(bool, customer);
    QFETCH(bool, series);
    Harness h;
    if (customer) {
        QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
        h.reread();
    }
    auto *dlg = h.balkonEkle;
    h.onModal = [&](QDialog *) {
        // Index -1 leaves no series chosen.
        dlg->cxLookupComboBox2->setCurrentIndex(series ? 0 : -1);
        dlg->RzBitBtn4->click();
        QVERIFY(dlg->isVisible()); // the dialog stays open for a correction
    };
    h.w.RzBitBtn30->click();
    QCOMPARE(h.answers.count(), 1);
    QCOMPARE(h.answers.kinds.front(), MessageKind::Error);
    // Without a customer the message mentions "cari kart"; without a series it mentions "sistem".
    QVERIFY2(h.answers.last().contains(customer ? "sistem" : "cari kart"),
             qPrintable(h.answers.last()));
    // Nothing is stored and no balcony edit is left pending.
    QCOMPARE(h.count("SELECT COUNT(*) FROM BALKON"), 0);
    QVERIFY(!h.dm->T_Balkon->isEditing());
}

void TestRecords::balconyBadDateStaysEditing() {
    Harness h;
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    h.reread();
    auto *dlg = h.balkonEkle;
    h.onModal = [&](QDialog *) {
        dlg->cxLookupComboBox2->setCurrentIndex(0);
        // 31 February is no date: one message, the balcony stays in edit and the dialog stays
        // open.
        dlg->cxDateEdit1->setText(QStringLiteral("31.02.2026"));
        dlg->RzBitBtn4->click();
        QCOMPARE(h.answers.count(), 1);
        QVERIFY(h.answers.last().contains(QStringLiteral("geçerli bir tarih değil")));
        QVERIFY(h.dm->T_Balkon->isEditing());
        QVERIFY(dlg->isVisible());
        // A text longer than the column is refused the same way.
        dlg->cxDateEdit1->clear();
        dlg->cxMemo1->setPlainText(QString(201, u'x'));
        dlg->RzBitBtn4->click();
        QCOMPARE(h.answers.count(), 2);
        QVERIFY(h.dm->T_Balkon->isEditing());
        // Corrected: one balcony, without an offer date.
        dlg->cxMemo1->setPlainText(QStringLiteral("Düzeltildi"));
        dlg->RzBitBtn4->click();
    };
    h.w.RzBitBtn30->click();
    // Still two messages: the corrected save adds none.
    QCOMPARE(h.answers.count(), 2);
    QCOMPARE(h.count("SELECT COUNT(*) FROM BALKON WHERE ACIKLAMA = 'Düzeltildi' AND "
                     "TEKLIFTARIHI IS NULL AND MONTAJTARIHI IS NOT NULL"),
             1);
    // Leaving after a refused date stores nothing.
    h.onModal = [&](QDialog *) {
        dlg->cxLookupComboBox2->setCurrentIndex(0);
        // "yarın" is refused as an assembly date; leaving afterwards discards the balcony, so one
        // balcony remains.
        dlg->cxDateEdit2->setText(QStringLiteral("yarın"));
        dlg->RzBitBtn4->click();
        dlg->RzBitBtn29->click();
    };
    h.w.RzBitBtn30->click();
    QVERIFY(!h.dm->T_Balkon->isEditing());
    h.dm->IBTr.CommitRetaining();
    QCOMPARE(h.count("SELECT COUNT(*) FROM BALKON"), 1);
}

void TestRecords::balconyListShowsSeriesName() {
    Harness h;
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, ACIKLAMA, BALKONID, TEKLIFTARIHI) "
                   "VALUES (1, 1, '1. Balkon', 2, '2026-03-04')"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (2, 1, '2. Balkon')"));
    h.reread();
    QTableView *g = h.w.cxGrid2;
    const QStringList captions{"Açıklama", "Balkon Tipi", "Teklif Tarihi", "Montaj Tarihi"};
    // The balcony grid has four columns with these captions and widths.
    const int widths[] = {150, 200, 120, 120};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(g->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        QCOMPARE(g->columnWidth(c), widths[c]);
    }
    // Balconies are listed in ascending ID order; balcony 1 shows the name of series 2 and balcony
    // 2, which has no series, shows an empty text.
    QCOMPARE(column(g, 1), QStringList({"Verdal Sürme 8 mm", ""}));
    QVERIFY(!column(g, 2).first().isEmpty());
    // The newest balcony of the customer is current.
    QCOMPARE(h.dm->T_Balkon->asInt(QStringLiteral("ID")), 2);
    // A renamed series is shown by its new name.
    h.dm->T_Seri->locate(QStringLiteral("ID"), 2);
    h.dm->T_Seri->edit();
    h.dm->T_Seri->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("Yeni Ad"));
    h.dm->T_Seri->post();
    QCOMPARE(column(g, 1).first(), QStringLiteral("Yeni Ad"));
}

void TestRecords::editStampsSeriesOnOlderBalcony_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("Düzelt") << true;
    QTest::newRow("Vazgeç") << false;
}

void TestRecords::editStampsSeriesOnOlderBalcony() {
    QFETCH(bool, save);
    Harness h;
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, ACIKLAMA, BALKONID) VALUES (1, 1, 'Eski', 1)"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, ACIKLAMA, BALKONID) VALUES (2, 1, 'Yeni', 1)"));
    // Facades 1 and 2 belong to balcony 1 and facade 3 to balcony 2; all three start with
    // BALKONSISTEMI 7.
    for (int c = 1; c <= 3; ++c)
        QVERIFY(h.exec(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, BALKONSISTEMI) VALUES "
                                      "(%1, %2, 7)")
                           .arg(c)
                           .arg(c == 3 ? 2 : 1)));
    h.reread();
    // The older balcony is made current instead of the newest one that was current.
    QVERIFY(h.dm->T_Balkon->locate(QStringLiteral("ID"), 1));
    auto *dlg = h.balkonEkle;
    h.onModal = [&](QDialog *) {
        QCOMPARE(dlg->RzBitBtn4->text(), QStringLiteral("Düzelt"));
        QCOMPARE(dlg->cxMemo1->toPlainText(), QStringLiteral("Eski"));
        QCOMPARE(dlg->cxLookupComboBox2->currentText(), QStringLiteral("Verdal Katlanır 8 mm"));
        // Choose the sliding series under its heading.
        const int heading = dlg->cxLookupComboBox1->findText(QStringLiteral("SÜRME SİSTEMLER"));
        QVERIFY(heading >= 0);
        dlg->cxLookupComboBox1->setCurrentIndex(heading);
        dlg->cxLookupComboBox1Change(heading);
        QCOMPARE(dlg->cxLookupComboBox2->count(), 1);
        dlg->cxLookupComboBox2->setCurrentIndex(0);
        (save ? dlg->RzBitBtn4 : dlg->RzBitBtn29)->click();
    };
    // MenuItem1 opens the current balcony in the dialog for editing.
    h.w.MenuItem1->trigger();
    QCOMPARE(h.answers.count(), 0);
    const QString seri = save ? "2" : "1";
    const QString path = h.db.path();
    // Both facades of balcony 1 get the balcony's series: 2 after "Düzelt", 1 after "Vazgeç".
    // Facade 3 of the other balcony keeps 7.
    QCOMPARE(committed(path,
                       "SELECT COUNT(*) FROM CEPHE WHERE BALKONID = 1 AND BALKONSISTEMI = " + seri),
             "2");
    QCOMPARE(committed(path, "SELECT BALKONSISTEMI FROM CEPHE WHERE ID = 3"), "7");
    QCOMPARE(h.count("SELECT COUNT(*) FROM BALKON"), 2);
    // After the save the newest balcony is current again; after "Vazgeç" balcony 1 stays current
    // and BalkonDuzelt stays set.
    QCOMPARE(h.dm->T_Balkon->asInt(QStringLiteral("ID")), save ? 2 : 1);
    QCOMPARE(h.BalkonDuzelt, !save);
}

void TestRecords::deleteBalcony() {
    Harness h;
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID) VALUES (2, 1)"));
    QVERIFY(h.exec("INSERT INTO CEPHE (ID, BALKONID) VALUES (1, 2)"));
    QVERIFY(h.exec("INSERT INTO CEPHE (ID, BALKONID) VALUES (2, 2)"));
    QVERIFY(h.exec("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (2, 1)"));
    h.reread();
    // Balcony 2, the newest, is current; it holds facades 1 and 2, and facade 2 has a MENFEZ row.
    QCOMPARE(h.dm->T_Balkon->asInt(QStringLiteral("ID")), 2);
    h.answers.queue(false);
    h.w.MenuItem2->trigger();
    // No deletes nothing, but the commit still happens.
    QCOMPARE(committed(h.db.path(), "SELECT COUNT(*) FROM BALKON"), "2");
    h.answers.queue(true);
    h.w.MenuItem2->trigger();
    // Yes removes balcony 2 together with both its facades and the MENFEZ row; both questions were
    // asked, one per trigger.
    QCOMPARE(committed(h.db.path(), "SELECT COUNT(*) FROM BALKON"), "1");
    QCOMPARE(committed(h.db.path(), "SELECT COUNT(*) FROM CEPHE"), "0");
    QCOMPARE(committed(h.db.path(), "SELECT COUNT(*) FROM MENFEZ"), "0");
    QCOMPARE(h.answers.count(), 2);
}

// --- opening a balcony -----------------------------------------------------------------------

void TestRecords::openBalconyTabs_data() {
    QTest::addColumn<QList<int>>("systems");
    QTest::addColumn<QStringList>("tabs");
    // Facade systems 3, 1, 3 give the tabs "1" and "3", each number once in rising order; a
    // balcony without facades still gets tab "1". The system 5 facade of balcony 1 must not
    // appear.
    QTest::newRow("systems 1 and 3") << QList<int>{3, 1, 3} << QStringList{"1", "3"};
    QTest::newRow("no facades") << QList<int>{} << QStringList{"1"};
}

void TestRecords::openBalconyTabs() {
    QFETCH(QList<int>, systems);
    QFETCH(QStringList, tabs);
    Harness h;
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (2, 1, 2)"));
    QVERIFY(h.exec("INSERT INTO CEPHE (ID, BALKONID, SISTEMNO) VALUES (100, 1, 5)"));
    int id = 1;
    for (int s : systems)
        QVERIFY(h.exec(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SISTEMNO) VALUES (%1, 2, "
                                      "%2)")
                           .arg(id++)
                           .arg(s)));
    h.reread();
    // RzBitBtn6 opens the current balcony, ID 2: page 1, one calculation, the report panel,
    // RzBitBtn20 disabled, and T_Seri placed on the balcony's series, whose name and heading are
    // shown.
    h.w.RzBitBtn6->click();
    QCOMPARE(h.answers.count(), 0);
    QCOMPARE(h.SistemNoList, tabs);
    QCOMPARE(h.page, 1);
    QCOMPARE(h.calculations, 1);
    QVERIFY(h.reportPanel);
    QVERIFY(!h.d.RzBitBtn20->isEnabled());
    QCOMPARE(h.dm->T_Seri->asInt(QStringLiteral("ID")), 2);
    QCOMPARE(h.d.seriAciklama->text(), QStringLiteral("Verdal Sürme 8 mm"));
    QCOMPARE(h.d.seriBaslik->text(), QStringLiteral("SÜRME SİSTEMLER"));
    // A double click on the list opens the balcony as well.
    h.dm->T_Balkon->first();
    emit h.w.cxGrid2->doubleClicked(h.w.cxGrid2->model()->index(0, 0));
    QCOMPARE(h.SistemNoList, QStringList{"5"});
    QCOMPARE(h.calculations, 2);
}

void TestRecords::openNeedsCustomerAndBalcony() {
    Harness h;
    // Without a card the message is "Cari Kart Seçin"; with a card but no balcony it is "Balkon
    // Seçin". The page stays 0 and nothing is calculated.
    h.w.RzBitBtn6->click();
    QCOMPARE(h.answers.last(), QStringLiteral("Cari Kart Seçin"));
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    h.reread();
    h.w.RzBitBtn6->click();
    QCOMPARE(h.answers.last(), QStringLiteral("Balkon Seçin"));
    QCOMPARE(h.answers.count(), 2);
    QCOMPARE(h.page, 0);
    QCOMPARE(h.calculations, 0);
}

void TestRecords::openBalconyChoices() {
    Harness h;
    // ASCII_CHAR builds real carriage return and line feed pairs: "A", an empty line, then "C"
    // with a final break.
    QVERIFY(h.exec("UPDATE AYAR SET CAMRENGI = 'A' || ASCII_CHAR(13) || ASCII_CHAR(10) || "
                   "ASCII_CHAR(13) || ASCII_CHAR(10) || 'C' || ASCII_CHAR(13) || ASCII_CHAR(10)"));
    h.dm->T_Ayar->refresh();
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 1)"));
    QVERIFY(h.exec("INSERT INTO CEPHE (ID, BALKONID, SISTEMNO, CAMCINSI, CAMRENGI, SISTEM) "
                   "VALUES (1, 1, 1, '10 MM TEMPER', 'YOK', 'BEYAZ')"));
    h.reread();
    h.w.RzBitBtn6->click();
    QComboBox *tip = h.d.cxComboBox3, *renk = h.d.cxComboBox4, *sistem = h.d.cxComboBox5;
    QCOMPARE(tip->count(), 2);
    QCOMPARE(renk->count(), 3); // an empty line is an entry, the final line break is not
    QCOMPARE(renk->itemText(1), QString());
    QCOMPARE(sistem->count(), 4);
    // The facade's values are selected where the lists hold them.
    QCOMPARE(tip->currentText(), QStringLiteral("10 MM TEMPER"));
    // The facade's colour 'YOK' is not in the list, so no colour is selected.
    QCOMPARE(renk->currentIndex(), -1);
    QCOMPARE(sistem->currentText(), QStringLiteral("BEYAZ"));
    // Without facades: the saved texts of the last calculation, or nothing.
    h.exec("DELETE FROM CEPHE");
    h.dm->T_Cephe->refresh();
    // With no facades, the saved texts pick the entries; "MOR" is not in its list, so no system is
    // selected.
    h.CamTipiIndex = QStringLiteral("10 MM TEMPER");
    h.CamRengiIndex = QStringLiteral("C");
    h.SistemIndex = QStringLiteral("MOR");
    h.w.RzBitBtn6->click();
    QCOMPARE(tip->currentText(), QStringLiteral("10 MM TEMPER"));
    QCOMPARE(renk->currentText(), QStringLiteral("C"));
    QCOMPARE(sistem->currentIndex(), -1);
    // Before any calculation: the first entries.
    h.CamTipiIndex.clear();
    h.w.RzBitBtn6->click();
    QCOMPARE(tip->currentIndex(), 0);
    QCOMPARE(renk->currentText(), QStringLiteral("A"));
    QCOMPARE(sistem->currentText(), QStringLiteral("ELOKSAL"));
}

void TestRecords::openBalconyTools_data() {
    QTest::addColumn<QString>("balkon");
    QTest::addColumn<QString>("martiKulp");
    QTest::addColumn<QStringList>("shown");
    // SolaKayar and SagaKayar are in every row. Series kind 1 shows the opening tools and
    // RzBitBtn16 but no handles; kind 0 or NULL shows the handles, and MartiKulp only when its
    // value is not NULL.
    const QStringList always{"SolaKayar", "SagaKayar"};
    QTest::newRow("folding") << "1"
                             << "25"
                             << (always +
                                 QStringList{"SolaAcilir", "SagaAcilir", "Sabit", "RzBitBtn16"});
    QTest::newRow("sliding, no Martı")
        << "0"
        << "NULL" << (always + QStringList{"HorozKulp", "SiksikKulp"});
    QTest::newRow("empty kind is sliding")
        << "NULL"
        << "25" << (always + QStringList{"HorozKulp", "MartiKulp", "SiksikKulp"});
}

void TestRecords::openBalconyTools() {
    QFETCH(QString, balkon);
    QFETCH(QString, martiKulp);
    QFETCH(QStringList, shown);
    Harness h;
    QVERIFY(h.exec(QStringLiteral("UPDATE SERI SET BALKON = %1, MARTIKULP = %2, "
                                  "HOROZKULP = '30', SIKSIKKULP = '20' WHERE ID = 2")
                       .arg(balkon, martiKulp == "NULL" ? martiKulp : "'" + martiKulp + "'")));
    h.dm->T_Seri->refresh();
    QVERIFY(h.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(h.exec("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 2)"));
    h.reread();
    h.w.RzBitBtn6->click();
    for (const char *name : {"SolaKayar", "SagaKayar", "SolaAcilir", "SagaAcilir", "Sabit",
                             "HorozKulp", "MartiKulp", "SiksikKulp", "RzBitBtn16"}) {
        // Every tool has to exist under host; isHidden reads the widget's own flag, so the check
        // does not depend on whether host is shown.
        auto *tool = h.host->findChild<QWidget *>(QLatin1String(name));
        QVERIFY(tool);
        QCOMPARE(!tool->isHidden(), shown.contains(QLatin1String(name)));
    }
}

void TestRecords::splitLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // An empty text gives no lines, a final break adds no line, an empty line inside is kept, and
    // a bare line feed also splits.
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one") << "A" << QStringList{"A"};
    QTest::newRow("crlf, final break") << "A\r\nB\r\n" << QStringList{"A", "B"};
    QTest::newRow("empty line inside") << "A\r\n\r\nB" << QStringList{"A", "", "B"};
    QTest::newRow("bare line feeds") << "A\nB" << QStringList{"A", "B"};
}

void TestRecords::splitLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(records::splitLines(text), lines);
}

// QTEST_MAIN runs the private slots in their declared order; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestRecords)
#include "tst_records.moc"
