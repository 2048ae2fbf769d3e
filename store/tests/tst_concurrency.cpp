// Two users on one database: two data modules attached to one database file in one process (the
// engine gives each its own attachment and transaction, as it gives two PCs on a server).
#include "store/Columns.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/TestSupport.h"

#include <QtTest>

using namespace vc::store;
using vc::ErrorKind;
using vc::test::committed;
using vc::test::TempDb;
namespace cc = vc::store::col::cephe;

namespace {

// One customer with one balcony of three facades (keys 1..3, lengths 1000, 2000, 3000).
void seed(const QString &path) {
    Database db;
    db.attach(path, LocalDb::user(), LocalDb::password());
    db.startTransaction();
    db.exec(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Müşteri')"));
    db.exec(QStringLiteral("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (1, 1, 'Balkon')"));
    for (int i = 1; i <= 3; ++i)
        db.exec(QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, UZUNLUK, YUKSEKLIK) "
                               "VALUES (?, 1, ?, ?, 1500)"),
                {i, i, i * 1000});
    db.commit();
}

QString uzunluk(const QString &path, int id) {
    return committed(path, QStringLiteral("SELECT UZUNLUK FROM CEPHE WHERE ID = %1").arg(id));
}

void goTo(TDM &dm, int id) {
    QVERIFY(dm.T_Cephe->locate(cc::ID, id));
}

// Changes facade `id` through the table object the way the windows do, and commits.
void change(TDM &dm, int id, int length) {
    goTo(dm, id);
    dm.T_Cephe->edit();
    dm.T_Cephe->setValue(cc::UZUNLUK, length);
    dm.T_Cephe->post();
    dm.IBTr.CommitRetaining();
}

// The write a case makes on facade 1 of the second user's stale rows.
enum class Write { Post, UpdateRow, Remove };

void write(TDM &dm, Write w) {
    Table &t = *dm.T_Cephe;
    QVERIFY(t.locate(cc::ID, 1));
    switch (w) {
    case Write::Post:
        t.edit();
        t.setValue(cc::UZUNLUK, 7777);
        t.post();
        break;
    case Write::UpdateRow:
        t.updateRow(t.recNo() - 1, {{cc::UZUNLUK, 7777}});
        break;
    case Write::Remove:
        t.remove();
        break;
    }
}

} // namespace

class TestConcurrency : public QObject {
    Q_OBJECT
private slots:
    void staleWriteIsRefused_data();
    void staleWriteIsRefused();
    void ownWritesAreNotConflicts();
    void rowBeingWrittenElsewhere();
    void savepointUndoesTheWholeUnit();
    void lostConnectionAndReconnect();
    void reconnectWaitsForTheServer();
    void refreshShowsOtherUsersRows();
};

void TestConcurrency::staleWriteIsRefused_data() {
    QTest::addColumn<Write>("w");
    QTest::addColumn<bool>("otherDeletes");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("stored"); // facade 1 in the file afterwards
    QTest::addColumn<int>("rowsSeen");   // facades the second user sees afterwards
    const QString changed = QStringLiteral("Bu kayıt başka bir bilgisayarda değiştirildi.");
    const QString deleted = QStringLiteral("Bu kayıt başka bir bilgisayarda silindi.");
    QTest::newRow("edit over a change") << Write::Post << false << changed << "1111" << 3;
    QTest::newRow("in-place update over a change")
        << Write::UpdateRow << false << changed << "1111" << 3;
    QTest::newRow("delete over a change") << Write::Remove << false << changed << "1111" << 3;
    QTest::newRow("edit of a deleted row") << Write::Post << true << deleted << "" << 2;
    QTest::newRow("in-place update of a deleted row")
        << Write::UpdateRow << true << deleted << "" << 2;
    QTest::newRow("delete of a deleted row") << Write::Remove << true << deleted << "" << 2;
}

void TestConcurrency::staleWriteIsRefused() {
    QFETCH(Write, w);
    QFETCH(bool, otherDeletes);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    QFETCH(int, rowsSeen);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    TDM a(t.path());
    TDM b(t.path());
    QVERIFY2(a.IsOpen() && b.IsOpen(), qPrintable(a.OpenError() + b.OpenError()));
    QCOMPARE(b.T_Cephe->recordCount(), 3);

    // B changes another facade first: that change must survive B's refused write.
    change(b, 3, 3333);
    // A changes (or deletes) facade 1 after B read it.
    if (otherDeletes) {
        goTo(a, 1);
        a.T_Cephe->remove();
        a.IBTr.CommitRetaining();
    } else {
        change(a, 1, 1111);
    }

    try {
        write(b, w);
        QFAIL("the stale write went through");
    } catch (const vc::Error &e) {
        QCOMPARE(e.kind(), ErrorKind::Conflict);
        QVERIFY2(e.text().startsWith(message), qPrintable(e.text()));
    }
    // Nothing of B's write, the row re-read, the table usable.
    QCOMPARE(b.T_Cephe->state(), TableState::Browse);
    QCOMPARE(b.T_Cephe->recordCount(), rowsSeen);
    if (!otherDeletes) {
        QVERIFY(b.T_Cephe->locate(cc::ID, 1));
        QCOMPARE(b.T_Cephe->asString(cc::UZUNLUK), stored);
    } else {
        QVERIFY(!b.T_Cephe->locate(cc::ID, 1));
    }
    b.IBTr.CommitRetaining();
    QCOMPARE(uzunluk(t.path(), 1), stored);
    QCOMPARE(uzunluk(t.path(), 3), QStringLiteral("3333"));

    // Entered again on the re-read row, B's change goes through.
    if (!otherDeletes) {
        change(b, 1, 4444);
        QCOMPARE(uzunluk(t.path(), 1), QStringLiteral("4444"));
    }
}

void TestConcurrency::ownWritesAreNotConflicts() {
    // A user's own writes, one after another, across commit points and through both ways of
    // writing, never look like someone else's.
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    TDM a(t.path());
    QVERIFY(a.IsOpen());
    Table &c = *a.T_Cephe;
    change(a, 1, 1001);
    change(a, 1, 1002);
    goTo(a, 1);
    c.updateRow(c.recNo() - 1, {{cc::CAMUZUNLUK, QStringLiteral("500\r\n")}});
    c.updateRow(c.recNo() - 1, {{cc::CAMUZUNLUK, QStringLiteral("501\r\n")}});
    change(a, 1, 1003); // after in-place updates, uncommitted
    a.IBTr.CommitRetaining();
    goTo(a, 1);
    c.updateRow(c.recNo() - 1, {{cc::CAMUZUNLUK, QStringLiteral("502\r\n")}});
    a.IBTr.CommitRetaining();
    change(a, 1, 1004);
    // A new row, changed and deleted again by its author.
    c.append();
    c.setValue(cc::UZUNLUK, 900);
    c.post();
    const int id = c.asInt(cc::ID);
    c.edit();
    c.setValue(cc::UZUNLUK, 901);
    c.post();
    a.IBTr.CommitRetaining();
    QVERIFY(c.locate(cc::ID, id));
    c.remove();
    a.IBTr.CommitRetaining();
    QCOMPARE(uzunluk(t.path(), 1), QStringLiteral("1004"));
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT CAMUZUNLUK FROM CEPHE WHERE ID = 1")),
             QStringLiteral("502\r\n"));
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT COUNT(*) FROM CEPHE")),
             QStringLiteral("3"));
}

void TestConcurrency::rowBeingWrittenElsewhere() {
    // A has written facade 2 and not committed yet: B's write of it waits for nobody and is
    // refused at once, with nothing of it stored.
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    TDM a(t.path());
    TDM b(t.path());
    QVERIFY(a.IsOpen() && b.IsOpen());
    goTo(a, 2);
    a.T_Cephe->edit();
    a.T_Cephe->setValue(cc::UZUNLUK, 2222);
    a.T_Cephe->post(); // pending in A's transaction

    goTo(b, 2);
    b.T_Cephe->edit();
    b.T_Cephe->setValue(cc::UZUNLUK, 5555);
    try {
        b.T_Cephe->post();
        QFAIL("the write of a row locked by another transaction went through");
    } catch (const vc::Error &e) {
        QCOMPARE(e.kind(), ErrorKind::Busy);
        QVERIFY2(e.text().startsWith(QStringLiteral("Bu kayıt şu anda başka bir bilgisayarda "
                                                    "değiştiriliyor")),
                 qPrintable(e.text()));
    }
    QCOMPARE(b.T_Cephe->state(), TableState::Browse);
    a.IBTr.CommitRetaining();
    b.IBTr.CommitRetaining();
    QCOMPARE(uzunluk(t.path(), 2), QStringLiteral("2222"));
    // B's rows were read while A's write was pending: writing again finds the change.
    goTo(b, 2);
    b.T_Cephe->edit();
    b.T_Cephe->setValue(cc::UZUNLUK, 5555);
    QVERIFY_THROWS_EXCEPTION(vc::Error, b.T_Cephe->post());
    QCOMPARE(b.T_Cephe->asString(cc::UZUNLUK), QStringLiteral("2222"));
}

void TestConcurrency::savepointUndoesTheWholeUnit() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    TDM a(t.path());
    TDM b(t.path());
    QVERIFY(a.IsOpen() && b.IsOpen());
    change(a, 3, 3003); // B's facade 3 is stale now
    // A pending write before the unit stays.
    goTo(b, 1);
    b.T_Cephe->edit();
    b.T_Cephe->setValue(cc::YUKSEKLIK, 1601);
    b.T_Cephe->post();
    try {
        Savepoint unit(b.db());
        change(b, 2, 2002);
        goTo(b, 3);
        b.T_Cephe->edit();
        b.T_Cephe->setValue(cc::UZUNLUK, 9999);
        b.T_Cephe->post(); // refused: facade 3 changed by A
        unit.release();
        QFAIL("the unit went through");
    } catch (const vc::Error &e) {
        QCOMPARE(e.kind(), ErrorKind::Conflict);
    }
    b.IBTr.CommitRetaining();
    // change() committed facade 2 inside the unit: a commit ends the unit, so it stays.
    QCOMPARE(uzunluk(t.path(), 2), QStringLiteral("2002"));
    QCOMPARE(uzunluk(t.path(), 3), QStringLiteral("3003"));

    // Without a commit inside, the unit is all or nothing.
    b.T_Cephe->refresh();
    change(a, 3, 3004);
    try {
        b.AllOrNothing(
            [&] {
                goTo(b, 2);
                b.T_Cephe->edit();
                b.T_Cephe->setValue(cc::UZUNLUK, 2003);
                b.T_Cephe->post();
                goTo(b, 3);
                b.T_Cephe->edit();
                b.T_Cephe->setValue(cc::UZUNLUK, 9999);
                b.T_Cephe->post();
            },
            {b.T_Cephe});
        QFAIL("the unit went through");
    } catch (const vc::Error &e) {
        QCOMPARE(e.kind(), ErrorKind::Conflict);
    }
    b.IBTr.CommitRetaining();
    QCOMPARE(uzunluk(t.path(), 2), QStringLiteral("2002"));
    QCOMPARE(uzunluk(t.path(), 3), QStringLiteral("3004"));
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT YUKSEKLIK FROM CEPHE WHERE ID = 1")),
             QStringLiteral("1601"));
    // The table shows what is stored.
    goTo(b, 2);
    QCOMPARE(b.T_Cephe->asString(cc::UZUNLUK), QStringLiteral("2002"));
}

void TestConcurrency::lostConnectionAndReconnect() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    TDM a(t.path());
    TDM b(t.path());
    QVERIFY(a.IsOpen() && b.IsOpen());
    change(a, 1, 1100); // committed before the connection goes
    goTo(a, 2);
    a.T_Cephe->edit();
    a.T_Cephe->setValue(cc::UZUNLUK, 2200);
    a.T_Cephe->post(); // pending when the connection goes

    // The server ends A's attachment (as a stopped server or a dropped network does).
    const QString attachment =
        a.ExecSQL(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    QCOMPARE(b.ExecQuery(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1")
                             .arg(attachment)),
             1);
    b.IBTr.CommitRetaining();

    // The next write on facade 2 (the current row) meets the ended connection.
    a.T_Cephe->edit();
    a.T_Cephe->setValue(cc::UZUNLUK, 2300);
    try {
        a.T_Cephe->post();
        QFAIL("a write over an ended connection went through");
    } catch (const vc::Error &e) {
        QCOMPARE(e.kind(), ErrorKind::ConnectionLost);
        QVERIFY2(e.text().startsWith(QStringLiteral("Veritabanı bağlantısı koptu")),
                 qPrintable(e.text()));
    }
    QVERIFY(a.db().connectionLost());
    a.T_Cephe->cancel();

    // The next action reconnects, on the rows that were current, keeping the edit hooks quiet.
    int moved = 0;
    a.OnCepheMoved = [&] { ++moved; };
    a.EnsureConnected();
    QVERIFY(!a.db().connectionLost());
    QCOMPARE(moved, 0);
    QVERIFY(a.OnCepheMoved);
    QCOMPARE(a.T_Cephe->asInt(cc::ID), 2);
    QCOMPARE(a.T_Cari->asInt(QStringLiteral("ID")), 1);
    QCOMPARE(a.T_Cephe->recordCount(), 3);
    // Committed work is there, the pending write went with the connection.
    QCOMPARE(uzunluk(t.path(), 1), QStringLiteral("1100"));
    QCOMPARE(uzunluk(t.path(), 2), QStringLiteral("2000"));
    goTo(a, 1);
    QCOMPARE(a.T_Cephe->asString(cc::UZUNLUK), QStringLiteral("1100"));
    // And the user's write can be made again.
    change(a, 2, 2300);
    QCOMPARE(uzunluk(t.path(), 2), QStringLiteral("2300"));
    a.EnsureConnected(); // nothing to do
    QCOMPARE(a.T_Cephe->asInt(cc::ID), 2);
}

void TestConcurrency::reconnectWaitsForTheServer() {
    // While the database cannot be reached the reconnect fails with the lost connection's
    // message and every later action tries again; the tables say the same meanwhile.
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    TDM a(t.path());
    TDM b(t.path());
    QVERIFY(a.IsOpen() && b.IsOpen());
    goTo(a, 2);
    const QString attachment =
        a.ExecSQL(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    b.ExecQuery(
        QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(attachment));
    b.IBTr.CommitRetaining();
    QVERIFY_THROWS_EXCEPTION(vc::Error, a.ExecSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    QVERIFY(a.db().connectionLost());
    // The file is moved away: the database is out of reach.
    b.IBTr.Commit();
    b.db().detach();
    const QString away = t.path() + QStringLiteral(".away");
    QVERIFY(QFile::rename(t.path(), away));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            a.EnsureConnected();
            QFAIL("reconnected to a database that is not there");
        } catch (const vc::Error &) {
        }
        QVERIFY(a.db().connectionLost());
        QVERIFY(!a.T_Cephe->isActive());
        QVERIFY_THROWS_EXCEPTION(vc::Error, a.T_Cephe->first());
    }
    QVERIFY(QFile::rename(away, t.path()));
    a.EnsureConnected();
    QVERIFY(a.T_Cephe->isActive());
    QCOMPARE(a.T_Cephe->asInt(cc::ID), 2);
    QCOMPARE(a.T_Cephe->recordCount(), 3);
}

void TestConcurrency::refreshShowsOtherUsersRows() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    seed(t.path());
    TDM a(t.path());
    TDM b(t.path());
    QVERIFY(a.IsOpen() && b.IsOpen());
    goTo(b, 2);
    QVERIFY(!b.T_Cephe->refresh()); // nothing changed
    // A adds a facade.
    a.T_Cephe->append();
    a.T_Cephe->setValue(cc::UZUNLUK, 4000);
    a.T_Cephe->post();
    a.IBTr.CommitRetaining();
    QCOMPARE(b.T_Cephe->recordCount(), 3);
    QVERIFY(b.T_Cephe->refresh());
    QCOMPARE(b.T_Cephe->recordCount(), 4);
    QCOMPARE(b.T_Cephe->asInt(cc::ID), 2); // the current row is kept
    // A changes one.
    change(a, 1, 1500);
    QVERIFY(b.T_Cephe->refresh());
    QCOMPARE(b.T_Cephe->asInt(cc::ID), 2);
    QVERIFY(!b.T_Cephe->refresh());
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
