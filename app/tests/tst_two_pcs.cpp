// The main window when another PC works on the same database at the same time (a second
// attachment of this process plays the other PC): a facade changed, deleted or being written
// there, a lost connection with a facade typed into the form, and the customer page showing
// the other PC's new cards when it is shown again.
#include "app/Main.h"
#include "app/Startup.h"
#include "design/ui/CepheFormu.h"
#include "records/CustomerPage.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace vc;
using namespace vc::app;
using vc::test::committed;
using vc::test::MessageAnswers;
using vc::test::TempDb;

namespace {

template <class T> T *child(QWidget *w, const char *name) {
    T *c = w->findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Customer 1 "Akın" with balcony 1 (demo series 1) of facades 1 (1000 mm) and 2 (2000 mm),
// customer 2 "Zeynep"; the balcony opened on page 1 with "Seç".
std::unique_ptr<Program> openBalkon() {
    auto p = startProgram();
    auto *dm = p->dm.get();
    const QStringList sql = {
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (1, 'Akın')"),
        QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (2, 'Zeynep')"),
        QStringLiteral("INSERT INTO BALKON (ID, CARIID, BALKONID, ACIKLAMA) VALUES (1, 1, 1, "
                       "'Ön')"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI) VALUES (1, 1, 1, 1, "
                       "1000, 1500, 2, 0, 0, 1)"),
        QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, YUKSEKLIK, "
                       "SOLKANATSAYISI, SAGKANATSAYISI, ACISI, BALKONSISTEMI) VALUES (2, 1, 2, 1, "
                       "2000, 1500, 0, 2, 0, 1)")};
    for (const QString &s : sql)
        if (!dm->ExecQuery(s))
            qFatal("seed failed: %s", qPrintable(s));
    dm->IBTr.CommitRetaining();
    dm->T_Cari->open();
    if (!dm->T_Cari->locate(QStringLiteral("ID"), 1))
        qFatal("customer 1 not listed");
    p->mainWindow->show();
    child<QPushButton>(p->mainWindow.get(), "RzBitBtn6")->click();
    return p;
}

// The other PC: an attachment of its own to the same database.
struct OtherPc {
    store::Database db;
    explicit OtherPc(const QString &path) {
        db.attach(path, store::LocalDb::user(), store::LocalDb::password());
        db.startTransaction();
    }
    void run(const QString &sql, bool commit = true) {
        db.exec(sql);
        if (commit)
            db.commitRetaining();
    }
};

QString text(QWidget *w, const char *name) {
    return child<QLineEdit>(w, name)->text();
}

} // namespace

class TestTwoPcs : public QObject {
    Q_OBJECT
private slots:
    void changeOfFacadeOtherPcTouched_data();
    void changeOfFacadeOtherPcTouched();
    void lostConnectionKeepsTypedFacade();
    void recalculationAfterOtherPcsChange();
    void activationWhileUnreachable();
    void deleteOfCardOtherPcChanged();
    void customerPageShowsOtherPcsCards_data();
    void customerPageShowsOtherPcsCards();
};

void TestTwoPcs::changeOfFacadeOtherPcTouched_data() {
    QTest::addColumn<QString>("other");     // what the other PC does to facade 1
    QTest::addColumn<bool>("otherCommits"); // finished (committed) or still writing
    QTest::addColumn<QString>("message");   // start of the message shown here
    QTest::addColumn<QString>("box");       // the length box afterwards
    QTest::addColumn<QString>("button");    // the save button afterwards
    QTest::addColumn<QString>("stored");    // facade 1's length stored afterwards
    QTest::newRow("changed there") << "UPDATE CEPHE SET UZUNLUK = 3100 WHERE ID = 1" << true
                                   << "Bu kayıt başka bir bilgisayarda değiştirildi."
                                   << "3100"
                                   << "Düzelt"
                                   << "3100";
    QTest::newRow("deleted there")
        << "DELETE FROM CEPHE WHERE ID = 1" << true << "Bu kayıt başka bir bilgisayarda silindi."
        << "2500"
        << "Cephe Ekle"
        << "";
    QTest::newRow("being written there") << "UPDATE CEPHE SET UZUNLUK = 3100 WHERE ID = 1" << false
                                         << "Bu kayıt şu anda başka bir bilgisayarda değiştiriliyor"
                                         << "2500"
                                         << "Düzelt"
                                         << "1000";
}

void TestTwoPcs::changeOfFacadeOtherPcTouched() {
    QFETCH(QString, other);
    QFETCH(bool, otherCommits);
    QFETCH(QString, message);
    QFETCH(QString, box);
    QFETCH(QString, button);
    QFETCH(QString, stored);
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain *w = p->mainWindow.get();
    OtherPc pc(t.path());

    // Facade 1 chosen here, a new length typed; meanwhile the other PC acts on it.
    QVERIFY(w->CepheForm->CepheSec(1));
    child<QLineEdit>(w, "cxTextEdit10")->setText(QStringLiteral("2500"));
    pc.run(other, otherCommits);
    child<QPushButton>(w, "RzBitBtn7")->click();

    QCOMPARE(answers.count(), 1);
    QVERIFY2(answers.last().startsWith(message), qPrintable(answers.last()));
    QCOMPARE(text(w, "cxTextEdit10"), box);
    QCOMPARE(child<QPushButton>(w, "RzBitBtn7")->text(), button);
    QCOMPARE(w->SiparisDuzelt, button == QStringLiteral("Düzelt"));
    if (!otherCommits)
        pc.db.commitRetaining();
    const QString f1 = QStringLiteral("SELECT UZUNLUK FROM CEPHE WHERE ID = 1");
    QCOMPARE(committed(t.path(), f1), otherCommits ? stored : QStringLiteral("3100"));
    // This PC's other facade is untouched.
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT UZUNLUK FROM CEPHE WHERE ID = 2")),
             QStringLiteral("2000"));

    // Saved again, the form stores what it holds now: the change entered again over the
    // re-read facade, or the deleted facade added anew.
    if (otherCommits) {
        child<QLineEdit>(w, "cxTextEdit10")->setText(QStringLiteral("2600"));
        child<QPushButton>(w, "RzBitBtn7")->click();
        QCOMPARE(answers.count(), 1);
        QCOMPARE(committed(t.path(), QStringLiteral("SELECT LIST(UZUNLUK, ' ') FROM (SELECT "
                                                    "UZUNLUK FROM CEPHE ORDER BY UZUNLUK)")),
                 QStringLiteral("2000 2600"));
    }
}

void TestTwoPcs::lostConnectionKeepsTypedFacade() {
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain *w = p->mainWindow.get();
    OtherPc pc(t.path());
    QVERIFY(w->CepheForm->CepheSec(2));

    // The connection ends and the database cannot be reached (the server is down).
    const QString mine = p->dm->ExecSQL(QStringLiteral("SELECT CURRENT_CONNECTION FROM "
                                                       "RDB$DATABASE"));
    pc.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ") + mine);
    pc.db.commit();
    pc.db.detach(); // the engine lets go of the file once the ended attachment is released
    const QString away = t.path() + QStringLiteral(".away");
    QVERIFY(QFile::rename(t.path(), away));

    child<QLineEdit>(w, "cxTextEdit10")->setText(QStringLiteral("2700"));
    child<QLineEdit>(w, "cxTextEdit13")->setText(QStringLiteral("3"));
    child<QPushButton>(w, "RzBitBtn7")->click();
    QCOMPARE(answers.count(), 1);
    // Nothing lost from the form, the change mode kept.
    QCOMPARE(text(w, "cxTextEdit10"), QStringLiteral("2700"));
    QCOMPARE(text(w, "cxTextEdit13"), QStringLiteral("3"));
    QVERIFY(w->SiparisDuzelt);
    QCOMPARE(child<QPushButton>(w, "RzBitBtn7")->text(), QStringLiteral("Düzelt"));

    // Reachable again: the same click connects again and stores the typed facade.
    QVERIFY(QFile::rename(away, t.path()));
    child<QPushButton>(w, "RzBitBtn7")->click();
    QCOMPARE(answers.count(), 1);
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT UZUNLUK || ':' || (SOLKANATSAYISI + "
                                                "SAGKANATSAYISI) FROM CEPHE WHERE ID = 2")),
             QStringLiteral("2700:3"));
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT UZUNLUK FROM CEPHE WHERE ID = 1")),
             QStringLiteral("1000"));
    QCOMPARE(p->dm->T_Cephe->recordCount(), 2);
}

void TestTwoPcs::recalculationAfterOtherPcsChange() {
    // The other PC lengthens facade 1 after this PC drew the balcony: "Yeniden Hesapla" here
    // calculates what is stored now, without a message, and stores its results.
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain *w = p->mainWindow.get();
    OtherPc pc(t.path());
    const QString camlar = QStringLiteral("SELECT CAMUZUNLUK FROM CEPHE WHERE ID = 1");
    p->dm->IBTr.CommitRetaining(); // the drawing's results of "Seç"
    const QString once = committed(t.path(), camlar);
    QVERIFY(!once.isEmpty());
    pc.run(QStringLiteral("UPDATE CEPHE SET UZUNLUK = 3000 WHERE ID = 1"));
    w->RzBitBtn15Click();
    QCOMPARE(answers.count(), 0);
    QCOMPARE(p->dm->T_Cephe->recordCount(), 2);
    QVERIFY(p->dm->T_Cephe->locate(QStringLiteral("ID"), 1));
    QCOMPARE(p->dm->T_Cephe->asString(QStringLiteral("UZUNLUK")), QStringLiteral("3000"));
    p->dm->IBTr.CommitRetaining();
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT UZUNLUK FROM CEPHE WHERE ID = 1")),
             QStringLiteral("3000"));
    const QString sonra = committed(t.path(), camlar);
    QVERIFY(!sonra.isEmpty());
    QVERIFY2(sonra != once, qPrintable(sonra)); // wider panels for the longer facade
}

void TestTwoPcs::activationWhileUnreachable() {
    // Becoming active again while the database cannot be reached asks nothing of the user (a
    // message box would make the window active again, and so on): the caption says it, and
    // the next activation with the database back reads the lists and restores the caption.
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain *w = p->mainWindow.get();
    w->ShowPage(0);
    const QString caption = w->windowTitle();
    {
        OtherPc pc(t.path());
        const QString mine =
            p->dm->ExecSQL(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        pc.run(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ") + mine);
        pc.run(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (70, 'Yeni')"));
        pc.db.commit();
    }
    const QString away = t.path() + QStringLiteral(".away");
    QVERIFY(QFile::rename(t.path(), away));
    w->DigerBilgisayarlardanYenile(true);
    QCOMPARE(answers.count(), 0);
    QVERIFY(w->windowTitle() != caption);
    QVERIFY(QFile::rename(away, t.path()));
    w->DigerBilgisayarlardanYenile(true);
    QCOMPARE(answers.count(), 0);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(p->dm->T_Cari->recordCount(), 3);
    QCOMPARE(p->dm->T_Cari->asInt(QStringLiteral("ID")), 1); // still the customer chosen
}

void TestTwoPcs::deleteOfCardOtherPcChanged() {
    // The other PC corrects Akın's card after this PC listed it: deleting the card here
    // deletes nothing (neither the card nor its balcony and facades) and says why.
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain *w = p->mainWindow.get();
    w->ShowPage(0);
    QVERIFY(p->dm->T_Cari->locate(QStringLiteral("ID"), 1));
    OtherPc pc(t.path());
    pc.run(QStringLiteral("UPDATE CARI SET UNVAN = 'Akın Yapı' WHERE ID = 1"));
    answers.queue(true); // "Emin misiniz?"
    w->CariSayfasi->Sil1Click();
    QCOMPARE(answers.count(), 2);
    QVERIFY2(answers.last().contains(QStringLiteral("Bu kayıt başka bir bilgisayarda "
                                                    "değiştirildi.")),
             qPrintable(answers.last()));
    QCOMPARE(committed(t.path(), QStringLiteral("SELECT (SELECT COUNT(*) FROM CARI) || ':' || "
                                                "(SELECT COUNT(*) FROM BALKON) || ':' || (SELECT "
                                                "COUNT(*) FROM CEPHE) FROM RDB$DATABASE")),
             QStringLiteral("2:1:2"));
    QCOMPARE(p->dm->T_Cari->asString(QStringLiteral("UNVAN")), QStringLiteral("Akın Yapı"));
}

void TestTwoPcs::customerPageShowsOtherPcsCards_data() {
    QTest::addColumn<bool>("byActivation"); // else by going back to the customer page
    QTest::newRow("back to the customer page") << false;
    QTest::newRow("window activated again") << true;
}

void TestTwoPcs::customerPageShowsOtherPcsCards() {
    QFETCH(bool, byActivation);
    TempDb t(true);
    MessageAnswers answers;
    auto p = openBalkon();
    TFormMain *w = p->mainWindow.get();
    store::TDM *dm = p->dm.get();
    OtherPc pc(t.path());
    if (byActivation)
        w->ShowPage(0);
    // Searching "Ak" lists Akın only; Akın is current.
    child<QLineEdit>(w, "cxTextEdit11")->setText(QStringLiteral("Ak"));
    QVERIFY(dm->T_Cari->locate(QStringLiteral("ID"), 1));
    QCOMPARE(dm->T_Cari->recordCount(), 1);
    QCOMPARE(dm->T_Balkon->recordCount(), 1);

    // The other PC adds a card found by the search, one not found, and a balcony of Akın.
    pc.run(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (50, 'Akdeniz Cam')"));
    pc.run(QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (51, 'Deniz')"));
    pc.run(QStringLiteral("INSERT INTO BALKON (ID, CARIID, ACIKLAMA) VALUES (60, 1, 'Arka')"));
    QCOMPARE(dm->T_Cari->recordCount(), 1);

    if (byActivation) {
        QApplication::setActiveWindow(w);
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(w, &activated);
        QTRY_COMPARE(dm->T_Cari->recordCount(), 2);
    } else {
        w->RzBitBtn2Click(); // "Geri" from the balcony page
        QCOMPARE(w->CurrentPage(), 0);
    }
    QCOMPARE(answers.count(), 0);
    QCOMPARE(dm->T_Cari->recordCount(), 2);
    QCOMPARE(dm->T_Cari->asInt(QStringLiteral("ID")), 1); // still Akın
    QCOMPARE(text(w, "cxTextEdit11"), QStringLiteral("Ak"));
    QCOMPARE(dm->T_Balkon->recordCount(), 2);
    QCOMPARE(child<QTableView>(w, "cxGrid1")->model()->rowCount(), 2);
    QCOMPARE(child<QTableView>(w, "cxGrid2")->model()->rowCount(), 2);
}

QTEST_MAIN(TestTwoPcs)
#include "tst_two_pcs.moc"
