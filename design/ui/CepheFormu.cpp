#include "design/ui/CepheFormu.h"

#include "core/Messages.h"
#include "core/Numbers.h"
#include "design/KanatTipi.h"
#include "design/db/CepheDM.h"
#include "drawing/RAL.h"
#include "drawing/db/CizimDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <climits>

namespace vc::design {

using drawing::CizimRenkleri;
using drawing::RalRenkBul;
using store::DM;

namespace {

const QString kEkle = QStringLiteral("Cephe Ekle");
const QString kOlcuMesaji = QStringLiteral("Cephe Ölçüsü 50 mm veya daha büyük girilmelidir.");
const QString kDuzelt = QStringLiteral("Düzelt");

// The most panels one facade of a balcony takes when it is typed: more is a typing error (a
// facade of more than 100 panels is tens of metres of glass). Facades stored with more by an
// older program are still calculated, drawn, chosen and corrected.
constexpr int kFormEnFazlaKanat = 100;

// A box text read as a whole number the way the length rule reads it: the value when the text
// is a whole number that fits an integer column, `def` otherwise.
long long tamSayi(const QString &text, long long def) {
    const long long v = toIntDef(text, def);
    return v < INT_MIN || v > INT_MAX ? def : v;
}

// The entry of a choice box a typed text names: the same letters in any case, Turkish upper
// case included ("siyah" names "SİYAH"); -1 for none.
int girdiBul(const QComboBox *box, const QString &text) {
    const QString buyuk = QLocale(QLocale::Turkish).toUpper(text);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == buyuk || box->itemText(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

CepheFormu::CepheFormu(const CepheFormuWidgets &widgets, const CepheFormuHooks &hooks,
                       QWidget *owner)
    : QObject(owner), w(widgets), h(hooks), m_owner(owner) {
    w.cxTextEdit10->installEventFilter(this);
    w.cxTextEdit9->installEventFilter(this);

    auto wire = [this](QPushButton *b, void (CepheFormu::*slot)()) {
        connect(b, &QPushButton::clicked, this,
                [this, slot] { guarded([&] { (this->*slot)(); }); });
        b->setEnabled(true);
    };
    wire(w.RzBitBtn7, &CepheFormu::RzBitBtn7Click);
    wire(w.RzBitBtn8, &CepheFormu::RzBitBtn8Click);
    wire(w.RzBitBtn21, &CepheFormu::RzBitBtn21Click);
    wire(w.RzBitBtn3, &CepheFormu::RzBitBtn3Click);
    wire(w.RzBitBtn20, &CepheFormu::RzBitBtn20Click);
    w.RzBitBtn20->setEnabled(false); // until a facade is chosen

    // The choice boxes take only entries of their lists: typing completes to an entry, a text
    // that matches none falls back to the entry selected before.
    for (QComboBox *box : {w.cxComboBox3, w.cxComboBox4, w.cxComboBox5}) {
        connect(box, &QComboBox::activated, this,
                [this] { guarded([this] { GorunumDegisti(); }); });
        if (QLineEdit *e = box->lineEdit()) {
            connect(e, &QLineEdit::editingFinished, this, [this, box] {
                const int i = girdiBul(box, box->currentText());
                if (i < 0) {
                    box->setEditText(box->currentIndex() >= 0 ? box->itemText(box->currentIndex())
                                                              : QString());
                } else if (i != box->currentIndex()) {
                    box->setCurrentIndex(i);
                    guarded([this] { GorunumDegisti(); });
                } else if (box->currentText() != box->itemText(i)) {
                    box->setEditText(box->itemText(i));
                }
            });
        }
    }
    connect(w.cxTextEdit1, &QLineEdit::textEdited, this, [this] { m_ralEdited = true; });
    connect(w.cxTextEdit1, &QLineEdit::editingFinished, this, [this] {
        if (!m_ralEdited)
            return;
        m_ralEdited = false;
        guarded([this] { RalOnaylandi(); });
    });
}

bool CepheFormu::guarded(const std::function<void()> &action) {
    return Messages::guarded(m_owner, [&] {
        // After a lost connection the next action connects again first.
        if (DM)
            DM->EnsureConnected();
        action();
    });
}

bool CepheFormu::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusIn && watched == w.cxTextEdit10) {
        cxTextEdit10Enter();
    } else if (event->type() == QEvent::FocusOut && !m_leaving) {
        // Switching to another window (or a message box) does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // A box being destroyed is no longer a line edit: it is not left either.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            qobject_cast<QLineEdit *>(watched) &&
            (watched == w.cxTextEdit10 || watched == w.cxTextEdit9)) {
            // The box finishes leaving first (it drops its selection), then the rule runs and
            // may give it the focus back with its text selected.
            m_leaving = true;
            QCoreApplication::sendEvent(watched, event);
            m_leaving = false;
            if (watched == w.cxTextEdit10)
                guarded([this] { cxTextEdit10Exit(); });
            else
                guarded([this] { cxTextEdit9Exit(); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- length and angle boxes -------------------------------------------------------------------

long long CepheFormu::KanatSayisiOner(long long uzunluk, long long kanatUzunlugu) {
    const long long n = (uzunluk + kanatUzunlugu / 3) / kanatUzunlugu;
    return n < 1 ? 1 : n;
}

bool CepheFormu::AciKabul(const QString &balkon, const QString &aci) {
    return toIntDef(balkon, 0) == 1 || aci == QLatin1String("90") || aci == QLatin1String("0");
}

void CepheFormu::cxTextEdit10Enter() {
    if (!m_inExit)
        *h.OldUzunluk = w.cxTextEdit10->text();
}

void CepheFormu::cxTextEdit10Exit() {
    if (m_inExit)
        return;
    m_inExit = true;
    const QString text = w.cxTextEdit10->text();
    const QString old = *h.OldUzunluk;
    if (!text.isEmpty() && tamSayi(text, -5) < 50) {
        w.cxTextEdit10->selectAll();
        w.cxTextEdit10->setFocus(Qt::OtherFocusReason);
        Messages::error(m_owner, kOlcuMesaji);
    }
    // The length given back the focus counts as entered with the text it holds now.
    *h.OldUzunluk = text;
    m_inExit = false;
    if (text == old || !DM)
        return;
    const QString k = DM->T_Ayar->asString(store::col::ayar::KANATUZUNLUK);
    if (k.isEmpty())
        return;
    const long long kanat = toIntDef(k, 0);
    if (kanat <= 0) {
        // A width of 0 (or less) cannot divide a facade into panels: the count stays as typed.
        Messages::error(m_owner, QStringLiteral("Kanat sayısı önerilemedi: ayarlardaki kanat "
                                                "uzunluğu (%1 mm) sıfırdan büyük olmalıdır.")
                                     .arg(k));
        return;
    }
    w.cxTextEdit13->setText(intText(KanatSayisiOner(tamSayi(text, 0), kanat)));
}

void CepheFormu::cxTextEdit9Exit() {
    if (!DM)
        return;
    if (!AciKabul(DM->T_Seri->asString(store::col::seri::BALKON), w.cxTextEdit9->text()))
        w.cxTextEdit9->setText(QStringLiteral("0"));
}

// --- facade actions ---------------------------------------------------------------------------

void CepheFormu::kutulariTemizle() {
    w.cxTextEdit9->setText(QStringLiteral("0"));
    w.cxTextEdit10->clear();
    w.cxTextEdit12->clear();
    w.cxTextEdit13->clear();
}

bool CepheFormu::olculerGecerli() {
    // Only texts that are whole numbers (or empty) are judged here; any other text meets the
    // data layer's conversion error when it is stored.
    auto hatali = [this](QLineEdit *box, long long enAz, long long enCok) {
        const QString text = box->text();
        bool sayi = false;
        const long long v = text.trimmed().toLongLong(&sayi);
        return text.trimmed().isEmpty() || (sayi && (v < enAz || v > enCok));
    };
    struct Kural {
        QLineEdit *box;
        long long enAz, enCok;
        QString mesaj;
    };
    const Kural kurallar[] = {
        {w.cxTextEdit10, 50, LLONG_MAX, kOlcuMesaji},
        {w.cxTextEdit12, 1, LLONG_MAX, QStringLiteral("Yükseklik 0 mm'den büyük girilmelidir.")},
        {w.cxTextEdit13, 1, kFormEnFazlaKanat,
         QStringLiteral("Kanat Sayısı 1 ile %1 arasında girilmelidir.").arg(kFormEnFazlaKanat)}};
    for (const Kural &k : kurallar) {
        if (hatali(k.box, k.enAz, k.enCok)) {
            k.box->setFocus(Qt::OtherFocusReason);
            k.box->selectAll();
            Messages::error(m_owner, k.mesaj);
            return false;
        }
    }
    return true;
}

CepheGorunumu CepheFormu::gorunum() const {
    return {w.cxComboBox3->currentText(), w.cxComboBox4->currentText(),
            w.cxComboBox5->currentText(), w.cxTextEdit1->text()};
}

void CepheFormu::RzBitBtn7Click() {
    // A facade without a length, height or panels (or with a length below 50 mm, or more
    // panels than the calculation takes) would be stored only to be drawn with negative glass
    // widths: it is refused before anything is written.
    if (!olculerGecerli())
        return;
    CepheGirdisi girdi;
    girdi.UZUNLUK = w.cxTextEdit10->text();
    girdi.YUKSEKLIK = w.cxTextEdit12->text();
    girdi.ACISI = w.cxTextEdit9->text();
    girdi.KANATSAYISI = w.cxTextEdit13->text();
    const int tab = w.cxTabControl1->currentIndex();
    girdi.SISTEMNO = tab >= 0 && tab < h.SistemNoList->size() ? h.SistemNoList->at(tab) : QString();
    // The stored facade list is re-read: the first facade becomes current, which ends the
    // change mode.
    const bool duzelt = *h.SiparisDuzelt;
    const int cepheId = duzelt ? DM->T_Cephe->asInt(store::col::cephe::ID) : 0;
    try {
        cepheKaydet(*DM, girdi, gorunum(), duzelt);
    } catch (const Error &e) {
        // Another PC changed or deleted the facade after it was read here: nothing was stored
        // and the facades were re-read. The typed values stay in the boxes when another PC is
        // writing the facade right now or the connection is gone, so they can be saved again.
        if (e.kind() != ErrorKind::Conflict || !duzelt)
            throw;
        cakismaGoster(cepheId, e);
        return;
    }
    w.cxTextEdit10->setFocus(Qt::OtherFocusReason);
    w.cxTextEdit10->selectAll();
    *h.SiparisDuzelt = false;
    w.RzBitBtn7->setText(kEkle);
    w.RzBitBtn20->setEnabled(false);
    h.BalkonHesapla(true, false);
}

void CepheFormu::cakismaGoster(int cepheId, const Error &e) {
    // The drawing first (it ends on the last facade, which ends the change mode), then the
    // facade as it is stored now, in change mode; a deleted facade leaves the typed values
    // in the boxes in add mode, so it can be added again.
    h.BalkonHesapla(false, false);
    if (!CepheSec(cepheId)) {
        *h.SiparisDuzelt = false;
        w.RzBitBtn7->setText(kEkle);
        w.RzBitBtn20->setEnabled(false);
    }
    Messages::error(m_owner, e);
}

bool CepheFormu::CepheSec(int cepheId) {
    if (!DM->T_Cephe->locate(store::col::cephe::ID, cepheId))
        return false;
    const CepheRow c = cepheOku(*DM->T_Cephe);
    w.cxTextEdit10->setText(DM->T_Cephe->asString(store::col::cephe::UZUNLUK));
    w.cxTextEdit12->setText(DM->T_Cephe->asString(store::col::cephe::YUKSEKLIK));
    w.cxTextEdit9->setText(c.acisiYazisi());
    auto sec = [](QComboBox *box, const QString &text) {
        box->setCurrentIndex(box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    };
    sec(w.cxComboBox3, c.CAMCINSI);
    sec(w.cxComboBox4, c.CAMRENGI);
    sec(w.cxComboBox5, c.SISTEM);
    w.cxTextEdit1->setText(c.RAL);
    m_ralEdited = false;
    w.cxTextEdit13->setText(intText(qint64(c.SOLKANATSAYISI) + c.SAGKANATSAYISI));
    w.RzBitBtn7->setText(kDuzelt);
    *h.SiparisDuzelt = true;
    w.RzBitBtn20->setEnabled(true);
    return true;
}

void CepheFormu::RzBitBtn8Click() {
    kutulariTemizle();
}

void CepheFormu::RzBitBtn20Click() {
    if (!Messages::askYesNo(m_owner, QStringLiteral("Cephe Silinecek\r\nEmin misiniz?"), true))
        return;
    cepheSil(*DM);
    h.BalkonHesapla(false, false);
    w.RzBitBtn20->setEnabled(false);
}

void CepheFormu::RzBitBtn21Click() {
    if (!Messages::askYesNo(m_owner, QStringLiteral("Kayıt Silinecek\r\nEmin misiniz?"), true))
        return;
    kutulariTemizle();
    cepheleriSil(*DM);
    h.BalkonHesapla(false, false);
}

void CepheFormu::RzBitBtn3Click() {
    // The highest system number plus one: with a gap in the numbers (systems 1 and 3 on two
    // tabs) the number of tabs plus one would name a system that already has facades.
    long long n = w.cxTabControl1->count() + 1;
    for (const QString &no : *h.SistemNoList)
        n = std::max(n, toIntDef(no, 0) + 1);
    const QString no = intText(n);
    h.SistemNoList->append(no);
    const int tab = w.cxTabControl1->addTab(QStringLiteral("Sistem - ") + no);
    // Selecting the tab recalculates and draws the new (empty) system.
    w.cxTabControl1->setCurrentIndex(tab);
}

// --- glass and profile choices ----------------------------------------------------------------

void CepheFormu::renkleriAyarla() {
    const CizimRenkleri r = drawing::cizimRenkleriOku(*DM->T_Cephe);
    *h.CamRengi = r.CamRengi;
    *h.ProfilRengi = r.ProfilRengi;
}

void CepheFormu::GorunumDegisti() {
    gorunumuYaz(false);
}

void CepheFormu::RalOnaylandi() {
    gorunumuYaz(true);
}

void CepheFormu::gorunumuYaz(bool ral) {
    if (!DM)
        return;
    renkleriAyarla();
    if (ral)
        *h.ProfilRengi = RalRenkBul(w.cxTextEdit1->text());
    if (h.designPageShown && !h.designPageShown())
        return;
    // Glass type, glass colour, finish and RAL are common to every facade of the balcony.
    design::gorunumuYaz(*DM, gorunum());
    renkleriAyarla();
    h.BalkonHesapla(false, false);
}

} // namespace vc::design
