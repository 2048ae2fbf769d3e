/*
 * A Qt page for editing the offer price list: a grid of material prices with one row per priceable
 * material and a unit combo, a grid of glass m² prices whose rows can be added or removed, and a
 * form of offer settings. yukle reads the list from the global store::DM, turns it into locale
 * texts with fiyatMetinleri and fills the widgets while m_yukleniyor is set, so the fill does not
 * count as an edit. metinler collects the texts back, and FiyatKaydetClick parses them with
 * fiyatMetinleriniOku, writes the list and reloads it.
 */
#include "reports/offer/ui/FiyatlarSayfasi.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "reports/offer/FiyatListesi.h"
#include "reports/offer/db/FiyatDM.h"
#include "store/DMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vc::reports::offer {

namespace {

// The first character of the locale's decimal point, or '.' when it is empty; the same character
// is used to show prices and to read them back, so a shown value parses as written.
QChar ondalik() {
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QChar(u'.') : d[0];
}

// Text of a cell, or an empty string when the cell has no item.
QString hucre(const QTableWidget *t, int row, int col) {
    const QTableWidgetItem *i = t->item(row, col);
    return i ? i->text() : QString();
}

QLineEdit *kutu(const char *name, int genislik) {
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(genislik);
    return e;
}

} // namespace

FiyatlarSayfasi::FiyatlarSayfasi(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FiyatlarSayfasi"));
    auto *layout = new QHBoxLayout(this);

    auto *sol = new QVBoxLayout;
    sol->addWidget(new QLabel(QStringLiteral("Malzeme fiyatları (boş: fiyat yok)")));
    GridMalzeme = new QTableWidget(0, 3);
    GridMalzeme->setObjectName(QStringLiteral("GridMalzeme"));
    GridMalzeme->setHorizontalHeaderLabels(
        {QStringLiteral("Malzeme"), QStringLiteral("Birim"), QStringLiteral("Fiyat")});
    GridMalzeme->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridMalzeme->verticalHeader()->hide();
    GridMalzeme->setMinimumSize(380, 320);
    sol->addWidget(GridMalzeme);
    layout->addLayout(sol, 3);

    auto *sag = new QVBoxLayout;
    sag->addWidget(new QLabel(QStringLiteral("Cam m² fiyatları (renk boş: cinsin her rengi)")));
    GridCam = new QTableWidget(0, 3);
    GridCam->setObjectName(QStringLiteral("GridCam"));
    GridCam->setHorizontalHeaderLabels(
        {QStringLiteral("Cam Cinsi"), QStringLiteral("Cam Rengi"), QStringLiteral("m² Fiyatı")});
    GridCam->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    GridCam->verticalHeader()->hide();
    GridCam->setMinimumHeight(120);
    sag->addWidget(GridCam);
    auto *camDugmeleri = new QHBoxLayout;
    auto *ekle = new QPushButton(QStringLiteral("Satır Ekle"));
    ekle->setObjectName(QStringLiteral("CamSatirEkle"));
    connect(ekle, &QPushButton::clicked, this, &FiyatlarSayfasi::CamSatirEkleClick);
    auto *sil = new QPushButton(QStringLiteral("Satır Sil"));
    sil->setObjectName(QStringLiteral("CamSatirSil"));
    connect(sil, &QPushButton::clicked, this, &FiyatlarSayfasi::CamSatirSilClick);
    camDugmeleri->addWidget(ekle);
    camDugmeleri->addWidget(sil);
    camDugmeleri->addStretch(1);
    sag->addLayout(camDugmeleri);

    auto *form = new QFormLayout;
    EditIscilik = kutu("EditIscilik", 120);
    EditIskonto = kutu("EditIskonto", 80);
    EditKdv = kutu("EditKdv", 80);
    EditParaBirimi = kutu("EditParaBirimi", 80);
    EditGecerlilik = kutu("EditGecerlilik", 80);
    form->addRow(QStringLiteral("İşçilik (sistem m² fiyatı):"), EditIscilik);
    form->addRow(QStringLiteral("İskonto %:"), EditIskonto);
    form->addRow(QStringLiteral("KDV %:"), EditKdv);
    form->addRow(QStringLiteral("Para birimi:"), EditParaBirimi);
    form->addRow(QStringLiteral("Teklif geçerliliği (gün):"), EditGecerlilik);
    CheckFiyatliKalem = new QCheckBox(QStringLiteral("Teklifte kalemleri fiyatlarıyla yaz "
                                                     "(işaretsiz: m² fiyatıyla özet)"));
    CheckFiyatliKalem->setObjectName(QStringLiteral("CheckFiyatliKalem"));
    form->addRow(CheckFiyatliKalem);
    MemoFirmaBaslik = new QPlainTextEdit;
    MemoFirmaBaslik->setObjectName(QStringLiteral("MemoFirmaBaslik"));
    MemoFirmaBaslik->setMaximumHeight(90);
    form->addRow(QStringLiteral("Firma başlığı:"), MemoFirmaBaslik);
    sag->addLayout(form);
    auto *kaydet = new QPushButton(QStringLiteral("Fiyatları Kaydet"));
    kaydet->setObjectName(QStringLiteral("FiyatKaydet"));
    connect(kaydet, &QPushButton::clicked, this, [this] { FiyatKaydetClick(); });
    sag->addWidget(kaydet, 0, Qt::AlignRight);
    layout->addLayout(sag, 2);

    // itemChanged also fires when yukle sets cell texts, so changes are ignored while m_yukleniyor
    // is set.
    for (QTableWidget *t : {GridMalzeme, GridCam})
        connect(t, &QTableWidget::itemChanged, this, [this] {
            if (!m_yukleniyor)
                degistir();
        });
    // textEdited fires only on user edits, not on setText, so these need no loading guard.
    for (QLineEdit *e : {EditIscilik, EditIskonto, EditKdv, EditParaBirimi, EditGecerlilik})
        connect(e, &QLineEdit::textEdited, this, &FiyatlarSayfasi::degistir);
    // toggled and textChanged also fire on setChecked and setPlainText, hence the same guard.
    connect(CheckFiyatliKalem, &QCheckBox::toggled, this, [this] {
        if (!m_yukleniyor)
            degistir();
    });
    connect(MemoFirmaBaslik, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_yukleniyor)
            degistir();
    });
    yukle();
}

// Appends a material row: the name cell cannot be edited, the unit combo is disabled when it
// offers only one unit, and the price cell gets an empty item so yukle can set its text through
// item(row, 2).
void FiyatlarSayfasi::malzemeSatiriEkle(const QString &ad, const QStringList &birimler) {
    const int row = GridMalzeme->rowCount();
    GridMalzeme->insertRow(row);
    auto *isim = new QTableWidgetItem(ad);
    isim->setFlags(isim->flags() & ~Qt::ItemIsEditable);
    GridMalzeme->setItem(row, 0, isim);
    auto *birim = new QComboBox;
    birim->addItems(birimler);
    birim->setEnabled(birimler.size() > 1);
    // Connected after the units are added, so filling the combo does not fire it; the
    // setCurrentText in yukle does, and the guard ignores that.
    connect(birim, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_yukleniyor)
            degistir();
    });
    GridMalzeme->setCellWidget(row, 1, birim);
    GridMalzeme->setItem(row, 2, new QTableWidgetItem);
}

void FiyatlarSayfasi::yukle() {
    // Without a database the start-up has said why already; the tab stays empty.
    if (!store::DM || !store::DM->IsOpen())
        return;
    // Set for the whole fill so the handlers connected in the constructor do not call degistir; it
    // is cleared after the guarded call returns, whether or not the load succeeded.
    m_yukleniyor = true;
    Messages::guarded(this, [this] {
        const FiyatListesi liste = fiyatListesiOku(*store::DM);
        const FiyatMetinleri m = fiyatMetinleri(liste, ondalik());
        // Material rows are rebuilt from the program's priceable materials, each offering only its
        // allowed units, before the stored prices are placed on them.
        GridMalzeme->setRowCount(0);
        for (const FiyatlanabilirMalzeme &k : fiyatlanabilirMalzemeler()) {
            QStringList birimler;
            for (FiyatBirimi b : k.birimler)
                birimler << birimKodu(b);
            malzemeSatiriEkle(k.aciklama, birimler);
        }
        for (const MalzemeFiyatMetni &f : m.malzemeler) {
            int row = -1;
            for (int r = 0; r < GridMalzeme->rowCount(); ++r)
                if (hucre(GridMalzeme, r, 0) == f.aciklama)
                    row = r;
            if (row < 0) { // a price of an item this program no longer lists: kept
                // A stored description with no row gets one offering all four units, so its price
                // is shown and written back on the next save.
                malzemeSatiriEkle(f.aciklama, {QStringLiteral("BOY"), QStringLiteral("KG"),
                                               QStringLiteral("ADET"), QStringLiteral("TAKIM")});
                row = GridMalzeme->rowCount() - 1;
            }
            auto *birim = qobject_cast<QComboBox *>(GridMalzeme->cellWidget(row, 1));
            // setCurrentText selects the entry with that text; a unit the combo does not list
            // leaves the selection as it was.
            birim->setCurrentText(f.birim);
            GridMalzeme->item(row, 2)->setText(f.fiyat);
        }
        GridCam->setRowCount(0);
        for (const CamFiyatMetni &c : m.camlar) {
            const int row = GridCam->rowCount();
            GridCam->insertRow(row);
            GridCam->setItem(row, 0, new QTableWidgetItem(c.camCinsi));
            GridCam->setItem(row, 1, new QTableWidgetItem(c.camRengi));
            GridCam->setItem(row, 2, new QTableWidgetItem(c.fiyat));
        }
        EditIscilik->setText(m.iscilik);
        EditIskonto->setText(m.iskonto);
        EditKdv->setText(m.kdv);
        EditParaBirimi->setText(m.paraBirimi);
        EditGecerlilik->setText(m.gecerlilikGun);
        CheckFiyatliKalem->setChecked(m.fiyatliKalemler);
        MemoFirmaBaslik->setPlainText(m.firmaBaslik);
    });
    m_yukleniyor = false;
    m_degisti = false;
}

// Every material row is returned, including those with an empty price cell; a row without a combo
// gives an empty unit. Turning the texts into amounts is left to fiyatMetinleriniOku.
FiyatMetinleri FiyatlarSayfasi::metinler() const {
    FiyatMetinleri m;
    for (int r = 0; r < GridMalzeme->rowCount(); ++r) {
        const auto *birim = qobject_cast<QComboBox *>(GridMalzeme->cellWidget(r, 1));
        m.malzemeler.push_back({hucre(GridMalzeme, r, 0), birim ? birim->currentText() : QString(),
                                hucre(GridMalzeme, r, 2)});
    }
    for (int r = 0; r < GridCam->rowCount(); ++r)
        m.camlar.push_back({hucre(GridCam, r, 0), hucre(GridCam, r, 1), hucre(GridCam, r, 2)});
    m.iscilik = EditIscilik->text();
    m.iskonto = EditIskonto->text();
    m.kdv = EditKdv->text();
    m.paraBirimi = EditParaBirimi->text();
    m.gecerlilikGun = EditGecerlilik->text();
    m.fiyatliKalemler = CheckFiyatliKalem->isChecked();
    m.firmaBaslik = MemoFirmaBaslik->toPlainText();
    return m;
}

// Returns false without a database. Parsing and writing run inside Messages::guarded; when it
// reports failure the page is not reloaded and keeps the user's entries.
bool FiyatlarSayfasi::FiyatKaydetClick() {
    if (!store::DM)
        return false;
    const bool tamam = Messages::guarded(this, [this] {
        const FiyatListesi liste = fiyatMetinleriniOku(metinler(), ondalik());
        fiyatListesiYaz(*store::DM, liste);
    });
    if (tamam)
        yukle(); // shows the list as stored
    return tamam;
}

// The new glass row gets an empty item in each of its three cells, so they can be edited and read
// like loaded rows; the cursor moves to its type cell.
void FiyatlarSayfasi::CamSatirEkleClick() {
    const int row = GridCam->rowCount();
    GridCam->insertRow(row);
    for (int c = 0; c < 3; ++c)
        GridCam->setItem(row, c, new QTableWidgetItem);
    GridCam->setCurrentCell(row, 0);
    degistir();
}

void FiyatlarSayfasi::CamSatirSilClick() {
    const int row = GridCam->currentRow();
    if (row < 0)
        return;
    GridCam->removeRow(row);
    degistir();
}

} // namespace vc::reports::offer
