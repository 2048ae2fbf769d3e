// The facade adapter's writes when another PC (a second attachment to the same database file)
// changed a facade after this PC read it: each write is refused as a whole, nothing of it is
// stored, the facades are re-read, and both PCs' other rows are kept.
#include "design/db/CepheDM.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/TestSupport.h"

#include <QtTest>
#include <functional>

using namespace vc;
using vc::test::committed;
using vc::test::TempDb;
namespace cc = vc::store::col::cephe;

namespace {

// Balcony 1 with facades 1..3 (lengths 1000, 2000, 3000, glass colour ŞEFFAF), a vent hole on
// each.
void seed(const QString &path) {
    store::Database db;
    db.attach(path, store::LocalDb::user(), store::LocalDb::password());
    db.startTransaction();
    db.exec(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"));
    db.exec(QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)"));
    for (int i = 1; i <= 3; ++i) {
        db.exec(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, UZUNLUK, YUKSEKLIK, "
                               "SOLKANATSAYISI, SAGKANATSAYISI, CAMRENGI) VALUES (?, 1, ?, ?, "
                               "1500, 2, 0, 'ŞEFFAF')"),
                {i, i, i * 1000});
        db.exec(QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (?, 1)"), {i});
    }
    db.commit();
}

QString stored(const QString &path) {
    return committed(path, QStringLiteral("SELECT LIST(ID || '=' || UZUNLUK || ':' || "
                                          "COALESCE(CAMRENGI, '') || ':' || (SELECT COUNT(*) "
                                          "FROM MENFEZ M WHERE M.CEPHEID = C.ID), ' ') FROM "
                                          "(SELECT * FROM CEPHE ORDER BY ID) C"));
}

using Write = std::function<void(store::TDM &)>;

} // namespace

Q_DECLARE_METATYPE(Write)

class TestCepheConflict : public QObject {
    Q_OBJECT
private slots:
    void refusedAsAWhole_data();
    void refusedAsAWhole();
};

void TestCepheConflict::refusedAsAWhole_data() {
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("after"); // what is stored after the refused write
    // The other PC lengthens facade 2 to 2222 after this PC read the facades.
    const QString untouched = QStringLiteral("1=1000:ŞEFFAF:1 2=2222:ŞEFFAF:1 3=3000:ŞEFFAF:1");
    QTest::newRow("change of the facade") << Write([](store::TDM &dm) {
        QVERIFY(dm.T_Cephe->locate(cc::ID, 2));
        design::cepheKaydet(dm, {"2500", "1500", "0", "2", "1"}, {}, true);
    }) << untouched;
    QTest::newRow("choices of every facade") << Write([](store::TDM &dm) {
        design::gorunumuYaz(dm, {QStringLiteral("4+4"), QStringLiteral("FÜME"), {}, {}});
        dm.IBTr.CommitRetaining();
    }) << untouched;
    QTest::newRow("delete of the facade with its holes") << Write([](store::TDM &dm) {
        QVERIFY(dm.T_Cephe->locate(cc::ID, 2));
        design::cepheSil(dm);
    }) << untouched;
    QTest::newRow("delete of every facade")
        << Write([](store::TDM &dm) { design::cepheleriSil(dm); }) << untouched;
}

void TestCepheConflict::refusedAsAWhole() {
    QFETCH(Write, write);
    QFETCH(QString, after);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    store::TDM mine(t.path());
    store::TDM other(t.path());
    store::DM = &mine;
    QVERIFY(mine.IsOpen() && other.IsOpen());
    QCOMPARE(mine.T_Cephe->recordCount(), 3);
    QVERIFY(other.T_Cephe->locate(cc::ID, 2));
    other.T_Cephe->edit();
    other.T_Cephe->setValue(cc::UZUNLUK, 2222);
    other.T_Cephe->post();
    other.IBTr.CommitRetaining();

    try {
        write(mine);
        QFAIL("the write over the other PC's change went through");
    } catch (const Error &e) {
        QCOMPARE(e.kind(), ErrorKind::Conflict);
        QVERIFY2(e.text().startsWith(QStringLiteral("Bu kayıt başka bir bilgisayarda "
                                                    "değiştirildi.")),
                 qPrintable(e.text()));
    }
    mine.IBTr.CommitRetaining();
    QCOMPARE(stored(t.path()), after);
    // The facades this PC holds are what is stored, and it can write them now.
    QCOMPARE(mine.T_Cephe->recordCount(), 3);
    QVERIFY(!mine.T_Cephe->isEditing());
    QVERIFY(mine.T_Cephe->locate(cc::ID, 2));
    QCOMPARE(mine.T_Cephe->asString(cc::UZUNLUK), QStringLiteral("2222"));
    write(mine);
    mine.IBTr.CommitRetaining();
    QVERIFY(stored(t.path()) != after);
}

QTEST_GUILESS_MAIN(TestCepheConflict)
#include "tst_cephe_conflict.moc"
