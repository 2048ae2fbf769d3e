// Deleting a series with its covers on a real database, without the series dialog.
#include "catalogue/db/SeriDM.h"
#include "core/Error.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace vc;
using namespace vc::catalogue;

namespace {

// A second client on the same file holding an uncommitted change to a row: the program cannot
// delete that row (its transaction does not wait for locks).
struct OtherClient {
    OtherClient(const QString &path, const QString &sql) {
        db.attach(path, store::LocalDb::user(), store::LocalDb::password());
        db.startTransaction();
        db.exec(sql);
    }
    ~OtherClient() { db.rollback(); }
    store::Database db;
};

// The deletion as the series dialog's record bar runs it around the removal of the row.
void deleteCurrentSeries(store::TDM &dm) {
    const QVariant id = seriSilmeyeBasla(dm);
    dm.T_Seri->remove();
    seriKapaklariniSil(dm, id);
}

} // namespace

class TestSeriDM : public QObject {
    Q_OBJECT
private slots:
    void coversGoWithTheSeries();
    void seriesStaysWhenCoversCannotGo();
};

void TestSeriDM::coversGoWithTheSeries() {
    test::TempDb t(true);
    store::TDM dm(t.path());
    QVERIFY(dm.T_Seri->locate(QStringLiteral("ID"), 2));
    QCOMPARE(dm.ExecSQL("SELECT COUNT(*) FROM KAPAK WHERE SERIID = 2"), QStringLiteral("4"));
    deleteCurrentSeries(dm);
    QCOMPARE(dm.ExecSQL("SELECT COUNT(*) FROM SERI"), QStringLiteral("1"));
    QCOMPARE(dm.ExecSQL("SELECT COUNT(*) FROM KAPAK WHERE SERIID = 2"), QStringLiteral("0"));
    QCOMPARE(dm.ExecSQL("SELECT COUNT(*) FROM KAPAK WHERE SERIID = 1"), QStringLiteral("4"));
    // The remaining series is current with its covers.
    QCOMPARE(dm.T_Seri->asInt(QStringLiteral("ID")), 1);
    QCOMPARE(dm.T_Kapak->recordCount(), 4);
    // A new series takes a new key (never the freed one, which balconies may still name) and
    // finds no covers under it.
    dm.T_Seri->append();
    dm.T_Seri->setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("Sonraki"));
    dm.T_Seri->post();
    QCOMPARE(dm.T_Seri->asInt(QStringLiteral("ID")), 3);
    QCOMPARE(dm.T_Kapak->recordCount(), 0);
    // The deletion is not committed by itself: the dialog commits when it closes.
    QCOMPARE(test::committed(t.path(), "SELECT COUNT(*) FROM KAPAK"), QStringLiteral("8"));
}

void TestSeriDM::seriesStaysWhenCoversCannotGo() {
    test::TempDb t(true);
    store::TDM dm(t.path());
    const QString firstCover = dm.ExecSQL("SELECT MIN(ID) FROM KAPAK WHERE SERIID = 2");
    QVERIFY(!firstCover.isEmpty());
    QVERIFY(dm.T_Seri->locate(QStringLiteral("ID"), 2));
    {
        OtherClient other(t.path(), "UPDATE KAPAK SET KAPAKTIPI = 'x' WHERE ID = " + firstCover);
        try {
            deleteCurrentSeries(dm);
            QFAIL("the series was deleted although a cover could not be");
        } catch (const vc::Error &e) {
            QVERIFY2(e.text().startsWith(QStringLiteral("Seri silinemedi")),
                     qPrintable(e.message()));
            QVERIFY(!e.detail().isEmpty());
        }
        // The series is back, current, with its covers.
        QCOMPARE(dm.ExecSQL("SELECT COUNT(*) FROM SERI"), QStringLiteral("2"));
        QCOMPARE(dm.ExecSQL("SELECT COUNT(*) FROM KAPAK WHERE SERIID = 2"), QStringLiteral("4"));
        QCOMPARE(dm.T_Seri->recordCount(), 2);
        QCOMPARE(dm.T_Seri->asInt(QStringLiteral("ID")), 2);
        QCOMPARE(dm.T_Kapak->recordCount(), 4);
        dm.IBTr.CommitRetaining();
    }
    QCOMPARE(test::committed(t.path(), "SELECT COUNT(*) FROM SERI"), QStringLiteral("2"));
    // Once the other client has let go, the deletion goes through.
    deleteCurrentSeries(dm);
    QCOMPARE(dm.ExecSQL("SELECT COUNT(*) FROM SERI"), QStringLiteral("1"));
    QCOMPARE(dm.ExecSQL("SELECT COUNT(*) FROM KAPAK"), QStringLiteral("4"));
}

QTEST_GUILESS_MAIN(TestSeriDM)
#include "tst_seridm.moc"
