// The card and balcony writes of the customer page on a real database, without any window.
#include "records/db/CariDM.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/TestSupport.h"

#include <QtTest>
#include <memory>

using namespace vc;
using namespace vc::records;
using vc::test::committed;

namespace {

// A fresh database with the demo catalogue, the customer list newest first as the customer page
// shows it.
struct Db {
    // Opens a demo-catalogue database with T_Cari ordered by descending ID. The newest card is
    // then at record 1, as on the customer page.
    Db() : t(true) {
        dm = std::make_unique<store::TDM>(t.path());
        dm->T_Cari->setOrderBy(QStringLiteral("T.ID DESC"));
        dm->T_Cari->open();
    }
    bool exec(const QString &sql) { return dm->ExecQuery(sql); }
    QString sql(const QString &query) { return dm->ExecSQL(query); }
    // Reads through test::committed on the file's path, so only what the program has committed
    // counts. The sql method, by contrast, sees the program's own uncommitted writes.
    QString committed(const QString &query) { return test::committed(t.path(), query); }
    void reread() { dm->T_Cari->open(); }
    int currentCard() const { return dm->T_Cari->asInt(QStringLiteral("ID")); }
    // Lists the fetched rows of T_Cari in display order, so a test can check where a card was
    // placed without reading the list again.
    QStringList listedCards() const {
        QStringList ids;
        store::Table *c = dm->T_Cari;
        for (int row = 0; row < c->fetchedCount(); ++row)
            ids << c->valueAt(row, c->fieldIndex(QStringLiteral("ID"))).toString();
        return ids;
    }

    test::TempDb t;
    std::unique_ptr<store::TDM> dm;
};

// A second client on the same file holding an uncommitted change: the rows it touched cannot
// be deleted by the program (its transaction does not wait for locks).
struct OtherClient {
    // The update runs in a transaction that stays open until the destructor rolls it back. The
    // touched row stays locked for that whole scope.
    OtherClient(const QString &path, const QString &sql) {
        db.attach(path, store::LocalDb::user(), store::LocalDb::password());
        db.startTransaction();
        db.exec(sql);
    }
    ~OtherClient() { db.rollback(); }
    store::Database db;
};

// A balcony with series 1 by default, an offer date of 2026-03-04 and a mounting date of
// 2026-03-16. The tests check these dates after storing.
BalkonKaydi balkon(const QString &aciklama, const QVariant &seri = 1) {
    return {aciklama, seri, QDate(2026, 3, 4), QDate(2026, 3, 16)};
}

} // namespace

class TestCariDM : public QObject {
    Q_OBJECT
private slots:
    void newCardBecomesCurrent_data();
    void newCardBecomesCurrent();
    void cardValuesStored();
    void editedCardStaysCurrent();
    void refusedCardStaysEditing();
    void balconySaved();
    void balconyRefused_data();
    void balconyRefused();
    void deleteCardCascades();
    void deleteCardAllOrNothing();
    void deleteWithoutCard();
    void deleteBalconyCascades();
    void deleteBalconyAllOrNothing();
    void seriesWrittenIntoFacades();
};

// Rows give the card current before the save, an UNVAN filter (empty for none) and the IDs
// expected in the list afterwards.
void TestCariDM::newCardBecomesCurrent_data() {
    QTest::addColumn<int>("current");    // card current before the save
    QTest::addColumn<QString>("search"); // a filter on the list; empty for none
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("oldest card current") << 1 << "" << QStringList{"6", "5", "4", "3", "2", "1"};
    QTest::newRow("middle card current") << 3 << "" << QStringList{"6", "5", "4", "3", "2", "1"};
    QTest::newRow("newest card current") << 5 << "" << QStringList{"6", "5", "4", "3", "2", "1"};
    // The list keeps its filter: the new card is shown until the list is searched again.
    QTest::newRow("filtered list") << 2 << "Kart 2" << QStringList{"6", "2"};
}

// Five cards are made, the given one is made current, and a new card is saved. With cards 1 to 5
// present, the new card's ID is 6, it is current at record 1, and it tops the list without the
// list being read again.
void TestCariDM::newCardBecomesCurrent() {
    QFETCH(int, current);
    QFETCH(QString, search);
    QFETCH(QStringList, listed);
    Db d;
    for (int id = 1; id <= 5; ++id)
        QVERIFY(
            d.exec(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (%1, 'Kart %1')").arg(id)));
    if (!search.isEmpty())
        d.dm->T_Cari->setFilter(QStringLiteral("UNVAN = ?"), {search});
    d.reread();
    QVERIFY(d.dm->T_Cari->locate(QStringLiteral("ID"), current));

    // The list and the balcony list follow the current card when the table says it moved.
    QList<int> announced;
    // Scrolls while the table is editing are skipped, since cariKaydet may move to the first row
    // before inserting. The last announcement must therefore come from the posted row.
    QObject::connect(d.dm->T_Cari, &store::Table::afterScroll, d.dm.get(), [&] {
        if (!d.dm->T_Cari->isEditing())
            announced << d.currentCard();
    });
    CariKarti kart;
    kart.unvan = QStringLiteral("Yeni Müşteri");
    QCOMPARE(cariKaydet(*d.dm, kart, false), qint64(6));
    QCOMPARE(d.currentCard(), 6);
    QVERIFY(!announced.isEmpty());
    QCOMPARE(announced.last(), 6);
    QCOMPARE(d.dm->T_Cari->recNo(), 1);
    QCOMPARE(d.listedCards(), listed);
    // The filter text is the same as before, so the list was not re-searched. The filtered row
    // lists only "6" and "2".
    QCOMPARE(d.dm->T_Cari->filter(), search.isEmpty() ? QString() : QStringLiteral("UNVAN = ?"));

    // The next balcony belongs to the new card.
    const qint64 b = balkonKaydet(*d.dm, balkon(QStringLiteral("1. Balkon")), false);
    // The balcony saved next must carry the new card's key, 6, as its CARIID.
    QCOMPARE(d.sql(QStringLiteral("SELECT CARIID FROM BALKON WHERE ID = %1").arg(b)),
             QStringLiteral("6"));
    QCOMPARE(d.dm->T_Balkon->asInt(QStringLiteral("ID")), int(b));
}

// Shows three things. An empty QString is stored as NULL. Mixed LF and CR LF line breaks all
// become CR LF. The file itself still holds no card, because cariKaydet does not commit.
void TestCariDM::cardValuesStored() {
    Db d;
    const CariKarti kart{QStringLiteral("İlk Şirket"), QString(),
                         QStringLiteral("0232 111"),   QStringLiteral("0555"),
                         QStringLiteral("0216 000"),   QStringLiteral("Üsküdar\nİstanbul\r\nTR")};
    QCOMPARE(cariKaydet(*d.dm, kart, false), qint64(1));
    QVERIFY(!d.dm->T_Cari->isEditing());
    QCOMPARE(d.sql("SELECT COUNT(*) FROM CARI WHERE ID = 1 AND UNVAN = 'İlk Şirket' AND "
                   "YETKILI IS NULL AND TELEFON = '0232 111' AND GSM = '0555' AND "
                   "FAKS = '0216 000'"),
             QStringLiteral("1"));
    QCOMPARE(d.sql("SELECT ADRES FROM CARI WHERE ID = 1"),
             QStringLiteral("Üsküdar\r\nİstanbul\r\nTR"));
    // The save does not commit: the page's commit points do.
    QCOMPARE(d.committed("SELECT COUNT(*) FROM CARI"), QStringLiteral("0"));
}

// Every field of the card is written, not only the changed ones: GSM was '052' and becomes NULL
// because the new card leaves it empty. Card 1 is untouched, and the order 3, 2, 1 is kept.
void TestCariDM::editedCardStaysCurrent() {
    Db d;
    for (int id = 1; id <= 3; ++id)
        QVERIFY(d.exec(QStringLiteral("INSERT INTO CARI (ID, UNVAN, GSM) VALUES (%1, 'Kart %1', "
                                      "'05%1')")
                           .arg(id)));
    d.reread();
    QVERIFY(d.dm->T_Cari->locate(QStringLiteral("ID"), 2));
    CariKarti kart;
    kart.unvan = QStringLiteral("Değişti");
    QCOMPARE(cariKaydet(*d.dm, kart, true), qint64(2));
    QCOMPARE(d.currentCard(), 2);
    QCOMPARE(d.listedCards(), QStringList({"3", "2", "1"}));
    QCOMPARE(d.sql("SELECT COUNT(*) FROM CARI"), QStringLiteral("3"));
    QCOMPARE(d.sql("SELECT UNVAN || '/' || COALESCE(GSM, '-') FROM CARI WHERE ID = 2"),
             QStringLiteral("Değişti/-"));
    QCOMPARE(d.sql("SELECT UNVAN FROM CARI WHERE ID = 1"), QStringLiteral("Kart 1"));
}

// An address of 201 characters is refused and the new row stays in editing. The corrected second
// call posts that same row, so only one card exists. A third, refused insert is discarded by
// cariKaydiniBirak, which leaves card 1 current.
void TestCariDM::refusedCardStaysEditing() {
    Db d;
    CariKarti kart;
    kart.unvan = QStringLiteral("Uzun Adresli");
    kart.adres = QString(201, u'a');
    QVERIFY_THROWS_EXCEPTION(vc::Error, cariKaydet(*d.dm, kart, false));
    QVERIFY(d.dm->T_Cari->isEditing());
    // Corrected, the same row is stored: one card.
    kart.adres = QStringLiteral("Kısa");
    QCOMPARE(cariKaydet(*d.dm, kart, false), qint64(1));
    QCOMPARE(d.sql("SELECT COUNT(*) FROM CARI"), QStringLiteral("1"));
    // Refused again and left: nothing more is stored.
    kart.adres = QString(201, u'b');
    QVERIFY_THROWS_EXCEPTION(vc::Error, cariKaydet(*d.dm, kart, false));
    cariKaydiniBirak(*d.dm);
    QVERIFY(!d.dm->T_Cari->isEditing());
    QCOMPARE(d.sql("SELECT COUNT(*) FROM CARI"), QStringLiteral("1"));
    QCOMPARE(d.currentCard(), 1);
}

// Card 1 has balconies 1 and 3, so the new one gets ID 4 and is record 3 of that card's list: 1,
// 3, 4. An invalid offer date is stored as NULL.
void TestCariDM::balconySaved() {
    Db d;
    QVERIFY(d.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(d.exec("INSERT INTO CARI (ID, UNVAN) VALUES (2, 'B')"));
    QVERIFY(d.exec("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (1, 1, 'Eski')"));
    QVERIFY(d.exec("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (2, 2, 'Başka')"));
    QVERIFY(d.exec("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (3, 1, 'Orta')"));
    d.reread();
    QVERIFY(d.dm->T_Cari->locate(QStringLiteral("ID"), 1));
    QVERIFY(d.dm->T_Balkon->locate(QStringLiteral("ID"), 1));
    BalkonKaydi b = balkon(QStringLiteral("Yeni\nBalkon"), 2);
    b.teklifTarihi = QVariant(); // no offer date
    QCOMPARE(balkonKaydet(*d.dm, b, false), qint64(4));
    QCOMPARE(d.sql("SELECT COUNT(*) FROM BALKON WHERE ID = 4 AND CARIID = 1 AND BALKONID = 2 AND "
                   "TEKLIFTARIHI IS NULL AND MONTAJTARIHI = '2026-03-16'"),
             QStringLiteral("1"));
    QCOMPARE(d.sql("SELECT ACIKLAMA FROM BALKON WHERE ID = 4"), QStringLiteral("Yeni\r\nBalkon"));
    QCOMPARE(d.dm->T_Balkon->asInt(QStringLiteral("ID")), 4);
    QCOMPARE(d.dm->T_Balkon->recNo(), 3);
    // Changing an older balcony: its values change, the newest balcony is current afterwards.
    QVERIFY(d.dm->T_Balkon->locate(QStringLiteral("ID"), 1));
    QCOMPARE(balkonKaydet(*d.dm, balkon(QStringLiteral("Değişti"), 2), true), qint64(1));
    QCOMPARE(d.sql("SELECT ACIKLAMA || '/' || BALKONID || '/' || TEKLIFTARIHI FROM BALKON "
                   "WHERE ID = 1"),
             QStringLiteral("Değişti/2/2026-03-04"));
    QCOMPARE(d.sql("SELECT COUNT(*) FROM BALKON"), QStringLiteral("4"));
    QCOMPARE(d.dm->T_Balkon->asInt(QStringLiteral("ID")), 4);
}

// Rows give whether a card exists, the series, the offer date, a piece of the expected message and
// whether the row stays in editing. A null Int series counts as no series. The first three cases
// are refused before any row is opened, whereas the text date is refused by its column after the
// row is appended.
void TestCariDM::balconyRefused_data() {
    QTest::addColumn<bool>("card");
    QTest::addColumn<QVariant>("seri");
    QTest::addColumn<QVariant>("teklif");
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("editing"); // the row stays in editing for a correction
    QTest::newRow("no card listed")
        << false << QVariant(1) << QVariant(QDate(2026, 1, 2)) << "cari kart" << false;
    QTest::newRow("no series chosen")
        << true << QVariant() << QVariant(QDate(2026, 1, 2)) << "seçilmedi" << false;
    QTest::newRow("null series") << true << QVariant(QMetaType(QMetaType::Int))
                                 << QVariant(QDate(2026, 1, 2)) << "seçilmedi" << false;
    QTest::newRow("not a date") << true << QVariant(1) << QVariant(QStringLiteral("31.02.2026"))
                                << "geçerli bir tarih değil" << true;
}

void TestCariDM::balconyRefused() {
    QFETCH(bool, card);
    QFETCH(QVariant, seri);
    QFETCH(QVariant, teklif);
    QFETCH(QString, says);
    QFETCH(bool, editing);
    Db d;
    if (card) {
        QVERIFY(d.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
        d.reread();
    }
    BalkonKaydi b = balkon(QStringLiteral("1. Balkon"), seri);
    b.teklifTarihi = teklif;
    try {
        balkonKaydet(*d.dm, b, false);
        QFAIL("the balcony was stored");
    } catch (const vc::Error &e) {
        QVERIFY2(e.text().contains(says), qPrintable(e.message()));
    }
    // balkonKaydiniBirak is called in every case, so it must do nothing when no row is being
    // edited.
    QCOMPARE(d.dm->T_Balkon->isEditing(), editing);
    balkonKaydiniBirak(*d.dm);
    QVERIFY(!d.dm->T_Balkon->isEditing());
    QCOMPARE(d.sql("SELECT COUNT(*) FROM BALKON"), QStringLiteral("0"));
}

// Card 2 with two balconies of three facades each and vent holes; card 1 with one balcony,
// facade and hole that must stay.
static void twoCards(Db &d) {
    // Card 2's balconies 1 and 2 have facades 11 to 13 and 21 to 23, each with one vent hole. With
    // card 1's rows the counts are CARI 2, BALKON 3, CEPHE 7, MENFEZ 7. The commit lets another
    // client see and lock these rows, and rereading makes card 2 current.
    QVERIFY(d.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Kalan')"));
    QVERIFY(d.exec("INSERT INTO CARI (ID, UNVAN) VALUES (2, 'Silinen')"));
    QVERIFY(d.exec("INSERT INTO BALKON (ID, CARIID) VALUES (9, 1)"));
    QVERIFY(d.exec("INSERT INTO CEPHE (ID, BALKONID) VALUES (90, 9)"));
    QVERIFY(d.exec("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (90, 1)"));
    for (int b = 1; b <= 2; ++b) {
        QVERIFY(d.exec(QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (%1, 2)").arg(b)));
        for (int c = 1; c <= 3; ++c) {
            QVERIFY(d.exec(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (%1, %2)")
                               .arg(b * 10 + c)
                               .arg(b)));
            QVERIFY(d.exec(QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (%1, 1)")
                               .arg(b * 10 + c)));
        }
    }
    d.dm->IBTr.CommitRetaining();
    d.reread();
}

// Counts CARI, BALKON, CEPHE and MENFEZ in that order, space-separated. They are taken either from
// the committed file or from the program's own transaction.
static QString counts(Db &d, bool fromFile) {
    QStringList n;
    for (const char *table : {"CARI", "BALKON", "CEPHE", "MENFEZ"}) {
        const QString q = QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table));
        n << (fromFile ? d.committed(q) : d.sql(q));
    }
    return n.join(u' ');
}

// Deleting card 2 leaves one row in each table, all of card 1. Card 1 then becomes current, with
// balcony 9 and facade 90 following it. A second delete empties every table.
void TestCariDM::deleteCardCascades() {
    Db d;
    twoCards(d);
    QCOMPARE(d.currentCard(), 2);
    cariSil(*d.dm);
    // Committed: the file itself holds only card 1 and what belongs to it.
    QCOMPARE(counts(d, true), QStringLiteral("1 1 1 1"));
    QCOMPARE(d.committed("SELECT COUNT(*) FROM MENFEZ WHERE CEPHEID = 90"), QStringLiteral("1"));
    // The next card is current and the balcony list follows it.
    QCOMPARE(d.currentCard(), 1);
    QCOMPARE(d.dm->T_Balkon->asInt(QStringLiteral("ID")), 9);
    QCOMPARE(d.dm->T_Cephe->asInt(QStringLiteral("ID")), 90);
    // The last card goes too; the list is empty.
    cariSil(*d.dm);
    QCOMPARE(counts(d, true), QStringLiteral("0 0 0 0"));
    QVERIFY(d.dm->T_Cari->isEmpty());
}

// Each pass locks one row in a different table, from a vent hole of facade 23 up to card 2's own
// row. Whichever delete step fails, the savepoint must undo the steps before it.
void TestCariDM::deleteCardAllOrNothing() {
    // Another client holds each table's row in turn: the delete stops at it and undoes what it
    // had deleted, whatever table it stopped at.
    const QStringList locks = {"UPDATE MENFEZ SET KANATID = 2 WHERE CEPHEID = 23",
                               "UPDATE CEPHE SET SIRANO = 5 WHERE ID = 21",
                               "UPDATE BALKON SET ACIKLAMA = 'x' WHERE ID = 2",
                               "UPDATE CARI SET UNVAN = 'x' WHERE ID = 2"};
    for (const QString &lock : locks) {
        Db d;
        twoCards(d);
        {
            OtherClient other(d.t.path(), lock);
            try {
                cariSil(*d.dm);
                QFAIL(qPrintable("deleted past a locked row: " + lock));
            } catch (const vc::Error &e) {
                QVERIFY2(e.text().startsWith(QStringLiteral("Cari kart silinemedi; hiçbir kayıt "
                                                            "silinmedi.")),
                         qPrintable(e.message()));
                // The detail holds the engine's message apart from the Turkish text.
                QVERIFY2(!e.detail().isEmpty(), qPrintable(lock)); // the engine's words
            }
            // Read inside the program's own transaction, every row is back. Card 2 is still
            // current and still listed with the other card.
            QCOMPARE(counts(d, false), QStringLiteral("2 3 7 7"));
            QCOMPARE(d.currentCard(), 2);
            QCOMPARE(d.dm->T_Cari->recordCount(), 2);
            // Whatever the program commits next holds every row.
            d.dm->IBTr.CommitRetaining();
        }
        // Committing after the failed delete stores every row, so none of the undone deletes leaks
        // into the file.
        QCOMPARE(counts(d, true), QStringLiteral("2 3 7 7"));
        // Once the other client has let go, the delete goes through.
        cariSil(*d.dm);
        QCOMPARE(counts(d, true), QStringLiteral("1 1 1 1"));
    }
}

// With no card, both deletes are refused. With a card that has no balcony, balkonSil is still
// refused, and the card itself stays.
void TestCariDM::deleteWithoutCard() {
    Db d;
    QVERIFY_THROWS_EXCEPTION(vc::Error, cariSil(*d.dm));
    QVERIFY_THROWS_EXCEPTION(vc::Error, balkonSil(*d.dm));
    QVERIFY(d.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    d.reread();
    QVERIFY_THROWS_EXCEPTION(vc::Error, balkonSil(*d.dm)); // a card without balconies
    QCOMPARE(d.sql("SELECT COUNT(*) FROM CARI"), QStringLiteral("1"));
}

// Deleting balcony 1 removes its three facades and their holes, giving 2 2 4 4. The facades of
// balconies 2 and 9 remain, and balcony 2 of the same card becomes current.
void TestCariDM::deleteBalconyCascades() {
    Db d;
    twoCards(d);
    QVERIFY(d.dm->T_Balkon->locate(QStringLiteral("ID"), 1));
    balkonSil(*d.dm);
    QCOMPARE(counts(d, true), QStringLiteral("2 2 4 4"));
    QCOMPARE(d.committed("SELECT COUNT(*) FROM CEPHE WHERE BALKONID IN (2, 9)"),
             QStringLiteral("4"));
    QCOMPARE(d.dm->T_Balkon->asInt(QStringLiteral("ID")), 2);
    QCOMPARE(d.currentCard(), 2);
}

// The lock is on the balcony row itself, which is deleted last. The facades and holes already
// deleted must come back, and balcony 1 stays current.
void TestCariDM::deleteBalconyAllOrNothing() {
    Db d;
    twoCards(d);
    QVERIFY(d.dm->T_Balkon->locate(QStringLiteral("ID"), 1));
    {
        OtherClient other(d.t.path(), "UPDATE BALKON SET ACIKLAMA = 'x' WHERE ID = 1");
        QVERIFY_THROWS_EXCEPTION(vc::Error, balkonSil(*d.dm));
        QCOMPARE(counts(d, false), QStringLiteral("2 3 7 7"));
        QCOMPARE(d.dm->T_Balkon->asInt(QStringLiteral("ID")), 1);
    }
}

// Balcony 1 has series 2 and owns facades 1 and 2. Facade 3 belongs to balcony 2, and every facade
// starts with 7. Only facades 1 and 2 become 2, and the values are checked in the committed file.
void TestCariDM::seriesWrittenIntoFacades() {
    Db d;
    QVERIFY(d.exec("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    QVERIFY(d.exec("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (1, 1, 2)"));
    QVERIFY(d.exec("INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (2, 1, 1)"));
    for (int c = 1; c <= 3; ++c)
        QVERIFY(d.exec(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, BALKONSISTEMI) VALUES "
                                      "(%1, %2, 7)")
                           .arg(c)
                           .arg(c == 3 ? 2 : 1)));
    d.reread();
    seriyiCephelereYaz(*d.dm, 1);
    QCOMPARE(d.committed("SELECT COUNT(*) FROM CEPHE WHERE BALKONID = 1 AND BALKONSISTEMI = 2"),
             QStringLiteral("2"));
    QCOMPARE(d.committed("SELECT BALKONSISTEMI FROM CEPHE WHERE ID = 3"), QStringLiteral("7"));
    // An unknown key and an invalid QVariant both return before writing, so facade 3's 7 is the
    // only 7 left.
    seriyiCephelereYaz(*d.dm, 99); // no such balcony: nothing changes
    seriyiCephelereYaz(*d.dm, QVariant());
    QCOMPARE(d.committed("SELECT COUNT(*) FROM CEPHE WHERE BALKONSISTEMI = 7"),
             QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestCariDM)
#include "tst_caridm.moc"
