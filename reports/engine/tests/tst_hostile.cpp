// Input a careless or hostile user can give the report engine: deep nesting, huge texts,
// overflowing numbers, keys that differ only by case, NUL characters, Turkish letters. Each
// gives a clear error or the right output, and nothing crashes. (How fast the long cases run
// is measured in bench/bench_reports_engine, not here.)
#include "LayoutFixture.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportCli.h"
#include "reports/engine/TemplateFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vc::reports;
using namespace vc::reports::test;

namespace {

// Thin wrapper that keeps the data rows short.
QByteArray repeat(const QByteArray &part, int times) {
    return part.repeated(times);
}

// Builds distinct words "k1 k2 … kN", for example words(3) gives "k1 k2 k3", so a word lost or
// repeated across pages changes the text.
QByteArray words(int count) {
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += (i > 1 ? " k" : "k") + QByteArray::number(i);
    return out;
}

// Runs the external unzip tool, which writes the member to standard output, and waits up to 30
// seconds. A non-zero exit gives an empty array, so a failed extraction shows up as a missing cell
// later rather than as an exception.
QByteArray unzip(const QString &file, const QString &member) {
    QProcess p;
    p.start("unzip", {"-p", file, member});
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

// Every text printed in the document, in page order.
QStringList printedTexts(const PreparedDocument &doc) {
    // Each Text primitive becomes one string, with its lines joined by '\n'.
    QStringList out;
    for (const PreparedPage &page : doc.pages)
        for (const Primitive &item : page.items)
            if (item.kind == Primitive::Kind::Text)
                out << item.lines.join(u'\n');
    return out;
}

// A title band with one memo M1 holding `text`; `wrap` makes it a stretched, word-wrapping
// memo 60 mm wide.
ReportTemplate oneMemo(const QString &text, bool wrap) {
    ReportTemplate tpl;
    Page p = defaultPage("Page1");
    // Without wrap the memo is 180 wide and one line high; with wrap it is 60 wide, stretches and
    // is framed on all sides.
    ReportObject m = memo("M1", 0, 0, wrap ? 60 : 180, 5, text);
    m.wordWrap = wrap;
    m.stretch = wrap;
    m.frame.sides = wrap ? FrameAll : 0;
    p.bands << band(BandKind::ReportTitle, "Title", 5, {m});
    // The summary memo "son" prints after the title, so its presence shows preparation carried on
    // past the hostile memo.
    p.bands << band(BandKind::ReportSummary, "Summary", 5, {memo("End", 0, 0, 20, 5, "son")});
    tpl.pages << p;
    return tpl;
}

} // namespace

class TstHostile : public QObject {
    Q_OBJECT
private slots:
    void hostileInput_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected"); // a pattern the result must match

        // Both patterns are anchored at the start of the printed text, which must begin with the
        // error marker for M1.
        const QString tooDeep = "^\\[HATA M1, konum \\d+: ifade çok derin iç içe \\(en çok 256";
        const QString overflow = "^\\[HATA M1, konum \\d+: tam sayı taşması";

        // "memo": the input is the text of a memo; the pattern matches what it prints.
        QTest::newRow("6,400 nested brackets")
            << "memo"
            << "[" + repeat("(", 6400) + "1" + repeat(")", 6400) + "]" << tooDeep;
        // 250 parentheses stay under the limit of 256 and evaluate normally.
        QTest::newRow("256 nested brackets still work")
            << "memo"
            << "[" + repeat("(", 250) + "7" + repeat(")", 250) + "]"
            << "^7$";
        // A flat chain is not nesting: 1 followed by 25,999 "+1" gives 26000 without a depth
        // error.
        QTest::newRow("26,000 terms") << "memo"
                                      << "[1" + repeat("+1", 25999) + "]"
                                      << "^26000$";
        QTest::newRow("26,000 and") << "memo"
                                    << "[(1=1)" + repeat(" and (1=1)", 25999) + "]"
                                    << "^True$";
        // 'a' followed by 9,999 'b' terms must join into a single text of 10,000 characters.
        QTest::newRow("long text sum") << "memo"
                                       << "['a'" + repeat("+'b'", 9999) + "]"
                                       << "^ab{9999}$";
        // After 3,000 valid subtractions, the error names the final 'x' term.
        QTest::newRow("a failing term of a long chain") << "memo"
                                                        << "[1" + repeat("-1", 3000) + "-'x']"
                                                        << "^\\[HATA M1, konum \\d+: 'x' "
                                                           "is not a number\\]$";
        // Each unary minus and each not counts as a nesting level, so these chains hit the depth
        // error, while two nots still work.
        QTest::newRow("15,000 unary minus") << "memo"
                                            << "[" + repeat("-", 15000) + "1]" << tooDeep;
        QTest::newRow("14,600 not") << "memo"
                                    << "[" + repeat("not ", 14600) + "(1=1)]" << tooDeep;
        QTest::newRow("not not") << "memo" << QByteArray("[not not (1=1)]") << "^True$";
        // The int64 minimum is built as -9223372036854775807 - 1; dividing it by -1 or taking mod
        // -1 cannot give an int64 result and must report overflow.
        QTest::newRow("minimum div -1")
            << "memo" << QByteArray("[(-9223372036854775807 - 1) div (-1)]") << overflow;
        QTest::newRow("minimum mod -1")
            << "memo" << QByteArray("[(-9223372036854775807 - 1) mod (-1)]") << overflow;
        // The literal 9223372036854775808 is read before the minus is applied and is larger than
        // the int64 maximum, so it is rejected as too large.
        QTest::newRow("minimum literal")
            << "memo" << QByteArray("[(-9223372036854775808) div (-1)]")
            << "^\\[HATA M1, konum \\d+: number 9223372036854775808 is too large\\]$";
        QTest::newRow("maximum plus one")
            << "memo" << QByteArray("[9223372036854775807 + 1]") << overflow;
        QTest::newRow("minimum minus one")
            << "memo" << QByteArray("[-9223372036854775807 - 2]") << overflow;
        // 3037000500 squared is 9223372037000250000, just above the int64 maximum of
        // 9223372036854775807.
        QTest::newRow("product") << "memo" << QByteArray("[3037000500 * 3037000500]") << overflow;
        QTest::newRow("minus minimum")
            << "memo" << QByteArray("[-(-9223372036854775807 - 1)]") << overflow;
        // The minimum divided by 1 is still the minimum, and adding the maximum gives -1, so
        // values at the limits work when the result is in range.
        QTest::newRow("near the limits")
            << "memo" << QByteArray("[(-9223372036854775807 - 1) div 1 + 9223372036854775807]")
            << "^-1$";
        QTest::newRow("uppercase")
            << "memo" << QString("[UpperCase('ığüşöçi')]").toUtf8() << "^IĞÜŞÖÇİ$";
        QTest::newRow("lowercase")
            << "memo" << QString("[LowerCase('IĞÜŞÖÇİ')]").toUtf8() << "^ığüşöçi$";
        // The function names are matched under Turkish case rules, so İİF and TRİM resolve to IIF
        // and Trim.
        QTest::newRow("functions typed in Turkish capitals")
            << "memo" << QString("[İİF(1=1, TRİM(' a ') + LENGTH('çok'), 'b')]").toUtf8() << "^a3$";
        // The data set and field names match the table and its field "İL" in any Turkish case.
        QTest::newRow("field by Turkish case")
            << "memo" << QString("[Müşteri.\"il\"] [MÜŞTERİ.\"İl\"] [müşteri.\"IL\"]").toUtf8()
            << "^İzmir İzmir İzmir$";

        // "wrap": a stretched word-wrapping memo; everything must print, in order.
        QTest::newRow("8,000-character word") << "wrap" << QByteArray(8000, 'x') << "";
        QTest::newRow("1,000 words past the page") << "wrap" << words(1000) << "";
        QTest::newRow("long word among words") << "wrap"
                                               << "bir " + QByteArray(3000, 'y') + " iki üç"
                                               << "";

        // "template": template XML; the pattern matches the load error.
        QTest::newRow("21,000 nested elements")
            << "template"
            << "<VerdalReport version=\"1\">" + repeat("<X>", 21000) + repeat("</X>", 21000) +
                   "</VerdalReport>"
            << "^t\\.fr3, line 1: öğeler çok derin iç içe";

        // "render": JSON data for the command line; the pattern matches the error, or a text
        // of the spreadsheet when the pattern starts with "xlsx:".
        QTest::newRow("keys differing by case")
            << "render" << QByteArray(R"({"T": [{"N": "a", "S": 1, "s": 2}]})")
            << "T veri kümesinde \"S\" ve \"s\" anahtarları yalnız büyük/küçük harfle";
        QTest::newRow("keys differing by dotted i")
            << "render" << QString(R"({"T": [{"N": "a", "İL": 1}, {"il": 2}]})").toUtf8()
            << "\"İL\" ve \"il\" anahtarları";
        // 3,000 rows that each bring a new key K0…K2999; the last row's N value "r2999" must reach
        // the spreadsheet.
        QByteArray manyKeys = "{\"T\": [";
        for (int i = 0; i < 3000; ++i)
            manyKeys += QByteArray(i ? "," : "") + "{\"N\": \"r" + QByteArray::number(i) +
                        "\", \"K" + QByteArray::number(i) + "\": " + QByteArray::number(i) + "}";
        manyKeys += "]}";
        QTest::newRow("3,000 rows of distinct keys") << "render" << manyKeys << "xlsx:^r2999$";
        // The JSON escapes a NUL inside the value; the cell must read "abcd".
        QTest::newRow("NUL in a value")
            << "render" << QByteArray(R"({"T": [{"N": "ab\u0000cd"}]})") << "xlsx:^abcd$";
        // 1e300 sits in a field the memo never prints, and the render must still succeed.
        QTest::newRow("huge whole number")
            << "render" << QByteArray(R"({"T": [{"N": "a", "I": 1e300}]})") << "xlsx:^a$";
    }

    void hostileInput() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        const QRegularExpression pattern(expected);
        // Guards against a pattern in the data rows that does not compile.
        QVERIFY(pattern.isValid());

        if (kind == "memo" || kind == "wrap") {
            // The field is declared as "İL" and set through "il", which relies on the Turkish case
            // matching.
            MemTable customers("Müşteri", {{QString("İL"), FieldType::String, 20}});
            customers.append();
            customers.setValue(QString("il"), QString("İzmir"));
            customers.post();
            Report r;
            r.setTemplate(oneMemo(QString::fromUtf8(input), kind == "wrap"));
            r.addDataSet(&customers);
            r.prepare();
            // No warnings are allowed: a hostile memo must print its result or error marker, not
            // produce a warning.
            QVERIFY2(r.warnings().isEmpty(), qPrintable(r.warnings().join('\n')));
            QStringList texts = printedTexts(r.prepared());
            QCOMPARE(texts.takeLast(), QString("son")); // the summary after the memo
            if (kind == "memo") {
                QCOMPARE(texts.size(), 1);
                QVERIFY2(pattern.match(texts[0]).hasMatch(), qPrintable(texts[0].left(300)));
                return;
            }
            // Every character of the memo printed once, in order, none lost at a page end.
            const QString all = texts.join(u'\n');
            // Whitespace is removed before comparing, since wrapping replaces spaces with line
            // breaks and splits long words; the remaining characters must match the input in
            // order.
            QCOMPARE(QString(all).remove(QRegularExpression("\\s")),
                     QString::fromUtf8(input).remove(QRegularExpression("\\s")));
            // Wrapping must never produce an empty line.
            for (const QString &t : texts)
                for (const QString &line : t.split(u'\n'))
                    QVERIFY(!line.isEmpty());
            // Each page holds only what fits above its bottom margin.
            for (const PreparedPage &page : r.prepared().pages)
                for (const Primitive &item : page.items)
                    QVERIFY2(item.rect.bottom() <= page.size.height() - 10 + 1e-6,
                             qPrintable(QString::number(item.rect.bottom())));
            return;
        }

        if (kind == "template") {
            try {
                // readTemplate must throw vc::Error; the pattern is matched against its detail,
                // and the message is shown on failure.
                readTemplate(input, "t.fr3");
                QFAIL("the template was read");
            } catch (const vc::Error &e) {
                QVERIFY2(pattern.match(e.detail()).hasMatch(), qPrintable(e.message()));
            }
            return;
        }

        QCOMPARE(kind, QString("render"));
        QTemporaryDir dir;
        ReportTemplate tpl;
        Page p = defaultPage("Page1");
        // A master data band over data set "T" prints the N field of each row.
        p.bands << band(BandKind::MasterData, "Data", 5, {memo("D", 0, 0, 50, 5, "[T.\"N\"]")},
                        "T");
        tpl.pages << p;
        saveTemplateFile(tpl, dir.filePath("t.fr3"));
        QFile data(dir.filePath("d.json"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.write(input);
        data.close();
        QString out, err;
        QTextStream o(&out), e(&err);
        const QString xlsx = dir.filePath("a.xlsx");
        // The command runs in the same process with string streams for output and errors,
        // rendering the JSON data to an xlsx file.
        const int code = runReportCommand({"render", "--template", dir.filePath("t.fr3"), "--data",
                                           data.fileName(), "--xlsx", xlsx},
                                          o, e);
        o.flush();
        e.flush();
        if (!expected.startsWith("xlsx:")) {
            // A rejected input must exit with code 1, report the error on the error stream and
            // leave no spreadsheet file.
            QCOMPARE(code, 1);
            QVERIFY2(pattern.match(err).hasMatch(), qPrintable(err));
            QVERIFY(!QFile::exists(xlsx));
            return;
        }
        QVERIFY2(code == 0, qPrintable(err));
        const QRegularExpression cell(expected.mid(5));
        const QString shared = QString::fromUtf8(unzip(xlsx, "xl/sharedStrings.xml"));
        // Captures the text of each shared string that is a single plain <t> element; the loop
        // stops at the first one matching the cell pattern.
        static const QRegularExpression si(R"re(<si><t[^>]*>([^<]*)</t></si>)re");
        bool found = false;
        for (auto it = si.globalMatch(shared); it.hasNext() && !found;)
            found = cell.match(it.next().captured(1)).hasMatch();
        QVERIFY2(found, qPrintable(shared.left(500)));
    }
};

QTEST_MAIN(TstHostile)
#include "tst_hostile.moc"
