// The main window: three pages changed only through buttons (customers, the open balcony,
// settings), the system tab strip, and the state several windows share.
#pragma once

#include <QTimer>

#include "drawing/CepheCizim.h"

#include <QColor>
#include <QImage>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QTableView;

namespace vc::store {
class Table;
}
namespace vc::records {
class TFormCariEkle;
class TFormBalkonEkle;
class CustomerPage;
} // namespace vc::records
namespace vc::design {
class CepheFormu;
class TFormKanat;
} // namespace vc::design
namespace vc::drawing {
class TFormMenfez;
class TFormUsttenGorunum;
} // namespace vc::drawing
namespace vc::reports {
class Report;
class MemTable;
class PreviewWindow;
class DesignerWindow;
class DataSet;
struct CamRaporuVerisi;
namespace order {
class SiparisRaporu;
}
namespace offer {
struct TeklifTablolari;
}
} // namespace vc::reports
namespace vc::production {
class KesimPlaniOnizleme;
}
namespace vc::catalogue {
class TFormSeriTanim;
class TFormTanimlar;
class SettingsPage;
} // namespace vc::catalogue
namespace vc::catalogue::sync {
struct MerkezVerisi;
}

namespace vc::app {

class CizimResmi;

class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget *parent = nullptr);
    ~TFormMain() override;

    // --- state shared with the other windows ------------------------------------------------
    bool CariDuzelt = false;    // the customer dialog edits the current customer
    bool BalkonDuzelt = false;  // the balcony dialog edits the current balcony
    bool SiparisDuzelt = false; // the facade form edits the current facade ("Düzelt")
    QStringList SistemNoList;   // system number behind each system tab, in tab order
    bool RaporAl = false;       // a report walks the system tabs: a tab change does not recalculate
    QString CamTipiIndex, CamRengiIndex, SistemIndex; // box texts saved by the calculation
    QString OldUzunluk;                               // length box text when it received the focus
    QColor CamRengi{Qt::white}, ProfilRengi{Qt::white}; // drawing colours
    int SabitX = 0;                       // drawing tool: tag of the last tool button pressed
    QStringList Fitil;                    // seal and profile quantities of the current system
    std::vector<drawing::TCamPos> CamPos; // panel map of the last drawing
    int CamPosCount = 0;
    int AcilirKanat = 0;
    QString OldS; // kept by the cost sheet

    // Current page of the hidden-tab page control: 0 customers, 1 balcony, 2 settings.
    int CurrentPage() const;
    void ShowPage(int page);
    // Left panel of page 1: 0 "Rapor", 1 "Çizim".
    int CurrentLeftPage() const;

    // System tabs: one per entry of SistemNoList, captioned "Sistem - " + number.
    void SetSistemTabs(const QStringList &sistemNoList, int current = 0);
    QString CurrentSistemNo() const;
    QTabBar *cxTabControl1 = nullptr;

    // The picture controls of the drawing (screen, fitted to the visible area) and of the order
    // report (hidden).
    CizimResmi *Image2 = nullptr;
    QLabel *Image3 = nullptr;
    // The last pictures drawn into them (the order report prints Image3's).
    QImage Image2Resim, Image3Resim;

    // The balcony calculation of the current system, then its drawing: into Image3 with frame
    // height 160 for a report (Rapor), else into Image2 with 180. Any failure is shown as one
    // message ("HATA: 0 - ...") and the drawing is not redone.
    void BalkonHesapla(bool Sifirla, bool Rapor);
    // Draws the facades of the current system into Image and rebuilds CamPos.
    void CepheleriCiz(QLabel *Image, int H);
    // Counts the seal and profile pieces of the current system into Fitil and sets the order
    // report's variable Kulp; an error becomes the window's caption.
    void GetFitilBilgileri();
    // Sets the drawing colours from the current facade row: CamRengi from its CAMRENGI,
    // ProfilRengi from its RAL when that is not empty, else from its SISTEM.
    void CizimRenkleriniAyarla();
    QString Kulp; // the order report's variable "Kulp" (expression text)

    // The dialogs, created hidden at start-up (none without a data module).
    catalogue::TFormSeriTanim *FormSeriTanim = nullptr;
    catalogue::TFormTanimlar *FormTanimlar = nullptr;
    drawing::TFormMenfez *FormMenfez = nullptr;
    records::TFormCariEkle *FormCariEkle = nullptr;
    records::TFormBalkonEkle *FormBalkonEkle = nullptr;
    // The work behind the customer page and the settings boxes.
    records::CustomerPage *CariSayfasi = nullptr;
    catalogue::SettingsPage *AyarSayfasi = nullptr;
    // The facade form of page 1 (entering, changing and deleting facades, adding systems).
    design::CepheFormu *CepheForm = nullptr;

    // Called with the panel editor after its presets, before it is shown (tests answer it).
    std::function<void(design::TFormKanat &)> OnKanatEditoru;
    // Called with the plan view before it is shown (tests answer it).
    std::function<void(drawing::TFormUsttenGorunum &)> OnUsttenGorunum;

    // --- reports: cost -----------------------------------------------------------------------
    // The material list (created on first use, kept until the next build) and the cost report.
    std::unique_ptr<reports::MemTable> T_Maliyet;
    std::unique_ptr<reports::Report> frxReport3;
    QString MaliyetSistemAdi; // "SistemAdi" of the last build
    // Called with the cost report's preview and designer before they are shown (tests answer
    // them).
    std::function<void(reports::PreviewWindow &)> OnMaliyetOnizleme;
    std::function<void(reports::DesignerWindow &)> OnMaliyetTasarimi;
    // --- end reports: cost -------------------------------------------------------------------

    // --- reports: offer ------------------------------------------------------------------------
    // The offer sheet's data sets as last prepared and the report it is printed with
    // ("Teklif.fr3", the built-in layout without it).
    std::unique_ptr<reports::offer::TeklifTablolari> T_Teklif;
    std::unique_ptr<reports::Report> frxTeklif;
    // Called with the offer's preview and designer before they are shown (tests answer them).
    std::function<void(reports::PreviewWindow &)> OnTeklifOnizleme;
    std::function<void(reports::DesignerWindow &)> OnTeklifTasarimi;
    // --- end reports: offer --------------------------------------------------------------------

public slots:
    void RzBitBtn1Click();  // "Ayarlar"
    void RzBitBtn5Click();  // "Kapat"
    void RzBitBtn2Click();  // "Geri" on page 1
    void RzBitBtn13Click(); // "Düzenle": left panel "Çizim"
    void RzBitBtn14Click(); // "Geri" on "Çizim": left panel "Rapor"
    void RzBitBtn15Click(); // "Yeniden Hesapla": the current system recalculated from scratch
    void cxTabControl1Change();
    void ToolButtonClick(QAbstractButton *button);
    void RzBitBtn9Click();  // "Sakla": posts the settings row
    void RzBitBtn11Click(); // "Seri Tanımları"
    void RzBitBtn12Click(); // "Genel Tanımlar"
    void RzBitBtn16Click(); // "Delik Aç" on "Çizim": the vent hole dialog, modal
    void RzBitBtn37Click(); // "Üstten Görünüm": the plan view of the current system, modal
    void Deitir1Click();    // the current facade row is chosen for change in the facade form
    // A mouse press on the elevation picture at picture pixel (X, Y). Only the left button
    // alone acts: on "Rapor" the facade under the point is chosen for change; on "Çizim" the
    // chosen tool is written into the panel, the system recalculated, redrawn and committed;
    // the second press of a double click opens the panel editor on the panel under the point.
    void Image2MouseDown(Qt::MouseButton Button, Qt::MouseButtons Buttons,
                         Qt::KeyboardModifiers Shift, bool Cift, int X, int Y);
    // --- reports: cost
    // "Maaliyet Hesapla": the material list of the open balcony into T_Maliyet, the report
    // prepared from "Maliyet.fr3" and previewed.
    void RzBitBtn29Click();
    // "Maliyet Raporu Tasarımı": "Maliyet.fr3" loaded and the designer opened on it with what
    // the last build left in T_Maliyet; saving writes the file the next build loads.
    void RzBitBtn25Click();
    // --- end reports: cost
    // --- reports: offer
    // "Teklif": the offer of the open balcony (every system calculated and drawn, the material
    // list priced) prepared and previewed.
    void TeklifClick();
    // "Teklif PDF": the same sheet written to a PDF file the user picks (PdfDosyasiSor).
    void TeklifPdfClick();
    // "Teklif Raporu Tasarımı": the designer on the offer of the open balcony (empty data sets
    // without one); saving writes "Teklif.fr3".
    void TeklifTasarimiClick();
    // --- end reports: offer

    // --- report buttons ---------------------------------------------------------------------
public:
    // Glass list: the data set "T_Cam" with its variables as last prepared (null before the
    // first preparation) and the report it is printed with ("CamRapor.fr3").
    std::unique_ptr<reports::CamRaporuVerisi> T_Cam;
    std::unique_ptr<reports::Report> frxReport2;
    // Called with the preview and the designer before they are shown (tests answer them).
    std::function<void(reports::PreviewWindow &)> OnRaporOnizleme;
    std::function<void(reports::DesignerWindow &)> OnRaporTasarimi;
public slots:
    void RzBitBtn10Click(); // "Cam Ölçüleri Yazdır": glass list prepared, then previewed
    void RzBitBtn24Click(); // "Cam Raporu Tasarımı": glass list prepared, then the designer
private:
    // Fills T_Cam for the open balcony and loads "CamRapor.fr3" into frxReport2 with the
    // variables. A failure throws and leaves the previous list and report as they were.
    void CamRaporuHazirla();
    std::vector<std::unique_ptr<reports::DataSet>> m_raporTablolari; // T_Cari, T_Balkon, ...
    // --- end of report buttons ---------------------------------------------------------------

    // --- glass order files ------------------------------------------------------------------
public slots:
    // "Cam Siparişi Dışa Aktar" (BtnCamSiparisi on "Rapor"): asks for the CSV file, writes it
    // and, into the CSV's folder, one DXF per holed pane, then says what was written. A failure
    // is a message naming the file; no half-written file is left.
    void CamSiparisiDisaAktar();

public:
    // Asked for the CSV file name ("" cancels); tests answer it.
    std::function<QString()> CamSiparisiDosyasiSor;
    // --- end of glass order files -----------------------------------------------------------

    // --- reports: printing and the report designers ----------------------------------------
public slots:
    void RzBitBtn4Click();  // "Siparişi Yazdır": the order sheet of every system, previewed
    void RzBitBtn18Click(); // "PDF": the same document written to a PDF file the user picks
    void RzBitBtn23Click(); // "Sipariş Raporu Tasarımı": the designer on the prepared sheet

public:
    // Fills the order report for the system of the current tab from the last calculation and
    // the last report picture (Image3Resim); throws when it cannot.
    void SiparisRaporuHazirla();
    // The order report with its data sets T_Olcu and T_KasaOlcu (made on first use).
    reports::order::SiparisRaporu &SiparisRaporu();
    // Called with the preview or the designer before it is shown, and asked for the PDF file
    // name ("" cancels); tests answer them.
    std::function<void(reports::PreviewWindow &)> OnOnizleme;
    std::function<void(reports::DesignerWindow &)> OnTasarim;
    std::function<QString()> PdfDosyasiSor;

private:
    // The print loop: every system tab in turn is recalculated, drawn into Image3 and prepared,
    // its pages appended to one document. The tab and RaporAl are restored also on failure:
    // after the preview closes, or before the PDF is written.
    void SiparisBelgesi(bool onizleme);
    void connectReportButtons();
    std::unique_ptr<reports::order::SiparisRaporu> m_siparisRaporu;
    // --- end of reports -------------------------------------------------------------------------

    // --- cut plan ----------------------------------------------------------------------------
public slots:
    // "Kesim Planı": the bar-cut plan of the open balcony (stored saw settings, the stock
    // remnants of its colour first) previewed as its cut list, "Kesime Gönder" from there.
    void BtnKesimPlaniClick();
    // "Kesim Listesi Tasarımı": the cut list's template in the designer.
    void BtnKesimListesiTasarimiClick();

public:
    // Called with the plan's preview and the cut list's designer before they are shown (tests
    // answer them).
    std::function<void(production::KesimPlaniOnizleme &)> OnKesimPlani;
    std::function<void(reports::DesignerWindow &)> OnKesimListesiTasarimi;
    // --- end of cut plan ---------------------------------------------------------------------

    // --- central catalogue: start-up pull and "Güncelle" --------------------------------------
public slots:
    // "Güncelle": publishes the local series and covers; "Güncelleme Yapıldı" when done.
    void RzBitBtn27Click();
    // The one-shot timer, half a second after the window was made: the catalogue pull. The
    // server is asked on a worker thread, so the window never waits on it; what it sent is
    // written locally when it arrives. Silent on every failure.
    void Timer1Timer();

public:
    QTimer *Timer1 = nullptr;
    // True while the server is being asked; tests wait for it.
    bool MerkezCekiliyor() const { return m_merkezCekiliyor; }

private:
    void connectCatalogueSync();
    void MerkeziYaz(std::shared_ptr<const catalogue::sync::MerkezVerisi> veri);
    bool m_merkezCekiliyor = false;
    // --- end of central catalogue -------------------------------------------------------------

public:
    // --- several PCs on one database ---------------------------------------------------------
    // Re-reads what the page shown lists (customers and balconies, or the open balcony's
    // facades) so that rows other PCs added, changed or deleted show, keeping the current rows,
    // the search text and the facade form's change mode. Runs when the customer page is shown
    // again and when the window becomes active again (pencereEtkin: a failure then goes into
    // the caption instead of a message box).
    void DigerBilgisayarlardanYenile(bool pencereEtkin = false);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Opens the panel editor "Kanat Düzelt" modally for a panel of the map.
    void KanatDuzenle(const drawing::TCamPos &p);
    QWidget *buildCustomerPage();
    QWidget *buildBalconyPage();
    QWidget *buildSettingsPage();
    QPushButton *button(const QString &name, const QString &caption, bool enabled);
    // Runs a button action; an error raised by it is shown in a message box and the window
    // stays usable.
    void guarded(const std::function<void()> &action);
    void connectDataModule();
    // Creates the hidden dialogs in start-up order and wires the pages that use them.
    void createDialogs();
    // Fills T_Teklif for the open balcony and loads "Teklif.fr3" into frxTeklif; throws and
    // keeps the previous sheet when it cannot.
    void TeklifHazirla();

    QStackedWidget *m_pages = nullptr;
    QStackedWidget *m_leftPages = nullptr;
    QButtonGroup *m_tools = nullptr;
    bool m_shownOnce = false;
    QString m_yenilemeBasligi; // the caption a failed re-read on activation replaced
    std::vector<std::unique_ptr<QDialog>> m_dialogs; // in creation order
};

// The one main window (null while none exists).
extern TFormMain *FormMain;

} // namespace vc::app
