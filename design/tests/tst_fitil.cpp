/*
 * Table-driven checks of GetFitilBilgileri, which turns a system's facades into an ordered list of
 * "code=count" pieces plus a Kulp text, and of FitilMetni, which looks one code up in such a list.
 * The helpers cephe and girdi build a CepheRow and a FitilInput by hand, with system "1", series
 * 1, a BALKON value and a FITILHESAPTIPI. fitil_data gives, for each case, the exact list and Kulp
 * text expected. failureKeepsCounted shows what a failed count still returns.
 */
#include "design/Fitil.h"

#include <QtTest>

using namespace vc;
using namespace vc::design;

// Registers FitilInput with Qt's meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(vc::design::FitilInput)

namespace {

// Fills only the fields the count cases vary. BALKONSISTEMI is fixed at 1, and sistemNo defaults
// to "1", the system girdi selects, so passing "2" makes a facade of another system.
CepheRow cephe(int id, int sol, int sag, int acisi, const QString &sabit = {},
               const QString &kulp = {}, const char *sistemNo = "1") {
    CepheRow c;
    c.ID = id;
    c.SISTEMNO = QString::fromLatin1(sistemNo);
    c.SOLKANATSAYISI = sol;
    c.SAGKANATSAYISI = sag;
    c.ACISI = acisi;
    c.BALKONSISTEMI = 1;
    c.SABIT = sabit;
    c.KULP = kulp;
    return c;
}

// BALKON picks folding or sliding through the constants below, and tip is stored as
// FITILHESAPTIPI.
FitilInput girdi(int balkon, int tip, std::vector<CepheRow> cepheler) {
    FitilInput in;
    in.cepheler = std::move(cepheler);
    in.sistemNo = QStringLiteral("1");
    in.seri.ID = 1;
    in.seri.BALKON = balkon;
    in.seri.FITILHESAPTIPI = tip;
    return in;
}

// The BALKON values the row names call folding (1) and sliding (0).
constexpr int Katlanir = 1;
constexpr int Surme = 0;

} // namespace

class TestFitil : public QObject {
    Q_OBJECT
private slots:
    void fitil_data();
    void fitil();
    void failureKeepsCounted();
    void FitilMetni_data();
    void FitilMetni();
};

void TestFitil::fitil_data() {
    // expected is compared as an ordered QStringList, and kulp is the exact Kulp text, '' when no
    // handle text applies.
    QTest::addColumn<FitilInput>("input");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("kulp");

    // Folding, t = 1: types 3 1 1 1.
    QTest::newRow("folding t1 four left")
        << girdi(Katlanir, 1, {cephe(1, 4, 0, 0)})
        << QStringList{"D=2", "T=3", "KP=1", "U=2", "BH=2"} << "''";
    // Folding, t = 1, right group: types 2 2 4.
    QTest::newRow("folding t1 three right")
        << girdi(Katlanir, 1, {cephe(1, 0, 3, 0)})
        << QStringList{"D=2", "T=3", "U=1", "BH=1", "KP=1"} << "''";
    // Folding, t = 5, a fixed panel keeps its group type: types 3 1 1.
    QTest::newRow("folding t5 fixed panel") << girdi(Katlanir, 5, {cephe(1, 3, 0, 0, "090")})
                                            << QStringList{"D=2", "U=3", "T=2", "BH=1"} << "''";
    // Folding series give no joint pieces for the sliding types.
    QTest::newRow("folding t3 only ends")
        << girdi(Katlanir, 3, {cephe(1, 4, 0, 0)}) << QStringList{"KP=4"} << "''";
    // Sliding, t = 3: types 1 1 2 2.
    QTest::newRow("sliding t3 two and two")
        << girdi(Surme, 3, {cephe(1, 2, 2, 0)}) << QStringList{"KP=6", "SF=4"} << "''";
    // Sliding series give no joint pieces for the folding types.
    QTest::newRow("sliding t1 only ends")
        << girdi(Surme, 1, {cephe(1, 2, 2, 0)}) << QStringList{"D=2", "T=2"} << "''";
    // Sliding, own codes are the type: 1 9 1 2.
    QTest::newRow("sliding t4 own codes")
        << girdi(Surme, 4, {cephe(1, 2, 2, 0, "0910")}) << QStringList{"KP=4", "KPK=2"} << "''";

    // Corners: the first facade ends in a corner, the last in the end pieces; the first panel
    // of a facade forms no joint with the facade before.
    QTest::newRow("folding t1 corner 90")
        << girdi(Katlanir, 1, {cephe(1, 2, 0, 90), cephe(2, 2, 0, 0)})
        << QStringList{"D=2", "T=3", "KP=1", "90=1", "U=2", "BH=1"} << "''";
    // At 180 the list loses 90=1 and U drops from 2 to 1 compared with the 90-degree case above. A
    // straight joint is counted as no corner.
    QTest::newRow("folding t1 straight joint 180")
        << girdi(Katlanir, 1, {cephe(1, 2, 0, 180), cephe(2, 2, 0, 0)})
        << QStringList{"D=2", "T=3", "KP=1", "U=1", "BH=1"} << "''";
    // Facade 9 of system "2" sits between the two system-1 facades. The expected list equals the
    // 90-degree case, so that facade is left out and does not break the corner.
    QTest::newRow("other system in between is skipped")
        << girdi(Katlanir, 1,
                 {cephe(1, 2, 0, 90), cephe(9, 5, 0, 90, {}, {}, "2"), cephe(2, 2, 0, 0)})
        << QStringList{"D=2", "T=3", "KP=1", "90=1", "U=2", "BH=1"} << "''";
    // Angles for type 2: -130 and 130 both give 135=2, -100 and 250 give 90=1, and 200 and 60 give
    // no corner piece. For these values, the sign of the angle does not change the result.
    const struct {
        int aci;
        QStringList expected;
    } kose[] = {
        {-130, {"D=2", "T=2", "135=2", "BH=1"}}, {-100, {"D=2", "T=2", "90=1", "BH=1"}},
        {130, {"D=2", "T=2", "135=2", "BH=1"}},  {250, {"D=2", "T=2", "90=1", "BH=1"}},
        {200, {"D=2", "T=2", "BH=1"}},           {60, {"D=2", "T=2", "BH=1"}},
    };
    // addRow formats each angle into its own row name, so the six rows stay distinct.
    for (const auto &c : kose) {
        QTest::addRow("folding t2 corner %d", c.aci)
            << girdi(Katlanir, 2, {cephe(1, 2, 0, c.aci), cephe(2, 2, 0, 0)}) << c.expected << "''";
    }
    QTest::newRow("sliding t3 corner -100")
        << girdi(Surme, 3, {cephe(1, 1, 1, -100), cephe(2, 1, 1, 0)}) << QStringList{"KP=9", "90=1"}
        << "''";
    // At 135 with type 7, only KP and KPK appear, and there is no corner code.
    QTest::newRow("sliding t7 corner 135 gives nothing")
        << girdi(Surme, 7, {cephe(1, 1, 1, 135), cephe(2, 1, 1, 0)}) << QStringList{"KP=6", "KPK=2"}
        << "''";
    QTest::newRow("folding t5 corner 90")
        << girdi(Katlanir, 5, {cephe(1, 1, 0, 90), cephe(2, 1, 0, 0)})
        << QStringList{"D=2", "U=2", "90=1", "T=1"} << "''";

    // Handle type of t = 6 from the first facade's KULP.
    QTest::newRow("t6 handles 1 and 3")
        << girdi(Surme, 6, {cephe(1, 1, 1, 0, {}, "0103"), cephe(2, 1, 1, 0)})
        << QStringList{"KP=6"} << "'(ŞIKŞIK KULP)'";
    QTest::newRow("t6 horoz doubles the end pieces")
        << girdi(Surme, 6, {cephe(1, 1, 1, 0, {}, "1")}) << QStringList{"KP=6"} << "'(HOROZ KULP)'";
    QTest::newRow("t6 marti") << girdi(Surme, 6, {cephe(1, 1, 1, 0, {}, "22")})
                              << QStringList{"KP=4"} << "'(MARTI KULP)'";
    // Only the first facade's KULP sets the handle text, so a handle on facade 2 leaves Kulp as
    // ''.
    QTest::newRow("t6 handle only on a later facade")
        << girdi(Surme, 6, {cephe(1, 1, 0, 0), cephe(2, 1, 0, 0, {}, "1")}) << QStringList{"KP=2"}
        << "''";
    // KULP '3' on a type-3 series still gives Kulp ''.
    QTest::newRow("handle text only for t6")
        << girdi(Surme, 3, {cephe(1, 1, 1, 0, {}, "3")}) << QStringList{"KP=6"} << "''";

    // FITILHESAPTIPI 0 gives an empty list even with a corner, and the result still counts as ok.
    QTest::newRow("unknown type counts nothing")
        << girdi(Surme, 0, {cephe(1, 2, 2, 90), cephe(2, 2, 0, 0)}) << QStringList{} << "''";
    // No facade belongs to system "1", so the count succeeds with an empty list.
    QTest::newRow("empty system") << girdi(Katlanir, 1, {cephe(9, 2, 0, 0, {}, {}, "2")})
                                  << QStringList{} << "''";
}

// Every row must succeed. QCOMPARE on QStringList checks the order of codes as well as their
// counts.
void TestFitil::fitil() {
    QFETCH(FitilInput, input);
    QFETCH(QStringList, expected);
    QFETCH(QString, kulp);
    const FitilResult r = GetFitilBilgileri(input);
    QVERIFY2(r.ok(), qPrintable(r.message()));
    QCOMPARE(r.Fitil, expected);
    QCOMPARE(r.Kulp, kulp);
}

// A code that is not a digit stops the count of a sliding series after the start pieces.
void TestFitil::failureKeepsCounted() {
    // With SABIT '0x' on a two-panel sliding facade of type 3, the result fails with a message
    // quoting 'x'. Fitil still holds the KP=2 counted before the stop, and Kulp is left empty.
    const FitilResult r = GetFitilBilgileri(girdi(Surme, 3, {cephe(1, 2, 0, 0, "0x")}));
    QVERIFY(!r.ok());
    QVERIFY(r.message().contains(u'x'));
    QCOMPARE(r.Fitil, QStringList{"KP=2"});
    QVERIFY(r.Kulp.isEmpty());
}

// Looks kod up in {"D=", "KP=3", "90=1"}. KP with 2450 gives "2450mm\r\n3 Adet", the length then
// the count. An empty count, a missing code, or "9", which only begins "90", give ''. The length
// is not checked, so -5 appears as "-5mm".
void TestFitil::FitilMetni_data() {
    QTest::addColumn<QString>("kod");
    QTest::addColumn<int>("uzunluk");
    QTest::addColumn<QString>("expected");
    QTest::newRow("counted") << "KP" << 2450 << "2450mm\r\n3 Adet";
    QTest::newRow("empty value") << "D" << 2450 << "''";
    QTest::newRow("not counted") << "T" << 2450 << "''";
    QTest::newRow("name is not a prefix") << "9" << 2450 << "''";
    QTest::newRow("negative length") << "90" << -5 << "-5mm\r\n1 Adet";
}

void TestFitil::FitilMetni() {
    QFETCH(QString, kod);
    QFETCH(int, uzunluk);
    QFETCH(QString, expected);
    const QStringList fitil{"D=", "KP=3", "90=1"};
    QCOMPARE(vc::design::FitilMetni(fitil, kod, uzunluk), expected);
}

// No application object is created, since only plain functions are tested.
QTEST_APPLESS_MAIN(TestFitil)
#include "tst_fitil.moc"
