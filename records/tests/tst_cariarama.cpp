// The in-memory customer search must find exactly what the database's LIKE finds.
#include "records/CariArama.h"
#include "store/DMod.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace vc::records;
using vc::test::TempDb;

// Checks the in-memory customer search two ways: likeContains against a table of LIKE rules, and
// CariArama::match against the IDs the database's own LIKE returns over the same five columns.
class TestCariArama : public QObject {
    Q_OBJECT
private slots:
    void likeRules_data();
    void likeRules();
    void sameCardsAsTheDatabase();
    void changesDropTheCopy();
};

// Each row gives a value, a search text and whether the text is found in it. The rows pin the
// rules: matching is case-sensitive, a dotless i differs from i, '_' is exactly one character, '%'
// is any run including an empty one, and the order of the parts is kept.
void TestCariArama::likeRules_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::newRow("substring") << "Ali'nin Evi"
                               << "nin E" << true;
    QTest::newRow("case-sensitive") << "ŞEN YAPI"
                                    << "Şen" << false;
    QTest::newRow("Turkish capitals") << "İzmir Şubesi"
                                      << "İzmir Ş" << true;
    QTest::newRow("dotless i is not i") << "Yılmaz"
                                        << "Yilmaz" << false;
    QTest::newRow("underscore is one character") << "0532 111"
                                                 << "32_1" << true;
    // Worked example: "532_111" needs 3 + 1 + 3 = 7 characters, but only the 6 characters "532111"
    // follow the "0", so there is no match.
    QTest::newRow("underscore needs a character") << "0532111"
                                                  << "532_111" << false;
    QTest::newRow("percent is any run") << "Karşıyaka Sitesi"
                                        << "Kar%Site" << true;
    QTest::newRow("percent keeps the order") << "Karşıyaka Sitesi"
                                             << "Site%Kar" << false;
    QTest::newRow("percent matches an empty value") << ""
                                                    << "%" << true;
    QTest::newRow("not found") << "Deneme"
                               << "x" << false;
    QTest::newRow("longer than the value") << "ab"
                                           << "abc" << false;
    // The "c" is the last character of "abc", so nothing is left for the "_" to match.
    QTest::newRow("trailing underscore") << "abc"
                                         << "c_" << false;
}

void TestCariArama::likeRules() {
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(likeContains(value, text), found);
}

void TestCariArama::sameCardsAsTheDatabase() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    vc::store::TDM dm(t.path());
    // The columns are UNVAN, YETKILI, TELEFON, GSM and FAKS, and nullptr is stored as NULL. The
    // rows include quotes, '%', '_', mixed case, Turkish letters and a card whose searched columns
    // are all NULL.
    const char *cards[][5] = {
        {"Ali'nin Evi", "Ali Yılmaz", "0232 111 22 33", "0555 111 22 33", nullptr},
        {"Şen Yapı Ltd. Şti.", "Ayşe Şen", "0212 444 55 66", nullptr, "0212 444 55 67"},
        {"YILMAZ İNŞAAT", nullptr, nullptr, nullptr, nullptr},
        {"50% İndirim Cam", "O'Brien", "", "0532_45", nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr}, // only an address
        {"karşıyaka sitesi", "Gül Kara", "0232 369 00 00", nullptr, nullptr},
    };
    // IDs are given explicitly, as 1 to 6, so both sides can be compared by key.
    int id = 0;
    for (const auto &c : cards) {
        ++id;
        QStringList values{QString::number(id)};
        // Each single quote is doubled so the text stays one SQL literal. The joined list fills %1
        // with the ID and the five values, and ADRES always gets 'Adres'.
        for (const char *v : c)
            values << (v ? QStringLiteral("'%1'").arg(
                               QString::fromUtf8(v).replace(u'\'', QStringLiteral("''")))
                         : QStringLiteral("NULL"));
        QVERIFY(dm.ExecQuery(
            QStringLiteral("INSERT INTO CARI (ID, UNVAN, YETKILI, TELEFON, GSM, FAKS, ADRES) "
                           "VALUES (%1, 'Adres')")
                .arg(values.join(u','))));
    }
    CariArama arama(dm.db());
    // Before loading, match gives an empty result instead of an answer.
    QVERIFY(!arama.match(QStringLiteral("a"), 100)); // nothing before it is loaded
    // loadStep is called until it reports that loading is done.
    while (!arama.loadStep(2)) {
    }
    QVERIFY(arama.ready());
    // "Adres" occurs only in ADRES, which neither side searches, so both must find no card.
    const QStringList texts = {
        "a",      "A",      "Ali", "ali", "'", "O'B", "%",       "_",     "50%", "%Cam",
        "32_4",   "0232",   "Şen", "şen", "İ", "ı",   "Kar%Gül", "Adres", " ",   "0212 444 55 67",
        "Yılmaz", "YILMAZ", "x"};
    for (const QString &text : texts) {
        QStringList db;
        vc::store::Statement s(dm.db(),
                               QStringLiteral("SELECT ID FROM CARI WHERE UNVAN LIKE ? OR "
                                              "YETKILI LIKE ? OR TELEFON LIKE ? OR GSM LIKE ? "
                                              "OR FAKS LIKE ? ORDER BY ID"));
        // Wrapping the text in '%' makes LIKE match anywhere in the column, which is the
        // containment likeContains tests.
        const QString pattern = u'%' + text + u'%';
        s.bindAll({pattern, pattern, pattern, pattern, pattern});
        s.open();
        while (s.fetch())
            db << s.value(0).toString();
        // The limit of 100 is above the six cards, so the in-memory copy must answer.
        const auto found = arama.match(text, 100);
        QVERIFY(found);
        QStringList mem;
        for (int key : *found)
            mem << QString::number(key);
        // The database list is in ID order, so match must give its keys ascending as well.
        QCOMPARE(mem, db);
    }
    // "a" is found in more than 2 cards, so with a limit of 2 match gives no answer.
    QVERIFY(!arama.match(QStringLiteral("a"), 2)); // more than the limit: the database answers
}

// With dataModified connected to invalidate, any post or remove on T_Cari drops the loaded copy
// until it is loaded again.
void TestCariArama::changesDropTheCopy() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    vc::store::TDM dm(t.path());
    CariArama arama(dm.db());
    QObject::connect(dm.T_Cari, &vc::store::Table::dataModified, &arama, &CariArama::invalidate);
    while (!arama.loadStep()) {
    }
    // The database is empty, so after loading the answer exists but holds no key.
    QCOMPARE(arama.match(QStringLiteral("Yeni"), 10)->size(), 0);
    dm.T_Cari->append();
    dm.T_Cari->setValue(QStringLiteral("UNVAN"), QStringLiteral("Yeni Müşteri"));
    dm.T_Cari->post();
    // The post invalidated the copy, so match gives no answer until it is reloaded.
    QVERIFY(!arama.match(QStringLiteral("Yeni"), 10));
    while (!arama.loadStep()) {
    }
    QCOMPARE(*arama.match(QStringLiteral("Yeni"), 10), QVector<int>{1});
    // Removing the only card invalidates the copy again.
    dm.T_Cari->remove();
    QVERIFY(!arama.ready());
}

QTEST_GUILESS_MAIN(TestCariArama)
#include "tst_cariarama.moc"
