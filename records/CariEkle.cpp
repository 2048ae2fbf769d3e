/*
 * Builds the customer dialog: five limited single-line boxes, an address memo and three buttons.
 * KartiGoster copies the current T_Cari row into the boxes, and RzBitBtn1Click hands the box texts
 * to cariKaydet along with the edit flag shared by reference with the main window. A successful
 * save returns the dialog to add mode and accepts it. A failed save shows the error and keeps the
 * dialog open. Every way of closing without saving goes through reject, which drops the pending
 * row but keeps the mode.
 */
#include "records/CariEkle.h"

#include "core/Messages.h"
#include "records/db/CariDM.h"
#include "store/DMod.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vc::records {

using store::DM;

namespace {

// Indexed in the same order as the boxes in KartiGoster, so box i shows column kFields[i].
const char *const kFields[] = {"UNVAN", "YETKILI", "TELEFON", "GSM", "FAKS"};

QLineEdit *lineBox(const QString &name, int maxLength) {
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(maxLength); // the column's width: a longer text is cut while typing
    return e;
}

} // namespace

TFormCariEkle::TFormCariEkle(bool &cariDuzelt, QWidget *parent)
    : QDialog(parent), m_cariDuzelt(cariDuzelt) {
    setObjectName(QStringLiteral("FormCariEkle"));
    setWindowTitle(QStringLiteral("Cari Ekle"));
    setModal(true);

    cxTextEdit1 = lineBox(QStringLiteral("cxTextEdit1"), 100);
    cxTextEdit2 = lineBox(QStringLiteral("cxTextEdit2"), 100);
    cxTextEdit3 = lineBox(QStringLiteral("cxTextEdit3"), 50);
    cxTextEdit4 = lineBox(QStringLiteral("cxTextEdit4"), 50);
    cxTextEdit5 = lineBox(QStringLiteral("cxTextEdit5"), 50);
    cxMemo1 = new QPlainTextEdit;
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxMemo1->setFixedHeight(70);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Ünvan"), cxTextEdit1);
    form->addRow(QStringLiteral("Yetkili"), cxTextEdit2);
    form->addRow(QStringLiteral("Telefon"), cxTextEdit3);
    form->addRow(QStringLiteral("GSM"), cxTextEdit4);
    form->addRow(QStringLiteral("Faks"), cxTextEdit5);
    form->addRow(QStringLiteral("Adres"), cxMemo1);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    RzBitBtn2 = new QPushButton(QStringLiteral("Temizle"));
    RzBitBtn2->setObjectName(QStringLiteral("RzBitBtn2"));
    RzBitBtn1 = new QPushButton(QStringLiteral("Cari Ekle"));
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    RzBitBtn29 = new QPushButton(QStringLiteral("Vazgeç"));
    RzBitBtn29->setObjectName(QStringLiteral("RzBitBtn29"));
    // With auto-default off, pressing Enter in a box does not click Temizle, Cari Ekle or Vazgeç.
    for (QPushButton *b : {RzBitBtn2, RzBitBtn1, RzBitBtn29}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    connect(RzBitBtn2, &QPushButton::clicked, this, &TFormCariEkle::RzBitBtn2Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFormCariEkle::RzBitBtn1Click);
    connect(RzBitBtn29, &QPushButton::clicked, this, &TFormCariEkle::RzBitBtn29Click);
    layout->addLayout(buttons);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormCariEkle::KartiGoster() {
    QLineEdit *boxes[] = {cxTextEdit1, cxTextEdit2, cxTextEdit3, cxTextEdit4, cxTextEdit5};
    for (int i = 0; i < 5; ++i)
        boxes[i]->setText(DM->T_Cari->asString(QString::fromLatin1(kFields[i])));
    cxMemo1->setPlainText(DM->T_Cari->asString(QStringLiteral("ADRES")));
}

void TFormCariEkle::RzBitBtn2Click() {
    for (QLineEdit *b : {cxTextEdit1, cxTextEdit2, cxTextEdit3, cxTextEdit4, cxTextEdit5})
        b->clear();
    cxMemo1->clear();
}

void TFormCariEkle::RzBitBtn1Click() {
    const CariKarti kart{cxTextEdit1->text(), cxTextEdit2->text(), cxTextEdit3->text(),
                         cxTextEdit4->text(), cxTextEdit5->text(), cxMemo1->toPlainText()};
    try {
        cariKaydet(*DM, kart, m_cariDuzelt);
    } catch (const vc::Error &e) {
        // The row stays in editing while the dialog is open, so the user can correct the text
        // and save again; leaving the dialog discards it.
        Messages::error(this, e);
        return;
    }
    // The next time the dialog opens, it adds a card unless Düzenle sets the flag again.
    m_cariDuzelt = false;
    RzBitBtn1->setText(QStringLiteral("Cari Ekle"));
    accept();
}

void TFormCariEkle::discardPending() {
    // With no data module there is nothing pending to drop.
    if (DM)
        cariKaydiniBirak(*DM);
}

void TFormCariEkle::RzBitBtn29Click() {
    reject();
}

void TFormCariEkle::reject() {
    // Leaves the mode as it is: "Cari Ekle" right after opens the dialog still in edit mode.
    const bool mode = m_cariDuzelt;
    discardPending();
    // The flag is written back after the discard, so anything the discard sets off cannot change
    // the mode the user was in.
    m_cariDuzelt = mode;
    QDialog::reject();
}

} // namespace vc::records
