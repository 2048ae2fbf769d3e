#include "reports/engine/PdfExport.h"

#include "reports/engine/PageRenderer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace vc::reports {

namespace {

constexpr int PdfResolution = 1200;

QPageLayout layoutFor(const PreparedPage &page) {
    const QSizeF size = page.size;
    const QSizeF portrait(std::min(size.width(), size.height()),
                          std::max(size.width(), size.height()));
    const bool landscape = size.width() > size.height();
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

bool exportPdf(const PreparedDocument &doc, const QString &path, QString *error,
               const QString &title) {
    auto fail = [&](const QString &message) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, message);
        return false;
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfResolution);
        writer.setCreator(QStringLiteral("Verdal Cam Balkon"));
        writer.setTitle(title);
        if (!doc.pages.isEmpty())
            writer.setPageLayout(layoutFor(doc.pages.first()));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QStringLiteral("cannot start the PDF document"));
        const double px = PdfResolution / 25.4;
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(doc.pages[i]));
                writer.newPage();
            }
            paintPage(painter, doc.pages[i], px);
        }
        painter.end();
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

} // namespace vc::reports
