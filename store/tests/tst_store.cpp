// The local database layer and the data module against real database files.
#include "store/DMod.h"
#include "store/Schema.h"
#include "store/tests/ClientCount.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QtTest>

using namespace vc::store;
using vc::test::committed;
using vc::test::TempDb;

namespace {

// Runs statements on a database file with a connection of its own (before or after a TDM).
void execOn(const QString &path, const QStringList &sql) {
    // Attaches with the local login, runs all the statements in one transaction and commits. A
    // statement that throws leaves the ones after it unrun.
    Database db;
    db.attach(path, LocalDb::user(), LocalDb::password());
    db.startTransaction();
    for (const QString &s : sql)
        db.exec(s);
    db.commit();
}

// Lists a table's columns in their stored order from the system tables. TRIM drops the padding of
// the fixed-width name column.
QStringList columnsOf(TDM &dm, const QString &table) {
    QStringList cols;
    Statement s(dm.db(), QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                        "WHERE RDB$RELATION_NAME = ? ORDER BY RDB$FIELD_POSITION"));
    s.bind(0, table);
    s.open();
    while (s.fetch())
        cols << s.value(0).toString();
    return cols;
}

} // namespace

class TestStore : public QObject {
    Q_OBJECT
private slots:
    void upgradeOfOldFile();
    void facadeRowFitsOnePage();
    void upgradeOfPartlyUpgradedFile();
    void keysContinueAfterStoredMaximum();
    void contaliDefault_data();
    void contaliDefault();
    void keysStartAtOneAndNeverReused();
    void siraNoCountsAllFacadesOfBalcony();
    void execSqlAndExecQuery();
    void masterDetailRereads();
    void conversionErrorKeepsRowEditing_data();
    void conversionErrorKeepsRowEditing();
    void turkishTextRoundTrip();
    void characterOutsideCodePageIsRefused();
    void commitRetainingKeepsCursors();
    void ventHoleForLargeFacadeKey();
    void editAndDeleteRowsWithoutKey();
    void updateRowInPlace();
    void removeWhileGridMovesCursor();
    void openFailures_data();
    void openFailures();
    void createRefusesExistingFile();
    void demoCatalogue();
    void editModeHooks();
    void clientObjectsReleased();
    void damagedFile_data();
    void damagedFile();
    void upgradeFailureIsReported();
    void gridFetchFailureReportedLater();
    void newRecordFailureCancelsInsert();
};

void TestStore::upgradeOfOldFile() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A file as supplied before the upgrade: two facades of one balcony.
    execOn(t.path(),
           {QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, UZUNLUK) VALUES (1, 1, 2400)"),
            QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, UZUNLUK) VALUES (2, 1, 1200)")});
    {
        // Opening the module runs the upgrade; the columns checked below are ones it adds.
        TDM dm(t.path());
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
        const QStringList cephe = columnsOf(dm, QStringLiteral("CEPHE"));
        for (const char *c : {"SABITCAM", "SISTEMNO", "KULP", "RAL"})
            QVERIFY2(cephe.contains(QLatin1String(c)), c);
        const QStringList seri = columnsOf(dm, QStringLiteral("SERI"));
        for (const char *c : {"KOLBOSLUK2", "DEGISTI", "SIRANO", "KOLTUMDENDUS", "HOROZKULP",
                              "MARTIKULP", "SIKSIKKULP", "HOROZKULPKENAR", "MARTIKULPKENAR",
                              "SIKSIKKULPKENAR", "FITILHESAPTIPI", "CAMDANDUS"})
            QVERIFY2(seri.contains(QLatin1String(c)), c);
        QVERIFY(columnsOf(dm, QStringLiteral("AYAR")).contains(QStringLiteral("CONTALI")));
        QVERIFY(columnsOf(dm, QStringLiteral("VERSIYON")).contains(QStringLiteral("VERSIYON")));
        // Both facades stored before the upgrade get system number 1.
        QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM CEPHE WHERE SISTEMNO = 1")),
                 QStringLiteral("2"));
        // After the upgrade, MENFEZ.CEPHEID has field type 8.
        QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT RDB$FIELD_TYPE FROM RDB$FIELDS F JOIN "
                                           "RDB$RELATION_FIELDS R ON R.RDB$FIELD_SOURCE = "
                                           "F.RDB$FIELD_NAME WHERE R.RDB$RELATION_NAME = 'MENFEZ' "
                                           "AND R.RDB$FIELD_NAME = 'CEPHEID'")),
                 QStringLiteral("8")); // INTEGER
        // A facade moved to system 2 by the user.
        dm.ExecQuery(QStringLiteral("UPDATE CEPHE SET SISTEMNO = 2 WHERE ID = 2"));
    }
    // Second start: nothing changes. Run again, every statement that adds a table or a column
    // is refused by the engine and passed over as done; run as a plain statement, the refusal
    // is an error.
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    // The user's value survives the second start, so the upgrade does not refill SISTEMNO.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT SISTEMNO FROM CEPHE WHERE ID = 2")),
             QStringLiteral("2"));
    // SISTEMNO is there once, not added a second time.
    QCOMPARE(columnsOf(dm, QStringLiteral("CEPHE")).count(QStringLiteral("SISTEMNO")), 1);
    const QStringList statements = upgradeStatements();
    // The first 18 statements, indices 0 to 17, are the ones that add tables or columns. Each is
    // refused now: execSchemaChange returns false for it instead of throwing, while ExecQuery
    // throws.
    for (int i = 0; i < 18; ++i) {
        QVERIFY2(!dm.db().execSchemaChange(statements[i]), qPrintable(statements[i]));
        QVERIFY_THROWS_EXCEPTION(vc::Error, dm.ExecQuery(statements[i]));
    }
    runUpgrade(dm.db()); // without the schema state: every statement passed over
    // SISTEMNO of facade 2 is still 2 after the forced run.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT SISTEMNO FROM CEPHE WHERE ID = 2")),
             QStringLiteral("2"));
}

// A file written by a program version that took MAX(ID) + 1 (and a file such a version edited
// again after this one had opened it): the next keys continue after the highest stored key of
// each table, and the stored rows keep their keys and order.
void TestStore::keysContinueAfterStoredMaximum() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Keys chosen by hand, with gaps: CARI 7 and 12, BALKON 40, CEPHE 3 and 9, SERI 5, KAPAK 30.
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (7, 'A')"),
                      QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (12, 'B')"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (40, 12)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (3, 40)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (9, 40)"),
                      QStringLiteral("INSERT INTO SERI (ID, ACIKLAMA) VALUES (5, 'S')"),
                      QStringLiteral("INSERT INTO KAPAK (ID, SERIID) VALUES (30, 5)")});
    {
        TDM dm(t.path());
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
        // Each next key is the stored maximum plus one: 12 gives 13, 40 gives 41, 5 gives 6 and 30
        // gives 31. These calls take the keys, which is why CARI goes on at 14 at the next start.
        QCOMPARE(dm.nextKey(QStringLiteral("CARI")), QStringLiteral("13"));
        QCOMPARE(dm.nextKey(QStringLiteral("BALKON")), QStringLiteral("41"));
        QCOMPARE(dm.nextKey(QStringLiteral("SERI")), QStringLiteral("6"));
        QCOMPARE(dm.nextKey(QStringLiteral("KAPAK")), QStringLiteral("31"));
        // Moving to customer 12 makes its balcony 40 current, so the facade appended next has a
        // parent.
        dm.T_Cari->last();
        QCOMPARE(dm.T_Cari->asInt(QStringLiteral("ID")), 12);
        dm.T_Balkon->first();
        QCOMPARE(dm.T_Balkon->asInt(QStringLiteral("ID")), 40);
        dm.T_Cephe->append();
        // Facade keys 3 and 9 are stored, so the new facade gets 10.
        QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("ID")), 10);
        dm.T_Cephe->post();
        // Rows stay in key order, with the new row last.
        dm.T_Cephe->first();
        QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("ID")), 3);
        dm.T_Cephe->last();
        QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("ID")), 10);
    }
    // An older program adds rows after its own maximum; the next start moves past them, and a
    // generator ahead of the stored keys is never moved back.
    execOn(t.path(), {QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (25, 40)"),
                      QStringLiteral("DELETE FROM CARI WHERE ID = 12")});
    // CEPHE's stored maximum is now 25, so 26 follows. CARI's highest row, 12, is gone and its
    // stored maximum is 7, yet the generator already gave out 13 and goes on at 14.
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    QCOMPARE(dm.nextKey(QStringLiteral("CEPHE")), QStringLiteral("26"));
    QCOMPARE(dm.nextKey(QStringLiteral("CARI")), QStringLiteral("14"));
}

void TestStore::upgradeOfPartlyUpgradedFile() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Some columns exist already (added by hand or by an older program); SISTEMNO does not.
    execOn(t.path(), {QStringLiteral("ALTER TABLE CEPHE ADD KULP VARCHAR(1000)"),
                      QStringLiteral("ALTER TABLE SERI ADD CAMDANDUS INTEGER")});
    execOn(t.path(), {QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, KULP) VALUES (1, 1, '3')")});
    {
        Database db;
        db.attach(t.path(), LocalDb::user(), LocalDb::password());
        db.startTransaction();
        // readSchemaState tells, for each upgrade statement, whether its change is already present
        // in the file.
        const SchemaState before = readSchemaState(db);
        const QStringList statements = upgradeStatements();
        QVERIFY(before.applied(statements[7]));   // CEPHE.KULP
        QVERIFY(before.applied(statements[17]));  // SERI.CAMDANDUS
        QVERIFY(!before.applied(statements[16])); // CEPHE.SISTEMNO
        QVERIFY(!before.applied(statements[0]));  // VERSIYON
        QVERIFY(!before.applied(statements[18])); // MENFEZ.CEPHEID still SMALLINT
        db.commit();
    }
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    // SISTEMNO, filled with 1, joined to the kept KULP value '3' gives "13".
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT SISTEMNO || KULP FROM CEPHE")),
             QStringLiteral("13"));
    // Afterwards every upgrade statement counts as applied.
    const SchemaState after = readSchemaState(dm.db());
    for (const QString &sql : upgradeStatements())
        QVERIFY2(after.applied(sql), qPrintable(sql));
}

// Each row sets up AYAR before the first start and gives the CONTALI text expected after it. The
// defaults are stored as one text, with CRLF between entries.
void TestStore::contaliDefault_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("expected");
    const QString six = TDM::ContaliDefault().join(QStringLiteral("\r\n"));
    QTest::newRow("no row") << QStringList() << six;
    // The row is inserted before CONTALI exists, so the column is empty once the upgrade adds it,
    // and it gets the defaults.
    QTest::newRow("row with empty list")
        << QStringList{QStringLiteral("INSERT INTO AYAR (TESLIMGUNSURE) VALUES (9)")} << six;
    // A list added and filled by hand before the upgrade is kept as it is.
    QTest::newRow("own list kept")
        << QStringList{QStringLiteral("ALTER TABLE AYAR ADD CONTALI VARCHAR(1000)"),
                       QStringLiteral("INSERT INTO AYAR (CONTALI) VALUES ('KENDİ LİSTEM')")}
        << QStringLiteral("KENDİ LİSTEM");
}

void TestStore::contaliDefault() {
    QFETCH(QStringList, before);
    QFETCH(QString, expected);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // DDL and the rows that use it go in separate transactions.
    for (const QString &sql : before)
        execOn(t.path(), {sql});
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    // There is exactly one AYAR row in every case: one is made when there is none, and none is
    // added beside an existing one.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM AYAR")), QStringLiteral("1"));
    // The table field and the stored value agree, so the defaults were written to the file and not
    // only shown.
    QCOMPARE(dm.T_Ayar->asString(QStringLiteral("CONTALI")), expected);
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT CONTALI FROM AYAR")), expected);
    QCOMPARE(TDM::ContaliDefault().at(3), QStringLiteral("4+22+4 TEMP KONFOR+ TEMP DC"));
}

void TestStore::keysStartAtOneAndNeverReused() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    {
        TDM dm(t.path());
        QVERIFY(dm.IsOpen());
        // Three customers posted into an empty file get keys 1, 2 and 3.
        for (const char *name : {"Birinci", "İkinci", "Üçüncü"}) {
            dm.T_Cari->append();
            dm.T_Cari->setValue(QStringLiteral("UNVAN"), QString::fromUtf8(name));
            dm.T_Cari->post();
        }
        dm.T_Cari->first();
        QCOMPARE(dm.T_Cari->asInt(QStringLiteral("ID")), 1);
        dm.T_Cari->last();
        QCOMPARE(dm.T_Cari->asInt(QStringLiteral("ID")), 3);
        // The key of a deleted customer is never handed out again: balconies left with its
        // key must not turn up under a new customer.
        dm.T_Cari->remove();
        dm.T_Cari->append();
        QCOMPARE(dm.T_Cari->asInt(QStringLiteral("ID")), 4);
        dm.T_Cari->post();
        // Keys 1, 2 and 4 remain.
        QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM CARI")), QStringLiteral("3"));
        dm.T_Cari->last();
        // Key 4 is removed too and the removals are committed, leaving 2 as the highest stored
        // key.
        dm.T_Cari->remove();
        dm.IBTr.CommitRetaining();
    }
    // Nor after the program starts again with the highest row gone.
    {
        TDM dm(t.path());
        QVERIFY(dm.IsOpen());
        dm.T_Cari->append();
        // The highest stored key is 2, yet the next key is 5: the generator is not moved back to
        // the stored maximum.
        QCOMPARE(dm.T_Cari->asInt(QStringLiteral("ID")), 5);
        dm.T_Cari->cancel();
    }
    TDM dm(t.path());
    QVERIFY(dm.IsOpen());

    // Series and covers: the cover takes the current series as its parent.
    dm.T_Seri->append();
    // The series table starts at 1 on its own generator, independent of CARI's keys.
    QCOMPARE(dm.T_Seri->asInt(QStringLiteral("ID")), 1);
    dm.T_Seri->post();
    dm.T_Kapak->append();
    QCOMPARE(dm.T_Kapak->asInt(QStringLiteral("ID")), 1);
    // SERIID comes from the current series.
    QCOMPARE(dm.T_Kapak->asInt(QStringLiteral("SERIID")), 1);
    dm.T_Kapak->post();
}

void TestStore::siraNoCountsAllFacadesOfBalcony() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Balcony 7 has facades 1, 2 and 3 with SIRANO 1 to 3; facade 5 belongs to balcony 8.
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (7, 1)"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (8, 1)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO) VALUES (1, 7, 1)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO) VALUES (2, 7, 2)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO) VALUES (5, 8, 1)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO) VALUES (3, 7, 3)")});
    TDM dm(t.path());
    QVERIFY(dm.IsOpen());
    // Facade 3 is moved to another system but still belongs to balcony 7.
    dm.ExecQuery(QStringLiteral("UPDATE CEPHE SET SISTEMNO = 2 WHERE ID = 3"));
    QVERIFY(dm.T_Balkon->locate(QStringLiteral("ID"), 7));
    // All three facades of balcony 7 are listed, whatever their system.
    QCOMPARE(dm.T_Cephe->recordCount(), 3);
    dm.T_Cephe->append();
    // SIRANO 4 comes after 3, counted over all facades of the balcony. The key 6 is one past the
    // highest facade key, 5, which belongs to the other balcony.
    QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("SIRANO")), 4);
    QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("ID")), 6);
    QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("BALKONID")), 7);
    dm.T_Cephe->post();
    // Rows are in key order; the new one is last.
    dm.T_Cephe->last();
    QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("ID")), 6);
    // recNo is one-based, so the new row is the fourth row of balcony 7.
    QCOMPARE(dm.T_Cephe->recNo(), 4);
}

void TestStore::execSqlAndExecQuery() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    // ExecSQL gives the first column of the first row as text. No row and a NULL value both give
    // an empty string.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT UNVAN FROM CARI WHERE ID = 99")), QString());
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT NULL FROM RDB$DATABASE")), QString());
    // What the database refuses is an error, never an empty result.
    try {
        dm.ExecSQL(QStringLiteral("SELECT NOSUCH FROM CARI"));
        QFAIL("a statement the database refuses gave a result");
    } catch (const vc::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("NOSUCH")), qPrintable(e.message()));
    }
    // A refused statement leaves no open result set behind.
    QVERIFY(!dm.DS());
    // COALESCE turns the NULL MAX of an empty table into 1.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COALESCE(MAX(ID) + 1, 1) FROM CARI")),
             QStringLiteral("1"));
    // ExecQuery returns the number of rows changed: one for each insert, and zero when the WHERE
    // matches nothing.
    QCOMPARE(dm.ExecQuery(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (4, 'X')")), 1);
    QCOMPARE(dm.ExecQuery(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (5, 'Y')")), 1);
    QCOMPARE(dm.ExecQuery(QStringLiteral("UPDATE CARI SET UNVAN = UNVAN WHERE ID > 99")), 0);
    QVERIFY_THROWS_EXCEPTION(vc::Error,
                             dm.ExecQuery(QStringLiteral("INSERT INTO NOSUCH VALUES (1)")));
    // 'abc' cannot become an integer key, so the whole update is refused.
    QVERIFY_THROWS_EXCEPTION(vc::Error, dm.ExecQuery(QStringLiteral("UPDATE CARI SET ID = 'abc'")));
    // Only the two inserts took effect; the refused statements changed nothing.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM CARI")), QStringLiteral("2"));
    // DS stays open: the caller walks the remaining rows.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT ID, UNVAN FROM CARI ORDER BY ID")),
             QStringLiteral("4"));
    QCOMPARE(dm.DS()->value(1).toString(), QStringLiteral("X"));
    QVERIFY(dm.DS()->fetch());
    QCOMPARE(dm.DS()->value(1).toString(), QStringLiteral("Y"));
    QVERIFY(!dm.DS()->fetch());
}

void TestStore::masterDetailRereads() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Customer 1 has balcony 1, with no facade. Customer 2 has balconies 2 and 3, and balcony 3
    // has facade 1 with one vent.
    execOn(t.path(),
           {QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
            QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (2, 'B')"),
            QStringLiteral("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (1, 1, 'a1')"),
            QStringLiteral("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (2, 2, 'b1')"),
            QStringLiteral("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (3, 2, 'b2')"),
            QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, UZUNLUK) VALUES (1, 3, 900)"),
            QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP) VALUES (1, 1, 100)")});
    TDM dm(t.path());
    QVERIFY(dm.IsOpen());
    // The module opens on the first customer, whose single balcony has no facades.
    QCOMPARE(dm.T_Cari->asString(QStringLiteral("UNVAN")), QStringLiteral("A"));
    QCOMPARE(dm.T_Balkon->recordCount(), 1);
    QCOMPARE(dm.T_Cephe->recordCount(), 0);
    // Moving to the next customer re-reads its balconies and makes the first one, b1, current.
    dm.T_Cari->next();
    QCOMPARE(dm.T_Balkon->recordCount(), 2);
    QCOMPARE(dm.T_Balkon->asString(QStringLiteral("ACIKLAMA")), QStringLiteral("b1"));
    // Balcony 3 brings its facade, and that facade's vent follows down the chain.
    dm.T_Balkon->next();
    QCOMPARE(dm.T_Cephe->recordCount(), 1);
    QCOMPARE(dm.T_Menfez->recordCount(), 1);
    QCOMPARE(dm.T_Menfez->asInt(QStringLiteral("CAP")), 100);
    // A new customer has no balconies; cancelling brings the old ones back.
    dm.T_Cari->append();
    // The empty new customer empties every level below it, down to the vents.
    QCOMPARE(dm.T_Balkon->recordCount(), 0);
    QCOMPARE(dm.T_Menfez->recordCount(), 0);
    dm.T_Cari->cancel();
    QCOMPARE(dm.T_Balkon->recordCount(), 2);
    // The grid model follows the table.
    QCOMPARE(dm.DS_Balkon->rowCount(), 2);
    dm.T_Cari->first();
    QCOMPARE(dm.DS_Balkon->rowCount(), 1);
}

// Each row gives a column and a text that cannot be stored in it: letters or a decimal for an
// integer column, or a text longer than the column takes.
void TestStore::conversionErrorKeepsRowEditing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("letters in INTEGER") << "UZUNLUK"
                                        << "12a";
    QTest::newRow("decimal in INTEGER") << "ACISI"
                                        << "1.5";
    QTest::newRow("text too long") << "CAMRENGI" << QString(101, u'x');
}

void TestStore::conversionErrorKeepsRowEditing() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID) VALUES (1)"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)")});
    TDM dm(t.path());
    dm.T_Cephe->append();
    // A good value is set first, so the check after the refused one can see that it was kept.
    dm.T_Cephe->setValue(field, QStringLiteral("7"));
    // The refused text throws at setValue, before any post. It leaves both the state and the
    // earlier value as they were.
    QVERIFY_THROWS_EXCEPTION(vc::Error, dm.T_Cephe->setValue(field, text));
    QVERIFY(dm.T_Cephe->state() == TableState::Insert);
    QCOMPARE(dm.T_Cephe->asString(field), QStringLiteral("7"));
    // The text "7" converts, so the row posts with 7.
    dm.T_Cephe->post();
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT %1 FROM CEPHE").arg(field)), QStringLiteral("7"));
    // The same in edit mode: nothing half-stored.
    dm.T_Cephe->edit();
    QVERIFY_THROWS_EXCEPTION(vc::Error, dm.T_Cephe->setValue(field, text));
    // In edit mode the refusal also keeps the row editing; cancel then drops the edit, and the
    // stored value is still 7.
    QVERIFY(dm.T_Cephe->state() == TableState::Edit);
    dm.T_Cephe->cancel();
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT %1 FROM CEPHE").arg(field)), QStringLiteral("7"));
}

void TestStore::turkishTextRoundTrip() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Upper- and lower-case Turkish letters and a degree sign.
    const QString name = QStringLiteral("İŞĞ ışğüöç ÜÖÇ 90° Köşe");
    {
        TDM dm(t.path());
        dm.T_Cari->append();
        dm.T_Cari->setValue(QStringLiteral("UNVAN"), name);
        dm.T_Cari->post();
        QCOMPARE(dm.T_Cari->asString(QStringLiteral("UNVAN")), name);
    } // program end commits
    TDM dm(t.path());
    // Read back through a new module, not from the row held in memory.
    QCOMPARE(dm.T_Cari->asString(QStringLiteral("UNVAN")), name);
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT OCTET_LENGTH(UNVAN) FROM CARI")),
             QString::number(name.size())); // one byte per character in WIN1254
    // Stored upper-case Turkish compares as typed.
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE UNVAN LIKE '%Köşe%'")),
             QStringLiteral("1"));
}

void TestStore::characterOutsideCodePageIsRefused() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    dm.T_Cari->append();
    // The text holds characters that WIN1254 cannot encode.
    dm.T_Cari->setValue(QStringLiteral("UNVAN"), QStringLiteral("Łódź 中"));
    try {
        // The engine refuses the conversion at post with a transliteration error.
        dm.T_Cari->post();
        QFAIL("post of a text outside WIN1254 succeeded");
    } catch (const vc::Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("transliterate")), qPrintable(e.message()));
    }
    // The failed post keeps the row inserting with nothing stored, and a corrected value can then
    // be posted from the same row.
    QVERIFY(dm.T_Cari->state() == TableState::Insert);
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM CARI")), QStringLiteral("0"));
    dm.T_Cari->setValue(QStringLiteral("UNVAN"), QStringLiteral("Lodz"));
    dm.T_Cari->post();
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT UNVAN FROM CARI")), QStringLiteral("Lodz"));
}

void TestStore::commitRetainingKeepsCursors() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QStringList rows;
    // A thousand customers, more than one batch.
    for (int i = 1; i <= 1000; ++i)
        rows << QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (%1, 'C%1')").arg(i);
    execOn(t.path(), rows);
    TDM dm(t.path());
    QVERIFY(dm.T_Cari->fetchedCount() < 1000); // rows come in batches
    dm.T_Cari->next();
    // Commit retaining keeps the open cursor, so last() can still read the remaining rows. A plain
    // commit ends the cursor, as gridFetchFailureReportedLater shows.
    dm.IBTr.CommitRetaining();
    dm.T_Cari->last();
    QCOMPARE(dm.T_Cari->recordCount(), 1000);
    QCOMPARE(dm.T_Cari->asInt(QStringLiteral("ID")), 1000);
    QVERIFY(dm.T_Cari->locate(QStringLiteral("UNVAN"), QStringLiteral("C777")));
    // Rows are in key order and recNo is one-based, so C777 is record 777.
    QCOMPARE(dm.T_Cari->recNo(), 777);
}

void TestStore::ventHoleForLargeFacadeKey() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID) VALUES (1)"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (40000, 1)")});
    TDM dm(t.path());
    QCOMPARE(dm.T_Cephe->asInt(QStringLiteral("ID")), 40000);
    dm.T_Menfez->append();
    // The vent takes the facade's key as its parent.
    dm.T_Menfez->setValue(QStringLiteral("CEPHEID"), dm.T_Cephe->value(QStringLiteral("ID")));
    dm.T_Menfez->setValue(QStringLiteral("KANATID"), 2);
    dm.T_Menfez->setValue(QStringLiteral("CAP"), 150);
    dm.T_Menfez->post();
    // refresh re-reads from the file, so the check sees the stored key, not the one in memory.
    dm.T_Menfez->refresh();
    QCOMPARE(dm.T_Menfez->recordCount(), 1);
    QCOMPARE(dm.T_Menfez->asInt(QStringLiteral("CEPHEID")), 40000);
}

void TestStore::editAndDeleteRowsWithoutKey() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // Two holes identical in every column: edits and deletes must touch exactly one.
    execOn(t.path(),
           {QStringLiteral("INSERT INTO CARI (ID) VALUES (1)"),
            QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)"),
            QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (1, 1)"),
            QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP) VALUES (1, 1, 80)"),
            QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID, CAP) VALUES (1, 1, 80)")});
    TDM dm(t.path());
    QCOMPARE(dm.T_Menfez->recordCount(), 2);
    dm.T_Menfez->last();
    // Editing the last of the two identical rows must change exactly one of them, so one row with
    // CAP 80 stays.
    dm.T_Menfez->edit();
    dm.T_Menfez->setValue(QStringLiteral("CAP"), QStringLiteral("120"));
    dm.T_Menfez->post();
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT COUNT(*) FROM MENFEZ WHERE CAP = 80")),
             QStringLiteral("1"));
    dm.T_Menfez->first();
    // Deleting the first row removes the one still at 80 and leaves the edited one.
    dm.T_Menfez->remove();
    QCOMPARE(dm.T_Menfez->recordCount(), 1);
    QCOMPARE(dm.T_Menfez->asInt(QStringLiteral("CAP")), 120);
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT CAP FROM MENFEZ")), QStringLiteral("120"));
}

void TestStore::updateRowInPlace() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID) VALUES (1)"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (1, 1)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (2, 1)"),
                      QStringLiteral("INSERT INTO MENFEZ (CEPHEID, KANATID) VALUES (1, 3)")});
    TDM dm(t.path());
    int scrolls = 0;
    // Counts cursor moves, to show that updateRow does not scroll.
    connect(dm.T_Cephe, &Table::afterScroll, this, [&] { ++scrolls; });
    // The row index is zero-based: 1 is the second facade, key 2, while the cursor stays on the
    // first.
    dm.T_Cephe->updateRow(1, {{QStringLiteral("CAMTOPLAM"), QStringLiteral("2908")},
                              {QStringLiteral("CAMUZUNLUK"), QStringLiteral("725\r\n")}});
    QCOMPARE(dm.T_Cephe->recNo(), 1); // the cursor stays, details are not re-read
    QCOMPARE(scrolls, 0);
    // The vent of facade 1 is still listed, so the details were not re-read.
    QCOMPARE(dm.T_Menfez->recordCount(), 1);
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT CAMTOPLAM FROM CEPHE WHERE ID = 2")),
             QStringLiteral("2908"));
    // The cached row shows the new value as well, without a re-read.
    QCOMPARE(dm.T_Cephe->valueAt(1, dm.T_Cephe->fieldIndex(QStringLiteral("CAMTOPLAM"))).toInt(),
             2908);
    // A value that does not convert writes nothing, not even the values before it.
    QVERIFY_THROWS_EXCEPTION(
        vc::Error, dm.T_Cephe->updateRow(0, {{QStringLiteral("CAMTOPLAM"), 5},
                                             {QStringLiteral("UZUNLUK"), QStringLiteral("x")}}));
    QCOMPARE(dm.ExecSQL(QStringLiteral("SELECT CAMTOPLAM FROM CEPHE WHERE ID = 1")), QString());
}

void TestStore::removeWhileGridMovesCursor() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
                      QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (2, 'B')"),
                      QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (3, 'C')")});
    TDM dm(t.path());
    // A listener that moves the cursor while it hears of the removal, as a grid's selection
    // sync does.
    connect(dm.DS_Cari, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [&] { dm.T_Cari->setRecNo(1); });
    // remove() is called on record 2, B.
    dm.T_Cari->setRecNo(2);
    dm.T_Cari->remove();
    // The removed row is B, the row that was current when remove() was called, even though the
    // listener moved the cursor during it.
    QCOMPARE(
        dm.ExecSQL(QStringLiteral("SELECT LIST(UNVAN) FROM (SELECT UNVAN FROM CARI ORDER BY ID)")),
        QStringLiteral("A,C"));
    QCOMPARE(dm.T_Cari->recordCount(), 2);
    // Afterwards the cursor is on the row that followed the removed one.
    QCOMPARE(dm.T_Cari->asString(QStringLiteral("UNVAN")), QStringLiteral("C"));
    dm.T_Cari->first();
    QCOMPARE(dm.T_Cari->asString(QStringLiteral("UNVAN")), QStringLiteral("A"));
}

void TestStore::openFailures_data() {
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing file") << QByteArray() << QStringLiteral("DATA.GDB");
    // 27 is the length of the text, newline included.
    QTest::newRow("not a database") << QByteArray("hello, this is a text file\n", 27)
                                    << QStringLiteral("veritabanı dosyası değil");
    // A 64 KiB text file is refused as not a database, just like the short one.
    QTest::newRow("text file of 64 KiB")
        << QByteArray(65536, 'x') << QStringLiteral("veritabanı dosyası değil");
    // QByteArray("", 0) is not null, so this row does write a file, of zero bytes. It gets the
    // same message naming the file as a missing one.
    QTest::newRow("empty file") << QByteArray("", 0) << QStringLiteral("DATA.GDB");
}

void TestStore::openFailures() {
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    TempDb t(false, false);
    // The test uses isNull rather than isEmpty, so the empty-content row still creates a file.
    if (!content.isNull()) {
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    TDM dm(t.path());
    QVERIFY(!dm.IsOpen());
    QVERIFY2(dm.OpenError().contains(expected), qPrintable(dm.OpenError()));
    // A failed open leaves the tables inactive and the grid with no rows.
    QVERIFY(!dm.T_Cari->isActive());
    QCOMPARE(dm.DS_Cari->rowCount(), 0);
    // Every later data operation reports the error of the open.
    const std::function<void()> operations[] = {
        [&] { dm.T_Cari->append(); },
        [&] { dm.ExecSQL(QStringLiteral("SELECT 1 FROM RDB$DATABASE")); },
        [&] { dm.ExecQuery(QStringLiteral("DELETE FROM CARI")); },
    };
    for (const auto &operation : operations) {
        try {
            operation();
            QFAIL("an operation on a database that is not open succeeded");
        } catch (const vc::Error &e) {
            QCOMPARE(e.message(), dm.OpenError());
        }
    }
}

void TestStore::createRefusesExistingFile() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    const qint64 size = QFileInfo(t.path()).size();
    // Create on an existing file throws and the file keeps its size, so it was not overwritten.
    QVERIFY_THROWS_EXCEPTION(vc::Error, createDatabase(t.path(), true));
    QCOMPARE(QFileInfo(t.path()).size(), size);
    TDM dm(t.path());
    // The untouched file still opens.
    QVERIFY(dm.IsOpen());
}

void TestStore::demoCatalogue() {
    TempDb t(true);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    TDM dm(t.path());
    QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
    QCOMPARE(dm.T_Seri->recordCount(), 2);
    // Locating the series with BALKON 1 makes its four covers current; the series with BALKON 0
    // also has four covers.
    QVERIFY(dm.T_Seri->locate(QStringLiteral("BALKON"), 1));
    QCOMPARE(dm.T_Seri->asInt(QStringLiteral("ID")), 1);
    QCOMPARE(dm.T_Kapak->recordCount(), 4);
    QVERIFY(dm.T_Seri->locate(QStringLiteral("BALKON"), 0));
    QVERIFY(!dm.T_Seri->asString(QStringLiteral("HOROZKULP")).isEmpty());
    QCOMPARE(dm.T_Kapak->recordCount(), 4);
    // Settings from the demo row.
    QCOMPARE(dm.T_Ayar->asInt(QStringLiteral("TESLIMGUNSURE")), 12);
    QCOMPARE(dm.T_Ayar->asInt(QStringLiteral("KANATUZUNLUK")), 700);
    // CAMRENGI stores a list, with CRLF between entries.
    const QStringList colours =
        dm.T_Ayar->asString(QStringLiteral("CAMRENGI")).split(QStringLiteral("\r\n"));
    QVERIFY(colours.contains(QStringLiteral("FÜME")) && colours.contains(QStringLiteral("MAVİ")));
    QCOMPARE(dm.T_SeriBaslikList->recordCount(), 2);
    QVERIFY(dm.T_SeriList->recordCount() == 1);
    QVERIFY(!dm.T_Ayar->asString(QStringLiteral("CONTALI")).isEmpty());
}

void TestStore::editModeHooks() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID) VALUES (1)"),
                      QStringLiteral("INSERT INTO CARI (ID) VALUES (2)"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (1, 2)"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (2, 2)"),
                      QStringLiteral("INSERT INTO CEPHE (ID, BALKONID) VALUES (1, 1)")});
    TDM dm(t.path()); // no main window: the handlers do nothing
    int cari = 0, balkon = 0, cephe = 0;
    // The customer hook moves the balcony cursor, and that move must in turn re-read the facades.
    dm.OnCariMoved = [&] {
        ++cari;
        dm.T_Balkon->last();
    };
    dm.OnBalkonMoved = [&] { ++balkon; };
    dm.OnCepheMoved = [&] { ++cephe; };
    dm.T_Cari->next();
    // At least once, because one move may raise a hook more than once.
    QVERIFY(cari >= 1);
    QVERIFY(balkon >= 1);
    // The customer's newest balcony is current, and its facades were re-read.
    QCOMPARE(dm.T_Balkon->asInt(QStringLiteral("ID")), 2);
    QCOMPARE(dm.T_Cephe->recordCount(), 0);
    // Balcony 1 holds the one facade.
    dm.T_Balkon->first();
    QVERIFY(cephe >= 1);
    QCOMPARE(dm.T_Cephe->recordCount(), 1);
}

void TestStore::clientObjectsReleased() {
    TempDb t(true);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')"),
                      QStringLiteral("INSERT INTO BALKON (ID, CARIID) VALUES (1, 1)")});
    // Starts counting the client library's status and provider objects; before is the snapshot to
    // subtract from.
    vc::test::countClientObjects();
    const vc::test::ClientCounts before = vc::test::clientCounts();
    {
        // Attaching to a file that does not exist fails.
        Database missing;
        QVERIFY_THROWS_EXCEPTION(vc::Error, missing.attach(t.dir() + QStringLiteral("/YOK.GDB"),
                                                           LocalDb::user(), LocalDb::password()));

        TDM dm(t.path());
        QVERIFY2(dm.IsOpen(), qPrintable(dm.OpenError()));
        // Two hundred appends and posts, each one a round of client calls.
        for (int i = 0; i < 200; ++i) {
            dm.T_Cephe->append();
            dm.T_Cephe->setValue(QStringLiteral("UZUNLUK"), 1000 + i);
            dm.T_Cephe->post();
        }
        // Many fetches: every row read again by a cursor of its own.
        Statement s(dm.db(), QStringLiteral("SELECT ID, UZUNLUK FROM CEPHE"));
        s.open();
        int rows = 0;
        while (s.fetch())
            ++rows;
        QCOMPARE(rows, 200);
        // Blobs are read through a blob object of their own.
        Statement b(dm.db(), QStringLiteral(
                                 "SELECT CAST(UNVAN || ' metin' AS BLOB SUB_TYPE TEXT) FROM CARI"));
        b.open();
        QVERIFY(b.fetch());
        QCOMPARE(b.value(0).toString(), QStringLiteral("A metin"));
        // Failing calls: a statement that does not prepare, a conversion the server refuses, a
        // post the server refuses.
        for (int i = 0; i < 20; ++i) {
            QVERIFY_THROWS_EXCEPTION(vc::Error,
                                     Statement(dm.db(), QStringLiteral("SELECT NOSUCH FROM CARI")));
            QVERIFY_THROWS_EXCEPTION(
                vc::Error,
                dm.db().exec(QStringLiteral("UPDATE CARI SET ID = ?"), {QStringLiteral("abc")}));
        }
        dm.T_Cari->append();
        dm.T_Cari->setValue(QStringLiteral("UNVAN"), QStringLiteral("Łódź 中"));
        QVERIFY_THROWS_EXCEPTION(vc::Error, dm.T_Cari->post());
        // The refused post leaves the row inserting, so cancel drops it.
        dm.T_Cari->cancel();
    }
    // Taken after the block has closed, once the module, the statements and the connections inside
    // it are destroyed.
    const vc::test::ClientCounts &after = vc::test::clientCounts();
    const long obtained = after.statusObtained - before.statusObtained;
    const long disposed = after.statusDisposed - before.statusDisposed;
    qInfo("status objects: %ld obtained, %ld disposed; providers: %ld obtained, %ld released",
          obtained, disposed, after.providerObtained - before.providerObtained,
          after.providerReleased - before.providerReleased);
    // Hundreds of status objects passed through, and every one obtained must have been disposed.
    // Two providers were obtained, and both must have been released.
    QVERIFY(obtained > 400);
    QCOMPARE(disposed, obtained);
    QCOMPARE(after.providerObtained - before.providerObtained, 2L);
    QCOMPARE(after.providerReleased - before.providerReleased, 2L);
}

void TestStore::damagedFile_data() {
    QTest::addColumn<int>("page");       // 8 KiB page overwritten; -1: the whole file
    QTest::addColumn<bool>("random");    // random bytes, else zeros
    QTest::addColumn<QString>("engine"); // the engine's words, kept as the detail
    // Page -1 overwrites the whole file.
    QTest::newRow("file of random bytes") << -1 << true << "not a valid database";
    QTest::newRow("header page") << 0 << true << "not a valid database";
    QTest::newRow("page that looks encrypted") << 8 << true << "Missing crypt plugin";
    QTest::newRow("character sets lost") << 60 << false << "CHARACTER SET UTF8 is not defined";
    QTest::newRow("data page") << 148 << true << "wrong type";
}

void TestStore::damagedFile() {
    QFETCH(int, page);
    QFETCH(bool, random);
    QFETCH(QString, engine);
    TempDb t(true);
    QVERIFY2(t.ok(), qPrintable(t.error()));
    {
        // Opened once first, so the file is damaged only after the program has left it as it
        // normally does.
        TDM dm(t.path()); // a file as the program leaves it
        QVERIFY(dm.IsOpen());
    }
    {
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        // The file must reach past the page: page 148 needs at least 149 × 8192 = 1,220,608 bytes.
        QVERIFY(qint64(page + 1) * 8192 <= size);
        // For page -1 the buffer covers the whole file.
        QByteArray bytes(page < 0 ? int(size) : 8192, '\0');
        if (random) {
            // Seeded with the page number, or with 1 for the whole-file row, so the same bytes are
            // written on every run.
            QRandomGenerator g(quint32(std::max(page, 1)));
            for (char &c : bytes)
                c = char(g.generate());
        }
        // Page n starts at byte n × 8192, so page 8 starts at byte 65536.
        QVERIFY(f.seek(page < 0 ? 0 : qint64(page) * 8192));
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    TDM dm(t.path());
    QVERIFY(!dm.IsOpen());
    // The message must name the file by its full native path.
    const QString full = QDir::toNativeSeparators(QFileInfo(t.path()).absoluteFilePath());
    const QString text = dm.OpenError();
    // Turkish first: the file, that it is damaged, how to restore it; the engine's words after.
    QVERIFY2(text.startsWith(QStringLiteral("Veritabanı dosyası bozuk")), qPrintable(text));
    QVERIFY2(text.contains(full), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("yedek")), qPrintable(text));
    // The engine's words must come after the Turkish restart advice.
    QVERIFY2(text.indexOf(engine) > text.indexOf(QStringLiteral("yeniden başlatın")),
             qPrintable(text));
}

void TestStore::upgradeFailureIsReported() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    // A file whose series table was lost: the upgrade cannot add its columns.
    execOn(t.path(), {QStringLiteral("DROP TABLE KAPAK")});
    execOn(t.path(), {QStringLiteral("DROP TABLE SERI")});
    TDM dm(t.path());
    // The upgrade meets the missing SERI table, and the open fails with a message naming it,
    // leaving the tables inactive.
    QVERIFY(!dm.IsOpen());
    QVERIFY2(dm.OpenError().contains(QStringLiteral("SERI")), qPrintable(dm.OpenError()));
    QVERIFY(!dm.T_Cari->isActive());
}

void TestStore::gridFetchFailureReportedLater() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    QStringList rows;
    for (int i = 1; i <= 500; ++i)
        rows << QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (%1, 'C%1')").arg(i);
    execOn(t.path(), rows);
    TDM dm(t.path());
    // 500 rows are more than the first batch, so the grid can fetch more.
    QVERIFY(dm.DS_Cari->canFetchMore(QModelIndex()));
    const int before = dm.T_Cari->fetchedCount();
    // The cursor ends with its transaction: the grid's next fetch fails.
    dm.db().commit();
    dm.db().startTransaction();
    dm.DS_Cari->fetchMore(QModelIndex()); // never throws into the view
    // The failed fetch adds no rows and stops further fetches.
    QCOMPARE(dm.T_Cari->fetchedCount(), before);
    QVERIFY(!dm.DS_Cari->canFetchMore(QModelIndex()));
    // The next operation on the table reports it, once.
    QVERIFY_THROWS_EXCEPTION(vc::Error, dm.T_Cari->next());
    // The error is reported only once: the next call moves from record 1 to 2.
    dm.T_Cari->next();
    QCOMPARE(dm.T_Cari->recNo(), 2);
    // refresh reopens the table in the new transaction and reads all 500 rows.
    dm.T_Cari->refresh();
    QCOMPARE(dm.T_Cari->recordCount(), 500);
}

void TestStore::newRecordFailureCancelsInsert() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    execOn(t.path(), {QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'A')")});
    TDM dm(t.path());
    // The key of a new row cannot be read (the new-record handler fails).
    auto failing = connect(dm.T_Cari, &Table::newRecord, this,
                           [] { throw vc::Error(QStringLiteral("anahtar okunamadı")); });
    // The handler's exception comes out of append() and the insert is cancelled, so the table
    // browses again on customer A.
    QVERIFY_THROWS_EXCEPTION(vc::Error, dm.T_Cari->append());
    QVERIFY(dm.T_Cari->state() == TableState::Browse);
    QCOMPARE(dm.T_Cari->asString(QStringLiteral("UNVAN")), QStringLiteral("A"));
    // Without the failing handler, append works again.
    disconnect(failing);
    dm.T_Cari->append();
    // Key 2 went to the insert that failed; a generator's key is never handed out twice.
    QCOMPARE(dm.T_Cari->asInt(QStringLiteral("ID")), 3);
    dm.T_Cari->cancel();
}

// After the upgrade the longest possible facade row still fits one 8 KB page: a wider row
// makes every update of a facade about a hundred times slower (the engine fragments it).
void TestStore::facadeRowFitsOnePage() {
    TempDb t;
    QVERIFY2(t.ok(), qPrintable(t.error()));
    {
        // One start runs the upgrade.
        TDM dm(t.path());
        QVERIFY(dm.IsOpen());
    }
    // The sum of the declared byte lengths of every CEPHE column; in WIN1254 one character is one
    // byte.
    const int bytes =
        committed(t.path(),
                  QStringLiteral("SELECT SUM(F.RDB$FIELD_LENGTH) FROM RDB$RELATION_FIELDS "
                                 "R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
                                 "R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = 'CEPHE'"))
            .toInt();
    // The sum must stay under 8000 to fit one 8 KB page.
    QVERIFY2(bytes > 4000 && bytes < 8000, qPrintable(QString::number(bytes)));
    // CAMUZUNLUK holds 1500 characters.
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM "
                                                "RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                                                "F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE "
                                                "R.RDB$RELATION_NAME = 'CEPHE' AND "
                                                "R.RDB$FIELD_NAME = 'CAMUZUNLUK'")),
             QStringLiteral("1500"));
}

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
