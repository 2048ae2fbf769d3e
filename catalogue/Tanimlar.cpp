#include "catalogue/Tanimlar.h"

#include "catalogue/FieldBinder.h"
#include "core/Messages.h"
#include "production/ui/KesimAyarSekmesi.h"
#include "reports/offer/ui/FiyatlarSayfasi.h"
#include "store/DMod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vc::catalogue {

namespace {

// A list of names, one a line: two dozen capital letters wide, nine lines high, in the memo's
// own font.
QSize memoSize(const QPlainTextEdit *memo) {
    const QFontMetrics fm = memo->fontMetrics();
    const int frame = 2 * memo->frameWidth() + 2 * int(memo->document()->documentMargin()) + 2;
    const int scrollBar = memo->verticalScrollBar()->sizeHint().width();
    return {fm.horizontalAdvance(QString(24, u'N')) + frame + scrollBar,
            9 * fm.lineSpacing() + frame};
}

} // namespace

TFormTanimlar::TFormTanimlar(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormTanimlar"));
    setWindowTitle(QStringLiteral("Tanımlar"));
    setModal(true);
    m_ayar = new FieldBinder(store::DM->T_Ayar, this);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    struct Memo {
        const char *caption, *field;
        int row, col;
    };
    const Memo memos[] = {{"Cam Rengi", "CAMRENGI", 0, 0},
                          {"Sistem", "SISTEM", 2, 0},
                          {"Aksesuar", "AKSESUAR", 0, 1},
                          {"Tekerlek", "TEKERLEK", 2, 1}};
    for (const Memo &m : memos) {
        auto *memo = new QPlainTextEdit;
        memo->setObjectName(QStringLiteral("Memo_") + QString::fromUtf8(m.field));
        memo->setFixedSize(memoSize(memo));
        m_ayar->bindMemo(memo, QString::fromUtf8(m.field));
        auto *label = new QLabel(QString::fromUtf8(m.caption));
        label->setBuddy(memo);
        grid->addWidget(label, m.row, m.col);
        grid->addWidget(memo, m.row + 1, m.col);
    }
    // The lists on the first tab, the offer's price list on "Fiyatlar", the cut settings on
    // "Kesim".
    m_sekmeler = new QTabWidget;
    m_sekmeler->setObjectName(QStringLiteral("PageControlTanimlar"));
    auto *listeler = new QWidget;
    listeler->setObjectName(QStringLiteral("TabListeler"));
    // The lists keep their own size, top left, beside the wider tabs.
    auto *listelerDuzeni = new QVBoxLayout(listeler);
    auto *satir = new QHBoxLayout;
    satir->addLayout(grid);
    satir->addStretch(1);
    listelerDuzeni->addLayout(satir);
    listelerDuzeni->addStretch(1);
    m_sekmeler->addTab(listeler, QStringLiteral("Listeler"));
    m_fiyatlar = new reports::offer::FiyatlarSayfasi;
    m_sekmeler->addTab(m_fiyatlar, QStringLiteral("Fiyatlar"));
    m_kesim = new production::KesimAyarSekmesi(*store::DM);
    m_sekmeler->addTab(m_kesim, QStringLiteral("Kesim"));
    layout->addWidget(m_sekmeler);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *kapat = new QPushButton(QStringLiteral("Kapat"));
    kapat->setObjectName(QStringLiteral("RzBitBtn9"));
    connect(kapat, &QPushButton::clicked, this, &TFormTanimlar::RzBitBtn9Click);
    buttons->addWidget(kapat);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TFormTanimlar::RzBitBtn9Click() {
    accept();
}

void TFormTanimlar::done(int result) {
    if (!m_ayar->store())
        return;
    if (!m_kesim->Kaydet()) { // a refused cut setting keeps the dialog open on its tab
        m_sekmeler->setCurrentWidget(m_kesim);
        return;
    }
    // Prices typed but not stored: stored on Yes (refused input keeps the dialog open), thrown
    // away on No.
    if (m_fiyatlar->degisti()) {
        if (Messages::askYesNo(this,
                               QStringLiteral("Fiyatlardaki değişiklikler kaydedilsin mi?"))) {
            if (!m_fiyatlar->FiyatKaydetClick())
                return;
        } else {
            m_fiyatlar->yukle();
        }
    }
    QDialog::done(result);
}

} // namespace vc::catalogue
