/*
 * Shows a QImage in a label, scaled to its parent's area by a factor between 1 and kEnBuyukOlcek,
 * and maps mouse positions back to picture pixels. setResim and resizeEvent both go through
 * yerlestir, which computes the scale and the shown size and rebuilds the pixmap only when one of
 * them changes. kayma centres the shown picture in the contents rect, and resimNoktasi and
 * ekranNoktasi convert between control points and picture pixels with that offset and scale.
 * Presses and double clicks over the picture are emitted as basildi in picture pixels; presses
 * outside it are dropped.
 */
#include "app/CizimResmi.h"

#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace vc::app {

namespace {
// Upper bound of the enlargement: a picture much smaller than the visible area is enlarged at most
// this many times.
constexpr double kEnBuyukOlcek = 3.0;
}

CizimResmi::CizimResmi(QWidget *parent) : QLabel(parent) {
    setAlignment(Qt::AlignCenter);
    setMargin(0);
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void CizimResmi::setResim(const QImage &image) {
    m_resim = image;
    m_gosterilen = QSize(); // a new picture is always shown, also at the same size
    yerlestir();
}

void CizimResmi::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    yerlestir();
}

void CizimResmi::yerlestir() {
    if (m_resim.isNull()) {
        m_olcek = 1.0;
        m_gosterilen = QSize();
        setMinimumSize(0, 0);
        return;
    }
    // The parent's visible area (the scroll area's viewport) decides the fit.
    const QSize alan = parentWidget() ? parentWidget()->size() : size();
    const double sigdir =
        std::min(double(alan.width()) / m_resim.width(), double(alan.height()) / m_resim.height());
    // Example: a 400×300 picture in a 1200×600 viewport gives min(3, 2) = 2. A 2000×500 picture in
    // 1000×600 gives 0.5, which is clamped to 1, so it keeps its own size and the scroll area
    // scrolls.
    const double olcek = std::clamp(sigdir, 1.0, kEnBuyukOlcek);
    const QSize gosterilen(int(std::lround(m_resim.width() * olcek)),
                           int(std::lround(m_resim.height() * olcek)));
    if (gosterilen == m_gosterilen && !pixmap().isNull() && olcek == m_olcek)
        return;
    m_olcek = olcek;
    m_gosterilen = gosterilen;
    // The minimum size keeps a resizable scroll area from shrinking the label below the shown
    // picture, which is what brings up the scroll bars.
    setMinimumSize(gosterilen);
    setPixmap(olcek == 1.0 ? QPixmap::fromImage(m_resim)
                           : QPixmap::fromImage(m_resim.scaled(gosterilen, Qt::IgnoreAspectRatio,
                                                               Qt::SmoothTransformation)));
}

QPoint CizimResmi::kayma() const {
    const QRect r = contentsRect();
    return {r.left() + (r.width() - m_gosterilen.width()) / 2,
            r.top() + (r.height() - m_gosterilen.height()) / 2};
}

std::optional<QPoint> CizimResmi::resimNoktasi(const QPoint &p) const {
    if (m_resim.isNull())
        return std::nullopt;
    const QPoint k = kayma();
    // floor rather than truncation: a point one screen pixel left of the picture at scale 2 gives
    // −0.5, floored to −1 and rejected, where int() would give column 0.
    const int x = int(std::floor((p.x() - k.x()) / m_olcek));
    const int y = int(std::floor((p.y() - k.y()) / m_olcek));
    if (x < 0 || y < 0 || x >= m_resim.width() || y >= m_resim.height())
        return std::nullopt;
    return QPoint(x, y);
}

QPoint CizimResmi::ekranNoktasi(const QPoint &resimPikseli) const {
    const QPoint k = kayma();
    // The +0.5 aims at the pixel's centre: at scale 2, pixel 3 maps to floor(3.5 × 2) = 7 past the
    // offset, the second of its two screen pixels.
    return {k.x() + int(std::floor((resimPikseli.x() + 0.5) * m_olcek)),
            k.y() + int(std::floor((resimPikseli.y() + 0.5) * m_olcek))};
}

void CizimResmi::bildir(QMouseEvent *event, bool cift) {
    const std::optional<QPoint> p = resimNoktasi(event->position().toPoint());
    if (!p)
        return;
    emit basildi(event->button(), event->buttons(), event->modifiers(), cift, p->x(), p->y());
}

void CizimResmi::mousePressEvent(QMouseEvent *event) {
    bildir(event, false);
}

void CizimResmi::mouseDoubleClickEvent(QMouseEvent *event) {
    bildir(event, true);
}

} // namespace vc::app
