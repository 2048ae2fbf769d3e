// The picture control of the design page: shows the elevation drawing fitted to the visible
// area (aspect kept, enlarged up to three times, never shrunk below its own size: a wide
// balcony scrolls) and reports mouse presses in the picture's own pixels, so the panel map of
// the drawing hits the panel under the mouse at any zoom.
#pragma once

#include <QImage>
#include <QLabel>
#include <optional>

namespace vc::app {

class CizimResmi : public QLabel {
    Q_OBJECT
public:
    explicit CizimResmi(QWidget *parent = nullptr);

    // Shows `image`, fitted to the control's size.
    void setResim(const QImage &image);
    const QImage &resim() const { return m_resim; }
    // Screen pixels per picture pixel.
    double olcek() const { return m_olcek; }
    // The picture pixel under a point of the control; none outside the picture.
    std::optional<QPoint> resimNoktasi(const QPoint &p) const;
    // The point of the control showing a picture pixel (its centre).
    QPoint ekranNoktasi(const QPoint &resimPikseli) const;

signals:
    // A press (or the second press of a double click) at picture pixel (x, y).
    void basildi(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                 bool cift, int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void yerlestir();
    QPoint kayma() const;
    void bildir(QMouseEvent *event, bool cift);

    QImage m_resim;
    double m_olcek = 1.0;
    QSize m_gosterilen;
};

} // namespace vc::app
