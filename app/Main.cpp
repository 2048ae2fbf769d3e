/*
 * Builds the main window as a stack of three pages (customer cards, the open balcony with its
 * facade form and drawing, settings) and wires their buttons by object name. The pages are built
 * first; connectDataModule, createDialogs and the connect* helpers then find the named widgets
 * again with findChild and hand them to records::CustomerPage, catalogue::SettingsPage and
 * design::CepheFormu. Button handlers run inside guarded, which calls DM->EnsureConnected before
 * the action. BalkonHesapla calculates the current system tab and CepheleriCiz draws it, keeping
 * the picture and the panel map CamPos that Image2MouseDown hits against. The order document walks
 * all system tabs with RaporAl set and then restores the tab and the panel map; a single-shot
 * timer pulls a central catalogue on a worker thread.
 */
#include "app/Main.h"

#include "app/CizimResmi.h"
#include "catalogue/sync/MerkezKatalog.h"
#include <QApplication>
#include <QThread>
#include <optional>

#include "catalogue/Ayarlar.h"
#include "catalogue/SeriTanim.h"
#include "catalogue/Tanimlar.h"
#include "core/Messages.h"
#include "design/db/HesapDM.h"
#include "design/ui/CepheFormu.h"
#include "design/ui/Kanat.h"
#include "drawing/Menfez.h"
#include "drawing/RAL.h"
#include "drawing/db/CizimDM.h"
#include "drawing/ui/UsttenGorunumForm.h"
#include "production/glass/db/CamSiparisiDM.h"
#include "production/ui/KesimPlaniOnizleme.h"
#include "records/BalkonEkle.h"
#include "records/CariEkle.h"
#include "records/CustomerPage.h"
#include "reports/cost/Rapor.h"
#include "reports/cost/db/MaliyetDM.h"
#include "reports/engine/DataSet.h"
#include "reports/engine/DesignerWindow.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/PreviewWindow.h"
#include "reports/engine/Report.h"
#include "reports/glass/db/CamRaporuDM.h"
#include "reports/offer/db/TeklifDM.h"
#include "reports/order/db/SiparisRaporuDM.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "store/ui/GridSync.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace vc::app {

using namespace vc::design;
using namespace vc::drawing;

using store::DM;

// Set by the constructor; the destructor clears it only while it still points at that window.
TFormMain *FormMain = nullptr;

namespace {

QLabel *label(const QString &text, QWidget *parent = nullptr) {
    return new QLabel(text, parent);
}

// The object name is how createDialogs and the other wiring steps find the box again, so a renamed
// box is no longer found by them.
QLineEdit *edit(const QString &name, const QString &text = {}) {
    auto *e = new QLineEdit(text);
    e->setObjectName(name);
    return e;
}

// With ActionsContextMenu the right-click menu lists the QActions added to the grid, which is how
// the menuAction entries appear.
QTableView *grid(const QString &name) {
    auto *g = new QTableView;
    g->setObjectName(name);
    store::makeReadOnlyGrid(g);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->setContextMenuPolicy(Qt::ActionsContextMenu);
    return g;
}

// The action is parented to owner, so it is deleted with owner, and it is added to owner's actions
// so the grid's context menu shows it.
QAction *menuAction(QWidget *owner, const QString &name, const QString &caption) {
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    a->setEnabled(false); // its work comes with the customer and balcony windows
    owner->addAction(a);
    return a;
}

} // namespace

// Order matters: the three pages must exist before the focus order, connectDataModule,
// createDialogs and the button loops below look their widgets up by name.
TFormMain::TFormMain(QWidget *parent) : QMainWindow(parent) {
    FormMain = this;
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Verdal Cam Balkon Hesaplama - "));

    // The order of addWidget fixes the indices used by ShowPage and CurrentPage: 0 customer cards,
    // 1 balcony, 2 settings.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("RzPageControl1"));
    m_pages->addWidget(buildCustomerPage());
    m_pages->addWidget(buildBalconyPage());
    m_pages->addWidget(buildSettingsPage());
    setCentralWidget(m_pages);

    // Focus order of the facade form: length, height, panel count, angle, "Cephe Ekle".
    const char *order[] = {"cxTextEdit10", "cxTextEdit12", "cxTextEdit13", "cxTextEdit9",
                           "RzBitBtn7"};
    // Each name is paired with the next, so five names give four setTabOrder calls; i + 1 < size
    // stops before the last entry, which has no successor.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(findChild<QWidget *>(QLatin1String(order[i])),
                    findChild<QWidget *>(QLatin1String(order[i + 1])));

    connectDataModule();
    createDialogs();

    // --- reports: cost
    for (const auto &[name, slot] : {std::pair{"RzBitBtn29", &TFormMain::RzBitBtn29Click},
                                     std::pair{"RzBitBtn25", &TFormMain::RzBitBtn25Click}}) {
        // These two buttons are created disabled and are enabled whatever DM is; RzBitBtn29Click
        // returns at once without DM, and RzBitBtn25Click does not use DM.
        auto *b = findChild<QPushButton *>(QLatin1String(name));
        b->setEnabled(true);
        // The member pointer is captured so one loop wires several handlers; each click runs
        // inside guarded.
        connect(b, &QPushButton::clicked, this,
                [this, slot] { guarded([&] { (this->*slot)(); }); });
    }
    // --- end reports: cost
    // --- reports: offer
    for (const auto &[name, slot] :
         {std::pair{"RzBitBtnTeklif", &TFormMain::TeklifClick},
          std::pair{"RzBitBtnTeklifPdf", &TFormMain::TeklifPdfClick},
          std::pair{"RzBitBtnTeklifTasarimi", &TFormMain::TeklifTasarimiClick}}) {
        auto *b = findChild<QPushButton *>(QLatin1String(name));
        // The offer buttons are usable only when DM exists; otherwise they stay as built,
        // disabled.
        b->setEnabled(DM != nullptr);
        connect(b, &QPushButton::clicked, this,
                [this, slot] { guarded([&] { (this->*slot)(); }); });
    }
    // --- end reports: offer
    connectReportButtons();
    // Also starts the single-shot timer of the catalogue pull, after every other button is wired.
    connectCatalogueSync();
}

TFormMain::~TFormMain() {
    frxReport2.reset(); // before the data sets it was offered
    frxTeklif.reset();
    // These callbacks capture this, so they are cleared before the window goes and DM can no
    // longer call into it.
    if (DM) {
        DM->OnCariMoved = nullptr;
        DM->OnBalkonMoved = nullptr;
        DM->OnCepheMoved = nullptr;
    }
    // A window that is no longer the one FormMain points at leaves that pointer alone.
    if (FormMain == this)
        FormMain = nullptr;
}

QPushButton *TFormMain::button(const QString &name, const QString &caption, bool enabled) {
    auto *b = new QPushButton(caption);
    b->setObjectName(name);
    b->setEnabled(enabled);
    return b;
}

// The reconnect runs inside the same guard as the action, so a throw from EnsureConnected ends the
// lambda before action() runs.
void TFormMain::guarded(const std::function<void()> &action) {
    Messages::guarded(this, [&] {
        // After a lost connection the next action connects again first.
        if (DM)
            DM->EnsureConnected();
        action();
    });
}

// --- page 0: customer cards ------------------------------------------------------------------

QWidget *TFormMain::buildCustomerPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    page->setWindowTitle(QStringLiteral("Cari Kartlar"));
    auto *layout = new QVBoxLayout(page);

    auto *search = new QGroupBox(QStringLiteral("Cari Arama"));
    search->setObjectName(QStringLiteral("CariAramaGroup"));
    auto *sl = new QHBoxLayout(search);
    auto *searchLabel = label(QStringLiteral("Ünvan / Yetkili / Telefon"));
    // cxTextEdit11 is the search box that createDialogs hands to records::CustomerPage.
    auto *searchBox = edit(QStringLiteral("cxTextEdit11"));
    searchLabel->setBuddy(searchBox);
    sl->addWidget(searchLabel);
    sl->addWidget(searchBox, 1);
    layout->addWidget(search);

    auto *lists = new QHBoxLayout;
    auto *cari = grid(QStringLiteral("cxGrid1"));
    // The action names Dzenle1, Sil1, MenuItem1 and MenuItem2 are looked up in createDialogs and
    // handed to the customer page.
    menuAction(cari, QStringLiteral("Dzenle1"), QStringLiteral("Düzenle"));
    menuAction(cari, QStringLiteral("Sil1"), QStringLiteral("Sil"));
    // The stretch factors split the width 3 : 2 between the customer grid and the balcony group.
    lists->addWidget(cari, 3);

    auto *balkonGroup = new QGroupBox(QStringLiteral("Balkon Listesi"));
    balkonGroup->setObjectName(QStringLiteral("BalkonListesiGroup"));
    auto *bl = new QVBoxLayout(balkonGroup);
    auto *balkon = grid(QStringLiteral("cxGrid2"));
    menuAction(balkon, QStringLiteral("MenuItem1"), QStringLiteral("Düzenle"));
    menuAction(balkon, QStringLiteral("MenuItem2"), QStringLiteral("Sil"));
    bl->addWidget(balkon);
    lists->addWidget(balkonGroup, 2);
    layout->addLayout(lists, 1);

    auto *buttons = new QHBoxLayout;
    // Created disabled; createDialogs hands these three buttons to records::CustomerPage through
    // CustomerPageWidgets.
    buttons->addWidget(button(QStringLiteral("RzBitBtn28"), QStringLiteral("Cari Ekle"), false));
    buttons->addWidget(button(QStringLiteral("RzBitBtn30"), QStringLiteral("Balkon Ekle"), false));
    buttons->addWidget(button(QStringLiteral("RzBitBtn6"), QStringLiteral("Seç"), false));
    buttons->addStretch(1);
    // "Ayarlar" only switches pages, so it is enabled and connected here, whether or not DM
    // exists.
    auto *ayarlar = button(QStringLiteral("RzBitBtn1"), QStringLiteral("Ayarlar"), true);
    connect(ayarlar, &QPushButton::clicked, this,
            [this] { guarded([this] { RzBitBtn1Click(); }); });
    buttons->addWidget(ayarlar);
    layout->addLayout(buttons);
    return page;
}

// --- page 1: the open balcony ----------------------------------------------------------------

QWidget *TFormMain::buildBalconyPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet2"));
    page->setWindowTitle(QStringLiteral("Siparişler"));
    auto *layout = new QVBoxLayout(page);

    // Facade form.
    auto *form = new QGroupBox;
    form->setObjectName(QStringLiteral("CepheFormu"));
    auto *fl = new QGridLayout(form);
    auto *seriCaption = label(QStringLiteral("Cam Balkon Sistemi"));
    // Filled by RzBitBtn11Click and handed to the customer page through DesignPageHooks, both by
    // object name.
    auto *seriBaslik = label(QString());
    seriBaslik->setObjectName(QStringLiteral("SeriBaslikLabel"));
    auto *seriAciklama = label(QString());
    seriAciklama->setObjectName(QStringLiteral("SeriAciklamaLabel"));
    fl->addWidget(seriCaption, 0, 0);
    fl->addWidget(seriBaslik, 0, 1, 1, 2);
    fl->addWidget(seriAciklama, 0, 3, 1, 3);

    // An empty unit means no unit label; the loop tests its first character.
    struct Box {
        const char *caption, *name, *unit, *initial;
    };
    // These names are the ones listed in the constructor's focus order and the ones createDialogs
    // puts into CepheFormuWidgets.
    const Box boxes[] = {{"Genişlik", "cxTextEdit10", "mm", ""},
                         {"Yükseklik", "cxTextEdit12", "mm", ""},
                         {"Kanat Sayısı", "cxTextEdit13", "Adet", ""},
                         {"Cephe Açısı", "cxTextEdit9", "", "0"}};
    // Row 0 holds the series labels, so the four boxes take rows 1 to 4 in columns 0 to 2.
    int row = 1;
    for (const Box &b : boxes) {
        auto *e = edit(QString::fromUtf8(b.name), QString::fromUtf8(b.initial));
        auto *l = label(QString::fromUtf8(b.caption));
        l->setBuddy(e);
        fl->addWidget(l, row, 0);
        fl->addWidget(e, row, 1);
        if (*b.unit)
            fl->addWidget(label(QString::fromUtf8(b.unit)), row, 2);
        ++row;
    }
    const Box combos[] = {{"Cam Tipi", "cxComboBox3", "", ""},
                          {"Cam Rengi", "cxComboBox4", "", ""},
                          {"Sistem", "cxComboBox5", "", ""}};
    // The combos start again at row 1 so they sit beside the boxes, in columns 3 and 4.
    row = 1;
    for (const Box &b : combos) {
        auto *c = new QComboBox;
        c->setObjectName(QString::fromUtf8(b.name));
        // Editable so text can be typed, but NoInsert keeps typed text from being added as a new
        // item.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        auto *l = label(QString::fromUtf8(b.caption));
        l->setBuddy(c);
        fl->addWidget(l, row, 3);
        fl->addWidget(c, row, 4);
        ++row;
    }
    // After the combo loop row is 4, so the RAL box goes under the three combos.
    auto *ral = edit(QStringLiteral("cxTextEdit1"));
    auto *ralLabel = label(QStringLiteral("RAL"));
    ralLabel->setBuddy(ral);
    fl->addWidget(ralLabel, row, 3);
    fl->addWidget(ral, row, 4);

    auto *fb = new QHBoxLayout;
    auto *ekle = button(QStringLiteral("RzBitBtn7"), QStringLiteral("Cephe Ekle"), false);
    fb->addWidget(ekle);
    fb->addWidget(button(QStringLiteral("RzBitBtn8"), QStringLiteral("Temizle"), false));
    fb->addWidget(button(QStringLiteral("RzBitBtn20"), QStringLiteral("Cephe Sil"), false));
    fb->addWidget(button(QStringLiteral("RzBitBtn21"), QStringLiteral("Hepsini Temizle"), false));
    fb->addStretch(1);
    auto *geri = button(QStringLiteral("RzBitBtn2"), QStringLiteral("Geri"), true);
    connect(geri, &QPushButton::clicked, this, [this] { guarded([this] { RzBitBtn2Click(); }); });
    fb->addWidget(geri);
    // The button row goes to row 6 and spans all six columns, below the boxes and combos.
    fl->addLayout(fb, 6, 0, 1, 6);
    layout->addWidget(form);

    // Left panel with its two pages and the drawing area.
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    // Index 0 is "Rapor", index 1 "Çizim"; RzBitBtn13Click and RzBitBtn14Click switch between
    // them, and Image2MouseDown decides by CurrentLeftPage what a click does.
    m_leftPages = new QStackedWidget;
    m_leftPages->setObjectName(QStringLiteral("RzPageControl2"));

    auto *rapor = new QWidget;
    rapor->setObjectName(QStringLiteral("TabSheetRapor"));
    rapor->setWindowTitle(QStringLiteral("Rapor"));
    auto *rl = new QVBoxLayout(rapor);
    rl->addWidget(button(QStringLiteral("RzBitBtn3"), QStringLiteral("Sistem Ekle"), false));
    auto *duzenle = button(QStringLiteral("RzBitBtn13"), QStringLiteral("Düzenle"), true);
    connect(duzenle, &QPushButton::clicked, this,
            [this] { guarded([this] { RzBitBtn13Click(); }); });
    rl->addWidget(duzenle);
    rl->addWidget(button(QStringLiteral("RzBitBtn18"), QStringLiteral("PDF"), false));
    rl->addWidget(button(QStringLiteral("RzBitBtn4"), QStringLiteral("Siparişi Yazdır"), false));
    rl->addWidget(
        button(QStringLiteral("RzBitBtn10"), QStringLiteral("Cam Ölçüleri Yazdır"), false));
    auto *camSiparisi =
        button(QStringLiteral("BtnCamSiparisi"), QStringLiteral("Cam Siparişi Dışa Aktar"), true);
    connect(camSiparisi, &QPushButton::clicked, this,
            [this] { guarded([this] { CamSiparisiDisaAktar(); }); });
    rl->addWidget(camSiparisi);
    // These report buttons are created disabled; the constructor's loops, createDialogs and
    // connectReportButtons enable and connect them.
    rl->addWidget(button(QStringLiteral("RzBitBtn29"), QStringLiteral("Maaliyet Hesapla"), false));
    rl->addWidget(button(QStringLiteral("RzBitBtnTeklif"), QStringLiteral("Teklif"), false));
    rl->addWidget(button(QStringLiteral("RzBitBtnTeklifPdf"), QStringLiteral("Teklif PDF"), false));
    auto *kesimPlani = button(QStringLiteral("BtnKesimPlani"), QStringLiteral("Kesim Planı"), true);
    connect(kesimPlani, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnKesimPlaniClick(); }); });
    rl->addWidget(kesimPlani);
    auto *ustten = button(QStringLiteral("RzBitBtn37"), QStringLiteral("Üstten Görünüm"), true);
    connect(ustten, &QPushButton::clicked, this,
            [this] { guarded([this] { RzBitBtn37Click(); }); });
    rl->addWidget(ustten);
    // Hidden; SiparisRaporuHazirla and SiparisBelgesi both read its checked state by name.
    auto *usttenRapor = new QCheckBox(QStringLiteral("Üstten Görünüşü Rapora Ekle"));
    usttenRapor->setObjectName(QStringLiteral("cxCheckBox1"));
    usttenRapor->hide();
    rl->addWidget(usttenRapor);
    rl->addStretch(1);
    m_leftPages->addWidget(rapor);

    auto *cizim = new QWidget;
    cizim->setObjectName(QStringLiteral("TabSheetCizim"));
    cizim->setWindowTitle(QStringLiteral("Çizim"));
    auto *cl = new QVBoxLayout(cizim);
    auto *geri2 = button(QStringLiteral("RzBitBtn14"), QStringLiteral("Geri"), true);
    connect(geri2, &QPushButton::clicked, this, [this] { guarded([this] { RzBitBtn14Click(); }); });
    cl->addWidget(geri2);
    // Exclusive, so one tool is checked at a time; ToolButtonClick stores the clicked tool's tag
    // in SabitX, which Image2MouseDown passes to kanatAraciYaz.
    m_tools = new QButtonGroup(this);
    m_tools->setExclusive(true);
    struct Tool {
        const char *name, *caption;
        int tag;
    };
    // Each tag is both the button's id in the group and the value stored in the "Tag" property
    // that ToolButtonClick reads.
    const Tool tools[] = {{"SolaKayar", "Sola Kayar", 1},
                          {"SagaKayar", "Sağa Kayar", 2},
                          {"SolaAcilir", "Sola Açılır", 3},
                          {"SagaAcilir", "Sağa Açılır", 4},
                          {"Sabit", "Sabit", 9},
                          {"HorozKulp", "Horoz Kulp", 11},
                          {"MartiKulp", "Martı Kulp", 12},
                          {"SiksikKulp", "Şıkşık Kulp", 13}};
    for (const Tool &t : tools) {
        auto *b = new QToolButton;
        b->setObjectName(QString::fromUtf8(t.name));
        b->setText(QString::fromUtf8(t.caption));
        b->setCheckable(true);
        b->setProperty("Tag", t.tag);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_tools->addButton(b, t.tag);
        cl->addWidget(b);
    }
    connect(m_tools, &QButtonGroup::buttonClicked, this, &TFormMain::ToolButtonClick);
    // "Delik Aç" is enabled and connected only in createDialogs, so without DM it stays disabled.
    cl->addWidget(button(QStringLiteral("RzBitBtn16"), QStringLiteral("Delik Aç"), false));
    cl->addStretch(1);
    m_leftPages->addWidget(cizim);
    left->addWidget(m_leftPages, 1);
    auto *yeniden = button(QStringLiteral("RzBitBtn15"), QStringLiteral("Yeniden Hesapla"), true);
    connect(yeniden, &QPushButton::clicked, this,
            [this] { guarded([this] { RzBitBtn15Click(); }); });
    left->addWidget(yeniden);
    body->addLayout(left);

    auto *drawing = new QVBoxLayout;
    // One tab per system number (SetSistemTabs); changing tabs recalculates through
    // cxTabControl1Change unless RaporAl is set.
    cxTabControl1 = new QTabBar;
    cxTabControl1->setObjectName(QStringLiteral("cxTabControl1"));
    cxTabControl1->setExpanding(false);
    connect(cxTabControl1, &QTabBar::currentChanged, this,
            [this] { guarded([this] { cxTabControl1Change(); }); });
    drawing->addWidget(cxTabControl1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ScrollBox2"));
    scroll->setBackgroundRole(QPalette::Base);
    // Inside a resizable scroll area the label fills the viewport while the picture fits and,
    // through CizimResmi's minimum size, scrolls once the picture is larger.
    Image2 = new CizimResmi;
    Image2->setObjectName(QStringLiteral("Image2"));
    // The signal already carries picture pixels, so the handler compares them straight with the
    // panel map CamPos.
    connect(Image2, &CizimResmi::basildi, this,
            [this](Qt::MouseButton b, Qt::MouseButtons bs, Qt::KeyboardModifiers m, bool cift,
                   int x, int y) { guarded([&] { Image2MouseDown(b, bs, m, cift, x, y); }); });
    scroll->setWidget(Image2);
    scroll->setWidgetResizable(true);
    drawing->addWidget(scroll, 1);
    // Never shown: the report drawings are put here, and the order report takes the picture kept
    // in Image3Resim.
    Image3 = new QLabel(page);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->hide();
    body->addLayout(drawing, 1);
    layout->addLayout(body, 1);
    return page;
}

// --- page 2: settings ------------------------------------------------------------------------

QWidget *TFormMain::buildSettingsPage() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet3"));
    page->setWindowTitle(QStringLiteral("Ayarlar"));
    auto *layout = new QVBoxLayout(page);

    // A column of fixed width on the left: the two settings lines, then the buttons.
    auto *column = new QVBoxLayout;
    auto *settings = new QGroupBox;
    settings->setObjectName(QStringLiteral("AyarGroup"));
    auto *sl = new QGridLayout(settings);
    // Built disabled; createDialogs enables both boxes once catalogue::SettingsPage is bound to
    // them, so without DM they stay disabled.
    auto numberBox = [](const QString &name) {
        QLineEdit *e = edit(name);
        e->setEnabled(false);
        e->setFixedWidth(70);
        e->setAlignment(Qt::AlignRight);
        return e;
    };
    sl->addWidget(label(QStringLiteral("Teslimat günü siparişten")), 0, 0);
    sl->addWidget(numberBox(QStringLiteral("cxDBTextEdit1")), 0, 1);
    sl->addWidget(label(QStringLiteral("gün sonra")), 0, 2);
    sl->addWidget(label(QStringLiteral("Her")), 1, 0, Qt::AlignRight);
    sl->addWidget(numberBox(QStringLiteral("cxDBTextEdit2")), 1, 1);
    sl->addWidget(label(QStringLiteral("mm için 1 kanat oluştur")), 1, 2);
    sl->addWidget(button(QStringLiteral("RzBitBtn9"), QStringLiteral("Sakla"), false), 2, 1, 1, 2,
                  Qt::AlignLeft);
    column->addWidget(settings);

    // All built disabled; the handlers come from the constructor (RzBitBtn25,
    // RzBitBtnTeklifTasarimi), createDialogs (RzBitBtn11, RzBitBtn12, RzBitBtn24),
    // connectReportButtons (RzBitBtn23) and connectCatalogueSync (RzBitBtn27).
    const QPair<const char *, const char *> buttons[] = {
        {"RzBitBtn11", "Seri Tanımları"},
        {"RzBitBtn12", "Genel Tanımlar"},
        {"RzBitBtn23", "Sipariş Raporu Tasarımı"},
        {"RzBitBtn24", "Cam Raporu Tasarımı"},
        {"RzBitBtn25", "Maliyet Raporu Tasarımı"},
        {"RzBitBtnTeklifTasarimi", "Teklif Raporu Tasarımı"},
        {"RzBitBtn27", "Güncelle"}};
    for (const auto &[name, caption] : buttons)
        column->addWidget(button(QLatin1String(name), QString::fromUtf8(caption), false));
    auto *kesimTasarim = button(QStringLiteral("BtnKesimListesiTasarimi"),
                                QStringLiteral("Kesim Listesi Tasarımı"), true);
    connect(kesimTasarim, &QPushButton::clicked, this,
            [this] { guarded([this] { BtnKesimListesiTasarimiClick(); }); });
    // count() − 1 is the index of "Güncelle", the last widget added so far, so this button goes
    // just before it.
    column->insertWidget(column->count() - 1, kesimTasarim); // beside the other designers
    auto *kapat = button(QStringLiteral("RzBitBtn5"), QStringLiteral("Kapat"), true);
    connect(kapat, &QPushButton::clicked, this, [this] { guarded([this] { RzBitBtn5Click(); }); });
    column->addSpacing(12);
    column->addWidget(kapat);
    column->addStretch(1);

    auto *row = new QHBoxLayout;
    auto *holder = new QWidget;
    holder->setLayout(column);
    // The fixed width keeps the column narrow; the stretch after it takes the rest of the row.
    holder->setFixedWidth(420);
    row->addWidget(holder);
    row->addStretch(1);
    layout->addLayout(row, 1);
    return page;
}

// --- data module ----------------------------------------------------------------------------

void TFormMain::connectDataModule() {
    // Without DM no callback is set, and the destructor clears only what is set on an existing DM.
    if (!DM)
        return;
    // The customer and balcony lists and the settings boxes are bound by the customer page and
    // the settings page (createDialogs).

    // Moving the facade table ends the facade form's "Düzelt" mode.
    DM->OnCepheMoved = [this] {
        // SiparisDuzelt is shared with design::CepheFormu through its hooks, and while it is set
        // DigerBilgisayarlardanYenile skips the balcony page; the caption and the disabled "Cephe
        // Sil" return the form to adding.
        SiparisDuzelt = false;
        findChild<QPushButton *>(QStringLiteral("RzBitBtn7"))
            ->setText(QStringLiteral("Cephe Ekle"));
        findChild<QPushButton *>(QStringLiteral("RzBitBtn20"))->setEnabled(false);
    };
}

// Without DM no dialog, page helper or facade form is made, and the buttons wired here stay
// disabled.
void TFormMain::createDialogs() {
    if (!DM)
        return;
    // Start-up order: series, panel editor, vent holes, definitions, customer, balcony. The
    // dialogs are windows of their own, centred on the screen; the main window owns them.
    auto own = [this](auto *dialog) {
        // Records the dialog in m_dialogs and returns it, so each dialog is made and registered in
        // one expression.
        m_dialogs.emplace_back(dialog);
        return dialog;
    };
    FormSeriTanim = own(new catalogue::TFormSeriTanim);
    // The vent-hole dialog gets a callback that recalculates and redraws the current system
    // without resetting it.
    FormMenfez = own(new drawing::TFormMenfez(nullptr, [this] { BalkonHesapla(false, false); }));
    FormTanimlar = own(new catalogue::TFormTanimlar);
    FormCariEkle = own(new records::TFormCariEkle(CariDuzelt));
    FormBalkonEkle = own(new records::TFormBalkonEkle(BalkonDuzelt));

    // The widgets are found by the object names given when the pages were built; a name that does
    // not match gives a null pointer.
    records::CustomerPageWidgets w;
    w.cxTextEdit11 = findChild<QLineEdit *>(QStringLiteral("cxTextEdit11"));
    w.cxGrid1 = findChild<QTableView *>(QStringLiteral("cxGrid1"));
    w.cxGrid2 = findChild<QTableView *>(QStringLiteral("cxGrid2"));
    w.Dzenle1 = findChild<QAction *>(QStringLiteral("Dzenle1"));
    w.Sil1 = findChild<QAction *>(QStringLiteral("Sil1"));
    w.MenuItem1 = findChild<QAction *>(QStringLiteral("MenuItem1"));
    w.MenuItem2 = findChild<QAction *>(QStringLiteral("MenuItem2"));
    w.RzBitBtn28 = findChild<QPushButton *>(QStringLiteral("RzBitBtn28"));
    w.RzBitBtn30 = findChild<QPushButton *>(QStringLiteral("RzBitBtn30"));
    w.RzBitBtn6 = findChild<QPushButton *>(QStringLiteral("RzBitBtn6"));

    records::DesignPageHooks d;
    d.seriBaslik = findChild<QLabel *>(QStringLiteral("SeriBaslikLabel"));
    d.seriAciklama = findChild<QLabel *>(QStringLiteral("SeriAciklamaLabel"));
    d.cxComboBox3 = findChild<QComboBox *>(QStringLiteral("cxComboBox3"));
    d.cxComboBox4 = findChild<QComboBox *>(QStringLiteral("cxComboBox4"));
    d.cxComboBox5 = findChild<QComboBox *>(QStringLiteral("cxComboBox5"));
    auto tool = [this](const char *name) { return findChild<QWidget *>(QLatin1String(name)); };
    d.SolaKayar = tool("SolaKayar");
    d.SagaKayar = tool("SagaKayar");
    d.SolaAcilir = tool("SolaAcilir");
    d.SagaAcilir = tool("SagaAcilir");
    d.Sabit = tool("Sabit");
    d.HorozKulp = tool("HorozKulp");
    d.MartiKulp = tool("MartiKulp");
    d.SiksikKulp = tool("SiksikKulp");
    d.RzBitBtn16 = tool("RzBitBtn16");
    // tool() returns a QWidget, so the cast picks out the push button before it is enabled and
    // connected.
    if (auto *delikAc = qobject_cast<QPushButton *>(d.RzBitBtn16)) {
        delikAc->setEnabled(true);
        connect(delikAc, &QPushButton::clicked, this,
                [this] { guarded([this] { RzBitBtn16Click(); }); });
    }
    d.RzBitBtn20 = findChild<QPushButton *>(QStringLiteral("RzBitBtn20"));
    // The customer page receives the addresses of these members, so it reads and writes the same
    // strings that BalkonHesapla fills from the combos.
    d.CamTipiIndex = &CamTipiIndex;
    d.CamRengiIndex = &CamRengiIndex;
    d.SistemIndex = &SistemIndex;
    d.showDesignPage = [this] { ShowPage(1); };
    d.setSistemTabs = [this](const QStringList &list) { SetSistemTabs(list, 0); };
    // The colours go first because CepheleriCiz reads CamRengi and ProfilRengi for the drawing
    // that follows.
    d.calculateFirstTab = [this] {
        // The colours of the opened balcony's facades, before its first drawing.
        CizimRenkleriniAyarla();
        BalkonHesapla(false, false);
    };
    d.showReportPanel = [this] { m_leftPages->setCurrentIndex(0); };
    CariSayfasi = new records::CustomerPage(w, d, CariDuzelt, BalkonDuzelt, FormCariEkle,
                                            FormBalkonEkle, this);

    auto *gun = findChild<QLineEdit *>(QStringLiteral("cxDBTextEdit1"));
    auto *kanat = findChild<QLineEdit *>(QStringLiteral("cxDBTextEdit2"));
    AyarSayfasi = new catalogue::SettingsPage(gun, kanat, this);
    // Enabled only here, after catalogue::SettingsPage has been given the two boxes.
    gun->setEnabled(true);
    kanat->setEnabled(true);
    const QPair<const char *, void (TFormMain::*)()> buttons[] = {
        {"RzBitBtn9", &TFormMain::RzBitBtn9Click},
        {"RzBitBtn11", &TFormMain::RzBitBtn11Click},
        {"RzBitBtn12", &TFormMain::RzBitBtn12Click}};
    // The same wiring as the report loops: each name is found, connected through guarded and
    // enabled.
    for (const auto &[name, slot] : buttons) {
        auto *b = findChild<QPushButton *>(QLatin1String(name));
        connect(b, &QPushButton::clicked, this,
                [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
        b->setEnabled(true);
    }

    // The combos and "Cephe Sil" are the same objects already handed to the customer page, so both
    // helpers act on one set of widgets.
    design::CepheFormuWidgets f;
    f.cxTextEdit10 = findChild<QLineEdit *>(QStringLiteral("cxTextEdit10"));
    f.cxTextEdit12 = findChild<QLineEdit *>(QStringLiteral("cxTextEdit12"));
    f.cxTextEdit13 = findChild<QLineEdit *>(QStringLiteral("cxTextEdit13"));
    f.cxTextEdit9 = findChild<QLineEdit *>(QStringLiteral("cxTextEdit9"));
    f.cxComboBox3 = d.cxComboBox3;
    f.cxComboBox4 = d.cxComboBox4;
    f.cxComboBox5 = d.cxComboBox5;
    f.cxTextEdit1 = findChild<QLineEdit *>(QStringLiteral("cxTextEdit1"));
    f.RzBitBtn7 = findChild<QPushButton *>(QStringLiteral("RzBitBtn7"));
    f.RzBitBtn8 = findChild<QPushButton *>(QStringLiteral("RzBitBtn8"));
    f.RzBitBtn20 = d.RzBitBtn20;
    f.RzBitBtn21 = findChild<QPushButton *>(QStringLiteral("RzBitBtn21"));
    f.RzBitBtn3 = findChild<QPushButton *>(QStringLiteral("RzBitBtn3"));
    f.cxTabControl1 = cxTabControl1;
    design::CepheFormuHooks fh;
    // The facade form works on this window's own members through these pointers, for example
    // SiparisDuzelt, which connectDataModule and DigerBilgisayarlardanYenile also read.
    fh.SiparisDuzelt = &SiparisDuzelt;
    fh.SistemNoList = &SistemNoList;
    fh.OldUzunluk = &OldUzunluk;
    fh.CamRengi = &CamRengi;
    fh.ProfilRengi = &ProfilRengi;
    fh.BalkonHesapla = [this](bool Sifirla, bool Rapor) { BalkonHesapla(Sifirla, Rapor); };
    // Lets the facade form know whether page 1 is the one on screen.
    fh.designPageShown = [this] { return CurrentPage() == 1; };
    CepheForm = new design::CepheFormu(f, fh, this);

    // --- report buttons ---------------------------------------------------------------------
    const QPair<const char *, void (TFormMain::*)()> raporlar[] = {
        {"RzBitBtn10", &TFormMain::RzBitBtn10Click}, {"RzBitBtn24", &TFormMain::RzBitBtn24Click}};
    for (const auto &[name, slot] : raporlar) {
        auto *b = findChild<QPushButton *>(QLatin1String(name));
        connect(b, &QPushButton::clicked, this,
                [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
        b->setEnabled(true);
    }
    // --- end of report buttons ---------------------------------------------------------------

    // Moving the customer or balcony table ends the matching dialog's edit mode.
    DM->OnCariMoved = [this] { CariSayfasi->CariMoved(); };
    // Both callbacks use CariSayfasi without a check; it is assigned above, before they are set.
    DM->OnBalkonMoved = [this] { CariSayfasi->BalkonMoved(); };
}

// Without a settings page (no DM) the click does nothing.
void TFormMain::RzBitBtn9Click() {
    if (AyarSayfasi)
        AyarSayfasi->RzBitBtn9Click();
}

// The labels take BASLIK and ACIKLAMA from T_Seri's current row after the dialog closes.
void TFormMain::RzBitBtn11Click() {
    if (!FormSeriTanim)
        return;
    FormSeriTanim->exec();
    // The series made current in the dialog stays current: the facade page names it.
    findChild<QLabel *>(QStringLiteral("SeriBaslikLabel"))
        ->setText(DM->T_Seri->asString(QStringLiteral("BASLIK")));
    findChild<QLabel *>(QStringLiteral("SeriAciklamaLabel"))
        ->setText(DM->T_Seri->asString(QStringLiteral("ACIKLAMA")));
}

// Only for an open, non-empty facade table; the current row's ID is handed to CepheSec.
void TFormMain::Deitir1Click() {
    if (CepheForm && DM->T_Cephe->isActive() && !DM->T_Cephe->isEmpty())
        CepheForm->CepheSec(DM->T_Cephe->asInt(QStringLiteral("ID")));
}

// X and Y are picture pixels from CizimResmi; Cift is true for the second press of a double click.
void TFormMain::Image2MouseDown(Qt::MouseButton Button, Qt::MouseButtons Buttons,
                                Qt::KeyboardModifiers Shift, bool Cift, int X, int Y) {
    // The left button alone: no modifier key, no other button held.
    if (Button != Qt::LeftButton || Buttons != Qt::LeftButton || Shift != Qt::NoModifier || !DM)
        return;
    // CamPosBul gives the index of the panel under the point, or a negative value for none.
    const int i = CamPosBul(CamPos, X, Y);
    if (i < 0)
        return;
    const TCamPos p = CamPos[size_t(i)]; // the map is rebuilt by the redraw below
    // A double click opens the panel editor and neither recalculates nor stores anything here.
    if (Cift) {
        KanatDuzenle(p);
        return;
    }
    if (CurrentLeftPage() == 0) {
        // "Rapor": the facade is chosen for change; nothing is stored.
        if (DM->T_Cephe->locate(store::col::cephe::ID, p.Cephe))
            Deitir1Click();
        return;
    }
    // On the "Çizim" page the chosen tool (SabitX) is written to the panel, then the balcony is
    // recalculated with Sifirla set and the transaction committed with CommitRetaining.
    try {
        design::kanatAraciYaz(*DM, p.Cephe, p.Kanat, SabitX);
    } catch (const Error &e) {
        // Another PC changed or deleted the facade: it was re-read; the picture shows it
        // before the message does.
        if (e.kind() == ErrorKind::Conflict)
            BalkonHesapla(false, false);
        // Rethrown so guarded reports it; the conflict case has already redrawn from what was
        // re-read.
        throw;
    }
    BalkonHesapla(true, false);
    DM->IBTr.CommitRetaining();
}

// The editor is filled from the copied panel entry; Kol is true only when the entry's Kol is 1.
void TFormMain::KanatDuzenle(const TCamPos &p) {
    design::TFormKanat editor(*DM, this);
    editor.Cephe = p.Cephe;
    editor.Kanat = p.Kanat;
    editor.Kol = p.Kol == 1;
    editor.ToplamKanat = p.ToplamKanat;
    editor.KanatDegistir = p.KanatDegistir;
    editor.Uzunluk = p.Uzunluk;
    editor.presetFromTipi(p.Tipi);
    // Outside code gets the editor before it opens.
    if (OnKanatEditoru)
        OnKanatEditoru(editor);
    // Storing and the recalculation are the editor's own work; the picture follows them.
    if (editor.exec() == QDialog::Accepted)
        CepheleriCiz(Image2, cizim::CerceveYuksekligi(CizimHedefi::Ekran));
}

void TFormMain::RzBitBtn16Click() {
    if (FormMenfez)
        FormMenfez->exec();
}

void TFormMain::RzBitBtn37Click() {
    // Without an open facade table no top view opens.
    if (!DM || !DM->T_Cephe->isActive())
        return;
    drawing::TFormUsttenGorunum plan(*DM, CurrentSistemNo(), this);
    // It opens maximised; the size is set too, for desktops without a window manager.
    plan.resize(window()->size());
    if (OnUsttenGorunum)
        OnUsttenGorunum(plan);
    plan.exec();
}

void TFormMain::RzBitBtn12Click() {
    if (FormTanimlar)
        FormTanimlar->exec();
}

// --- navigation -----------------------------------------------------------------------------

int TFormMain::CurrentPage() const {
    return m_pages->currentIndex();
}

// A refresh runs only when the move is to page 0 from another page, and with pencereEtkin false,
// so a failure goes through guarded and its message.
void TFormMain::ShowPage(int page) {
    const bool back = page == 0 && m_pages->currentIndex() != 0;
    m_pages->setCurrentIndex(page);
    if (back)
        DigerBilgisayarlardanYenile(false);
}

// m_shownOnce keeps activations before the first show from refreshing; the zero-delay timer runs
// the refresh after the current event is handled.
void TFormMain::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    // Once the activation has been handled (a dialog that just closed is gone).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shownOnce)
        QTimer::singleShot(0, this, [this] { DigerBilgisayarlardanYenile(true); });
}

void TFormMain::DigerBilgisayarlardanYenile(bool pencereEtkin) {
    // Not while a dialog or message box is open or the facade form changes a facade (a
    // recalculation would end its change mode).
    if (!DM || !DM->IsOpen() || QApplication::activeModalWidget())
        return;
    // Becoming active again is no action of the user: a failure (a server that does not
    // answer) goes into the caption, as a message box would make the window active again and
    // fail again; the user's next action meets it with its message.
    auto yenile = [this, pencereEtkin](const std::function<void()> &is) {
        // A user action (returning to page 0): failures go through Messages::guarded, whose result
        // is returned.
        if (!pencereEtkin)
            return Messages::guarded(this, [&] {
                DM->EnsureConnected();
                is();
            });
        // Activation path. Example: caption "A", first failure saves "A" and shows the error text;
        // a second failure keeps "A" saved; the next success puts "A" back and clears the saved
        // caption.
        try {
            DM->EnsureConnected();
            is();
            if (!m_yenilemeBasligi.isNull()) {
                setWindowTitle(m_yenilemeBasligi); // the caption from before the failure
                m_yenilemeBasligi = QString();
            }
            return true;
        } catch (const Error &e) {
            if (m_yenilemeBasligi.isNull())
                m_yenilemeBasligi = windowTitle();
            setWindowTitle(e.text());
            return false;
        }
    };
    // Page 0 refreshes the customer page; page 1 re-reads the facade table only outside the change
    // mode and recalculates only when Refresh reported a change; page 2 does nothing.
    if (CurrentPage() == 0 && CariSayfasi) {
        yenile([this] { CariSayfasi->Yenile(); });
    } else if (CurrentPage() == 1 && !SiparisDuzelt) {
        bool degisti = false;
        if (yenile([&] { degisti = DM->Refresh({DM->T_Cephe}); }) && degisti)
            BalkonHesapla(false, false);
    }
}

int TFormMain::CurrentLeftPage() const {
    return m_leftPages->currentIndex();
}

void TFormMain::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // The stack is already at index 0 on first show, so ShowPage(0) switches nothing and starts no
    // refresh.
    if (!m_shownOnce) {
        m_shownOnce = true;
        ShowPage(0);
    }
}

void TFormMain::RzBitBtn1Click() {
    ShowPage(2);
}

void TFormMain::RzBitBtn5Click() {
    ShowPage(0);
}

void TFormMain::RzBitBtn2Click() {
    ShowPage(0);
}

void TFormMain::RzBitBtn13Click() {
    m_leftPages->setCurrentIndex(1);
}

void TFormMain::RzBitBtn14Click() {
    m_leftPages->setCurrentIndex(0);
}

void TFormMain::ToolButtonClick(QAbstractButton *button) {
    // The tag stored here is read by Image2MouseDown; before any tool is clicked SabitX keeps its
    // initial value.
    SabitX = button->property("Tag").toInt();
}

// --- system tabs ----------------------------------------------------------------------------

void TFormMain::SetSistemTabs(const QStringList &sistemNoList, int current) {
    // The blocker keeps removing, adding and selecting tabs from emitting currentChanged, so no
    // recalculation runs here; callers calculate themselves, as calculateFirstTab does.
    const QSignalBlocker block(cxTabControl1);
    while (cxTabControl1->count() > 0)
        cxTabControl1->removeTab(0);
    SistemNoList = sistemNoList;
    for (const QString &no : SistemNoList)
        cxTabControl1->addTab(QStringLiteral("Sistem - ") + no);
    // An index outside the tab range leaves the selection that adding the tabs produced.
    if (current >= 0 && current < cxTabControl1->count())
        cxTabControl1->setCurrentIndex(current);
}

QString TFormMain::CurrentSistemNo() const {
    const int i = cxTabControl1->currentIndex();
    // No current tab, or a tab past the list, gives an empty system number.
    return i >= 0 && i < SistemNoList.size() ? SistemNoList[i] : QString();
}

void TFormMain::RzBitBtn15Click() {
    BalkonHesapla(true, false);
}

void TFormMain::cxTabControl1Change() {
    // SiparisBelgesi sets RaporAl while it switches tabs itself and does its own calculation for
    // each.
    if (RaporAl)
        return;
    BalkonHesapla(false, false);
}

// --- calculation and drawing ----------------------------------------------------------------

void TFormMain::BalkonHesapla(bool Sifirla, bool Rapor) {
    // The combo texts are taken before the DM test, so they are stored even when nothing is
    // calculated.
    CamTipiIndex = findChild<QComboBox *>(QStringLiteral("cxComboBox3"))->currentText();
    CamRengiIndex = findChild<QComboBox *>(QStringLiteral("cxComboBox4"))->currentText();
    SistemIndex = findChild<QComboBox *>(QStringLiteral("cxComboBox5"))->currentText();
    if (!DM)
        return;
    const QString decimal = QLocale().decimalPoint();
    // The locale's decimal point, or '.' when it is empty; a locale with a decimal comma gives
    // ','.
    const QChar ayirac = decimal.isEmpty() ? QChar(u'.') : decimal[0];
    try {
        try {
            design::BalkonHesaplaDM(*DM, CurrentSistemNo(), Sifirla, ayirac);
        } catch (const Error &e) {
            // Another PC changed a facade meanwhile: the facades were re-read, and the
            // calculation runs once more on what is stored now.
            if (e.kind() != ErrorKind::Conflict)
                throw;
            // Only one retry: a second conflict, like any other error, reaches the message below
            // and nothing is drawn.
            design::BalkonHesaplaDM(*DM, CurrentSistemNo(), Sifirla, ayirac);
        }
    } catch (const Error &e) {
        Messages::error(this, e);
        return;
    }
    AcilirKanat = 0;
    // A report request draws into Image3 at 160, the screen into Image2 at 180.
    CepheleriCiz(Rapor ? Image3 : Image2, Rapor ? 160 : 180);
}

void TFormMain::CepheleriCiz(QLabel *Image, int H) {
    try {
        const CizimGirdisi girdi = drawing::cizimGirdisiOku(
            *DM, CurrentSistemNo(), CamRengi, ProfilRengi,
            H == cizim::CerceveYuksekligi(CizimHedefi::Rapor) ? CizimHedefi::Rapor
                                                              : CizimHedefi::Ekran);
        CizimSonucu sonuc = vc::drawing::CepheleriCiz(girdi);
        (Image == Image3 ? Image3Resim : Image2Resim) = sonuc.Resim;
        if (Image == Image2) {
            // Image2 fits and centres the picture itself; any other label gets it unscaled, sized
            // to the picture.
            Image2->setResim(sonuc.Resim);
        } else {
            Image->setPixmap(QPixmap::fromImage(sonuc.Resim));
            Image->resize(sonuc.Resim.size());
        }
        // The panel map and its count change only after a successful drawing, so they always
        // belong to the last picture drawn.
        CamPos = std::move(sonuc.CamPos);
        CamPosCount = int(CamPos.size());
        AcilirKanat = sonuc.AcilirKanat;
    } catch (const Error &e) {
        // The previous picture and panel map stay; they still agree with each other. The
        // drawing is the calculation's last step and fails with the calculation's message.
        Messages::error(this, HesapHatasi(e));
    }
}

void TFormMain::CizimRenkleriniAyarla() {
    if (!DM || !DM->T_Cephe->isActive())
        return;
    // The colours come from the facade table's current row.
    const CizimRenkleri r = drawing::cizimRenkleriOku(*DM->T_Cephe);
    CamRengi = r.CamRengi;
    ProfilRengi = r.ProfilRengi;
}

// --- report buttons ---------------------------------------------------------------------------

void TFormMain::CamRaporuHazirla() {
    if (!DM)
        return;
    const QString decimal = QLocale().decimalPoint();
    // Built aside and taken over only when whole: a failure leaves nothing half-prepared.
    auto veri = std::make_unique<reports::CamRaporuVerisi>(
        reports::camRaporuHazirlaDM(*DM, decimal.isEmpty() ? QChar(u'.') : decimal[0]));
    auto tablolar = reports::veriModuluKumeleri(*DM);
    auto rapor = std::make_unique<reports::Report>();
    reports::camRaporunuKur(*rapor, *veri, tablolar);
    frxReport2 = std::move(rapor);
    m_raporTablolari = std::move(tablolar);
    T_Cam = std::move(veri);
}

// frxReport2 is set only by CamRaporuHazirla, so without DM it stays empty and nothing opens.
void TFormMain::RzBitBtn10Click() {
    CamRaporuHazirla();
    if (!frxReport2)
        return;
    frxReport2->prepare(true);
    reports::PreviewWindow onizleme(frxReport2->prepared(), this);
    // Outside code gets the preview window before it opens.
    if (OnRaporOnizleme)
        OnRaporOnizleme(onizleme);
    onizleme.exec();
}

void TFormMain::RzBitBtn24Click() {
    CamRaporuHazirla();
    if (!frxReport2)
        return;
    reports::DesignerWindow tasarim(*frxReport2, this);
    if (OnRaporTasarimi)
        OnRaporTasarimi(tasarim);
    tasarim.exec();
}

// --- end of report buttons -----------------------------------------------------------------

// --- glass order files --------------------------------------------------------------------------

void TFormMain::CamSiparisiDisaAktar() {
    if (!DM || !DM->T_Balkon->isActive() || DM->T_Balkon->isEmpty())
        throw Error(QStringLiteral("Açık bir balkon yok; önce bir balkon seçin."));
    // Example: balcony ID 42 suggests CamSiparisi_42.csv.
    const QString oneri =
        QStringLiteral("CamSiparisi_%1.csv").arg(DM->T_Balkon->asInt(store::col::balkon::ID));
    // CamSiparisiDosyasiSor, when set, replaces the save dialog; an empty name from either means
    // cancel.
    const QString csv =
        CamSiparisiDosyasiSor
            ? CamSiparisiDosyasiSor()
            : QFileDialog::getSaveFileName(this, QStringLiteral("Cam Siparişi Dışa Aktar"), oneri,
                                           QStringLiteral("CSV dosyası (*.csv)"));
    if (csv.isEmpty())
        return;
    const QString decimal = QLocale().decimalPoint();
    const QString klasor = QFileInfo(csv).absolutePath();
    // The DXF files go to the folder of the chosen CSV file.
    const production::CamSiparisiSonucu r =
        production::camSiparisiYaz(*DM, csv, klasor, decimal.isEmpty() ? QChar(u'.') : decimal[0]);
    QString metin = QStringLiteral("Cam siparişi yazıldı:\n%1\n(%2 satır, %3 cam)")
                        .arg(QDir::toNativeSeparators(r.Csv))
                        .arg(r.SatirSayisi)
                        .arg(r.CamAdedi);
    if (r.DxfDosyalari.isEmpty()) {
        metin += QStringLiteral("\n\nDelikli cam yok; DXF dosyası yazılmadı.");
    } else {
        metin += QStringLiteral("\n\nDelikli camların %1 DXF dosyası %2 klasörüne yazıldı:")
                     .arg(r.DxfDosyalari.size())
                     .arg(QDir::toNativeSeparators(klasor));
        for (const QString &d : r.DxfDosyalari)
            metin += QStringLiteral("\n") + QFileInfo(d).fileName();
    }
    Messages::information(this, metin);
}

// --- end of glass order files -------------------------------------------------------------------

void TFormMain::GetFitilBilgileri() {
    if (!DM)
        return;
    const FitilResult r = design::GetFitilBilgileriDM(*DM, CurrentSistemNo());
    // Fitil is taken whatever the result; Kulp only on success, otherwise the message goes into
    // the caption.
    Fitil = r.Fitil;
    if (r.ok())
        Kulp = r.Kulp;
    else
        setWindowTitle(r.message());
}

// --- reports: cost ---------------------------------------------------------------------------

void TFormMain::RzBitBtn29Click() {
    if (!DM)
        return;
    // The table and the report are made on first use and reused; the table is emptied and the
    // template reloaded on each calculation.
    if (!T_Maliyet)
        T_Maliyet = reports::cost::maliyetTablosu();
    T_Maliyet->emptyTable();
    if (!frxReport3)
        frxReport3 = std::make_unique<reports::Report>();
    reports::cost::sablonuYukle(*frxReport3);
    const QString decimal = QLocale().decimalPoint();
    // Priced from the price list; without prices BIRIMFIYAT and TUTAR stay 0.
    const reports::cost::MalzemeListesi liste = reports::cost::fiyatliMalzemeListesi(
        *DM, AcilirKanat, decimal.isEmpty() ? QChar(u'.') : decimal[0], OldS);
    reports::cost::tabloyaYaz(*T_Maliyet, liste);
    // Kept for RzBitBtn25Click, which binds the designer to the same system name.
    MaliyetSistemAdi = liste.sistemAdi;
    reports::cost::raporaBagla(*frxReport3, *T_Maliyet, MaliyetSistemAdi);
    frxReport3->setLocale(QLocale());
    frxReport3->prepare(true);
    reports::PreviewWindow preview(frxReport3->prepared(), this);
    if (OnMaliyetOnizleme)
        OnMaliyetOnizleme(preview);
    preview.exec();
}

void TFormMain::RzBitBtn25Click() {
    // Needs no DM: the designer is bound to whatever T_Maliyet holds from the last calculation, or
    // to an empty table.
    if (!T_Maliyet)
        T_Maliyet = reports::cost::maliyetTablosu();
    if (!frxReport3)
        frxReport3 = std::make_unique<reports::Report>();
    reports::cost::sablonuYukle(*frxReport3);
    reports::cost::raporaBagla(*frxReport3, *T_Maliyet, MaliyetSistemAdi);
    frxReport3->setLocale(QLocale());
    reports::DesignerWindow designer(*frxReport3, this);
    if (OnMaliyetTasarimi)
        OnMaliyetTasarimi(designer);
    designer.exec();
}

// --- end reports: cost -----------------------------------------------------------------------
// --- reports: offer ----------------------------------------------------------------------------

void TFormMain::TeklifHazirla() {
    // Throws, to be reported by guarded, when there is no balcony or no system tab.
    if (!DM || !DM->T_Balkon->isActive() || DM->T_Balkon->isEmpty() || SistemNoList.isEmpty())
        throw Error(QStringLiteral("Teklif için önce bir balkon seçin."));
    // Built aside and taken over only when whole: a failure leaves the previous sheet.
    auto tablolar = std::make_unique<reports::offer::TeklifTablolari>();
    reports::offer::tablolariDoldur(
        reports::offer::teklifVerisiOku(*DM, AcilirKanat, reports::offer::SayiBicimi::yerel(),
                                        QDate::currentDate()),
        *tablolar);
    auto rapor = std::make_unique<reports::Report>();
    reports::offer::teklifSablonunuYukle(*rapor);
    reports::offer::teklifRaporunaBagla(*rapor, *tablolar);
    rapor->setLocale(QLocale());
    // Set together at the end, so after a failure frxTeklif and T_Teklif are still the previous
    // pair.
    frxTeklif = std::move(rapor);
    T_Teklif = std::move(tablolar);
}

void TFormMain::TeklifClick() {
    TeklifHazirla();
    // TeklifHazirla either sets frxTeklif or throws, so it is not empty here.
    frxTeklif->prepare(true);
    reports::PreviewWindow onizleme(frxTeklif->prepared(), this);
    onizleme.setWindowTitle(QStringLiteral("Teklif"));
    if (OnTeklifOnizleme)
        OnTeklifOnizleme(onizleme);
    onizleme.exec();
}

void TFormMain::TeklifPdfClick() {
    TeklifHazirla();
    frxTeklif->prepare(true);
    const QString dosya =
        PdfDosyasiSor ? PdfDosyasiSor()
                      : QFileDialog::getSaveFileName(this, QStringLiteral("PDF Olarak Kaydet"),
                                                     QStringLiteral("Teklif.pdf"),
                                                     QStringLiteral("PDF dosyası (*.pdf)"));
    if (!dosya.isEmpty())
        reports::exportPdf(frxTeklif->prepared(), dosya, QStringLiteral("Teklif"));
}

void TFormMain::TeklifTasarimiClick() {
    // The same condition under which TeklifHazirla does not throw, so the designer opens in both
    // cases.
    if (DM && DM->T_Balkon->isActive() && !DM->T_Balkon->isEmpty() && !SistemNoList.isEmpty()) {
        TeklifHazirla();
    } else {
        // No balcony: the designer opens on the layout with empty data sets.
        auto tablolar = std::make_unique<reports::offer::TeklifTablolari>();
        auto rapor = std::make_unique<reports::Report>();
        reports::offer::teklifSablonunuYukle(*rapor);
        reports::offer::teklifRaporunaBagla(*rapor, *tablolar);
        frxTeklif = std::move(rapor);
        T_Teklif = std::move(tablolar);
    }
    reports::DesignerWindow tasarim(*frxTeklif, this);
    if (OnTeklifTasarimi)
        OnTeklifTasarimi(tasarim);
    tasarim.exec();
}

// --- end reports: offer ------------------------------------------------------------------------

// --- cut plan ----------------------------------------------------------------------------------

void TFormMain::BtnKesimPlaniClick() {
    if (!DM)
        return;
    const QString decimal = QLocale().decimalPoint();
    // The cut-plan preview gets DM and the locale's decimal separator; OnKesimPlani gets it before
    // it opens.
    production::KesimPlaniOnizleme onizleme(*DM, decimal.isEmpty() ? QChar(u'.') : decimal[0],
                                            this);
    if (OnKesimPlani)
        OnKesimPlani(onizleme);
    onizleme.exec();
}

void TFormMain::BtnKesimListesiTasarimiClick() {
    if (!DM)
        return;
    const QString decimal = QLocale().decimalPoint();
    production::kesimListesiTasarimi(*DM, decimal.isEmpty() ? QChar(u'.') : decimal[0], this,
                                     OnKesimListesiTasarimi);
}

// --- end of cut plan ---------------------------------------------------------------------------
// --- reports: printing and the report designers ---------------------------------------------

void TFormMain::connectReportButtons() {
    const QPair<const char *, void (TFormMain::*)()> buttons[] = {
        {"RzBitBtn4", &TFormMain::RzBitBtn4Click},
        {"RzBitBtn18", &TFormMain::RzBitBtn18Click},
        {"RzBitBtn23", &TFormMain::RzBitBtn23Click}};
    for (const auto &[name, slot] : buttons) {
        auto *b = findChild<QPushButton *>(QLatin1String(name));
        // Without DM the order buttons are not connected and stay disabled.
        if (!b || !DM)
            continue;
        b->setEnabled(true);
        connect(b, &QPushButton::clicked, this,
                [this, slot] { guarded([this, slot] { (this->*slot)(); }); });
    }
}

reports::order::SiparisRaporu &TFormMain::SiparisRaporu() {
    // Made on first use and bound to *DM; every caller has checked DM before.
    if (!m_siparisRaporu)
        m_siparisRaporu = std::make_unique<reports::order::SiparisRaporu>(*DM);
    return *m_siparisRaporu;
}

namespace {

QChar ondalikAyirac() {
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QChar(u'.') : d[0];
}

} // namespace

void TFormMain::SiparisRaporuHazirla() {
    // Throws, to be reported by guarded, without an open facade table.
    if (!DM || !DM->T_Cephe->isActive())
        throw Error(QStringLiteral("Önce bir balkon seçin."));
    const auto *ustten = findChild<QCheckBox *>(QStringLiteral("cxCheckBox1"));
    // Uses the current tab and the picture Image3Resim that the last report drawing left.
    SiparisRaporu().hazirla(CurrentSistemNo(), Image3Resim, ustten && ustten->isChecked(),
                            ondalikAyirac());
    // The seal allocation ran inside the preparation; the window keeps its result.
    GetFitilBilgileri();
}

// onizleme true shows a preview, false writes a PDF.
void TFormMain::SiparisBelgesi(bool onizleme) {
    if (!DM || !DM->T_Cephe->isActive() || SistemNoList.isEmpty())
        throw Error(
            QStringLiteral("Yazdırılacak sistem yok: önce bir balkon seçip cephe ekleyin."));
    const int eskiSekme = cxTabControl1->currentIndex();
    // The report drawing rebuilds the panel map; the screen picture keeps its own.
    const std::vector<TCamPos> eskiCamPos = CamPos;
    bool geriAlindi = false;
    // Runs once at most, as geriAlindi guards it; it is called after the preview, before the file
    // dialog and on any throw.
    const auto geriAl = [&] {
        if (geriAlindi)
            return;
        geriAlindi = true;
        cxTabControl1->setCurrentIndex(eskiSekme); // RaporAl still set: no recalculation
        RaporAl = false;
        // The screen picture in Image2 is not redrawn by the report, so the panel map is put back
        // to agree with it.
        CamPos = eskiCamPos;
        CamPosCount = int(CamPos.size());
    };
    // Set before the first tab change, so cxTabControl1Change does not recalculate while the
    // report switches tabs.
    RaporAl = true;
    try {
        const auto *ustten = findChild<QCheckBox *>(QStringLiteral("cxCheckBox1"));
        const QChar ondalik = ondalikAyirac();
        reports::order::siparisBelgesiHazirla(
            SiparisRaporu(), SistemNoList,
            [&](int i) {
                cxTabControl1->setCurrentIndex(i);
                // The calculation of the system, then its report drawing into Image3.
                design::BalkonHesaplaDM(*DM, CurrentSistemNo(), false, ondalik);
                AcilirKanat = 0;
                const CizimGirdisi girdi = drawing::cizimGirdisiOku(
                    *DM, CurrentSistemNo(), CamRengi, ProfilRengi, CizimHedefi::Rapor);
                CizimSonucu sonuc = vc::drawing::CepheleriCiz(girdi);
                Image3Resim = sonuc.Resim;
                Image3->setPixmap(QPixmap::fromImage(sonuc.Resim));
                Image3->resize(sonuc.Resim.size());
                CamPos = std::move(sonuc.CamPos);
                CamPosCount = int(CamPos.size());
                AcilirKanat = sonuc.AcilirKanat;
                return Image3Resim;
            },
            ustten && ustten->isChecked(), ondalik);
        // The seal allocation of the last system, as the window keeps it.
        GetFitilBilgileri();
        const reports::PreparedDocument &belge = SiparisRaporu().rapor().prepared();
        if (onizleme) {
            reports::PreviewWindow onizlemePenceresi(belge, this);
            onizlemePenceresi.setWindowTitle(QStringLiteral("Sipariş Raporu"));
            if (OnOnizleme)
                OnOnizleme(onizlemePenceresi);
            onizlemePenceresi.exec();
            geriAl();
            return;
        }
        // Restored before the file dialog opens, so the window is back in its own state while the
        // dialog is up.
        geriAl();
        const QString dosya =
            PdfDosyasiSor ? PdfDosyasiSor()
                          : QFileDialog::getSaveFileName(this, QStringLiteral("PDF Olarak Kaydet"),
                                                         QStringLiteral("Siparis.pdf"),
                                                         QStringLiteral("PDF dosyası (*.pdf)"));
        // An empty name means cancel and nothing is written.
        if (!dosya.isEmpty())
            reports::exportPdf(belge, dosya, QStringLiteral("Sipariş Raporu"));
    } catch (...) {
        geriAl();
        throw;
    }
}

void TFormMain::RzBitBtn4Click() {
    SiparisBelgesi(true);
}

void TFormMain::RzBitBtn18Click() {
    SiparisBelgesi(false);
}

void TFormMain::RzBitBtn23Click() {
    // The sheet of the current tab as the last calculation and report drawing left it.
    SiparisRaporuHazirla();
    // Outside code gets the designer through OnTasarim before it opens.
    reports::DesignerWindow tasarim(SiparisRaporu().rapor(), this);
    if (OnTasarim)
        OnTasarim(tasarim);
    tasarim.exec();
}

// --- central catalogue: start-up pull and "Güncelle" ------------------------------------------
void TFormMain::connectCatalogueSync() {
    auto *b = findChild<QPushButton *>(QStringLiteral("RzBitBtn27"));
    // Enabled whether or not DM exists; RzBitBtn27Click returns without DM.
    b->setEnabled(true);
    connect(b, &QPushButton::clicked, this, [this] { guarded([this] { RzBitBtn27Click(); }); });
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    // A single shot 500 ms after construction starts the pull from the central catalogue.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TFormMain::Timer1Timer);
    Timer1->start();
}

void TFormMain::RzBitBtn27Click() {
    if (!DM)
        return;
    // The wait cursor is restored on both paths; the error is rethrown for guarded to report.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        catalogue::sync::yayinla(*DM, catalogue::sync::varsayilanBaglanti());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    Messages::information(this, QStringLiteral("Güncelleme Yapıldı"));
}

void TFormMain::Timer1Timer() {
    Timer1->stop();
    const catalogue::sync::Baglanti b = catalogue::sync::varsayilanBaglanti();
    // No pull without an open DM, without a configured connection, or while a pull is still
    // running.
    if (!DM || !DM->IsOpen() || !b.configured() || m_merkezCekiliyor)
        return;
    int yerel = 0;
    try {
        yerel = catalogue::sync::yerelVersiyon(*DM);
    } catch (const vc::Error &) {
        return; // the pull is silent; the program works on with the local catalogue
    }
    // Shared by the thread and the finished handler; the thread writes it, the handler reads it
    // after the thread ends.
    auto veri = std::make_shared<std::optional<catalogue::sync::MerkezVerisi>>();
    // The thread gets copies of b and yerel and the shared result holder, and does not touch this.
    QThread *worker = QThread::create([b, yerel, veri] {
        try {
            *veri = catalogue::sync::merkezdenOku(b, yerel);
        } catch (...) {
            // silent: no server, no table, nothing newer
        }
    });
    // Set before the thread starts and cleared only when no data came or when MerkeziYaz runs.
    m_merkezCekiliyor = true;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Closing the program while the server is still being asked: give the question a moment
    // to end before the driver's globals go.
    connect(qApp, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(3000); });
    // finished is emitted from the worker thread, so this handler runs in the window's own thread.
    connect(worker, &QThread::finished, this, [this, veri] {
        if (!DM || !veri->has_value()) {
            m_merkezCekiliyor = false;
            return;
        }
        // The data is moved into a shared const value so each retry of MerkeziYaz uses the same
        // copy.
        MerkeziYaz(std::make_shared<const catalogue::sync::MerkezVerisi>(std::move(**veri)));
    });
    worker->start();
}
void TFormMain::MerkeziYaz(std::shared_ptr<const catalogue::sync::MerkezVerisi> veri) {
    // While a dialog is open (the series dialog may be editing a row) the new catalogue waits
    // until it is closed.
    if (QApplication::activeModalWidget()) {
        // Retries every 1000 ms; m_merkezCekiliyor stays set meanwhile, so no second pull starts.
        QTimer::singleShot(1000, this, [this, veri] { MerkeziYaz(veri); });
        return;
    }
    m_merkezCekiliyor = false;
    if (!DM)
        return;
    try {
        // An Error here is swallowed and nothing is reported to the user.
        catalogue::sync::yereleYaz(*DM, *veri);
    } catch (const vc::Error &) {
        // Rolled back: the local catalogue is as it was and the next start tries again.
    }
}
// --- end of central catalogue ------------------------------------------------------------------

} // namespace vc::app
