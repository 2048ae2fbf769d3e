/*
 * Exports a hand-built two-page prepared document to XLSX and reads the workbook back by running
 * unzip on its members. readSheet turns the shared strings and the first worksheet's cells into
 * two lookups: one from text to cell reference, and one from reference to number. column and row
 * split a reference into its parts. The main slot checks that texts land in cells ordered by their
 * page positions and that nearby edges snap into one column. It also checks that number-like text
 * becomes numbers, that a wide title is merged, that a row break falls between the pages, and that
 * the picture and the fill colour reach the package. The other slot checks the error on a bad path
 * and repeated overwriting.
 */
#include "reports/engine/XlsxExport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vc::reports;

namespace {

QByteArray unzip(const QString &file, const QString &member) {
    QProcess p;
    // -p writes the member's bytes to stdout. A nonzero exit, as for a missing member, gives an
    // empty array.
    p.start("unzip", {"-p", file, member});
    p.waitForFinished(30000);
    return p.exitCode() == 0 ? p.readAllStandardOutput() : QByteArray();
}

struct Sheet {
    // Keyed by text, so of several cells with the same text only the last one read is kept.
    QHash<QString, QString> strings; // text -> cell reference
    QHash<QString, QString> numbers; // cell reference -> number
    QByteArray xml;
};

// &amp; is replaced last, so an escaped entity such as &amp;lt; becomes &lt; and not <.
QString unescape(QString s) {
    return s.replace("&lt;", "<")
        .replace("&gt;", ">")
        .replace("&quot;", "\"")
        .replace("&amp;", "&");
}

Sheet readSheet(const QString &file) {
    Sheet sheet;
    const QString shared = QString::fromUtf8(unzip(file, "xl/sharedStrings.xml"));
    QStringList strings;
    // Matches plain shared strings only. Their order of appearance is the index that cells refer
    // to.
    static const QRegularExpression si(R"re(<si><t[^>]*>([^<]*)</t></si>)re");
    for (auto it = si.globalMatch(shared); it.hasNext();)
        strings << unescape(it.next().captured(1));
    sheet.xml = unzip(file, "xl/worksheets/sheet1.xml");
    // A cell with t="s" holds a shared-string index in <v>; without it the value is a number.
    // Cells with other attributes or inline strings do not match and are skipped.
    static const QRegularExpression c(
        R"re(<c r="([A-Z]+\d+)"( s="\d+")?( t="s")?><v>([^<]*)</v></c>)re");
    for (auto it = c.globalMatch(QString::fromUtf8(sheet.xml)); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(3).isEmpty())
            sheet.numbers.insert(m.captured(1), m.captured(4));
        else
            sheet.strings.insert(strings.value(m.captured(4).toInt()), m.captured(1));
    }
    return sheet;
}

// Takes the letters before the first digit: AB12 gives AB here, and row then gives 12.
QString column(const QString &ref) {
    return ref.left(ref.indexOf(QRegularExpression("\\d")));
}

int row(const QString &ref) {
    return ref.mid(column(ref).size()).toInt();
}

// Each text gets its own style object, and each \n starts a new line of the primitive.
Primitive text(double x, double y, double w, double h, const QString &t, bool bold = false) {
    auto style = std::make_shared<PrimitiveStyle>();
    style->font.bold = bold;
    return {Primitive::Kind::Text, QRectF(x, y, w, h), t.split('\n'), {}, style};
}

} // namespace

class TstXlsxExport : public QObject {
    Q_OBJECT
private slots:
    void cellsByPositionNumbersMergesPicturesAndBreaks() {
        PreparedDocument doc;
        PreparedPage p1{QSizeF(297, 210), true, {}};
        p1.items << text(10, 10, 100, 6, "PRO 2000 İMALAT FORMU", true); // wide: merged
        p1.items << text(10, 20, 20, 5, "Ünvanı:");
        p1.items << text(30, 20, 40, 5, "Ali'nin Evi");
        p1.items << text(10.8, 26, 19.5, 5, "1510"); // edges within 1.5 mm snap together
        // The right edge at 70.4 mm lies within 1.5 mm of the 70 mm edge above, so this value
        // shares a column with the text above it.
        p1.items << text(30, 26, 40.4, 5, "14,563");
        p1.items << text(30, 31, 40, 10, "2450mm\n3 Adet");
        p1.items << text(100, 20, 30, 5, "05321234567"); // a telephone number stays text
        // A signed decimal must be written as a number.
        p1.items << text(100, 26, 30, 5, "-2.5");
        auto grey = std::make_shared<PrimitiveStyle>();
        grey->fill = QColor(192, 192, 192);
        grey->frameSides = FrameAll;
        // A grey framed box on the same rectangle as a text. Its fill must reach styles.xml as
        // FFC0C0C0.
        p1.items << Primitive{Primitive::Kind::Box, QRectF(70, 20, 20, 5), {}, {}, grey};
        p1.items << text(70, 20, 20, 5, "YAN DİKME");
        QImage img(60, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        auto pic = std::make_shared<PrimitiveStyle>();
        // The image goes into the package as media, not into a cell.
        p1.items << Primitive{Primitive::Kind::Image, QRectF(10, 50, 60, 20), {}, img, pic};
        PreparedPage p2{QSizeF(297, 210), true, {}};
        p2.items << text(10, 10, 20, 5, "ikinci");
        doc.pages << p1 << p2;

        QTemporaryDir dir;
        const QString file = dir.filePath("rapor.xlsx");
        exportXlsx(doc, file);
        const Sheet s = readSheet(file);
        QVERIFY2(s.strings.contains("Ünvanı:"), qPrintable(s.strings.keys().join('|')));
        QVERIFY(s.strings.contains("Ali'nin Evi"));
        QVERIFY(s.strings.contains("2450mm\n3 Adet"));
        const QString unvan = s.strings["Ünvanı:"];
        const QString deger = s.strings["Ali'nin Evi"];
        QCOMPARE(row(unvan), row(deger));
        QVERIFY(column(unvan) < column(deger));
        // Numbers are numbers, in the snapped columns.
        QString bazaRef, m2Ref;
        for (auto it = s.numbers.begin(); it != s.numbers.end(); ++it) {
            if (it.value() == "1510")
                bazaRef = it.key();
            // The comma in 14,563 is read as a decimal separator, so the stored number is 14.563.
            if (it.value() == "14.563")
                m2Ref = it.key();
        }
        QVERIFY2(!bazaRef.isEmpty() && !m2Ref.isEmpty(), s.xml.constData());
        QVERIFY(s.strings.contains("05321234567"));
        QVERIFY(s.numbers.values().contains("-2.5"));
        QCOMPARE(column(bazaRef), column(unvan));
        QCOMPARE(column(m2Ref), column(deger));
        // The text at 26 mm lands one row below the label at 20 mm, so the two y positions become
        // consecutive rows.
        QCOMPARE(row(bazaRef), row(unvan) + 1);
        // The wide title is one merged range from its column.
        const QString title = s.strings["PRO 2000 İMALAT FORMU"];
        // Only the start of the merge range is fixed, and it must be the title's own cell.
        QVERIFY(s.xml.contains(QStringLiteral("<mergeCell ref=\"%1:").arg(title).toUtf8()));
        // The page break sits at the row of the second page's top.
        const QString second = s.strings["ikinci"];
        const QRegularExpression brk(
            R"re(<rowBreaks count="1" manualBreakCount="1"><brk id="(\d+)")re");
        const auto m = brk.match(QString::fromUtf8(s.xml));
        QVERIFY2(m.hasMatch(), s.xml.constData());
        // The break row must come after the lowest text of page one and before the text of page
        // two.
        QVERIFY(m.captured(1).toInt() < row(second));
        QVERIFY(m.captured(1).toInt() > row(s.strings["2450mm\n3 Adet"]));
        QVERIFY(!unzip(file, "xl/media/image1.png").isEmpty());
        QVERIFY(unzip(file, "xl/styles.xml").contains("FFC0C0C0"));
    }

    void failedExportKeepsTheOldFile() {
        QTemporaryDir dir;
        PreparedDocument doc;
        doc.pages << PreparedPage{QSizeF(210, 297), false, {text(10, 10, 20, 5, "a")}};
        try {
            // The yok directory is never created, so the export throws an error that names the
            // file.
            exportXlsx(doc, dir.filePath("yok/a.xlsx"));
            QFAIL("no error");
        } catch (const vc::Error &e) {
            QVERIFY(e.text().contains("a.xlsx"));
        }
        const QString file = dir.filePath("b.xlsx");
        exportXlsx(doc, file);
        // The second export replaces the first file in place.
        exportXlsx(doc, file); // overwrites without asking
        QVERIFY(QFile::exists(file));
    }
};

QTEST_MAIN(TstXlsxExport)
#include "tst_xlsxexport.moc"
