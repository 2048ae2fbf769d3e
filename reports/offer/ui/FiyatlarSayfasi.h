// The "Fiyatlar" tab of the definitions window: the price of every material list item, glass
// prices per m² by type and colour, labour per m² of system and the offer's settings. Stored
// with "Fiyatları Kaydet" through the price list adapter; refused input shows a Turkish
// message and stores nothing.
#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace vc::reports::offer {

struct FiyatMetinleri;

class FiyatlarSayfasi : public QWidget {
    Q_OBJECT
public:
    explicit FiyatlarSayfasi(QWidget *parent = nullptr);

    QTableWidget *GridMalzeme = nullptr; // Malzeme | Birim (a choice per row) | Fiyat
    QTableWidget *GridCam = nullptr;     // Cam Cinsi | Cam Rengi | m² Fiyatı
    QLineEdit *EditIscilik = nullptr, *EditIskonto = nullptr, *EditKdv = nullptr,
              *EditParaBirimi = nullptr, *EditGecerlilik = nullptr;
    QCheckBox *CheckFiyatliKalem = nullptr; // ticked: priced items; else the per-m² summary
    QPlainTextEdit *MemoFirmaBaslik = nullptr;

    // Something was typed since the list was last read or stored.
    bool degisti() const { return m_degisti; }
    // What the controls hold, as typed.
    FiyatMetinleri metinler() const;

public slots:
    // Shows the stored price list (an error is shown in a message box); nothing without an
    // open database.
    void yukle();
    // "Fiyatları Kaydet": reads the controls, stores the list and commits. False, with a
    // message and nothing stored, when an entry is refused or the database fails.
    bool FiyatKaydetClick();
    void CamSatirEkleClick(); // "Satır Ekle"
    void CamSatirSilClick();  // "Satır Sil": the current glass row

private:
    void malzemeSatiriEkle(const QString &ad, const QStringList &birimler);
    void degistir() { m_degisti = true; }
    bool m_degisti = false;
    bool m_yukleniyor = false;
};

} // namespace vc::reports::offer
