/*
 * Checks the template file format through writeTemplate, readTemplate and the file-level load and
 * save. sample() builds one template that touches most fields: quoted and multi-line variable
 * values, a memo with markup characters and CR LF, a picture, a line, a subreport and a master
 * band with a child. The tests require byte-identical output after a read and write cycle. They
 * also require that attributes and elements the reader does not know survive, and that errors
 * carry the file name and line number.
 */
#include "reports/engine/TemplateFile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vc::reports;

namespace {

ReportTemplate sample() {
    ReportTemplate r;
    r.dataSets = QStringList{"T_Olcu", "T_KasaOlcu"};
    r.variables = {
        {"SistemM2", "'14,563'"}, {"Unvani", "'Ali''nin Evi'"}, {"YanDikme", "2450mm\r\n3 Adet"}};
    Page p = defaultPage("Page1");
    p.landscape = true;
    p.marginLeft = p.marginTop = p.marginRight = p.marginBottom = 5;
    p.columns = 4;
    p.columnWidth = 71.75;
    Band title;
    title.kind = BandKind::ReportTitle;
    title.name = "ReportTitle1";
    title.height = 99;
    ReportObject m;
    m.name = "Memo1";
    m.left = 1.5;
    m.top = 2.25;
    m.width = 207;
    m.height = 7;
    // CR LF, angle brackets, the ampersand and double quotes all need escaping in XML, and all
    // must round-trip.
    m.text = QString::fromUtf8("[T_Olcu.\"SERIADI\"] İMALAT FORMU\r\nsecond <line> & \"quotes\"");
    m.font.bold = true;
    m.font.pointSize = 12;
    m.hAlign = HAlign::Center;
    m.vAlign = VAlign::Bottom;
    m.wordWrap = false;
    m.stretch = true;
    // Two sides OR-ed together test a combined flag set, not just a single value.
    m.frame.sides = FrameLeft | FrameBottom;
    m.frame.width = 2;
    m.fill = QColor(192, 192, 192);
    m.beforePrintText = "IIF(T_Olcu.\"CAMYUKSEKLIK\" <> '', 'a', '')";
    m.beforePrintVisible = "1 = 1";
    title.objects << m;
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.name = "Picture1";
    pic.width = 64.7;
    pic.height = 32.4;
    pic.fit = PictureFit::KeepAspect;
    pic.visible = false;
    // A 4 x 3 image filled blue. The test reads one pixel back to confirm that the picture was
    // stored as image data.
    pic.picture = QImage(4, 3, QImage::Format_RGB32);
    pic.picture.fill(Qt::blue);
    title.objects << pic;
    ReportObject line;
    line.kind = ObjectKind::Line;
    line.name = "Line1";
    line.width = 287;
    line.lineWidth = 2;
    title.objects << line;
    ReportObject sub;
    sub.kind = ObjectKind::SubReport;
    sub.name = "SubReport1";
    sub.subPage = "Page2";
    title.objects << sub;
    p.bands << title;
    Band data;
    data.name = "MasterData1";
    data.dataSet = "T_Olcu";
    data.childBand = "Child1";
    p.bands << data;
    r.pages << p;
    // A second page gives the load test a page count to check.
    r.pages << defaultPage("Page2");
    return r;
}

} // namespace

class TstTemplateFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripLosesNothing() {
        const ReportTemplate r = sample();
        const QByteArray first = writeTemplate(r);
        const ReportTemplate back = readTemplate(first, "OlcuRapor.fr3");
        // Writing what was read must reproduce the first output byte for byte. Comparing bytes
        // covers every field at once, and the checks below then pick out the hard cases.
        QCOMPARE(writeTemplate(back), first);

        const ReportObject *m = back.findObject("Memo1");
        QVERIFY(m);
        QCOMPARE(m->text, r.pages[0].bands[0].objects[0].text); // CR LF, quotes, markup
        QCOMPARE(m->top, 2.25);
        QCOMPARE(m->fill, QColor(192, 192, 192));
        QCOMPARE(m->frame.sides, FrameLeft | FrameBottom);
        QCOMPARE(m->beforePrintText, r.pages[0].bands[0].objects[0].beforePrintText);
        const ReportObject *pic = back.findObject("Picture1");
        QCOMPARE(pic->picture.pixelColor(1, 1), QColor(Qt::blue));
        QVERIFY(!pic->visible);
        QCOMPARE(back.pages[0].columnWidth, 71.75);
        QVERIFY(back.pages[0].landscape);
        QCOMPARE(back.variables[1].value, QStringLiteral("'Ali''nin Evi'"));
        QCOMPARE(back.variables[2].value, QStringLiteral("2450mm\r\n3 Adet"));
    }

    void unknownAttributesAndElementsSurvive() {
        QByteArray xml = writeTemplate(sample());
        // An unknown Memo attribute holding an escaped ampersand; it must be saved still escaped.
        xml.replace("<Memo name=\"Memo1\"", "<Memo future=\"x&amp;y\" name=\"Memo1\"");
        xml.replace("<Band kind=\"MasterData\"", "<Band kind=\"MasterData\" keepTogether=\"1\"");
        // A foreign element with nested markup, placed inside the root element.
        xml.replace("</VerdalReport>",
                    "<Script lang=\"x\">begin <b>end</b></Script></VerdalReport>");
        const ReportTemplate once = readTemplate(xml, "t.fr3");
        const QByteArray saved = writeTemplate(once);
        QVERIFY(saved.contains("future=\"x&amp;y\""));
        QVERIFY(saved.contains("keepTogether=\"1\""));
        QVERIFY(saved.contains("<Script lang=\"x\">"));
        QVERIFY(saved.contains("<b>end</b>"));
        const ReportTemplate twice = readTemplate(saved, "t.fr3");
        // The second cycle must also be stable, so preserved extras are neither duplicated nor
        // reordered.
        QCOMPARE(writeTemplate(twice), saved);
    }

    void loadReplacesEverythingAndSavesToFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("OlcuRapor.fr3");
        saveTemplateFile(sample(), path);
        // The saved file holds both pages of the sample.
        QCOMPARE(loadTemplateFile(path).pages.size(), 2);
        try {
            loadTemplateFile(dir.filePath("Yok.fr3"));
            QFAIL("a missing file was read");
        } catch (const vc::Error &e) {
            QVERIFY(e.text().contains("Yok.fr3"));
        }
    }

    void malformedFilesGiveFileAndLine_data() {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("words");
        const QByteArray good = writeTemplate(sample());
        // Cuts the text 10 characters into the MasterData Band tag. The expected line is the one
        // that tag starts on: the count of newlines before it, plus one.
        QTest::newRow("truncated")
            << good.left(good.indexOf("<Band kind=\"MasterData\"") + 10)
            << good.left(good.indexOf("<Band kind=\"MasterData\"")).count('\n') + 1 << "truncated";
        QTest::newRow("bad number")
            << QByteArray("<VerdalReport version=\"1\">\n<Page name=\"P\"\n "
                          "paperWidth=\"2x\"/>\n</VerdalReport>")
            << 3 << "paperWidth=\"2x\" is not a number";
        QTest::newRow("unknown band")
            << QByteArray("<VerdalReport version=\"1\">\n<Page name=\"P\">\n\n<Band "
                          "kind=\"Odd\"/></Page></VerdalReport>")
            << 4 << "kind=\"Odd\"";
        QTest::newRow("newer version")
            << QByteArray("<VerdalReport version=\"7\"/>") << 1 << "version 7";
        QTest::newRow("other root")
            << QByteArray("<?xml version=\"1.0\"?>\n<TfrxReport/>") << 2 << "not a report template";
        QTest::newRow("empty") << QByteArray() << 1 << "";
        QTest::newRow("mismatched tags")
            << QByteArray("<VerdalReport version=\"1\">\n<Page>\n</Band>\n</VerdalReport>") << 3
            << "";
        QTest::newRow("bad picture")
            << QByteArray("<VerdalReport version=\"1\"><Page><Band>\n<Picture name=\"P\"><Image>"
                          "QUJD</Image></Picture></Band></Page></VerdalReport>")
            << 2 << "no readable image";
    }

    void malformedFilesGiveFileAndLine() {
        QFETCH(QByteArray, xml);
        QFETCH(int, line);
        QFETCH(QString, words);
        try {
            readTemplate(xml, "CamRapor.fr3");
            QFAIL("a malformed file was read");
        } catch (const vc::Error &e) {
            // The user text names the file and line in the fixed Turkish wording. detail() starts
            // with a plain "file, line" prefix and then holds the reason.
            QVERIFY2(
                e.text().contains(QStringLiteral("CamRapor.fr3 okunamadı (satır %1)").arg(line)),
                qPrintable(e.text()));
            QVERIFY2(e.detail().startsWith(QStringLiteral("CamRapor.fr3, line %1: ").arg(line)),
                     qPrintable(e.detail()));
            QVERIFY2(e.detail().contains(words), qPrintable(e.detail()));
        }
    }
};

QTEST_GUILESS_MAIN(TstTemplateFile)
#include "tst_templatefile.moc"
