// The window "Üstten Görünüm": one system of the open balcony seen from above, with three
// sliders that turn ("Açı") and move ("Sol", "Üst") the outline. A burst of slider moves is
// redrawn once, 750 ms after the last move.
#pragma once

#include "drawing/UsttenGorunum.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace vc::store {
class TDM;
} // namespace vc::store

namespace vc::drawing {

class TFormUsttenGorunum : public QDialog {
    Q_OBJECT
public:
    // The plan view of system `sistemNo` (the SISTEMNO of the facade rows, as text) of the
    // balcony open in `dm`. The main window passes the SISTEMNO of the current facade row and
    // shows the window modally (exec()); it opens maximised. The facades are read at every
    // redraw without moving T_Cephe's cursor.
    TFormUsttenGorunum(store::TDM &dm, const QString &sistemNo, QWidget *parent = nullptr);

    QString SistemNo;

    QLabel *Img = nullptr;
    QSlider *AciTB = nullptr; // "Açı", 0..359
    QSlider *SolTB = nullptr; // "Sol", 0..1000
    QSlider *UstTB = nullptr; // "Üst", 0..750
    QPushButton *Kapat = nullptr;
    QTimer *Timer1 = nullptr; // 750 ms, single shot

    // Redraws done since the window was made, and what each facade of the last one was drawn
    // with.
    int CizimSayisi() const { return cizimSayisi_; }
    const std::vector<PlanCephesiIzi> &SonIzler() const { return sonIzler_; }

public slots:
    void FormShow();
    void AciTBPropertiesChange(); // any slider moved: redraw 750 ms after the last move
    void Timer1Timer();
    void KapatClick();
    // Redraws the whole picture from the slider positions and the system's facades.
    void UsttenGorunumCiz();

protected:
    void showEvent(QShowEvent *event) override;

private:
    store::TDM &dm_;
    int cizimSayisi_ = 0;
    std::vector<PlanCephesiIzi> sonIzler_;
    PlanSeritOnbellegi seritler_;
};

} // namespace vc::drawing
