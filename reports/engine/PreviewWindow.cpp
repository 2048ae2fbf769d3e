/*
 * Shows prepared pages in a modal dialog and sends them to a printer, a PDF or a spreadsheet.
 * printDocument paints each page on a QPrinter with the shared page painter. PreviewPageWidget
 * paints the current page, centred on a grey desk at the window's zoom, with the last find match
 * tinted. PreviewWindow holds its own copy of the document. Each zoom, navigation or find step
 * sets zoom_, page_ or the match and then calls updateView, which pushes them into the widget and
 * the page spin box. The free functions at the end open the window on a Report's prepared pages.
 */
#include "reports/engine/PreviewWindow.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "reports/engine/PageRenderer.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/TurkishText.h"
#include "reports/engine/XlsxExport.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace vc::reports {

namespace {

// The same layout as the PDF export uses: portrait paper size plus orientation, no margins.
QPageLayout printLayout(const PreparedPage &page) {
    const QSizeF s = page.size;
    return QPageLayout(
        QPageSize(QSizeF(std::min(s.width(), s.height()), std::max(s.width(), s.height())),
                  QPageSize::Millimeter),
        s.width() > s.height() ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

bool printDocument(const PreparedDocument &doc, QPrinter &printer) {
    // An empty document starts no print job and counts as success.
    if (doc.pages.isEmpty())
        return true;
    // Full page puts the painter's origin at the paper corner, which is where paintPage expects
    // it.
    printer.setFullPage(true);
    printer.setPageLayout(printLayout(doc.pages.first()));
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Device pixels per mm: at 600 dpi, 600 / 25.4 ≈ 23.6.
    const double px = printer.resolution() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            // Each later page gets its layout before newPage() so it prints in its own
            // orientation.
            printer.setPageLayout(printLayout(doc.pages[i]));
            if (!printer.newPage())
                return false;
        }
        paintPage(painter, doc.pages[i], px);
    }
    return painter.end();
}

// Paints the current page at the zoom, on a grey desk.
class PreviewPageWidget : public QWidget {
public:
    PreviewPageWidget() = default;
    // Points into the window's own document copy; null when there are no pages.
    const PreparedPage *page = nullptr;
    double zoom = 1;
    // In mm on the page; a null rectangle draws no highlight.
    QRectF highlight;

    // At 96 logical dpi and zoom 1 this is about 3.78 px/mm, so a 210 mm wide page is 794 px.
    double pixelsPerMm() const { return zoom * logicalDpiX() / 25.4; }
    QSize pagePixels() const {
        if (!page)
            return QSize(1, 1);
        return QSize(qRound(page->size.width() * pixelsPerMm()),
                     qRound(page->size.height() * pixelsPerMm()));
    }
    // A margin on each side so the paper sits on the grey desk.
    QSize sizeHint() const override { return pagePixels() + QSize(2 * Margin, 2 * Margin); }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!page)
            return;
        const QSize size = pagePixels();
        // Centred when the widget is wider than the page, but never closer than Margin to the left
        // edge.
        const int x = std::max(Margin, (width() - size.width()) / 2);
        p.translate(x, Margin);
        // White paper first, since paintPage draws only the items.
        p.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        paintPage(p, *page, pixelsPerMm());
        if (!highlight.isNull()) {
            const double px = pixelsPerMm();
            // The match is converted from mm to pixels at the current zoom and tinted translucent
            // yellow over the text.
            p.fillRect(QRectF(highlight.x() * px, highlight.y() * px, highlight.width() * px,
                              highlight.height() * px),
                       QColor(255, 255, 0, 110));
        }
    }

private:
    static constexpr int Margin = 10;
};

PreviewWindow::PreviewWindow(const PreparedDocument &doc, QWidget *parent)
    : QDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("PreviewWindow"));
    setWindowTitle(QStringLiteral("Önizleme"));
    setModal(true);
    resize(1100, 800);

    auto *bar = new QToolBar(this);
    bar->addAction(QStringLiteral("Yazdır"), this, &PreviewWindow::print)
        ->setObjectName(QStringLiteral("actionPrint"));
    bar->addAction(QStringLiteral("PDF"), this, [this] { exportToPdf(); })
        ->setObjectName(QStringLiteral("actionPdf"));
    bar->addAction(QStringLiteral("Excel"), this, [this] { exportToSpreadsheet(); })
        ->setObjectName(QStringLiteral("actionXlsx"));
    bar->addSeparator();
    zoomBox_ = new QComboBox(bar);
    zoomBox_->setObjectName(QStringLiteral("zoomBox"));
    // Each entry's data is the zoom factor, e.g. 150 → 1.5.
    for (int z : {25, 50, 75, 100, 150, 200, 300, 400})
        zoomBox_->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    // Negative data marks the two fit modes, which are computed from the viewport when chosen.
    zoomBox_->addItem(QStringLiteral("Sayfa genişliği"), -1.0);
    zoomBox_->addItem(QStringLiteral("Tam sayfa"), -2.0);
    // Index 3 is the 100 % entry.
    zoomBox_->setCurrentIndex(3);
    // activated fires only on user choice, so setting the box from code does not re-run a fit.
    connect(zoomBox_, &QComboBox::activated, this, [this](int i) {
        const double z = zoomBox_->itemData(i).toDouble();
        if (z == -1.0)
            fitWidth();
        else if (z == -2.0)
            fitPage();
        else
            setZoom(z);
    });
    bar->addWidget(zoomBox_);
    bar->addSeparator();
    bar->addAction(QStringLiteral("|<"), this, [this] { goToPage(0); });
    bar->addAction(QStringLiteral("<"), this, &PreviewWindow::previousPage);
    pageBox_ = new QSpinBox(bar);
    // At least 1 so an empty document still gives a valid range.
    pageBox_->setRange(1, std::max(1, pageCount()));
    // The spin box is 1-based, page indexes are 0-based.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { goToPage(v - 1); });
    bar->addWidget(pageBox_);
    pageCountLabel_ = new QLabel(QStringLiteral(" / %1 ").arg(pageCount()), bar);
    bar->addWidget(pageCountLabel_);
    bar->addAction(QStringLiteral(">"), this, &PreviewWindow::nextPage);
    bar->addAction(QStringLiteral(">|"), this, [this] { goToPage(pageCount() - 1); });
    bar->addSeparator();
    findEdit_ = new QLineEdit(bar);
    findEdit_->setPlaceholderText(QStringLiteral("Bul"));
    findEdit_->setMaximumWidth(180);
    // Enter reports a failed search; the Bul button below searches silently.
    connect(findEdit_, &QLineEdit::returnPressed, this, [this] {
        if (!findNext(findEdit_->text()))
            Messages::information(this,
                                  QStringLiteral("\"%1\" bulunamadı.").arg(findEdit_->text()));
    });
    bar->addWidget(findEdit_);
    bar->addAction(QStringLiteral("Bul"), this, [this] { findNext(findEdit_->text()); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Kapat"), this, &QDialog::accept);

    pageWidget_ = new PreviewPageWidget;
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(pageWidget_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(scroll_);

    // Overwrite is not confirmed here; tests replace this function to skip the dialog.
    askFileName = [this](const QString &caption, const QString &filter) {
        return QFileDialog::getSaveFileName(this, caption, QString(), filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    updateView();
}

void PreviewWindow::updateView() {
    // Holds a pointer into doc_, which the window owns, so the pointer stays valid while the
    // window lives.
    pageWidget_->page = doc_.pages.isEmpty() ? nullptr : &doc_.pages[page_];
    pageWidget_->zoom = zoom_;
    // A match is shown only while its page is the current one.
    pageWidget_->highlight = findPage_ == page_ ? found_ : QRectF();
    // Resizing to the size hint lets the scroll area take in the new zoom.
    pageWidget_->resize(pageWidget_->sizeHint());
    pageWidget_->update();
    // The signal is blocked so that setting the value does not call goToPage again.
    if (pageBox_->value() != page_ + 1) {
        const QSignalBlocker block(pageBox_);
        pageBox_->setValue(page_ + 1);
    }
}

void PreviewWindow::setZoom(double zoom) {
    // Fit results are clamped too: a computed 12 becomes 8, and 0.05 becomes 0.1.
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    updateView();
}

void PreviewWindow::fitWidth() {
    if (doc_.pages.isEmpty())
        return;
    // Viewport width less both 10 px margins and the scroll bar: a 900 px viewport with a 17 px
    // bar leaves 863 px. For a 210 mm page at 96 dpi (≈ 794 px) that gives zoom ≈ 1.09.
    const double available =
        scroll_->viewport()->width() - 20 - scroll_->verticalScrollBar()->width();
    setZoom(available / (doc_.pages[page_].size.width() * logicalDpiX() / 25.4));
}

void PreviewWindow::fitPage() {
    if (doc_.pages.isEmpty())
        return;
    const QSizeF mm = doc_.pages[page_].size;
    const double px = logicalDpiX() / 25.4;
    const double zw = (scroll_->viewport()->width() - 20) / (mm.width() * px);
    const double zh = (scroll_->viewport()->height() - 20) / (mm.height() * px);
    // The smaller factor makes both width and height fit.
    setZoom(std::min(zw, zh));
}

void PreviewWindow::goToPage(int index) {
    if (doc_.pages.isEmpty())
        return;
    // Out-of-range indexes land on the first or last page.
    page_ = std::clamp(index, 0, pageCount() - 1);
    updateView();
}

bool PreviewWindow::findNext(const QString &text) {
    if (text.isEmpty() || doc_.pages.isEmpty())
        return false;
    // Turkish case rules: "SATIR" finds "satır", "İL" finds "il".
    const QString wanted = turkishLower(text);
    // From just after the last match (or the top of the current page), round the document.
    int page = findItem_ < 0 || findPage_ != page_ ? page_ : findPage_;
    int item = findItem_ < 0 || findPage_ != page_ ? 0 : findItem_ + 1;
    // pageCount() + 1 passes: after wrapping round, the start page is visited again from its first
    // item, covering the items before the start point.
    for (int n = 0; n <= pageCount(); ++n) {
        const QVector<Primitive> &items = doc_.pages[page].items;
        for (; item < items.size(); ++item) {
            const Primitive &p = items[item];
            if (p.kind == Primitive::Kind::Text &&
                turkishLower(p.lines.join(u' ')).contains(wanted)) {
                findPage_ = page;
                findItem_ = item;
                found_ = p.rect;
                // found_ is set first so goToPage's view update draws the new highlight.
                goToPage(page);
                const double px = pageWidget_->pixelsPerMm();
                // Scrolls the centre of the match into view, converted to widget pixels.
                scroll_->ensureVisible(qRound(p.rect.center().x() * px),
                                       qRound(p.rect.center().y() * px));
                return true;
            }
        }
        page = (page + 1) % pageCount();
        item = 0;
    }
    // No match anywhere: the next search starts again from the top of the current page.
    findItem_ = -1;
    found_ = QRectF();
    updateView();
    return false;
}

void PreviewWindow::print() {
    QPrinter printer(QPrinter::HighResolution); // the default printer
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printDocument(doc_, printer))
        showError(QStringLiteral("Yazdırılamadı."));
}

bool PreviewWindow::exportToPdf() {
    const QString path =
        askFileName(QStringLiteral("PDF olarak kaydet"), QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    try {
        // Exported without a title.
        vc::reports::exportPdf(doc_, path);
    } catch (const Error &e) {
        Messages::error(this, e);
        return false;
    }
    return true;
}

bool PreviewWindow::exportToSpreadsheet() {
    const QString path =
        askFileName(QStringLiteral("Excel olarak kaydet"), QStringLiteral("Excel (*.xlsx)"));
    if (path.isEmpty())
        return false;
    try {
        exportXlsx(doc_, path);
    } catch (const Error &e) {
        Messages::error(this, e);
        return false;
    }
    return true;
}

void PreviewWindow::showError(const QString &text) {
    Messages::error(this, text);
}

} // namespace vc::reports

#include "reports/engine/Report.h"

namespace vc::reports {

void showPrepared(const Report &report, QWidget *parent) {
    // The window lives on the stack and exec() blocks until it closes.
    PreviewWindow w(report.prepared(), parent);
    w.exec();
}

void prepareAndShow(Report &report, QWidget *parent) {
    // prepare(true) drops pages of earlier runs before laying out.
    report.prepare(true);
    showPrepared(report, parent);
}

bool exportPreparedToPdf(const Report &report, QWidget *parent) {
    PreviewWindow w(report.prepared(), parent);
    // The window is never shown; it is only used for its file prompt and error message.
    return w.exportToPdf();
}

} // namespace vc::reports
