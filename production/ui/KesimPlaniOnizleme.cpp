/*
 * Builds the cut-plan preview from the open balcony. The constructor computes the plan, turns its
 * list into report data, lays out and prepares the report, and wraps it in a preview window whose
 * toolbar gets a "Kesime Gönder" action at the front. KesimeGonder counts the remnants the plan
 * takes from stock and adds to it, plus the pieces that do not fit, asks, and runs the stock
 * transaction at most once per preview. kesimListesiTasarimi builds the same report on the open
 * balcony's data, or on empty data, and opens it in the designer.
 */
#include "production/ui/KesimPlaniOnizleme.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "production/db/ArtikDM.h"
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/PreviewWindow.h"
#include "reports/engine/Report.h"
#include "store/DMod.h"

#include <QAction>
#include <QLocale>
#include <QToolBar>

namespace vc::production {

// Initialisation follows the order of the members' declarations: m_plan is computed before m_veri,
// which is built from m_plan.liste. If the computation throws, no window is created.
KesimPlaniOnizleme::KesimPlaniOnizleme(store::TDM &dm, QChar ondalik, QWidget *parent)
    : QObject(parent), m_dm(dm), m_plan(kesimPlaniHesaplaDM(dm, ondalik)),
      m_veri(kesimListesiHazirla(m_plan.liste)), m_rapor(std::make_unique<reports::Report>()) {
    kesimListesiniKur(*m_rapor, m_veri);
    m_rapor->setLocale(QLocale());
    m_rapor->prepare();
    m_onizleme = std::make_unique<reports::PreviewWindow>(m_rapor->prepared(), parent);
    m_onizleme->setWindowTitle(QStringLiteral("Kesim Planı"));
    // The action is a child of the preview window, so it is destroyed with it.
    actionKesimeGonder = new QAction(QStringLiteral("Kesime Gönder"), m_onizleme.get());
    actionKesimeGonder->setObjectName(QStringLiteral("actionKesimeGonder"));
    connect(actionKesimeGonder, &QAction::triggered, this, &KesimPlaniOnizleme::KesimeGonder);
    // Both insertions go in front of the same original first action, giving the order: new action,
    // separator, old actions. With an empty toolbar both are appended. If no toolbar exists, the
    // action is not shown.
    if (auto *bar = m_onizleme->findChild<QToolBar *>()) {
        const QList<QAction *> actions = bar->actions();
        bar->insertAction(actions.isEmpty() ? nullptr : actions.first(), actionKesimeGonder);
        bar->insertSeparator(actions.isEmpty() ? nullptr : actions.first());
    }
}

KesimPlaniOnizleme::~KesimPlaniOnizleme() = default;

int KesimPlaniOnizleme::exec() {
    return m_onizleme->exec();
}

void KesimPlaniOnizleme::KesimeGonder() {
    QWidget *pencere = m_onizleme.get();
    // m_gonderildi guards against taking the same remnants out of stock twice from one preview.
    if (m_gonderildi) {
        Messages::information(pencere, QStringLiteral("Bu kesim planı zaten kesime gönderildi."));
        return;
    }
    int stoktan = 0, stoga = 0, sigmayan = 0;
    for (const ProfilPlani &p : m_plan.liste.planlar) {
        for (const KesimBoyu &b : p.boylar) {
            // A non-zero stokId counts as one remnant taken. stokaGirer decides whether the bar's
            // leftover enters stock.
            stoktan += b.stokId != 0;
            stoga += stokaGirer(p, b);
        }
        sigmayan += int(p.sigmayan.size());
    }
    QString soru = QStringLiteral("Kesim planı kesime gönderilsin mi?\nStoktan %1 artık düşülecek, "
                                  "%2 yeni artık stoğa girecek.")
                       .arg(stoktan)
                       .arg(stoga);
    if (sigmayan > 0)
        soru += QStringLiteral("\nDikkat: %1 parça boydan uzun (Tek Parça Çıkmaz); bu planla "
                               "kesilmeyecek.")
                    .arg(sigmayan);
    // Answering no changes nothing, and the action stays available.
    if (!Messages::askYesNo(pencere, soru))
        return;
    try {
        const KesimKaydi k = kesimeGonder(m_dm, m_plan.liste.planlar, m_plan.liste.Renk,
                                          m_plan.balkonId, QDate::currentDate());
        // The flag is set and the action disabled only after a successful transaction, so a failed
        // send can be tried again.
        m_gonderildi = true;
        actionKesimeGonder->setEnabled(false);
        Messages::information(pencere,
                              QStringLiteral("Kesime gönderildi: stoktan %1 artık düşüldü, %2 "
                                             "artık stoğa girdi.")
                                  .arg(k.alinan)
                                  .arg(k.eklenen));
    } catch (const Error &e) {
        Messages::error(pencere, e);
    }
}

void kesimListesiTasarimi(store::TDM &dm, QChar ondalik, QWidget *parent,
                          const std::function<void(reports::DesignerWindow &)> &hazir) {
    KesimListesiVerisi veri;
    // Plan data is prepared only when the balcony table is active and has a row; otherwise the
    // default, empty veri is used.
    if (dm.T_Balkon->isActive() && !dm.T_Balkon->isEmpty()) {
        // A balcony whose plan cannot be made does not keep the layout from being edited: the
        // reason is shown and the designer opens on empty data.
        try {
            veri = kesimListesiHazirla(kesimPlaniHesaplaDM(dm, ondalik).liste);
        } catch (const Error &e) {
            Messages::error(parent, Error(QStringLiteral("Kesim listesi tasarımı açık balkonun "
                                                         "verisi olmadan açılıyor: %1")
                                              .arg(e.text()),
                                          e.detail()));
        }
    }
    // The report and designer live on this stack frame, and exec keeps them alive until the
    // designer closes.
    reports::Report rapor;
    kesimListesiniKur(rapor, veri);
    rapor.setLocale(QLocale());
    reports::DesignerWindow tasarim(rapor, parent);
    // The callback is optional and runs before exec, while the designer is not yet shown.
    if (hazir)
        hazir(tasarim);
    tasarim.exec();
}

} // namespace vc::production
