/*
 * Implements the hole dialog. The constructor builds the input group and a read-only grid over
 * T_Menfez. Each show resets the inputs, reopens the hole list for the balcony current in T_Balkon
 * and fills the facade box with positions 1..n. "Değiştir" copies the selected row into the inputs
 * and sets Duzelt, with CepheID and KanatID as the old key; "Delik Aç" saves through menfezKaydet,
 * passing that key only while Duzelt is set; "Sil" deletes through menfezSil. The data module is
 * reached through dm(), and the slots run their data steps inside guarded, so a thrown Error is
 * shown as a message instead of leaving the slot.
 */
#include "drawing/Menfez.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "drawing/db/MenfezDM.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "store/DataSource.h"
#include "store/ui/GridSync.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace vc::drawing {

namespace mc = store::col::menfez;

TFormMenfez::TFormMenfez(QWidget *parent, std::function<void()> BalkonHesapla, store::TDM *veri)
    : QDialog(parent), m_balkonHesapla(std::move(BalkonHesapla)), m_dm(veri) {
    setObjectName(QStringLiteral("FormMenfez"));
    setWindowTitle(QStringLiteral("Delik Aç"));

    auto *menfez = new QGroupBox(QStringLiteral("Menfez"), this);
    auto *yon = new QGroupBox(QStringLiteral("Ölçü Yönü"), menfez);
    yon->setObjectName(QStringLiteral("cxRadioGroup1"));
    m_soldan = new QRadioButton(QStringLiteral("Soldan"), yon);
    m_soldan->setObjectName(QStringLiteral("cxRadioButton1"));
    m_sagdan = new QRadioButton(QStringLiteral("Sağdan"), yon);
    m_sagdan->setObjectName(QStringLiteral("cxRadioButton2"));
    m_soldan->setChecked(true);
    auto *yonSatiri = new QHBoxLayout(yon);
    yonSatiri->addWidget(m_soldan);
    yonSatiri->addWidget(m_sagdan);

    cxComboBox1 = new QComboBox(menfez);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->setEditable(false);
    cxTextEdit1 = new QLineEdit(menfez);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new QLineEdit(menfez);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit3 = new QLineEdit(menfez);
    cxTextEdit3->setObjectName(QStringLiteral("cxTextEdit3"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Cephe No"), cxComboBox1);
    form->addRow(QStringLiteral("Merkeze Olan Uzaklık"), cxTextEdit1);
    form->addRow(QStringLiteral("Deliğin Çapı"), cxTextEdit2);
    form->addRow(QStringLiteral("Deliğin Üstten Uzaklığı"), cxTextEdit3);

    RzBitBtn3 = new QPushButton(QStringLiteral("Delik Aç"), menfez);
    RzBitBtn3->setObjectName(QStringLiteral("RzBitBtn3"));
    RzBitBtn2 = new QPushButton(QStringLiteral("Kapat"), menfez);
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    // Enter in a box saves the hole.
    RzBitBtn3->setDefault(true);
    // Kapat never becomes the default button when it gets focus, so Enter keeps pressing "Delik
    // Aç".
    RzBitBtn2->setAutoDefault(false);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(RzBitBtn3);
    dugmeler->addWidget(RzBitBtn2);

    auto *menfezDuzeni = new QVBoxLayout(menfez);
    menfezDuzeni->addWidget(yon);
    menfezDuzeni->addLayout(form);
    menfezDuzeni->addLayout(dugmeler);

    // The balcony's holes, read only, with "Değiştir" and "Sil" on the context menu.
    m_menfez = new store::Table(dm().db(), QStringLiteral("T_Menfez"), this);
    cxGrid3 = new QTableView(this);
    cxGrid3->setObjectName(QStringLiteral("cxGrid3"));
    m_ds = new store::DataSource(m_menfez, QStringLiteral("DS_Menfez"), this);
    m_ds->setColumns({{mc::CEPHEID, QStringLiteral("Cephe No")},
                      {mc::KANATID, QStringLiteral("Kanat No")},
                      {mc::CAP, QStringLiteral("Deliğin Çapı")},
                      {mc::USTMESAFE, QStringLiteral("Üstten Mesafe")},
                      {mc::MERKEZUZAKLIK, QStringLiteral("Merkeze Olan Uzaklık")}});
    m_rows = new store::GridModel(m_ds, this);
    store::makeReadOnlyGrid(cxGrid3);
    // Row moves made from the grid run inside guarded, and guarded's result is handed back to the
    // sync.
    store::syncGridWithTable(cxGrid3, m_rows, m_menfez,
                             [this](const std::function<void()> &move) { return guarded(move); });
    cxGrid3->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cxGrid3->setMinimumWidth(480);

    m_menu = new QMenu(cxGrid3);
    QAction *degistir = m_menu->addAction(QStringLiteral("Değiştir"));
    degistir->setObjectName(QStringLiteral("Deitir1"));
    QAction *sil = m_menu->addAction(QStringLiteral("Sil"));
    sil->setObjectName(QStringLiteral("MenuItem4"));
    cxGrid3->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(cxGrid3, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex i = cxGrid3->indexAt(p);
        // A right click on a row selects that row before the menu opens; on empty space the
        // selection stays as it was and the menu still opens.
        if (i.isValid())
            cxGrid3->selectRow(i.row());
        m_menu->popup(cxGrid3->viewport()->mapToGlobal(p));
    });
    // The menu slots can throw Error (Deitir1Click does for an unknown facade), so they are
    // wrapped in guarded; the button slots guard their own steps.
    connect(degistir, &QAction::triggered, this, [this] { guarded([this] { Deitir1Click(); }); });
    connect(sil, &QAction::triggered, this, [this] { guarded([this] { MenuItem4Click(); }); });
    connect(RzBitBtn3, &QPushButton::clicked, this, [this] { RzBitBtn3Click(); });
    connect(RzBitBtn2, &QPushButton::clicked, this, [this] { RzBitBtn2Click(); });

    auto *duzen = new QHBoxLayout(this);
    duzen->addWidget(menfez);
    duzen->addWidget(cxGrid3, 1);
    // SetFixedSize makes the dialog take its layout's size hint and stops the user from resizing
    // it.
    duzen->setSizeConstraint(QLayout::SetFixedSize);
}

TFormMenfez::~TFormMenfez() = default;

store::TDM &TFormMenfez::dm() const {
    // A null pointer given to the constructor means the global store::DM; when that is null too,
    // the call throws, and guarded turns the throw into a message.
    store::TDM *d = m_dm ? m_dm : store::DM;
    if (!d)
        throw Error(QStringLiteral("Veritabanı açık değil."));
    return *d;
}

bool TFormMenfez::guarded(const std::function<void()> &action) {
    return Messages::guarded(this, action);
}

void TFormMenfez::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; only a show through show() or exec() resets the inputs, so a half-typed hole
    // survives a restore.
    if (!event->spontaneous())
        guarded([this] { FormShow(); });
}

void TFormMenfez::listeyiAc() {
    store::TDM &d = dm();
    // With an inactive or empty balcony table the list is opened with 0 as the balcony ID.
    const int balkonId = d.T_Balkon->isActive() && !d.T_Balkon->isEmpty()
                             ? d.T_Balkon->asInt(store::col::balkon::ID)
                             : 0;
    menfezListesiAc(*m_menfez, balkonId);
}

void TFormMenfez::FormShow() {
    // Any change started earlier is dropped here, so the next save adds a new hole.
    Duzelt = false;
    CepheID.clear();
    KanatID.clear();
    cxComboBox1->clear();
    cxTextEdit1->clear();
    m_soldan->setChecked(true);
    cxTextEdit2->setText(QStringLiteral("120"));
    cxTextEdit3->setText(QStringLiteral("300"));
    listeyiAc();
    // The box lists positions, not IDs: three facades give the items "1", "2" and "3". With none,
    // the index is set to -1.
    const int n = int(cepheAnahtarlari(dm()).size());
    for (int i = 1; i <= n; ++i)
        cxComboBox1->addItem(QString::number(i));
    cxComboBox1->setCurrentIndex(n > 0 ? 0 : -1);
    cxTextEdit1->setFocus(); // the distance is what is typed first
}

void TFormMenfez::RzBitBtn3Click() {
    MenfezGirdisi girdi;
    // Index 0 is facade position 1; an empty box (index -1) gives CepheNo 0.
    girdi.CepheNo = cxComboBox1->currentIndex() + 1;
    girdi.Yon = m_sagdan->isChecked() ? MenfezYonu::Sagdan : MenfezYonu::Soldan;
    girdi.Uzaklik = cxTextEdit1->text();
    girdi.Cap = cxTextEdit2->text();
    girdi.UstMesafe = cxTextEdit3->text();
    std::optional<MenfezAnahtari> eski;
    if (Duzelt)
        eski = MenfezAnahtari{CepheID.toInt(), KanatID.toInt()};
    // The save runs inside guarded, and a false result ends the method before the edit state, the
    // list or the transaction are touched.
    const bool kaydedildi = guarded([&] { menfezKaydet(dm(), girdi, eski); });
    if (!kaydedildi)
        return; // the dialog stays open with what was typed; a changed hole keeps its old row
    // After a successful save the edit state is cleared, the list is reread and the hook
    // recalculates the balcony; only then is the transaction committed. accept() does not go
    // through reject(), so the hook runs once.
    Duzelt = false;
    guarded([this] { m_menfez->refresh(); });
    if (m_balkonHesapla)
        m_balkonHesapla();
    guarded([this] { dm().IBTr.CommitRetaining(); });
    accept();
}

void TFormMenfez::RzBitBtn2Click() {
    // Kapat goes through reject(), so it shares the recalculation with Esc and the title bar.
    reject();
}

void TFormMenfez::reject() {
    // The hook runs before the dialog closes, even when nothing was saved.
    if (m_balkonHesapla)
        m_balkonHesapla();
    QDialog::reject();
}

void TFormMenfez::Deitir1Click() {
    if (!m_menfez->isActive() || m_menfez->isEmpty())
        return;
    // A column the table lacks reads as an invalid QVariant, which fromRow turns into 0.
    const MenfezRow r = MenfezRow::fromRow([this](const QString &column) {
        return m_menfez->hasField(column) ? m_menfez->value(column) : QVariant();
    });
    // The box lists facade positions: the hole's facade is found by its key.
    const std::vector<int> ids = cepheAnahtarlari(dm());
    const auto it = std::find(ids.begin(), ids.end(), r.CEPHEID);
    // The throw comes before any input is changed, so the inputs and Duzelt stay as they were.
    if (it == ids.end())
        throw Error(QStringLiteral("Deliğin cephesi (%1) bu balkonda bulunamadı; deliği silip "
                                   "yeniden açın.")
                        .arg(r.CEPHEID));
    (r.YON == int(MenfezYonu::Soldan) ? m_soldan : m_sagdan)->setChecked(true);
    // Example: with facade keys {14, 17, 20} and a hole on facade 17, the iterator sits at offset
    // 1 and the box shows "2".
    cxComboBox1->setCurrentIndex(int(it - ids.begin()));
    cxTextEdit1->setText(m_menfez->asString(mc::MERKEZUZAKLIK));
    cxTextEdit2->setText(m_menfez->asString(mc::CAP));
    cxTextEdit3->setText(m_menfez->asString(mc::USTMESAFE));
    CepheID = QString::number(r.CEPHEID);
    KanatID = QString::number(r.KANATID);
    // Duzelt is set last, after every input holds the row, so the next "Delik Aç" passes this key
    // to menfezKaydet as the old one.
    Duzelt = true;
}

void TFormMenfez::MenuItem4Click() {
    if (!m_menfez->isActive() || m_menfez->isEmpty())
        return;
    // The key is read before the question is asked, from the row that was current when the menu
    // item was chosen.
    const MenfezAnahtari anahtar{m_menfez->asInt(mc::CEPHEID), m_menfez->asInt(mc::KANATID)};
    if (!Messages::askYesNo(this, QStringLiteral("Seçili Kayıt Silinecek\r\nEmin misiniz?"), true))
        return;
    // This call is not wrapped here because the menu connection runs the whole slot inside
    // guarded; a failure therefore skips both the edit-state reset and the refresh.
    menfezSil(dm(), anahtar);
    // The row being changed is gone: a later "Delik Aç" adds a new hole.
    if (Duzelt && CepheID == QString::number(anahtar.CEPHEID) &&
        KanatID == QString::number(anahtar.KANATID)) {
        Duzelt = false;
        CepheID.clear();
        KanatID.clear();
    }
    // The list is reread so that the deleted row leaves the grid.
    m_menfez->refresh();
}

} // namespace vc::drawing
