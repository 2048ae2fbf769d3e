#include "catalogue/Tanimlar.h"

#include "catalogue/FieldBinder.h"
#include "store/DMod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vc::catalogue {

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
        memo->setFixedSize(260, 160);
        m_ayar->bindMemo(memo, QString::fromUtf8(m.field));
        auto *label = new QLabel(QString::fromUtf8(m.caption));
        label->setBuddy(memo);
        grid->addWidget(label, m.row, m.col);
        grid->addWidget(memo, m.row + 1, m.col);
    }
    layout->addLayout(grid);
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
    QDialog::done(result);
}

} // namespace vc::catalogue
