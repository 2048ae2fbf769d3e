/*
 * Dialog that adds or edits a balcony. Two drop-downs are filled from the shared DM tables: the
 * series heading, whose choice moves the heading table's cursor, and the series, which is refilled
 * whenever the series table resets while keeping its current choice. There are also a description
 * box and offer and assembly date boxes. The caller's m_balkonDuzelt flag is held by reference and
 * selects between a new-balcony and an edit save. YeniBalkonHazirla fills the defaults,
 * BalkonuGoster shows the current balcony row, and a successful save clears the flag and accepts
 * the dialog. Leaving the dialog releases the edited row but keeps the caller's flag.
 */
#include "records/BalkonEkle.h"

#include "core/Messages.h"
#include "core/Numbers.h"
#include "records/db/CariDM.h"
#include "store/DMod.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vc::records {

using store::DM;

namespace {

// Dates as a Turkish user writes them, whatever the machine's locale (C included), with a
// four-digit year so that a date read back never lands in another century.
QString dateFormat() {
    return QStringLiteral("dd.MM.yyyy");
}

// Value to store for a date box: no date for an empty box, the date when the text reads as
// one, else the text itself, which the field's conversion refuses with its message.
QVariant dateValue(const QLineEdit *box) {
    // Surrounding spaces are ignored, so a box with only spaces stores no date.
    const QString t = box->text().trimmed();
    if (t.isEmpty())
        return {};
    const QDate d = QDate::fromString(t, dateFormat());
    // Text that does not parse with the dd.MM.yyyy pattern, such as a two-digit year, is passed on
    // as a string so the field's conversion reports it.
    return d.isValid() ? QVariant(d) : QVariant(t);
}

// Not editable, so only listed entries can be chosen.
QComboBox *dropDown(const QString &name) {
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(false);
    c->setMaxVisibleItems(20);
    c->setMinimumWidth(220);
    return c;
}

QLineEdit *dateBox(const QString &name) {
    auto *e = new QLineEdit;
    e->setObjectName(name);
    // The placeholder shows the expected format to the user.
    e->setPlaceholderText(dateFormat());
    e->setMaxLength(40);
    return e;
}

} // namespace

// The flag is the caller's variable, so it must outlive the dialog.
TFormBalkonEkle::TFormBalkonEkle(bool &balkonDuzelt, QWidget *parent)
    : QDialog(parent), m_balkonDuzelt(balkonDuzelt) {
    setObjectName(QStringLiteral("FormBalkonEkle"));
    setWindowTitle(QStringLiteral("Balkon Ekle"));
    setModal(true);

    cxLookupComboBox1 = dropDown(QStringLiteral("cxLookupComboBox1"));
    cxLookupComboBox2 = dropDown(QStringLiteral("cxLookupComboBox2"));
    cxMemo1 = new QPlainTextEdit;
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxMemo1->setFixedHeight(60);
    cxDateEdit1 = dateBox(QStringLiteral("cxDateEdit1"));
    cxDateEdit2 = dateBox(QStringLiteral("cxDateEdit2"));

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Cam Balkon Sistemi"), cxLookupComboBox1);
    form->addRow(QString(), cxLookupComboBox2);
    form->addRow(QStringLiteral("Açıklama"), cxMemo1);
    form->addRow(QStringLiteral("Teklif Tarihi"), cxDateEdit1);
    form->addRow(QStringLiteral("Montaj Tarihi"), cxDateEdit2);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    RzBitBtn5 = new QPushButton(QStringLiteral("Temizle"));
    RzBitBtn5->setObjectName(QStringLiteral("RzBitBtn5"));
    RzBitBtn4 = new QPushButton(QStringLiteral("Balkon Ekle"));
    RzBitBtn4->setObjectName(QStringLiteral("RzBitBtn4"));
    RzBitBtn29 = new QPushButton(QStringLiteral("Vazgeç"));
    RzBitBtn29->setObjectName(QStringLiteral("RzBitBtn29"));
    for (QPushButton *b : {RzBitBtn5, RzBitBtn4, RzBitBtn29}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(RzBitBtn5, &QPushButton::clicked, this, &TFormBalkonEkle::RzBitBtn5Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &TFormBalkonEkle::RzBitBtn4Click);
    connect(RzBitBtn29, &QPushButton::clicked, this, &TFormBalkonEkle::RzBitBtn29Click);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires only on a user choice. Programmatic changes in fillHeadings are also
    // blocked, so they never move the table's cursor.
    connect(cxLookupComboBox1, &QComboBox::activated, this,
            &TFormBalkonEkle::cxLookupComboBox1Change);
    // The series list follows the chosen heading.
    connect(DM->T_SeriList, &store::Table::wasReset, this, [this] { fillSeries(SeciliSeri()); });
    fillHeadings();
    fillSeries({});
}

int TFormBalkonEkle::TeslimGunu() {
    // An unset or non-numeric TESLIMGUNSURE gives 12 days.
    return int(toIntDef(DM->T_Ayar->asString(QStringLiteral("TESLIMGUNSURE")), 12));
}

QString TFormBalkonEkle::YeniAciklama() {
    // With two balconies already present, this gives "3. Balkon".
    return QString::number(DM->T_Balkon->recordCount() + 1) + QStringLiteral(". Balkon");
}

QString TFormBalkonEkle::TarihMetni(const QDate &date) {
    // An invalid date, such as an empty field, gives an empty box.
    return date.isValid() ? QLocale().toString(date, dateFormat()) : QString();
}

void TFormBalkonEkle::fillHeadings() {
    store::Table *t = DM->T_SeriBaslikList;
    // Blocks the combo's signals so that clearing and refilling it cannot trigger
    // cxLookupComboBox1Change.
    const QSignalBlocker block(cxLookupComboBox1);
    cxLookupComboBox1->clear();
    if (!t->isActive())
        return;
    t->fetchAll();
    const int c = t->fieldIndex(QStringLiteral("BASLIK"));
    for (int row = 0; row < t->fetchedCount(); ++row)
        cxLookupComboBox1->addItem(t->valueAt(row, c).toString());
    // recNo is 1-based and combo indexes are 0-based, so record 3 selects index 2.
    cxLookupComboBox1->setCurrentIndex(t->recNo() - 1);
}

void TFormBalkonEkle::fillSeries(const QVariant &keep) {
    store::Table *t = DM->T_SeriList;
    const QSignalBlocker block(cxLookupComboBox2);
    cxLookupComboBox2->clear();
    if (!t->isActive())
        return;
    t->fetchAll();
    const int id = t->fieldIndex(QStringLiteral("ID"));
    const int name = t->fieldIndex(QStringLiteral("ACIKLAMA"));
    int select = -1;
    for (int row = 0; row < t->fetchedCount(); ++row) {
        const QVariant key = t->valueAt(row, id);
        cxLookupComboBox2->addItem(t->valueAt(row, name).toString(), key);
        // The keys are compared as text, so the string "4" read from BALKONID matches an integer
        // ID of 4. Without a match, index -1 leaves no series selected.
        if (keep.isValid() && key.toString() == keep.toString())
            select = row;
    }
    cxLookupComboBox2->setCurrentIndex(select);
}

void TFormBalkonEkle::cxLookupComboBox1Change(int index) {
    try {
        // The cursor is moved only when it is on a different record, so choosing the current
        // heading again causes no move.
        if (index >= 0 && DM->T_SeriBaslikList->recNo() != index + 1)
            DM->T_SeriBaslikList->setRecNo(index + 1);
    } catch (const vc::Error &e) {
        Messages::error(this, e.message());
    }
}

QVariant TFormBalkonEkle::SeciliSeri() const {
    if (cxLookupComboBox2->currentIndex() < 0)
        return {};
    const QVariant key = cxLookupComboBox2->currentData();
    // An entry whose data is null counts as no series.
    return key.isNull() ? QVariant() : key;
}

void TFormBalkonEkle::YeniBalkonHazirla() {
    const QDate today = QDate::currentDate();
    cxDateEdit1->setText(TarihMetni(today));
    cxDateEdit2->setText(TarihMetni(today.addDays(TeslimGunu())));
    cxMemo1->setPlainText(YeniAciklama());
}

void TFormBalkonEkle::BalkonuGoster() {
    store::Table *b = DM->T_Balkon;
    // BALKONID holds the series ID, which is looked up in T_Seri to find its heading.
    const QString seri = b->asString(QStringLiteral("BALKONID"));
    if (!seri.isEmpty() && DM->T_Seri->locate(QStringLiteral("ID"), seri)) {
        const QString baslik = DM->T_Seri->asString(QStringLiteral("BASLIK"));
        // The heading table's cursor is placed first so that fillHeadings selects it. The exact
        // text match then sets the same index directly, or -1 when the heading is not listed.
        if (!baslik.isEmpty() && DM->T_SeriBaslikList->isActive())
            DM->T_SeriBaslikList->locate(QStringLiteral("BASLIK"), baslik);
        fillHeadings();
        const int at = cxLookupComboBox1->findText(baslik, Qt::MatchExactly);
        cxLookupComboBox1->setCurrentIndex(at);
        fillSeries(seri);
    }
    cxDateEdit1->setText(TarihMetni(b->asDate(QStringLiteral("TEKLIFTARIHI"))));
    cxDateEdit2->setText(TarihMetni(b->asDate(QStringLiteral("MONTAJTARIHI"))));
    QString aciklama = b->asString(QStringLiteral("ACIKLAMA"));
    // Stored CR-LF line ends become single line breaks in the editor.
    aciklama.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    cxMemo1->setPlainText(aciklama);
}

void TFormBalkonEkle::RzBitBtn5Click() {
    YeniBalkonHazirla();
}

void TFormBalkonEkle::RzBitBtn4Click() {
    const BalkonKaydi balkon{cxMemo1->toPlainText(), SeciliSeri(), dateValue(cxDateEdit1),
                             dateValue(cxDateEdit2)};
    try {
        // The flag goes in unchanged. On an error nothing after this runs, so the flag and the
        // button text stay as they were.
        balkonKaydet(*DM, balkon, m_balkonDuzelt);
    } catch (const vc::Error &e) {
        // The dialog stays open for a correction; a refused row stays in editing until the
        // dialog is left.
        Messages::error(this, e);
        return;
    }
    // After a successful save the dialog returns to new-balcony mode, with the next default
    // description.
    m_balkonDuzelt = false;
    cxMemo1->setPlainText(YeniAciklama());
    RzBitBtn4->setText(QStringLiteral("Balkon Ekle"));
    accept();
}

void TFormBalkonEkle::RzBitBtn29Click() {
    reject();
}

void TFormBalkonEkle::reject() {
    // QDialog routes Escape through reject as well, so every way of leaving releases the row. The
    // caller's flag is saved and restored around the release, so it keeps its value.
    const bool mode = m_balkonDuzelt;
    if (DM)
        balkonKaydiniBirak(*DM);
    m_balkonDuzelt = mode;
    QDialog::reject();
}

} // namespace vc::records
