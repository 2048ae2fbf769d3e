/*
 * Writes a prepared document to a PDF through a QSaveFile, so the target file is replaced only
 * when every page has been painted and the file commits. Each page gets its own paper size and
 * orientation at 1200 dpi and is drawn with paintPage. Any failure goes through fail, which throws
 * vc::Error.
 */
#include "reports/engine/PdfExport.h"

#include "core/Error.h"

#include "reports/engine/PageRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace vc::reports {

namespace {

// Dots per inch of the PDF; paintPage gets 1200 / 25.4 ≈ 47.24 pixels per mm.
constexpr int PdfResolution = 1200;

QPageLayout layoutFor(const PreparedPage &page) {
    const QSizeF size = page.size;
    // QPageSize takes the portrait size with orientation given apart: a 297 × 210 mm page becomes
    // 210 × 297 mm, marked Landscape.
    const QSizeF portrait(std::min(size.width(), size.height()),
                          std::max(size.width(), size.height()));
    const bool landscape = size.width() > size.height();
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void exportPdf(const PreparedDocument &doc, const QString &path, const QString &title) {
    // Throws with a message for the user naming the path, and a detail of the path and the cause.
    auto fail = [&](const QString &message) {
        throw Error(QStringLiteral("PDF dosyası %1 yazılamadı; klasörün var olduğunu ve "
                                   "yazılabildiğini, dosyanın başka bir programda açık "
                                   "olmadığını denetleyin.")
                        .arg(path),
                    QStringLiteral("%1: %2").arg(path, message));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    {
        // The writer and painter live in this inner scope, so the PDF is finished in the file
        // before commit.
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Verdal Cam Balkon"));
        writer.setTitle(title);
        // Set before begin() so the first page already has its own size.
        if (!doc.pages.isEmpty())
            writer.setPageLayout(layoutFor(doc.pages.first()));
        QPainter painter;
        if (!painter.begin(&writer))
            fail(QStringLiteral("cannot start the PDF document"));
        const double px = PdfResolution / 25.4;
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0) {
                // The layout must be set before newPage() for the new page to take it.
                writer.setPageLayout(layoutFor(doc.pages[i]));
                writer.newPage();
            }
            paintPage(painter, doc.pages[i], px);
        }
        painter.end();
    }
    // Commit moves the temporary file onto the path; a failure here leaves the earlier file in
    // place.
    if (!file.commit())
        fail(file.errorString());
}

} // namespace vc::reports
