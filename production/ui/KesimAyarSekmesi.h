// The "Kesim" tab of the definitions window: saw blade width, trim per bar and the shortest
// remnant worth keeping, typed in millimetres and stored through the settings adapter; and the
// remnant stock, from which a remnant that is gone (lost, damaged) can be taken out.
#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vc::store {
class TDM;
}

namespace vc::production {

class KesimAyarSekmesi : public QWidget {
    Q_OBJECT
public:
    explicit KesimAyarSekmesi(store::TDM &dm, QWidget *parent = nullptr);

    QLineEdit *EditTestere = nullptr;
    QLineEdit *EditKirpma = nullptr;
    QLineEdit *EditEnKisaArtik = nullptr;
    QPushButton *BtnKaydet = nullptr;
    QTableWidget *GridArtik = nullptr; // the stock: no, profile, length, colour, date, balcony
    QPushButton *BtnArtikSil = nullptr;

    // Whether the boxes differ from what was last read or stored.
    bool Degisti() const;

public slots:
    // Fills the boxes with the stored settings (the defaults where none are stored).
    void Yukle();
    // Stores the boxes when they changed. A refused value is shown (in Turkish, naming the
    // setting), its box gets the focus and nothing is stored: false then.
    bool Kaydet();
    // Lists the remnant stock again.
    void ArtiklariYukle();
    // "Seçili Artığı Sil": after a question, the selected remnant leaves the stock.
    void BtnArtikSilClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    store::TDM &m_dm;
    QStringList m_okunan; // the three texts as last read or stored
};

} // namespace vc::production
