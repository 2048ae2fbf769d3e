// The customer page of the main window: the customer list with its search box, the balcony
// list of the current customer, their context menus, and opening a balcony for design.
//
// The page works on the controls it is given and on the data module, so it does not depend on
// the main window itself.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class QAbstractItemModel;

namespace vc::store {
class GridModel;
class Table;
} // namespace vc::store

namespace vc::records {

class CariArama;

class TFormCariEkle;
class TFormBalkonEkle;

// Entries of a list kept in one text column: one per line (CR LF, CR or LF); an empty line in
// the middle gives an empty entry, a final line break none.
QStringList splitLines(const QString &text);

// The controls of the customer page.
struct CustomerPageWidgets {
    QLineEdit *cxTextEdit11 = nullptr;                  // search box
    QTableView *cxGrid1 = nullptr;                      // customers
    QTableView *cxGrid2 = nullptr;                      // balconies of the current customer
    QAction *Dzenle1 = nullptr, *Sil1 = nullptr;        // customer list menu
    QAction *MenuItem1 = nullptr, *MenuItem2 = nullptr; // balcony list menu
    QPushButton *RzBitBtn28 = nullptr;                  // "Cari Ekle"
    QPushButton *RzBitBtn30 = nullptr;                  // "Balkon Ekle"
    QPushButton *RzBitBtn6 = nullptr;                   // "Seç"
};

// What opening a balcony needs of the design page and of the main window's state.
struct DesignPageHooks {
    QLabel *seriBaslik = nullptr, *seriAciklama = nullptr; // "Cam Balkon Sistemi"
    QComboBox *cxComboBox3 = nullptr;                      // "Cam Tipi"
    QComboBox *cxComboBox4 = nullptr;                      // "Cam Rengi"
    QComboBox *cxComboBox5 = nullptr;                      // "Sistem"
    // Drawing tools.
    QWidget *SolaKayar = nullptr, *SagaKayar = nullptr, *SolaAcilir = nullptr,
            *SagaAcilir = nullptr, *Sabit = nullptr, *HorozKulp = nullptr, *MartiKulp = nullptr,
            *SiksikKulp = nullptr, *RzBitBtn16 = nullptr;
    QPushButton *RzBitBtn20 = nullptr; // "Cephe Sil"
    // The box texts saved by the last calculation (empty before the first one).
    const QString *CamTipiIndex = nullptr, *CamRengiIndex = nullptr, *SistemIndex = nullptr;
    std::function<void()> showDesignPage;                   // page 1
    std::function<void(const QStringList &)> setSistemTabs; // one tab per number, no calculation
    std::function<void()> calculateFirstTab; // first tab shown, BalkonHesapla(false, false)
    std::function<void()> showReportPanel;   // left panel page "Rapor"
};

class CustomerPage : public QObject {
    Q_OBJECT
public:
    // cariDuzelt and balkonDuzelt are the main window's edit-mode flags. The page binds the
    // grids, connects and enables its controls, and lists the newest card first.
    CustomerPage(const CustomerPageWidgets &widgets, const DesignPageHooks &design,
                 bool &cariDuzelt, bool &balkonDuzelt, TFormCariEkle *cariEkle,
                 TFormBalkonEkle *balkonEkle, QWidget *owner);

    // Shows a dialog modally (exec by default).
    std::function<int(QDialog *)> showModal;

    // Re-reads the customer list (with the search text typed) and the balcony list, so that
    // cards and balconies other PCs added, changed or deleted show; the current rows stay.
    void Yenile();

    // The edit-mode resets of the data module's after-scroll handlers.
    void CariMoved();   // T_Cari opened or moved
    void BalkonMoved(); // T_Balkon moved

    // The customer filter for a search text; empty for none. With the searched columns in
    // memory (arama), a text few cards hold becomes a condition on their keys.
    static QString AramaKosulu(const QString &text, QVariantList *params,
                               const CariArama *arama = nullptr);

public slots:
    void cxTextEdit11Change(); // search box
    void RzBitBtn28Click();    // "Cari Ekle"
    void Dzenle1Click();       // customer "Düzenle"
    void Sil1Click();          // customer "Sil"
    void RzBitBtn30Click();    // "Balkon Ekle"
    void MenuItem1Click();     // balcony "Düzenle"
    void MenuItem2Click();     // balcony "Sil"
    void RzBitBtn6Click();     // "Seç" and double click: open the balcony

private:
    bool guarded(const std::function<void()> &action);
    void syncGrid(QTableView *grid, store::GridModel *model, store::Table *table);
    void openBalkon();

    CustomerPageWidgets w;
    DesignPageHooks d;
    bool &m_cariDuzelt;
    bool &m_balkonDuzelt;
    TFormCariEkle *m_cariEkle;
    TFormBalkonEkle *m_balkonEkle;
    QWidget *m_owner;
    CariArama *m_arama = nullptr; // the searched columns in memory
    QTimer *m_aramaYukle = nullptr;
};

} // namespace vc::records
