// The customer dialog "Cari Ekle": adds a card, or changes the current card while the main
// window's CariDuzelt flag is set.
#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vc::records {

class TFormCariEkle : public QDialog {
    Q_OBJECT
public:
    // cariDuzelt is the main window's flag: true while the dialog edits the current card.
    explicit TFormCariEkle(bool &cariDuzelt, QWidget *parent = nullptr);

    // The boxes, in the order of the dialog: UNVAN, YETKILI, TELEFON, GSM, FAKS.
    QLineEdit *cxTextEdit1, *cxTextEdit2, *cxTextEdit3, *cxTextEdit4, *cxTextEdit5;
    QPlainTextEdit *cxMemo1; // ADRES
    QPushButton *RzBitBtn2;  // "Temizle"
    QPushButton *RzBitBtn1;  // "Cari Ekle" / "Düzelt"
    QPushButton *RzBitBtn29; // "Vazgeç"

    // Copies the current card into the boxes (the main window's "Düzenle").
    void KartiGoster();

public slots:
    void RzBitBtn2Click();  // empties the six boxes
    void RzBitBtn1Click();  // saves
    void RzBitBtn29Click(); // closes without saving; the mode stays

protected:
    void reject() override;

private:
    void discardPending();

    bool &m_cariDuzelt;
};

} // namespace vc::records
