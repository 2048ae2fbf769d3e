/*
 * Builds the modal series dialog from two group boxes, one for the series and one for their
 * covers. Each group pairs a read-only list grid, fed by a DataSource on its table, with a form of
 * controls bound through a FieldBinder to DM->T_Seri or DM->T_Kapak, plus a bar of record buttons
 * that call that binder. The series binder's delete hooks hand the deleted key from
 * seriSilmeyeBasla to seriKapaklariniSil. Closing writes both binders' pending boxes and then
 * commits the data module's transaction.
 */
#include "catalogue/SeriTanim.h"

#include "store/ui/GridSync.h"

#include "catalogue/FieldBinder.h"
#include "catalogue/db/SeriDM.h"
#include "core/Messages.h"
#include "store/DMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vc::catalogue {

using store::DM;

namespace {

// Confirmation question passed to Delete by both record bars, so deleting a series or a cover
// always asks first.
const QString kSilSoru = QStringLiteral("Seçili Kayıt Silinecek\r\nEmin misiniz?");

// Read-only list grid whose last column takes the spare width; the minimum width keeps the list
// readable beside the form.
QTableView *listGrid(const QString &name, int width) {
    auto *g = new QTableView;
    g->setObjectName(name);
    store::makeReadOnlyGrid(g);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setMinimumWidth(width);
    return g;
}

// Unbound one-line box that carries only its object name; binding and placement are left to the
// caller.
QLineEdit *box(const QString &name) {
    auto *e = new QLineEdit;
    e->setObjectName(name);
    return e;
}

// Widens a box to show `chars` capital letters of its font in full (Qt's own box is sized for
// 17 small x).
void widenForText(QLineEdit *e, int chars) {
    const QFontMetrics fm = e->fontMetrics();
    // The width of 17 'x' is taken off the size hint to leave only the frame and padding. For
    // example, a hint of 150 with 17 x at 7 pixels (119) leaves 31, and 24 N at 10 pixels then
    // give a minimum of 31 + 240 = 271.
    const int margins = e->sizeHint().width() - fm.horizontalAdvance(QString(17, u'x'));
    e->setMinimumWidth(margins + fm.horizontalAdvance(QString(chars, u'N')));
}

// Height of a memo showing `lines` lines of its font.
int memoHeight(const QPlainTextEdit *memo, int lines) {
    // Lines times line spacing, plus a frame and a document margin on each side and 2 spare
    // pixels. For example, 5 lines of 16 with frame 1 and margin 4 give 80 + 2 + 8 + 2 = 92.
    return lines * memo->fontMetrics().lineSpacing() + 2 * memo->frameWidth() +
           2 * int(memo->document()->documentMargin()) + 2;
}

} // namespace

// The stored numbers do not follow the list order (1, 2, 5, 3, 4, 6), so each entry's number must
// stay with its text; the drop-down stores the number, never the position.
QList<QPair<QString, int>> TFormSeriTanim::FitilHesapTipleri() {
    return {{QStringLiteral("Contalı Isıcam Sistem"), 1},
            {QStringLiteral("Terasol 8MM Sistem"), 2},
            {QStringLiteral("Terasol Isıcam Sistem"), 5},
            {QStringLiteral("Lindar Sürme Sistem"), 3},
            {QStringLiteral("Pervo Sürme Sistem"), 4},
            {QStringLiteral("Eşikli/Eşiksiz Sürme Sistem"), 6}};
}

TFormSeriTanim::TFormSeriTanim(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormSeriTanim"));
    setWindowTitle(QStringLiteral("Seri Tanımları"));
    setModal(true);

    // One binder per table; both are children of the dialog, and the delete hooks and done()
    // depend on them.
    m_seri = new FieldBinder(DM->T_Seri, this);
    m_kapak = new FieldBinder(DM->T_Kapak, this);
    // Each list shows one column of its table under a caption and drives the bound form through
    // followGrid.
    m_seriList = new store::DataSource(DM->T_Seri, QStringLiteral("DS_SeriTanim"), this);
    m_seriList->setColumns({{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")}});
    m_kapakList = new store::DataSource(DM->T_Kapak, QStringLiteral("DS_KapakTanim"), this);
    m_kapakList->setColumns({{QStringLiteral("KAPAKTIPI"), QStringLiteral("Kapak Tipi")}});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildSeriGroup());
    layout->addWidget(buildKapakGroup());
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"));
    kapat->setObjectName(QStringLiteral("RzBitBtn1"));
    // Kapat only accepts; writing and committing happen in done(), which every way of closing goes
    // through.
    connect(kapat, &QPushButton::clicked, this, &TFormSeriTanim::RzBitBtn1Click);
    buttons->addWidget(kapat);
    layout->addLayout(buttons);
    // The dialog takes the size its layout asks for and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Deleting a series takes its covers along: a series created later gets the freed key
    // (highest key + 1) and must not find the deleted series' covers under it.
    m_seri->beforeDelete = [this] { m_deletedSeri = seriSilmeyeBasla(*DM); };
    // Uses the key that beforeDelete saved, because by now the series row is gone and T_Seri no
    // longer shows it.
    m_seri->afterDelete = [this] { seriKapaklariniSil(*DM, m_deletedSeri); };
}

QWidget *TFormSeriTanim::buildSeriGroup() {
    auto *group = new QGroupBox(QStringLiteral("Seri"));
    group->setObjectName(QStringLiteral("SeriGroup"));
    auto *h = new QHBoxLayout(group);
    auto *grid = listGrid(QStringLiteral("cxGrid1"), 220);
    h->addWidget(grid);

    auto *form = new QGridLayout;
    int row = 0;
    // Creates a box named "Seri_" plus the field, binds it, and puts its label at column col and
    // the box at col + 1 of the current row. row is captured by reference, so every ++row moves
    // the later calls down; the box is returned so that callers can widen it.
    auto add = [&](const QString &caption, const QString &field, int col = 0) {
        auto *e = box(QStringLiteral("Seri_") + field);
        m_seri->bindLineEdit(e, field);
        auto *l = new QLabel(caption);
        l->setBuddy(e);
        form->addWidget(l, row, col);
        form->addWidget(e, row, col + 1);
        return e;
    };
    // Title and description hold up to 50 characters: two dozen show whole.
    widenForText(add(QStringLiteral("Başlık"), QStringLiteral("BASLIK")), 24);
    // col 2 puts this label in column 2 and its box in column 3, on the same row as the title.
    widenForText(add(QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), 2), 24);
    ++row;
    add(QStringLiteral("Sıra No"), QStringLiteral("SIRANO"));
    // Uses the default stored values, "1" when ticked and "0" when cleared.
    auto *balkon = new QCheckBox(QStringLiteral("Balkon"));
    balkon->setObjectName(QStringLiteral("Seri_BALKON"));
    m_seri->bindCheckBox(balkon, QStringLiteral("BALKON"));
    form->addWidget(balkon, row, 3);
    ++row;
    add(QStringLiteral("Cam Boşluk"), QStringLiteral("CAMBOSLUK"));
    add(QStringLiteral("Kasa Payı"), QStringLiteral("KASAPAYI"), 2);
    ++row;
    add(QStringLiteral("Kol Cam Payı"), QStringLiteral("KOLBOSLUK"));
    // Second cam allowance box, without a label of its own, in column 2 beside KOLBOSLUK's box.
    auto *kol2 = box(QStringLiteral("Seri_KOLBOSLUK2"));
    m_seri->bindLineEdit(kol2, QStringLiteral("KOLBOSLUK2"));
    form->addWidget(kol2, row, 2);
    ++row;
    add(QStringLiteral("Tek Kanat Kol Cam Payı "), QStringLiteral("KOLBOSLUKTEK"));
    add(QStringLiteral("Yan Kasa Payı"), QStringLiteral("YANKASAPAYI"), 2);
    ++row;
    add(QStringLiteral("U Yan Kasa Payı"), QStringLiteral("UYANKASAPAYI"));
    add(QStringLiteral("Fitil Payı"), QStringLiteral("FITILPAYI"), 2);
    ++row;
    add(QStringLiteral("Ortadan Açılır Payı"), QStringLiteral("ORTADANACILIR"));
    add(QStringLiteral("Her Camdan Düş"), QStringLiteral("CAMDANDUS"), 2);
    ++row;
    auto *tum = new QCheckBox(QStringLiteral("Kol Cam Payı Tüm Camlardan Düş"));
    tum->setObjectName(QStringLiteral("Seri_KOLTUMDENDUS"));
    m_seri->bindCheckBox(tum, QStringLiteral("KOLTUMDENDUS"));
    // Spans all four form columns, since its caption is longer than any label.
    form->addWidget(tum, row, 0, 1, 4);
    ++row;

    // Handle allowances: one line per handle, a box for the middle and one for the end panel.
    form->addWidget(new QLabel(QStringLiteral("Orta")), row, 1);
    form->addWidget(new QLabel(QStringLiteral("Kenar")), row, 2);
    ++row;
    const QPair<QString, QString> kulplar[] = {
        {QStringLiteral("Horoz Kulp Payı"), QStringLiteral("HOROZKULP")},
        {QStringLiteral("Martı Kulp Payı"), QStringLiteral("MARTIKULP")},
        {QStringLiteral("Şıkşık Kulp Payı"), QStringLiteral("SIKSIKKULP")}};
    // Each handle row gets the middle box from add in column 1 and the end-panel box in column 2.
    // The end box's field is the handle's field plus "KENAR", e.g. HOROZKULP and HOROZKULPKENAR.
    for (const auto &[caption, field] : kulplar) {
        add(caption, field);
        auto *kenar = box(QStringLiteral("Seri_") + field + QStringLiteral("KENAR"));
        m_seri->bindLineEdit(kenar, field + QStringLiteral("KENAR"));
        form->addWidget(kenar, row, 2);
        ++row;
    }

    auto *fitil = new QComboBox;
    fitil->setObjectName(QStringLiteral("Seri_FITILHESAPTIPI"));
    // The item data is the number as text, e.g. "5" for the third entry; this is the value
    // bindValueCombo writes into the field.
    for (const auto &[text, value] : FitilHesapTipleri())
        fitil->addItem(text, QString::number(value));
    // Bound only after all entries exist, so that the stored value can be matched to an entry's
    // data.
    m_seri->bindValueCombo(fitil, QStringLiteral("FITILHESAPTIPI"));
    auto *fitilLabel = new QLabel(QStringLiteral("Fitil Hesaplama Şekli"));
    fitilLabel->setBuddy(fitil);
    form->addWidget(fitilLabel, row, 0);
    form->addWidget(fitil, row, 1, 1, 3);
    ++row;

    auto *camTipi = new QPlainTextEdit;
    camTipi->setObjectName(QStringLiteral("Seri_CAMTIPI"));
    m_seri->bindMemo(camTipi, QStringLiteral("CAMTIPI"));
    // A fixed five-line height; longer lists scroll inside the memo.
    camTipi->setFixedHeight(memoHeight(camTipi, 5));
    auto *camLabel = new QLabel(QStringLiteral("Cam Tipi"));
    camLabel->setBuddy(camTipi);
    form->addWidget(camLabel, row, 0, Qt::AlignTop);
    form->addWidget(camTipi, row, 1, 1, 3);
    ++row;
    // The record bar runs under the whole form, across all four columns.
    form->addWidget(recordBar(m_seri, QStringLiteral("Seri")), row, 0, 1, 4);

    h->addLayout(form, 1);
    // Called last, once every control is bound, so that choosing a row in the grid fills the
    // complete form.
    m_seri->followGrid(grid, m_seriList);
    return group;
}

QWidget *TFormSeriTanim::buildKapakGroup() {
    auto *group = new QGroupBox(QStringLiteral("Kapaklar"));
    group->setObjectName(QStringLiteral("KapakGroup"));
    auto *h = new QHBoxLayout(group);
    auto *grid = listGrid(QStringLiteral("cxGrid2"), 220);
    h->addWidget(grid);

    auto *form = new QGridLayout;
    int row = 0;
    // Same as the series form's add, but an empty caption places the box with no label.
    auto add = [&](const QString &caption, const QString &field, int col = 0) {
        auto *e = box(QStringLiteral("Kapak_") + field);
        m_kapak->bindLineEdit(e, field);
        if (!caption.isEmpty()) {
            auto *l = new QLabel(caption);
            l->setBuddy(e);
            form->addWidget(l, row, col);
        }
        form->addWidget(e, row, col + 1);
        return e;
    };
    add(QStringLiteral("Kapak Tipi"), QStringLiteral("KAPAKTIPI"));
    ++row;
    add(QStringLiteral("Başlangıç / Bitiş Açısı"), QStringLiteral("BASLANGICACI"));
    // The end angle has no label and lands in column 2, beside the start angle's box under the
    // shared label.
    add(QString(), QStringLiteral("BITISACI"), 1);
    ++row;
    add(QStringLiteral("Sol Kapak Et Kalınlığı"), QStringLiteral("SOLKAPAKETKALINLIGI"));
    ++row;
    add(QStringLiteral("Sağ Kapak Et Kalınlığı"), QStringLiteral("SAGKAPAKETKALINLIGI"));
    ++row;
    add(QStringLiteral("Sol Kapak İç Ölçü"), QStringLiteral("SOLKAPAKICOLCU"));
    ++row;
    add(QStringLiteral("Sağ Kapak İç Ölçü"), QStringLiteral("SAGKAPAKICOLCU"));
    ++row;
    add(QStringLiteral("Sol Kapak Kısa Adı"), QStringLiteral("SOLKAPAKKISAAD"));
    ++row;
    add(QStringLiteral("Sağ Kapak Kısa Adı"), QStringLiteral("SAGKAPAKKISAAD"));
    ++row;
    // Spans the three columns this form uses.
    form->addWidget(recordBar(m_kapak, QStringLiteral("Kapak")), row, 0, 1, 3);
    h->addLayout(form, 1);
    m_kapak->followGrid(grid, m_kapakList);
    return group;
}

// Each button is named prefix plus the action name, e.g. "SeriKaydet" or "KapakIptal". Every
// button calls the given binder and drops the bool it returns, since the binder reports its own
// errors.
QWidget *TFormSeriTanim::recordBar(FieldBinder *binder, const QString &prefix) {
    auto *bar = new QWidget;
    bar->setObjectName(prefix + QStringLiteral("Navigator"));
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    struct Action {
        const char *name, *caption;
        std::function<void()> run;
    };
    const Action actions[] = {
        {"Ekle", "Ekle", [binder] { binder->Insert(); }},
        {"Sil", "Sil", [binder] { binder->Delete(kSilSoru); }},
        {"Duzenle", "Düzenle", [binder] { binder->Edit(); }},
        {"Kaydet", "Kaydet", [binder] { binder->Post(); }},
        {"Iptal", "Vazgeç", [binder] { binder->Cancel(); }},
    };
    for (const Action &a : actions) {
        auto *b = new QPushButton(QString::fromUtf8(a.caption));
        b->setObjectName(prefix + QString::fromUtf8(a.name));
        // Without this, Enter in a box could press a record button as the dialog's default.
        b->setAutoDefault(false);
        // The dialog is the context object, so the connection ends when the dialog is destroyed.
        connect(b, &QPushButton::clicked, this, a.run);
        h->addWidget(b);
    }
    h->addStretch(1);
    return bar;
}

void TFormSeriTanim::RzBitBtn1Click() {
    accept();
}

void TFormSeriTanim::done(int result) {
    // Short-circuit: when the series boxes refuse, the cover boxes are not written, and nothing is
    // committed while the dialog stays open.
    if (!m_seri->store() || !m_kapak->store())
        return;
    try {
        // Commits the shared transaction while keeping it open for the rest of the program.
        DM->IBTr.CommitRetaining();
    } catch (const vc::Error &e) {
        // A failed commit is shown, but the dialog still closes.
        Messages::error(this, e.message());
    }
    QDialog::done(result);
}

} // namespace vc::catalogue
