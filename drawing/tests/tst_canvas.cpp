/*
 * Checks the Canvas drawing primitives pixel by pixel on small canvases: rectangles, fills and
 * frames, lines and polylines, polygons, ellipses, font resolution and plain and turned text. Each
 * test sets pen, brush or font colours, draws once, then measures the result with two helpers.
 * Both helpers scan every pixel, one for the bounding box of a colour and one for its count.
 * Because only pure colours are used, exact `==` comparisons work, and untouched pixels are
 * expected to read white.
 */
#include "drawing/Canvas.h"

#include <QFontInfo>
#include <QTest>
#include <array>

using namespace vc;
using namespace vc::drawing;

namespace {

// Pure colours, so a pixel read back compares exactly; kWhite is what the tests expect from pixels
// nothing was drawn on.
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGreen = qRgb(0, 255, 0);

// Bounding box of all pixels of colour c; invalid when there are none.
QRect colourBox(const Canvas &cv, QRgb c) {
    // A default QRect is null, and uniting a null rect with another yields the other, so the first
    // matching pixel starts the box.
    QRect box;
    for (int y = 0; y < cv.height(); ++y)
        for (int x = 0; x < cv.width(); ++x)
            if (cv.pixel(x, y) == c)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// The comparison yields a bool, which adds 0 or 1 to the count.
int countColour(const Canvas &cv, QRgb c) {
    int n = 0;
    for (int y = 0; y < cv.height(); ++y)
        for (int x = 0; x < cv.width(); ++x)
            n += cv.pixel(x, y) == c;
    return n;
}

} // namespace

class TstCanvas : public QObject {
    Q_OBJECT
private slots:
    void rectangle_data();
    void rectangle();
    void fillAndFrame();
    void linesLeaveOutLastPixel();
    void polygonFillsAndOutlines();
    void ellipseStaysInBounds();
    void arialIsLiberationSans();
    void textOutPaintsOpaqueCell();
    void turnedTextReadsDownward();
};

void TstCanvas::rectangle_data() {
    // Rows carry corner coordinates in the width and height fields, so rectangle() receives x1,
    // y1, x2, y2 and not a size.
    QTest::addColumn<QRect>("corners"); // x1, y1 as topLeft; x2, y2 stored in width/height
    QTest::newRow("plain") << QRect(10, 10, 20, 15);
    // Corners (20, 15) and (10, 10) in swapped order must give the same picture as the plain row,
    // so rectangle() orders its corners itself.
    QTest::newRow("inverted") << QRect(20, 15, 10, 10);
}

void TstCanvas::rectangle() {
    QFETCH(QRect, corners);
    Canvas cv(40, 30);
    cv.setPenColor(Qt::red);
    cv.setBrushColor(Qt::blue);
    cv.rectangle(corners.x(), corners.y(), corners.width(), corners.height());
    // Covers 10..19 x 10..14: outline in the pen, the rest in the brush.
    QCOMPARE(colourBox(cv, kRed), QRect(QPoint(10, 10), QPoint(19, 14)));
    QCOMPARE(colourBox(cv, kBlue), QRect(QPoint(11, 11), QPoint(18, 13)));
    // Outline count: two rows of 10 pixels plus two columns of the 3 pixels between them, 26 in
    // all.
    QCOMPARE(countColour(cv, kRed), 2 * 10 + 2 * 3);
    // Column 20 and row 15 stay white: the far corner's column and row are left out, as in the
    // plain row's 10..19 x 10..14.
    QCOMPARE(cv.pixel(20, 12), kWhite);
    QCOMPARE(cv.pixel(15, 15), kWhite);
}

void TstCanvas::fillAndFrame() {
    Canvas cv(40, 30);
    cv.setPenColor(Qt::red);
    cv.setBrushColor(Qt::green);
    // Covers x 2..5 and y 3..4, 4 x 2 = 8 pixels, all in the brush colour and with no pen outline.
    cv.fillRect(2, 3, 6, 5);
    QCOMPARE(colourBox(cv, kGreen), QRect(QPoint(2, 3), QPoint(5, 4)));
    QCOMPARE(countColour(cv, kGreen), 8);
    QCOMPARE(countColour(cv, kRed), 0);

    cv.setBrushColor(Qt::blue);
    // frameRect draws only a one-pixel border, and it uses the brush colour: 10..14 x 10..15 gives
    // 2 * 5 + 2 * 4 = 18 pixels, and the inside stays white.
    cv.frameRect(10, 10, 15, 16);
    QCOMPARE(colourBox(cv, kBlue), QRect(QPoint(10, 10), QPoint(14, 15)));
    QCOMPARE(countColour(cv, kBlue), 2 * 5 + 2 * 4);
    QCOMPARE(cv.pixel(12, 12), kWhite);
}

void TstCanvas::linesLeaveOutLastPixel() {
    Canvas cv(40, 30);
    cv.setPenColor(Qt::red);
    cv.moveTo(5, 5);
    cv.lineTo(15, 5);
    // From (5, 5) to (15, 5) paints x 5..14, 10 pixels; the end point is left out.
    QCOMPARE(colourBox(cv, kRed), QRect(QPoint(5, 5), QPoint(14, 5)));

    cv.setPenColor(Qt::blue);
    const std::array<QPoint, 3> pts{QPoint(0, 10), QPoint(10, 20), QPoint(0, 29)};
    cv.polyline(pts);
    QCOMPARE(cv.pixel(0, 10), kBlue);
    QCOMPARE(cv.pixel(5, 15), kBlue);
    QCOMPARE(cv.pixel(10, 20), kBlue); // inner corner: start of the second line
    QCOMPARE(cv.pixel(0, 29), kWhite); // end of the polyline left out
    // Each segment paints 10 pixels without its end point, so the shared corner is painted once,
    // by the second segment.
    QCOMPARE(countColour(cv, kBlue), 10 + 10);
}

void TstCanvas::polygonFillsAndOutlines() {
    Canvas cv(40, 40);
    cv.setPenColor(Qt::red);
    cv.setBrushColor(Qt::blue);
    const std::array<QPoint, 4> pts{QPoint(5, 5), QPoint(25, 5), QPoint(25, 25), QPoint(5, 25)};
    cv.polygon(pts);
    // Unlike lineTo, the polygon's outline reaches the far corner (25, 25); the brush fills 6..24
    // on both axes, 19 x 19 pixels.
    QCOMPARE(colourBox(cv, kRed), QRect(QPoint(5, 5), QPoint(25, 25)));
    QCOMPARE(colourBox(cv, kBlue), QRect(QPoint(6, 6), QPoint(24, 24)));
    QCOMPARE(countColour(cv, kBlue), 19 * 19);
}

void TstCanvas::ellipseStaysInBounds() {
    Canvas cv(60, 60);
    cv.setPenColor(Qt::red);
    cv.setBrushColor(Qt::blue);
    cv.ellipse(10, 20, 31, 41); // centre (20, 30), 21 pixels across
    QRect all = colourBox(cv, kRed).united(colourBox(cv, kBlue));
    // The right and bottom bounds 31 and 41 are left out, so the shape fits 10..30 x 20..40; the
    // three axis ends checked below are outline and the box corner stays white.
    QCOMPARE(all, QRect(QPoint(10, 20), QPoint(30, 40)));
    QCOMPARE(cv.pixel(20, 30), kBlue);
    QCOMPARE(cv.pixel(10, 30), kRed);
    QCOMPARE(cv.pixel(30, 30), kRed);
    QCOMPARE(cv.pixel(20, 20), kRed);
    QCOMPARE(cv.pixel(10, 20), kWhite); // corner outside the ellipse
}

void TstCanvas::arialIsLiberationSans() {
    Canvas cv(10, 10);
    QCOMPARE(cv.fontName(), QStringLiteral("Arial"));
    // QFontInfo reports the family actually matched, so this requires a request for "Arial" to
    // resolve to Liberation Sans where the test runs.
    QCOMPARE(QFontInfo(cv.font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(cv.font().pixelSize(), 11); // 8 pt at 96 dpi
    cv.setFontSize(12);
    // 12 pt at 96 dpi: 12 * 96 / 72 = 16 pixels.
    QCOMPARE(cv.font().pixelSize(), 16);
    cv.setFontBold(true);
    QVERIFY(QFontInfo(cv.font()).bold());
}

void TstCanvas::textOutPaintsOpaqueCell() {
    Canvas cv(120, 40);
    cv.setBrushColor(Qt::blue);
    cv.setFontColor(Qt::red);
    cv.setFontSize(12);
    const QString text = QStringLiteral("2400");
    const int w = cv.textWidth(text);
    const int h = cv.textHeight(text);
    // The bounds are loose so the test does not rest on exact glyph metrics.
    QVERIFY(w > 20 && w < 50);
    QVERIFY(h >= 16 && h <= 20);
    cv.textOut(10, 5, text);
    const QRect cell(10, 5, w, h);
    // textOut fills its whole w x h cell at (10, 5) opaquely with the brush, so the union of
    // background and ink equals the cell exactly.
    QCOMPARE(colourBox(cv, kBlue).united(colourBox(cv, kRed)), cell);
    QVERIFY(cell.contains(colourBox(cv, kRed)));
    QVERIFY(countColour(cv, kRed) > 20);
    // Only the two colours: no antialiased mixtures.
    QCOMPARE(countColour(cv, kRed) + countColour(cv, kBlue), w * h);
}

void TstCanvas::turnedTextReadsDownward() {
    Canvas cv(60, 120);
    cv.setBrushColor(Qt::blue);
    cv.setFontColor(Qt::red);
    cv.setFontSize(12);
    const QString text = QStringLiteral("2000");
    const int w = cv.textWidth(text);
    const int h = cv.textHeight(text);
    cv.turnedTextOut(40, 10, text, 270);
    // turnedTextOut draws no background even though a brush colour is set.
    QCOMPARE(countColour(cv, kBlue), 0); // transparent background
    const QRect ink = colourBox(cv, kRed);
    QVERIFY(ink.isValid());
    // The unturned cell (w x h) turned a quarter clockwise lies left of x = 40, below y = 10.
    QVERIFY2(QRect(40 - h, 10, h, w).contains(ink), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                   .arg(ink.x())
                                                                   .arg(ink.y())
                                                                   .arg(ink.width())
                                                                   .arg(ink.height())));
    QVERIFY(ink.height() > ink.width()); // runs top to bottom
    // Every pixel is either ink or white, so the turned text has no antialiased mixtures either.
    QCOMPARE(countColour(cv, kRed) + countColour(cv, kWhite), cv.width() * cv.height());
}

QTEST_MAIN(TstCanvas)
#include "tst_canvas.moc"
