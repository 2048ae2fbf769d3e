/*
 * A modal dialog for one panel of a facade, covering its kind, direction, arm use, an optional new
 * length and a vent hole. The caller fills the public fields (Cephe, Kanat, ToplamKanat, Kol,
 * Uzunluk, KanatDegistir) before showing the dialog. FormShow loads the boxes from those fields,
 * girdi() collects the fields and boxes into one input, and kanatKaydet stores it. The vent
 * buttons store or delete the hole first and then save the panel. Data errors are caught and shown
 * by Messages::guarded, whose result decides whether the dialog goes on.
 */
#include "design/ui/Kanat.h"

#include "core/Messages.h"
#include "design/db/KanatDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace vc::design {

namespace {

// Names the widget and returns it, so a widget can be created and named in one expression.
template <typename W> W *adli(W *w, const char *name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// Returns the first character of the current locale's decimal separator, or '.' if the locale
// gives none. kanatKaydet uses it to read the length text.
QChar ondalikAyirici() {
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QChar(u'.') : d[0];
}

} // namespace

// Only a reference to the data module is kept, so the module must outlive the dialog.
TFormKanat::TFormKanat(store::TDM &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("FormKanat"));
    setWindowTitle(QStringLiteral("Kanat Düzelt"));
    setModal(true);

    // The widgets are created without a parent. The layouts installed on the dialog take them
    // over.
    cxCheckBox2 = adli(new QCheckBox(QStringLiteral("Kanat Ölçüsünü Değiştir")), "cxCheckBox2");
    cxTextEdit1 = adli(new QLineEdit(QStringLiteral("0")), "cxTextEdit1");
    cxComboBox3 = adli(new QComboBox, "cxComboBox3");
    cxComboBox3->addItems(
        {QStringLiteral("Kayar"), QStringLiteral("Açılır"), QStringLiteral("Sabit")});
    // girdi() sends the combo index as kanatTipi, and presetFromTipi sets the index from
    // kanatTipi, so the item order must follow those values.
    cxComboBox3->setCurrentIndex(KanatKayar);
    RadioButton2 = adli(new QRadioButton(QStringLiteral("Sola")), "RadioButton2");
    RadioButton1 = adli(new QRadioButton(QStringLiteral("Sağa")), "RadioButton1");
    RadioButton1->setChecked(true);
    cxCheckBox1 = adli(new QCheckBox(QStringLiteral("Açılır Kanatta Kol Kullan")), "cxCheckBox1");
    cxTextEdit2 = adli(new QLineEdit(QStringLiteral("160")), "cxTextEdit2");
    cxTextEdit3 = adli(new QLineEdit(QStringLiteral("300")), "cxTextEdit3");
    RzBitBtn3 = adli(new QPushButton(QStringLiteral("Menfez Aç")), "RzBitBtn3");
    RzBitBtn4 = adli(new QPushButton(QStringLiteral("Menfez Sil")), "RzBitBtn4");
    RzBitBtn1 = adli(new QPushButton(QStringLiteral("Kaydet")), "RzBitBtn1");
    RzBitBtn2 = adli(new QPushButton(QStringLiteral("Vazgeç")), "RzBitBtn2");
    // With auto-default off, Enter in a box presses only the default button, "Kaydet".
    for (QPushButton *b : {RzBitBtn1, RzBitBtn2, RzBitBtn3, RzBitBtn4})
        b->setAutoDefault(false);
    RzBitBtn1->setDefault(true);

    auto *kanat = adli(new QGroupBox(QStringLiteral("Kanat")), "GroupBoxKanat");
    auto *kg = new QGridLayout(kanat);
    kg->addWidget(cxCheckBox2, 0, 0, 1, 2);
    kg->addWidget(new QLabel(QStringLiteral("Kanat Uzunluğu")), 1, 0);
    kg->addWidget(cxTextEdit1, 1, 1);
    kg->addWidget(new QLabel(QStringLiteral("Kanat Tipi")), 2, 0);
    kg->addWidget(cxComboBox3, 2, 1);
    kg->addWidget(new QLabel(QStringLiteral("Kanat Yönü")), 3, 0);
    auto *yon = new QHBoxLayout;
    yon->addWidget(RadioButton2);
    yon->addWidget(RadioButton1);
    yon->addStretch();
    kg->addLayout(yon, 3, 1);
    kg->addWidget(cxCheckBox1, 4, 0, 1, 2);

    auto *menfez = adli(new QGroupBox(QStringLiteral("Menfez")), "GroupBoxMenfez");
    auto *mg = new QGridLayout(menfez);
    mg->addWidget(new QLabel(QStringLiteral("Deliğin Çapı")), 0, 0);
    mg->addWidget(cxTextEdit2, 0, 1);
    mg->addWidget(new QLabel(QStringLiteral("Deliğin Üstten Uzaklığı")), 1, 0);
    mg->addWidget(cxTextEdit3, 1, 1);
    auto *mb = new QHBoxLayout;
    mb->addWidget(RzBitBtn3);
    mb->addWidget(RzBitBtn4);
    mg->addLayout(mb, 2, 0, 1, 2);

    auto *alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(RzBitBtn1);
    alt->addWidget(RzBitBtn2);

    auto *v = new QVBoxLayout(this);
    v->addWidget(kanat);
    v->addWidget(menfez);
    v->addLayout(alt);
    // The dialog keeps the size of its layout and cannot be resized.
    v->setSizeConstraint(QLayout::SetFixedSize);

    // clicked is the user's change only: setting the boxes when the dialog is shown is not.
    connect(cxCheckBox2, &QCheckBox::clicked, this, &TFormKanat::cxCheckBox2Click);
    connect(cxCheckBox1, &QCheckBox::clicked, this, &TFormKanat::cxCheckBox1Click);
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFormKanat::RzBitBtn1Click);
    connect(RzBitBtn2, &QPushButton::clicked, this, &TFormKanat::RzBitBtn2Click);
    connect(RzBitBtn3, &QPushButton::clicked, this, &TFormKanat::RzBitBtn3Click);
    connect(RzBitBtn4, &QPushButton::clicked, this, &TFormKanat::RzBitBtn4Click);
}

void TFormKanat::presetFromTipi(int Tipi) {
    const std::optional<KanatOnAyari> a = kanatOnAyari(Tipi);
    // A Tipi that has no preset leaves the boxes as they are.
    if (!a)
        return;
    cxComboBox3->setCurrentIndex(a->kanatTipi);
    (a->sola ? RadioButton2 : RadioButton1)->setChecked(true);
}

KanatGirdisi TFormKanat::girdi() const {
    KanatGirdisi g;
    g.Cephe = Cephe;
    g.Kanat = Kanat;
    g.ToplamKanat = ToplamKanat;
    g.kanatTipi = cxComboBox3->currentIndex();
    g.sola = RadioButton2->isChecked();
    g.kolKullan = cxCheckBox1->isChecked();
    g.olcuDegistir = cxCheckBox2->isChecked();
    // The length goes on as raw text and is read later with the locale's decimal separator.
    g.uzunluk = cxTextEdit1->text();
    g.KanatKullanDegisti = KanatKullanDegisti;
    return g;
}

void TFormKanat::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // A show that comes from the window system, such as a restore, does not reload the boxes, so
    // the user's edits stay.
    if (!event->spontaneous())
        FormShow();
}

void TFormKanat::FormShow() {
    // Cleared on each showing, so only a click on the arm box during this showing counts as a
    // change.
    KanatKullanDegisti = false;
    cxCheckBox1->setChecked(Kol);
    cxTextEdit1->setText(QString::number(Uzunluk));
    // Only the exact text "1" enables changing the length.
    cxCheckBox2->setChecked(KanatDegistir == QLatin1String("1"));
    cxTextEdit1->setEnabled(cxCheckBox2->isChecked());
    // A series whose panels all carry arms does not offer the arm box.
    std::optional<SeriRow> seri;
    // When reading the series fails, the error is shown and seri stays empty, so the arm box stays
    // visible.
    Messages::guarded(this, [&] { seri = kanatSerisi(m_dm, Cephe); });
    cxCheckBox1->setVisible(!seri || !kolluSeri(*seri));
}

void TFormKanat::cxCheckBox2Click() {
    cxTextEdit1->setEnabled(cxCheckBox2->isChecked());
}

void TFormKanat::cxCheckBox1Click() {
    KanatKullanDegisti = true;
}

// On a failed save this returns false and the dialog stays open. Otherwise the arm box shows the
// value the store settled on, and a calculation error is shown but still counts as saved.
bool TFormKanat::kaydet() {
    KanatKaydi kayit;
    if (!Messages::guarded(this, [&] { kayit = kanatKaydet(m_dm, girdi(), ondalikAyirici()); }))
        return false;
    cxCheckBox1->setChecked(kayit.listeler.kolKullan);
    if (kayit.hesapHatasi)
        Messages::error(this, *kayit.hesapHatasi);
    return true;
}

void TFormKanat::RzBitBtn1Click() {
    if (kaydet())
        accept();
}

void TFormKanat::RzBitBtn2Click() {
    reject();
}

void TFormKanat::RzBitBtn3Click() {
    // The diameter and distance boxes go to menfezAc as raw text.
    if (!Messages::guarded(
            this, [&] { menfezAc(m_dm, Cephe, Kanat, cxTextEdit2->text(), cxTextEdit3->text()); }))
        return;
    // The hole is stored; the dialog closes even when the panel itself cannot be saved.
    kaydet();
    accept();
}

void TFormKanat::RzBitBtn4Click() {
    bool silindi = false;
    Messages::guarded(this, [&] { silindi = menfezSil(m_dm, Cephe, Kanat); });
    // The panel is saved, and the dialog accepted, only when a hole was deleted. When nothing was
    // deleted or an error occurred, the dialog is rejected without saving.
    if (silindi)
        kaydet();
    if (silindi)
        accept();
    else
        reject();
}

} // namespace vc::design
