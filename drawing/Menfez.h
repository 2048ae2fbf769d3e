// The dialog "Delik Aç": vent holes of the open balcony. The user picks a facade by its
// position, the side the distance is measured from, the distance of the hole centre from that
// end of the facade, the diameter and the distance from the top; "Delik Aç" finds the panel
// and stores the hole. The grid lists every hole of the balcony; its menu changes or deletes
// one. Closing recalculates and redraws the balcony through the main window's hook.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

namespace vc::store {
class DataSource;
class GridModel;
class Table;
class TDM;
} // namespace vc::store

namespace vc::drawing {

class TFormMenfez : public QDialog {
    Q_OBJECT
public:
    // `BalkonHesapla` recalculates and redraws the shown system (the main window's
    // BalkonHesapla with Sifirla and Rapor false); it reports its own failures. `dm` is the
    // data module to work on; null means the program's one data module, which must exist.
    explicit TFormMenfez(QWidget *parent, std::function<void()> BalkonHesapla,
                         store::TDM *dm = nullptr);
    ~TFormMenfez() override;

    // A hole row is being changed ("Değiştir"); CepheID and KanatID are its keys.
    bool Duzelt = false;
    QString CepheID;
    QString KanatID;

    // The dialog's list of the balcony's holes (the grid's rows).
    store::Table *T_Menfez() const { return m_menfez; }

public slots:
    void FormShow();       // resets the dialog for the open balcony
    void RzBitBtn3Click(); // "Delik Aç": stores the hole, recalculates, closes
    void RzBitBtn2Click(); // "Kapat": recalculates, closes
    void Deitir1Click();   // grid menu "Değiştir"
    void MenuItem4Click(); // grid menu "Sil"

    // Closing by Esc or the title bar recalculates as "Kapat" does.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    store::TDM &dm() const;
    bool guarded(const std::function<void()> &action);
    void listeyiAc();

    std::function<void()> m_balkonHesapla;
    store::TDM *m_dm;
    store::Table *m_menfez = nullptr;
    store::DataSource *m_ds = nullptr;
    store::GridModel *m_rows = nullptr;

    QRadioButton *m_soldan = nullptr;
    QRadioButton *m_sagdan = nullptr;
    QComboBox *cxComboBox1 = nullptr;
    QLineEdit *cxTextEdit1 = nullptr;
    QLineEdit *cxTextEdit2 = nullptr;
    QLineEdit *cxTextEdit3 = nullptr;
    QTableView *cxGrid3 = nullptr;
    QMenu *m_menu = nullptr;
    QPushButton *RzBitBtn3 = nullptr;
    QPushButton *RzBitBtn2 = nullptr;
};

} // namespace vc::drawing
