#include "production/ui/KesimAyarSekmesi.h"

#include "core/Error.h"
#include "core/Messages.h"
#include "production/db/KesimAyarDM.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vc::production {

KesimAyarSekmesi::KesimAyarSekmesi(store::TDM &dm, QWidget *parent) : QWidget(parent), m_dm(dm) {
    setObjectName(QStringLiteral("TabKesim"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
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
    connect(BtnKaydet, &QPushButton::clicked, this, [this] {
        if (Kaydet())
            Messages::information(this, QStringLiteral("Kesim ayarları saklandı."));
    });
    layout->addWidget(BtnKaydet, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // Read when first shown: until then the empty boxes count as unchanged.
    m_okunan = {QString(), QString(), QString()};
}

void KesimAyarSekmesi::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (!Degisti())
        Messages::guarded(this, [this] { Yukle(); });
}

bool KesimAyarSekmesi::Degisti() const {
    return m_okunan !=
           QStringList{EditTestere->text(), EditKirpma->text(), EditEnKisaArtik->text()};
}

void KesimAyarSekmesi::Yukle() {
    const KesimAyarlari a = kesimAyarlariOku(m_dm);
    EditTestere->setText(QString::number(a.testere));
    EditKirpma->setText(QString::number(a.kirpma));
    EditEnKisaArtik->setText(QString::number(a.enKisaArtik));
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
    const bool ok = Messages::guarded(this, [this] {
        kesimAyarlariYaz(m_dm, kesimAyarlariCoz(EditTestere->text(), EditKirpma->text(),
                                                EditEnKisaArtik->text()));
    });
    if (ok)
        m_okunan = {EditTestere->text(), EditKirpma->text(), EditEnKisaArtik->text()};
    return ok;
}

} // namespace vc::production
