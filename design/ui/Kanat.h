// "Kanat Düzelt": the panel editor a double click on a panel of the elevation opens. It changes
// one panel of a facade: its kind and direction, the arm of an opening panel, a hand-set width
// and one vent hole. Saving stores the facade's panel lists and recalculates its system.
//
// The caller creates a fresh dialog for every double click, sets the fields, presets kind and
// direction from the panel's drawn kind, and shows it modally:
//
//     TFormKanat f(*DM, this);
//     f.Cephe = p.Cephe; f.Kanat = p.Kanat; f.ToplamKanat = p.ToplamKanat;
//     f.Kol = p.Kol == 1; f.KanatDegistir = p.KanatDegistir; f.Uzunluk = p.Uzunluk;
//     f.presetFromTipi(p.Tipi);
//     if (f.exec() == QDialog::Accepted)
//         ... redraw: the stored lists and the recalculation are already done
#pragma once

#include "design/Kanat.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vc::store {
class TDM;
} // namespace vc::store

namespace vc::design {

class TFormKanat : public QDialog {
    Q_OBJECT
public:
    explicit TFormKanat(store::TDM &dm, QWidget *parent = nullptr);

    // Set by the caller before the dialog is shown.
    int Cephe = 0;         // ID of the facade row
    int Kanat = 0;         // panel number within the facade, from 1
    int ToplamKanat = 0;   // panel count of the facade
    bool Kol = false;      // the panel's KOL code is '1'
    QString KanatDegistir; // the panel's KANATDEGISTIR character
    int Uzunluk = 0;       // the panel's computed glass width
    // Set when the user clicks the arm box; cleared when the dialog is shown.
    bool KanatKullanDegisti = false;

    // "Kanat Tipi" and "Kanat Yönü" for a panel drawn with this kind (1 and 2 sliding, 3 to 6
    // opening, 9 fixed); any other kind leaves them as they are.
    void presetFromTipi(int Tipi);

    // What the controls hold, as the save reads it.
    KanatGirdisi girdi() const;

    QCheckBox *cxCheckBox2;     // "Kanat Ölçüsünü Değiştir"
    QLineEdit *cxTextEdit1;     // "Kanat Uzunluğu"
    QComboBox *cxComboBox3;     // "Kanat Tipi": "Kayar", "Açılır", "Sabit"
    QRadioButton *RadioButton2; // "Sola"
    QRadioButton *RadioButton1; // "Sağa"
    QCheckBox *cxCheckBox1;     // "Açılır Kanatta Kol Kullan"
    QLineEdit *cxTextEdit2;     // "Deliğin Çapı"
    QLineEdit *cxTextEdit3;     // "Deliğin Üstten Uzaklığı"
    QPushButton *RzBitBtn1;     // "Kaydet"
    QPushButton *RzBitBtn2;     // "Vazgeç"
    QPushButton *RzBitBtn3;     // "Menfez Aç"
    QPushButton *RzBitBtn4;     // "Menfez Sil"

public slots:
    // Fills the controls from the fields (runs whenever the dialog is shown).
    void FormShow();
    void cxCheckBox2Click(); // the width box follows "Kanat Ölçüsünü Değiştir"
    void cxCheckBox1Click(); // the user changed the arm box
    void RzBitBtn1Click();   // "Kaydet": save and close
    void RzBitBtn2Click();   // "Vazgeç": close, nothing written
    void RzBitBtn3Click();   // "Menfez Aç": the panel's hole, then save and close
    void RzBitBtn4Click();   // "Menfez Sil": remove the panel's hole (then save), close

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Saves the panel; false when nothing could be stored (the message has been shown).
    bool kaydet();

    store::TDM &m_dm;
};

} // namespace vc::design
