// "Kesim Planı" on the balcony page: the cut plan of the open balcony computed (stored saw
// settings, the stock remnants of its colour used first), its cut list previewed, and from the
// preview "Kesime Gönder", which after a question takes the used remnants out of stock and puts
// the new ones in. Also the designer of the cut list's template.
#pragma once

#include "production/report/db/KesimListesiDM.h"

#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QWidget;

namespace vc::store {
class TDM;
}
namespace vc::reports {
class PreviewWindow;
class DesignerWindow;
class Report;
} // namespace vc::reports

namespace vc::production {

class KesimPlaniOnizleme : public QObject {
    Q_OBJECT
public:
    // Computes the plan and prepares the preview; throws vc::Error (nothing shown then).
    KesimPlaniOnizleme(store::TDM &dm, QChar ondalik, QWidget *parent = nullptr);
    ~KesimPlaniOnizleme() override;

    const BalkonKesimPlani &Plan() const { return m_plan; }
    reports::PreviewWindow &Onizleme() { return *m_onizleme; }
    QAction *actionKesimeGonder = nullptr;
    // True once the plan went to cutting: it cannot be sent a second time.
    bool Gonderildi() const { return m_gonderildi; }

    // Shows the preview modally.
    int exec();

public slots:
    // "Kesime Gönder": asks, then runs the stock transaction; the outcome is shown. A plan that
    // no longer matches the stock is refused with the request to compute it again.
    void KesimeGonder();

private:
    store::TDM &m_dm;
    BalkonKesimPlani m_plan;
    KesimListesiVerisi m_veri;
    std::unique_ptr<reports::Report> m_rapor;
    std::unique_ptr<reports::PreviewWindow> m_onizleme;
    bool m_gonderildi = false;
};

// "Kesim Listesi Tasarımı": the cut list's template ("KesimListesi.fr3", the built-in layout
// when missing) in the designer, with the open balcony's plan as its data when a balcony is
// open (empty data sets otherwise, and when its plan cannot be made, after saying why); saving
// writes the file the next list loads. `hazir` is called with the designer before it is shown
// (tests answer it). A template that cannot be read throws vc::Error.
void kesimListesiTasarimi(store::TDM &dm, QChar ondalik, QWidget *parent,
                          const std::function<void(reports::DesignerWindow &)> &hazir = {});

} // namespace vc::production
