/*
 * Checks the static helpers of PanelList against data tables. codeAt, setCode and toggleCode work
 * on a string that holds one digit per panel at 1-based positions. parseLines and formatLines turn
 * text into a list of lines and back. lineAt and putLine read and write those lines by 1-based
 * number, and armAllowance reads two numbers from one line.
 */
#include "design/PanelList.h"

#include <QtTest>

using namespace vc;
using namespace vc::design;

// Each `_data` slot fills the table for the slot of the same name, and QtTest runs that slot once
// for every row.
class TestPanelList : public QObject {
    Q_OBJECT
private slots:
    void codeAt_data();
    void codeAt();
    void setAndToggle_data();
    void setAndToggle();
    void parseAndFormat_data();
    void parseAndFormat();
    void lineAt();
    void putLine_data();
    void putLine();
    void armAllowance_data();
    void armAllowance();
};

void TestPanelList::codeAt_data() {
    QTest::addColumn<QString>("codes");
    QTest::addColumn<int>("k");
    QTest::addColumn<QChar>("expected");
    // Positions start at 1, so position 0 and any position past the end read as '0', even in an
    // empty string.
    QTest::newRow("empty string reads 0") << "" << 1 << QChar(u'0');
    QTest::newRow("position inside") << "0403" << 2 << QChar(u'4');
    QTest::newRow("last position") << "0403" << 4 << QChar(u'3');
    QTest::newRow("beyond the end") << "0403" << 5 << QChar(u'0');
    QTest::newRow("position zero") << "3" << 0 << QChar(u'0');
    // After the panel count drops from 6 to 4 the stale positions are still there.
    QTest::newRow("stale position 6") << "000033" << 6 << QChar(u'3');
}

void TestPanelList::codeAt() {
    QFETCH(QString, codes);
    QFETCH(int, k);
    QFETCH(QChar, expected);
    QCOMPARE(PanelList::codeAt(codes, k), expected);
}

void TestPanelList::setAndToggle_data() {
    QTest::addColumn<bool>("toggle");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<int>("k");
    QTest::addColumn<QChar>("digit");
    QTest::addColumn<QString>("expected");
    // setCode pads with '0' up to position k before it writes: "" with k 4 becomes "000" and then
    // '3', giving "0003".
    QTest::newRow("set 3 at 4 in empty") << false << "" << 4 << QChar(u'3') << "0003";
    QTest::newRow("set 2 at 2 in 0003") << false << "0003" << 2 << QChar(u'2') << "0203";
    QTest::newRow("set same digit stays") << false << "0203" << 2 << QChar(u'2') << "0203";
    // A string longer than the position is kept whole, and only position k changes.
    QTest::newRow("set keeps longer string") << false << "000033" << 1 << QChar(u'9') << "900033";
    QTest::newRow("set at 0 ignored") << false << "12" << 0 << QChar(u'9') << "12";
    // toggleCode clears a position that already holds the same digit back to '0'. Any other digit
    // there is replaced, as the next row shows.
    QTest::newRow("toggle 1 at 2 in 01") << true << "01" << 2 << QChar(u'1') << "00";
    QTest::newRow("toggle 2 at 2 in 01") << true << "01" << 2 << QChar(u'2') << "02";
    QTest::newRow("toggle 1 at 3 in empty") << true << "" << 3 << QChar(u'1') << "001";
}

void TestPanelList::setAndToggle() {
    QFETCH(bool, toggle);
    QFETCH(QString, codes);
    QFETCH(int, k);
    QFETCH(QChar, digit);
    QFETCH(QString, expected);
    const QString result =
        toggle ? PanelList::toggleCode(codes, k, digit) : PanelList::setCode(codes, k, digit);
    QCOMPARE(result, expected);
}

void TestPanelList::parseAndFormat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("formatted");
    // Empty text gives no lines, and no lines format to an empty string.
    QTest::newRow("empty text") << "" << QStringList{} << "";
    // Each break ends one line, so the final CRLF adds no trailing empty line: three breaks give
    // three lines.
    QTest::newRow("two empty lines then 1200") << "\r\n\r\n1200\r\n"
                                               << QStringList{"", "", "1200"} << "\r\n\r\n1200\r\n";
    QTest::newRow("no final break") << "850" << QStringList{"850"} << "850\r\n";
    QTest::newRow("lone LF and lone CR") << "1\n2\r3\r\n"
                                         << QStringList{"1", "2", "3"} << "1\r\n2\r\n3\r\n";
    // A CR followed by LF counts as one break. An LF followed by CR counts as two, which leaves an
    // empty line between them.
    QTest::newRow("LF CR is two breaks")
        << "1\n\r2" << QStringList{"1", "", "2"} << "1\r\n\r\n2\r\n";
    QTest::newRow("single break is one empty line") << "\r\n" << QStringList{""} << "\r\n";
}

void TestPanelList::parseAndFormat() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, formatted);
    QCOMPARE(PanelList::parseLines(text), lines);
    // formatLines ends every line with CRLF, the last one included, so text without a final break
    // comes back with one.
    QCOMPARE(PanelList::formatLines(lines), formatted);
}

void TestPanelList::lineAt() {
    const QStringList lines{"", "1200"};
    // A line that exists but is empty gives an engaged optional with an empty string. A number of
    // 0 or one past the end gives no value.
    QCOMPARE(PanelList::lineAt(lines, 1), std::optional<QString>(QString()));
    QCOMPARE(PanelList::lineAt(lines, 2), std::optional<QString>(QStringLiteral("1200")));
    QVERIFY(!PanelList::lineAt(lines, 3).has_value());
    QVERIFY(!PanelList::lineAt(lines, 0).has_value());
    QVERIFY(!PanelList::lineAt({}, 1).has_value());
}

void TestPanelList::putLine_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("k");
    QTest::addColumn<QStringList>("expected");
    // putLine pads the list with empty lines up to line k, then writes the text there. A k of 0
    // leaves the list as it is.
    QTest::newRow("pads empty list") << QStringList{} << 3 << QStringList{"", "", "x"};
    QTest::newRow("replaces inside")
        << QStringList{"a", "b", "c"} << 2 << QStringList{"a", "x", "c"};
    QTest::newRow("appends one") << QStringList{"a"} << 2 << QStringList{"a", "x"};
    QTest::newRow("k 0 ignored") << QStringList{"a"} << 0 << QStringList{"a"};
}

void TestPanelList::putLine() {
    QFETCH(QStringList, lines);
    QFETCH(int, k);
    QFETCH(QStringList, expected);
    QCOMPARE(PanelList::putLine(lines, k, QStringLiteral("x")), expected);
}

void TestPanelList::armAllowance_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("k");
    QTest::addColumn<qlonglong>("glass");
    QTest::addColumn<qlonglong>("base");
    // The line is read as "glass,base". A part that is missing or not a number counts as 0.
    QTest::newRow("35,20") << QStringList{"35,20"} << 1 << 35LL << 20LL;
    QTest::newRow("35") << QStringList{"35"} << 1 << 35LL << 0LL;
    QTest::newRow("x") << QStringList{"x"} << 1 << 0LL << 0LL;
    QTest::newRow("x,15") << QStringList{"x,15"} << 1 << 0LL << 15LL;
    QTest::newRow("empty line") << QStringList{""} << 1 << 0LL << 0LL;
    QTest::newRow("missing line") << QStringList{"35"} << 2 << 0LL << 0LL;
    // With more than two parts, glass is still taken from the first part but base falls to 0.
    QTest::newRow("second comma spoils base") << QStringList{"20,15,3"} << 1 << 20LL << 0LL;
}

void TestPanelList::armAllowance() {
    QFETCH(QStringList, lines);
    QFETCH(int, k);
    QFETCH(qlonglong, glass);
    QFETCH(qlonglong, base);
    // armAllowance takes lineAt's optional, so a missing line gives 0 and 0 as well.
    const auto a = PanelList::armAllowance(PanelList::lineAt(lines, k));
    QCOMPARE(a.glass, glass);
    QCOMPARE(a.base, base);
}

// The tests create no widgets, so no QApplication is built.
QTEST_APPLESS_MAIN(TestPanelList)
#include "tst_panellist.moc"
