// The facade form at the top of the balcony page: entering, changing and deleting facades of
// the open balcony, adding systems, and the glass and profile choices common to all facades.
//
// The form works on the controls it is given, on the data module and on a few hooks into the
// main window, so it does not depend on the main window itself.
#pragma once

#include "core/Error.h"
#include "design/db/CepheDM.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabBar;
class QWidget;

namespace vc::design {

// The controls of the facade form.
struct CepheFormuWidgets {
    QLineEdit *cxTextEdit10 = nullptr; // length (mm)
    QLineEdit *cxTextEdit12 = nullptr; // height (mm)
    QLineEdit *cxTextEdit13 = nullptr; // panel count
    QLineEdit *cxTextEdit9 = nullptr;  // angle
    QComboBox *cxComboBox3 = nullptr;  // "Cam Tipi"
    QComboBox *cxComboBox4 = nullptr;  // "Cam Rengi"
    QComboBox *cxComboBox5 = nullptr;  // "Sistem" (profile finish)
    QLineEdit *cxTextEdit1 = nullptr;  // RAL
    QPushButton *RzBitBtn7 = nullptr;  // "Cephe Ekle" / "Düzelt"
    QPushButton *RzBitBtn8 = nullptr;  // "Temizle"
    QPushButton *RzBitBtn20 = nullptr; // "Cephe Sil"
    QPushButton *RzBitBtn21 = nullptr; // "Hepsini Temizle"
    QPushButton *RzBitBtn3 = nullptr;  // "Sistem Ekle"
    QTabBar *cxTabControl1 = nullptr;  // system tabs; a change recalculates (main window)
};

// The main window's state and work the form needs.
struct CepheFormuHooks {
    bool *SiparisDuzelt = nullptr;
    QStringList *SistemNoList = nullptr;
    QString *OldUzunluk = nullptr;
    QColor *CamRengi = nullptr, *ProfilRengi = nullptr;
    std::function<void(bool Sifirla, bool Rapor)> BalkonHesapla;
    std::function<bool()> designPageShown; // page 1 is the page shown
};

class CepheFormu : public QObject {
    Q_OBJECT
public:
    // Connects and enables the form's controls.
    CepheFormu(const CepheFormuWidgets &widgets, const CepheFormuHooks &hooks, QWidget *owner);

    // Fills the form from the facade with this key and switches to change mode ("Düzelt"),
    // enabling "Cephe Sil". False (nothing changes) when the open balcony has no such facade.
    bool CepheSec(int cepheId);

    // Proposed panel count for a length: (L + K div 3) div K, at least 1. K must be positive.
    static long long KanatSayisiOner(long long uzunluk, long long kanatUzunlugu);

    // Whether a facade of this series kind may keep this angle text: folding series (BALKON 1)
    // any, sliding series only "0" and "90".
    static bool AciKabul(const QString &balkon, const QString &aci);

public slots:
    void cxTextEdit10Enter(); // length box receives the focus
    void cxTextEdit10Exit();  // length box is left: 50 mm rule, panel count proposal
    void cxTextEdit9Exit();   // angle box is left
    void RzBitBtn7Click();    // "Cephe Ekle" / "Düzelt"
    void RzBitBtn8Click();    // "Temizle"
    void RzBitBtn20Click();   // "Cephe Sil"
    void RzBitBtn21Click();   // "Hepsini Temizle"
    void RzBitBtn3Click();    // "Sistem Ekle"
    void GorunumDegisti();    // a choice box changed by the user
    void RalOnaylandi();      // a new RAL text confirmed by the user

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool guarded(const std::function<void()> &action);
    // A change refused because another PC changed or deleted the facade: the re-read facade
    // is shown and drawn, then the message.
    void cakismaGoster(int cepheId, const Error &e);
    void kutulariTemizle();
    // Length, height and panel count can make a facade; otherwise the message is shown and
    // the offending box gets the focus.
    bool olculerGecerli();
    // CamRengi and ProfilRengi from the current facade row (profile by RAL, else finish).
    void renkleriAyarla();
    void gorunumuYaz(bool ral);
    CepheGorunumu gorunum() const;

    CepheFormuWidgets w;
    CepheFormuHooks h;
    QWidget *m_owner;
    bool m_inExit = false;
    bool m_leaving = false; // a box is handling its own focus-out event
    bool m_ralEdited = false;
};

} // namespace vc::design
