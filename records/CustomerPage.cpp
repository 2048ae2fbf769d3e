#include "records/CustomerPage.h"

#include "records/CariArama.h"
#include "store/ui/GridSync.h"

#include "core/Messages.h"
#include "records/BalkonEkle.h"
#include "records/CariEkle.h"
#include "records/db/CariDM.h"
#include "store/DMod.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>

namespace vc::records {

using store::DM;

namespace {

const QString kSilSoru = QStringLiteral("Seçili Kayıt Silinecek\r\nEmin misiniz?");

// The balcony list shows the series of a balcony by its name ("Balkon Tipi").
class BalkonListModel : public store::GridModel {
public:
    BalkonListModel(store::DataSource *source, QObject *parent) : store::GridModel(source, parent) {
        m_seriColumn = source->columnOfField(QStringLiteral("BALKONID"));
        store::Table *seri = DM->T_Seri;
        auto changed = [this] {
            m_names.clear();
            m_loaded = false;
            if (rowCount() > 0 && m_seriColumn >= 0)
                emit dataChanged(index(0, m_seriColumn), index(rowCount() - 1, m_seriColumn));
        };
        connect(seri, &store::Table::wasReset, this, changed);
        connect(seri, &store::Table::rowsInserted, this, changed);
        connect(seri, &store::Table::rowRemoved, this, changed);
        connect(seri, &store::Table::rowChanged, this, changed);
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (role != Qt::DisplayRole || index.column() != m_seriColumn)
            return store::GridModel::data(index, role);
        const QVariant id = store::GridModel::data(index, Qt::EditRole);
        if (!id.isValid() || id.isNull())
            return QString();
        if (!m_loaded)
            load();
        return m_names.value(id.toString());
    }

private:
    void load() const {
        store::Table *seri = DM->T_Seri;
        m_loaded = true;
        if (!seri->isActive())
            return;
        seri->fetchAll();
        const int id = seri->fieldIndex(QStringLiteral("ID"));
        const int name = seri->fieldIndex(QStringLiteral("ACIKLAMA"));
        for (int row = 0; row < seri->fetchedCount(); ++row) {
            const QString key = seri->valueAt(row, id).toString();
            if (!m_names.contains(key))
                m_names.insert(key, seri->valueAt(row, name).toString());
        }
    }

    int m_seriColumn = -1;
    mutable bool m_loaded = false;
    mutable QHash<QString, QString> m_names;
};

void readOnlyGrid(QTableView *g) {
    store::makeReadOnlyGrid(g);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Fills a choice box without telling anyone: filling and selecting by the program writes
// nothing into the facades.
void fillChoices(QComboBox *box, const QStringList &entries) {
    if (!box)
        return;
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(-1);
}

void selectChoice(QComboBox *box, const QString &text) {
    if (!box)
        return;
    const QSignalBlocker block(box);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    if (box->currentIndex() < 0 && box->isEditable())
        box->setEditText(QString());
}

void setShown(QWidget *w, bool shown) {
    if (w)
        w->setVisible(shown);
}

// Whether the Turkish code page the database stores its texts in holds the character. A search
// text with a character it cannot hold can match no card.
bool fitsWin1254(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return true;
    static const char16_t high[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
                                    0x2030, 0x0160, 0x2039, 0x0152, 0x2018, 0x2019, 0x201C, 0x201D,
                                    0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153,
                                    0x0178, 0x011E, 0x0130, 0x015E, 0x011F, 0x0131, 0x015F};
    for (char16_t h : high)
        if (u == h)
            return true;
    // Latin-1 above 0x9F, except the six places the Turkish letters take.
    return u >= 0xA0 && u <= 0xFF && u != 0xD0 && u != 0xDD && u != 0xDE && u != 0xF0 &&
           u != 0xFD && u != 0xFE;
}

const QString kNoCard = QStringLiteral("1 = 0");

} // namespace

QStringList splitLines(const QString &text) {
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

CustomerPage::CustomerPage(const CustomerPageWidgets &widgets, const DesignPageHooks &design,
                           bool &cariDuzelt, bool &balkonDuzelt, TFormCariEkle *cariEkle,
                           TFormBalkonEkle *balkonEkle, QWidget *owner)
    : QObject(owner), w(widgets), d(design), m_cariDuzelt(cariDuzelt), m_balkonDuzelt(balkonDuzelt),
      m_cariEkle(cariEkle), m_balkonEkle(balkonEkle), m_owner(owner) {
    showModal = [](QDialog *dialog) { return dialog->exec(); };

    // Customers, newest first: the cursor itself runs by ID descending, so the list shows the
    // newest cards at once however many there are.
    DM->DS_Cari->setColumns({{QStringLiteral("UNVAN"), QStringLiteral("Ünvan")},
                             {QStringLiteral("YETKILI"), QStringLiteral("Yetkili")},
                             {QStringLiteral("TELEFON"), QStringLiteral("Telefon")},
                             {QStringLiteral("GSM"), QStringLiteral("GSM")},
                             {QStringLiteral("FAKS"), QStringLiteral("Faks")},
                             {QStringLiteral("ADRES"), QStringLiteral("Adres")}});
    DM->T_Cari->setOrderBy(QStringLiteral("T.ID DESC"));
    if (DM->T_Cari->isActive())
        guarded([] { DM->T_Cari->open(); });
    syncGrid(w.cxGrid1, new store::GridModel(DM->DS_Cari, this), DM->T_Cari);
    for (int c = 0; c < 6; ++c)
        w.cxGrid1->setColumnWidth(c, 150);

    DM->DS_Balkon->setColumns({{QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama")},
                               {QStringLiteral("BALKONID"), QStringLiteral("Balkon Tipi")},
                               {QStringLiteral("TEKLIFTARIHI"), QStringLiteral("Teklif Tarihi")},
                               {QStringLiteral("MONTAJTARIHI"), QStringLiteral("Montaj Tarihi")}});
    syncGrid(w.cxGrid2, new BalkonListModel(DM->DS_Balkon, this), DM->T_Balkon);
    const int widths[] = {150, 200, 120, 120};
    for (int c = 0; c < 4; ++c)
        w.cxGrid2->setColumnWidth(c, widths[c]);

    connect(w.cxTextEdit11, &QLineEdit::textChanged, this, &CustomerPage::cxTextEdit11Change);
    // The searched columns are read into memory a slice at a time (a few milliseconds each)
    // while the program is idle, and again after every change of a card.
    if (DM->IsOpen()) {
        m_arama = new CariArama(DM->db(), this);
        m_aramaYukle = new QTimer(this);
        m_aramaYukle->setInterval(0);
        connect(m_aramaYukle, &QTimer::timeout, this, [this] {
            if (m_arama->loadStep(2000))
                m_aramaYukle->stop();
        });
        connect(DM->T_Cari, &store::Table::dataModified, this, [this] {
            m_arama->invalidate();
            m_aramaYukle->start();
        });
        // A new connection: the copy is read again through it.
        connect(DM, &store::TDM::Reconnected, this, [this] {
            m_arama->invalidate();
            m_aramaYukle->start();
        });
        // The first reading waits until the program has shown itself and settled.
        QTimer::singleShot(1500, m_aramaYukle, [this] {
            if (!m_arama->ready())
                m_aramaYukle->start();
        });
    }
    w.cxTextEdit11->setMaxLength(200);
    const QPair<QAction *, void (CustomerPage::*)()> actions[] = {
        {w.Dzenle1, &CustomerPage::Dzenle1Click},
        {w.Sil1, &CustomerPage::Sil1Click},
        {w.MenuItem1, &CustomerPage::MenuItem1Click},
        {w.MenuItem2, &CustomerPage::MenuItem2Click}};
    for (const auto &[action, slot] : actions) {
        connect(action, &QAction::triggered, this, slot);
        action->setEnabled(true);
    }
    const QPair<QPushButton *, void (CustomerPage::*)()> buttons[] = {
        {w.RzBitBtn28, &CustomerPage::RzBitBtn28Click},
        {w.RzBitBtn30, &CustomerPage::RzBitBtn30Click},
        {w.RzBitBtn6, &CustomerPage::RzBitBtn6Click}};
    for (const auto &[button, slot] : buttons) {
        connect(button, &QPushButton::clicked, this, slot);
        button->setEnabled(true);
    }
    connect(w.cxGrid2, &QTableView::doubleClicked, this, &CustomerPage::RzBitBtn6Click);
}

bool CustomerPage::guarded(const std::function<void()> &action) {
    return Messages::guarded(m_owner, [&] {
        // After a lost connection the next action connects again first.
        if (DM)
            DM->EnsureConnected();
        action();
    });
}

void CustomerPage::Yenile() {
    if (!DM || !DM->IsOpen())
        return;
    DM->EnsureConnected();
    // The search text is asked of the database itself: the cards in memory do not know what
    // other PCs added. New cards come first in the list, so when the list changed the copy in
    // memory is read again.
    QVariantList params;
    const QString condition = AramaKosulu(w.cxTextEdit11->text(), &params, nullptr);
    DM->T_Cari->setFilter(condition, params);
    if (DM->Refresh({DM->T_Cari, DM->T_Balkon}) && m_arama) {
        m_arama->invalidate();
        m_aramaYukle->start();
    }
}

void CustomerPage::syncGrid(QTableView *grid, store::GridModel *model, store::Table *table) {
    readOnlyGrid(grid);
    // Choosing a row in a grid makes it the table's current row, and the other way round.
    store::syncGridWithTable(grid, model, table,
                             [this](const std::function<void()> &move) { return guarded(move); });
}

// --- customers -------------------------------------------------------------------------------

QString CustomerPage::AramaKosulu(const QString &text, QVariantList *params,
                                  const CariArama *arama) {
    params->clear();
    if (text.isEmpty())
        return {};
    for (QChar c : text)
        if (!fitsWin1254(c))
            return kNoCard;
    // Few matches: the cards are fetched by key, found in memory; many matches: the database's
    // own search finds the first screenful at once.
    if (arama) {
        if (const auto ids = arama->match(text, 500)) {
            QStringList keys;
            for (int id : *ids)
                keys << QString::number(id);
            return keys.isEmpty() ? kNoCard : QStringLiteral("T.ID IN (%1)").arg(keys.join(u','));
        }
    }
    // The text travels as a bound parameter, never inside the statement. The width of the
    // parameter is the search box's limit plus the two wildcards, so any typed text fits.
    const QString pattern = QStringLiteral("%") + text + QStringLiteral("%");
    QStringList parts;
    for (const char *column : {"UNVAN", "YETKILI", "TELEFON", "GSM", "FAKS"}) {
        parts << QStringLiteral("%1 LIKE CAST(? AS VARCHAR(210))").arg(QLatin1String(column));
        *params << pattern;
    }
    return parts.join(QStringLiteral(" OR "));
}

void CustomerPage::cxTextEdit11Change() {
    QVariantList params;
    const QString condition = AramaKosulu(w.cxTextEdit11->text(), &params, m_arama);
    const bool ok = guarded([&] {
        DM->T_Cari->setFilter(condition, params);
        DM->T_Cari->open();
    });
    // A refused condition leaves the list empty, not closed: the page stays usable.
    if (!ok && DM->IsOpen()) {
        DM->T_Cari->setFilter(kNoCard);
        guarded([] { DM->T_Cari->open(); });
    }
}

void CustomerPage::CariMoved() {
    m_cariDuzelt = false;
    if (m_cariEkle)
        m_cariEkle->RzBitBtn1->setText(QStringLiteral("Cari Ekle"));
    if (DM->T_Balkon->isActive() && !DM->T_Balkon->isEditing())
        guarded([] { DM->T_Balkon->last(); });
}

void CustomerPage::BalkonMoved() {
    m_balkonDuzelt = false;
    if (m_balkonEkle)
        m_balkonEkle->RzBitBtn4->setText(QStringLiteral("Balkon Ekle"));
}

void CustomerPage::RzBitBtn28Click() {
    showModal(m_cariEkle);
}

void CustomerPage::Dzenle1Click() {
    if (!guarded([this] { m_cariEkle->KartiGoster(); }))
        return;
    m_cariDuzelt = true;
    m_cariEkle->RzBitBtn1->setText(QStringLiteral("Düzelt"));
    showModal(m_cariEkle);
}

void CustomerPage::Sil1Click() {
    if (!Messages::askYesNo(m_owner, kSilSoru, true))
        return;
    guarded([] { cariSil(*DM); });
}

// --- balconies -------------------------------------------------------------------------------

void CustomerPage::RzBitBtn30Click() {
    if (!guarded([this] { m_balkonEkle->YeniBalkonHazirla(); }))
        return;
    showModal(m_balkonEkle);
}

void CustomerPage::MenuItem1Click() {
    const QVariant edited = DM->T_Balkon->value(QStringLiteral("ID"));
    if (!guarded([this] { m_balkonEkle->BalkonuGoster(); }))
        return;
    m_balkonDuzelt = true;
    m_balkonEkle->RzBitBtn4->setText(QStringLiteral("Düzelt"));
    showModal(m_balkonEkle);
    // Saved or not, the facades of the edited balcony carry its series.
    guarded([&] { seriyiCephelereYaz(*DM, edited); });
}

void CustomerPage::MenuItem2Click() {
    if (Messages::askYesNo(m_owner, kSilSoru, true) && guarded([] { balkonSil(*DM); }))
        return; // deleted and committed
    // Answered No, or nothing was deleted: the page's commit point is reached all the same.
    guarded([] { DM->IBTr.CommitRetaining(); });
}

void CustomerPage::RzBitBtn6Click() {
    guarded([this] { openBalkon(); });
}

void CustomerPage::openBalkon() {
    if (DM->T_Cari->isEmpty()) {
        Messages::information(m_owner, QStringLiteral("Cari Kart Seçin"));
        return;
    }
    if (DM->T_Balkon->isEmpty()) {
        Messages::information(m_owner, QStringLiteral("Balkon Seçin"));
        return;
    }
    store::Table *balkon = DM->T_Balkon;
    store::Table *seri = DM->T_Seri;

    // The balcony's series becomes current; without one the current series stays.
    const QString seriId = balkon->asString(QStringLiteral("BALKONID"));
    if (!seriId.isEmpty())
        seri->locate(QStringLiteral("ID"), seriId);
    if (d.seriBaslik)
        d.seriBaslik->setText(seri->asString(QStringLiteral("BASLIK")));
    if (d.seriAciklama)
        d.seriAciklama->setText(seri->asString(QStringLiteral("ACIKLAMA")));

    // Choice lists of the facade form, then the preselection.
    fillChoices(d.cxComboBox3, splitLines(seri->asString(QStringLiteral("CAMTIPI"))));
    fillChoices(d.cxComboBox4, splitLines(DM->T_Ayar->asString(QStringLiteral("CAMRENGI"))));
    fillChoices(d.cxComboBox5, splitLines(DM->T_Ayar->asString(QStringLiteral("SISTEM"))));
    QComboBox *boxes[] = {d.cxComboBox3, d.cxComboBox4, d.cxComboBox5};
    if (d.CamTipiIndex && !d.CamTipiIndex->isEmpty()) {
        const QString *saved[] = {d.CamTipiIndex, d.CamRengiIndex, d.SistemIndex};
        for (int i = 0; i < 3; ++i)
            selectChoice(boxes[i], saved[i] ? *saved[i] : QString());
    } else {
        for (QComboBox *box : boxes)
            if (box && box->count() > 0) {
                const QSignalBlocker block(box);
                box->setCurrentIndex(0);
            }
    }
    if (d.showDesignPage)
        d.showDesignPage();

    // One tab per system found among the facades; system 1 when there is none.
    QStringList sistemler;
    try {
        store::Statement s(DM->db(),
                           QStringLiteral("SELECT DISTINCT SISTEMNO FROM CEPHE WHERE BALKONID = ? "
                                          "ORDER BY SISTEMNO"));
        s.bind(0, balkon->value(QStringLiteral("ID")));
        s.open();
        while (s.fetch())
            sistemler << (s.isNull(0) ? QString() : s.value(0).toString());
    } catch (const vc::Error &) {
        sistemler.clear(); // read like ExecSQL: an error gives no rows
    }
    if (sistemler.isEmpty())
        sistemler << QStringLiteral("1");
    if (d.setSistemTabs)
        d.setSistemTabs(sistemler);

    store::Table *cephe = DM->T_Cephe;
    if (!cephe->isEmpty()) {
        selectChoice(d.cxComboBox3, cephe->asString(QStringLiteral("CAMCINSI")));
        selectChoice(d.cxComboBox4, cephe->asString(QStringLiteral("CAMRENGI")));
        selectChoice(d.cxComboBox5, cephe->asString(QStringLiteral("SISTEM")));
    }

    if (d.calculateFirstTab)
        d.calculateFirstTab();
    if (d.showReportPanel)
        d.showReportPanel();

    // Drawing tools offered by the series.
    const bool katlanir = seri->asString(QStringLiteral("BALKON")) == QStringLiteral("1");
    for (QWidget *tool : {d.SolaAcilir, d.SagaAcilir, d.Sabit, d.RzBitBtn16})
        setShown(tool, katlanir);
    setShown(d.HorozKulp, !katlanir && !seri->asString(QStringLiteral("HOROZKULP")).isEmpty());
    setShown(d.MartiKulp, !katlanir && !seri->asString(QStringLiteral("MARTIKULP")).isEmpty());
    setShown(d.SiksikKulp, !katlanir && !seri->asString(QStringLiteral("SIKSIKKULP")).isEmpty());
    setShown(d.SolaKayar, true);
    setShown(d.SagaKayar, true);

    DM->IBTr.CommitRetaining();
    if (d.RzBitBtn20)
        d.RzBitBtn20->setEnabled(false);
}

} // namespace vc::records
