/*
 * A tab for three cutting settings and the remnant stock. The three saw settings are typed as text
 * and compared with m_okunan, the texts as last read or stored, to decide whether anything
 * changed. They are loaded lazily: each showEvent reloads them from the database only while
 * nothing has been edited, so unsaved typing survives switching tabs, and it always rebuilds the
 * stock grid. Kaydet first parses each box on its own to pin an error to one box, then parses all
 * three together and writes them, updating m_okunan only on success. Deleting a remnant asks
 * first, deletes it by the ID in column 0, and reloads the grid.
 */
#include "production/ui/KesimAyarSekmesi.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "production/db/ArtikDM.h"
#include "production/db/KesimAyarDM.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vc::production {

KesimAyarSekmesi::KesimAyarSekmesi(store::TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm) {
    setObjectName(QStringLiteral("TabKesim"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // Each box accepts at most 12 characters.
    auto kutu = [this](const char *ad) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(ad));
        e->setMaxLength(12);
        e->setMaximumWidth(120);
        return e;
    };
    EditTestere = kutu("EditTestere");
    EditKirpma = kutu("EditKirpma");
    EditEnKisaArtik = kutu("EditEnKisaArtik");
    form->addRow(QStringLiteral("Testere kalınlığı (mm)"), EditTestere);
    form->addRow(QStringLiteral("Boy başı kırpma payı (mm)"), EditKirpma);
    form->addRow(QStringLiteral("Saklanacak en kısa artık (mm)"), EditEnKisaArtik);
    layout->addLayout(form);
    auto *aciklama = new QLabel(
        QStringLiteral("Bir boy, parçaları, aralarındaki testere payları ve kırpma payı boya "
                       "sığdığında kesilir. Son kesimden kalan artık, en kısa artıktan kısa "
                       "değilse \"Kesime Gönder\" ile artık stoğuna girer."),
        this);
    aciklama->setWordWrap(true);
    layout->addWidget(aciklama);
    BtnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    BtnKaydet->setObjectName(QStringLiteral("BtnKesimAyarKaydet"));
    // Kaydet also returns true when nothing changed, so the confirmation appears even when no
    // write took place.
    connect(BtnKaydet, &QPushButton::clicked, this, [this] {
        if (Kaydet())
            Messages::information(this, QStringLiteral("Kesim ayarları saklandı."));
    });
    layout->addWidget(BtnKaydet, 0, Qt::AlignLeft);

    auto *stok = new QGroupBox(QStringLiteral("Artık Stoğu"), this);
    auto *sl = new QVBoxLayout(stok);
    // The six columns match the six header labels and the six cells built per row in
    // ArtiklariYukle.
    GridArtik = new QTableWidget(0, 6, stok);
    GridArtik->setObjectName(QStringLiteral("GridArtik"));
    GridArtik->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Profil"),
                                          QStringLiteral("Uzunluk (mm)"), QStringLiteral("Renk"),
                                          QStringLiteral("Tarih"), QStringLiteral("Balkon")});
    // Read-only with single-row selection, so currentRow names exactly one remnant to delete.
    GridArtik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridArtik->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridArtik->setSelectionMode(QAbstractItemView::SingleSelection);
    GridArtik->verticalHeader()->hide();
    GridArtik->horizontalHeader()->setStretchLastSection(true);
    GridArtik->setMinimumSize(620, 160);
    sl->addWidget(GridArtik);
    BtnArtikSil = new QPushButton(QStringLiteral("Seçili Artığı Sil"), stok);
    BtnArtikSil->setObjectName(QStringLiteral("BtnArtikSil"));
    connect(BtnArtikSil, &QPushButton::clicked, this, &KesimAyarSekmesi::BtnArtikSilClick);
    sl->addWidget(BtnArtikSil, 0, Qt::AlignLeft);
    layout->addWidget(stok, 1);
    // Read when first shown: until then the empty boxes count as unchanged.
    m_okunan = {QString(), QString(), QString()};
}

// The boxes are reloaded only when they still hold what was last read or stored, so an edit in
// progress is not overwritten. The stock grid is rebuilt on every show.
void KesimAyarSekmesi::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    Messages::guarded(this, [this] {
        if (!Degisti())
            Yukle();
        ArtiklariYukle();
    });
}

// Rebuilds the grid from tumArtiklar on each call. An invalid date shows as an empty cell, and a
// balcony number of zero or less shows as blank.
void KesimAyarSekmesi::ArtiklariYukle() {
    const std::vector<ArtikRow> rows = tumArtiklar(m_dm);
    GridArtik->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const ArtikRow &r = rows[size_t(i)];
        const QStringList hucreler{
            QString::number(r.ID),
            r.PROFIL,
            QString::number(r.UZUNLUK),
            r.RENK,
            r.TARIH.isValid() ? r.TARIH.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
            r.BALKONID > 0 ? QString::number(r.BALKONID) : QString()};
        for (int c = 0; c < hucreler.size(); ++c) {
            auto *item = new QTableWidgetItem(hucreler[c]);
            // Columns 0, 2 and 5 (number, length and balcony) are right-aligned.
            if (c == 0 || c == 2 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridArtik->setItem(i, c, item);
        }
    }
    GridArtik->resizeColumnsToContents();
    // With an empty stock the delete button is disabled.
    BtnArtikSil->setEnabled(!rows.empty());
}

void KesimAyarSekmesi::BtnArtikSilClick() {
    const int satir = GridArtik->currentRow();
    // currentRow is -1 when no row is selected.
    if (satir < 0 || !GridArtik->item(satir, 0)) {
        Messages::information(this, QStringLiteral("Önce listeden silinecek artığı seçin."));
        return;
    }
    // The remnant ID is read back from the text of column 0.
    const int id = GridArtik->item(satir, 0)->text().toInt();
    if (!Messages::askYesNo(
            this,
            QStringLiteral("%1 numaralı artık (%2, %3 mm) stoktan silinsin mi?")
                .arg(id)
                .arg(GridArtik->item(satir, 1)->text(), GridArtik->item(satir, 2)->text()),
            true))
        return;
    Messages::guarded(this, [this, id] { artikSil(m_dm, id); });
    // The grid is rebuilt from the database after the delete, so it shows what the stock now
    // holds.
    Messages::guarded(this, [this] { ArtiklariYukle(); });
}

// The list order (saw, trim, shortest remnant) must match the order used in Yukle and Kaydet.
bool KesimAyarSekmesi::Degisti() const {
    return m_okunan !=
           QStringList{EditTestere->text(), EditKirpma->text(), EditEnKisaArtik->text()};
}

void KesimAyarSekmesi::Yukle() {
    const KesimAyarlari a = kesimAyarlariOku(m_dm);
    EditTestere->setText(QString::number(a.testere));
    EditKirpma->setText(QString::number(a.kirpma));
    EditEnKisaArtik->setText(QString::number(a.enKisaArtik));
    // The texts are taken from the boxes after setText, so a stored 5 is recorded as "5" and
    // Degisti is false right after loading.
    m_okunan = {EditTestere->text(), EditKirpma->text(), EditEnKisaArtik->text()};
}

bool KesimAyarSekmesi::Kaydet() {
    if (!Degisti())
        return true;
    // Each box checked on its own first, so the focus goes to the one refused.
    for (QLineEdit *e : {EditTestere, EditKirpma, EditEnKisaArtik}) {
        try {
            kesimAyarlariCoz(e == EditTestere ? e->text() : QStringLiteral("0"),
                             e == EditKirpma ? e->text() : QStringLiteral("0"),
                             e == EditEnKisaArtik ? e->text() : QStringLiteral("0"));
        } catch (const Error &err) {
            Messages::error(this, err);
            e->setFocus();
            e->selectAll();
            return false;
        }
    }
    // Only after every box passed on its own are the three parsed together and written. guarded
    // returns whether this succeeded.
    const bool ok = Messages::guarded(this, [this] {
        kesimAyarlariYaz(m_dm, kesimAyarlariCoz(EditTestere->text(), EditKirpma->text(),
                                                EditEnKisaArtik->text()));
    });
    // A failed write leaves m_okunan untouched, so the boxes still count as changed.
    if (ok)
        m_okunan = {EditTestere->text(), EditKirpma->text(), EditEnKisaArtik->text()};
    return ok;
}

} // namespace vc::production
