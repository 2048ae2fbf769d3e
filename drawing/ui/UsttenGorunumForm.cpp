/*
 * Shows one system's facades from above as a single picture inside a scroll area, with three
 * sliders below it that set the angle and offsets the drawing uses. Any slider move restarts a 750
 * ms single-shot timer, so a run of moves leads to one redraw at the last positions. Each redraw
 * reads the facades through `dm_`, passes the slider values and a size taken from the window's
 * screen to `drawing::UsttenGorunumCiz`, and keeps the returned image and traces. The redraw
 * counter and the kept traces are readable through `CizimSayisi` and `SonIzler`.
 */
#include "drawing/ui/UsttenGorunumForm.h"

#include "core/Messages.h"
#include "drawing/db/UsttenDM.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace vc::drawing {

namespace {

// Puts a caption and a slider, ranged 0 to `enBuyuk` and starting at 0, into the row. The slider
// gets stretch 1 so the three sliders share the free width.
QSlider *kaydirici(QWidget *parent, QHBoxLayout *satir, const QString &ad, const QString &baslik,
                   int enBuyuk) {
    auto *etiket = new QLabel(baslik, parent);
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(ad);
    s->setRange(0, enBuyuk);
    s->setValue(0);
    etiket->setBuddy(s);
    satir->addWidget(etiket);
    satir->addWidget(s, 1);
    return s;
}

} // namespace

TFormUsttenGorunum::TFormUsttenGorunum(store::TDM &dm, const QString &sistemNo, QWidget *parent)
    : QDialog(parent), SistemNo(sistemNo), dm_(dm) {
    setObjectName(QStringLiteral("FormUsttenGorunum"));
    setWindowTitle(QStringLiteral("Üstten Görünüm"));

    auto *duzen = new QVBoxLayout(this);
    duzen->setContentsMargins(0, 0, 0, 0);
    auto *alan = new QScrollArea(this);
    alan->setBackgroundRole(QPalette::Base);
    Img = new QLabel;
    Img->setObjectName(QStringLiteral("Img"));
    Img->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Img->setContentsMargins(1, 1, 0, 0);
    alan->setWidget(Img);
    // The label keeps the size set at each redraw rather than the viewport's, so a larger picture
    // gets scroll bars.
    alan->setWidgetResizable(false);
    duzen->addWidget(alan, 1);

    auto *alt = new QWidget(this);
    alt->setObjectName(QStringLiteral("Panel1"));
    auto *satir = new QHBoxLayout(alt);
    AciTB = kaydirici(alt, satir, QStringLiteral("AciTB"), QStringLiteral("Açı"), plan::AciEnBuyuk);
    SolTB = kaydirici(alt, satir, QStringLiteral("SolTB"), QStringLiteral("Sol"), plan::SolEnBuyuk);
    UstTB = kaydirici(alt, satir, QStringLiteral("UstTB"), QStringLiteral("Üst"), plan::UstEnBuyuk);
    Kapat = new QPushButton(QStringLiteral("Kapat"), alt);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    satir->addWidget(Kapat);
    duzen->addWidget(alt);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(750);
    Timer1->setSingleShot(true);

    // All three sliders share one slot, so a move on any of them restarts the same wait.
    for (QSlider *s : {AciTB, SolTB, UstTB})
        connect(s, &QSlider::valueChanged, this, &TFormUsttenGorunum::AciTBPropertiesChange);
    connect(Timer1, &QTimer::timeout, this, &TFormUsttenGorunum::Timer1Timer);
    connect(Kapat, &QPushButton::clicked, this, &TFormUsttenGorunum::KapatClick);

    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormUsttenGorunum::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored, so they do not trigger a redraw; only the application's own show does.
    if (!event->spontaneous())
        FormShow();
}

void TFormUsttenGorunum::FormShow() {
    UsttenGorunumCiz();
}

void TFormUsttenGorunum::AciTBPropertiesChange() {
    // Every move starts the wait again: the picture follows the last position once.
    Timer1->start();
}

void TFormUsttenGorunum::Timer1Timer() {
    Timer1->stop();
    UsttenGorunumCiz();
}

void TFormUsttenGorunum::KapatClick() {
    close();
}

void TFormUsttenGorunum::UsttenGorunumCiz() {
    Messages::guarded(this, [this] {
        // `screen()` may be null before the window is placed, so this falls back to the primary
        // screen, and to 1024×768 when there is no screen at all.
        const QScreen *ekran = screen() ? screen() : QGuiApplication::primaryScreen();
        const QSize boyut = usttenGorunumBoyutu(ekran ? ekran->size() : QSize(1024, 768));
        const PlanAyarlari ayar{AciTB->value(), SolTB->value(), UstTB->value()};
        UsttenGorunumSonucu sonuc = drawing::UsttenGorunumCiz(usttenGorunumCepheleri(dm_, SistemNo),
                                                              boyut, ayar, &seritler_);
        // This counts only draws whose drawing call returned, because the increment comes after
        // that call inside the guarded lambda.
        ++cizimSayisi_;
        // The extra pixel in each direction matches the label's 1 px left and top margins, so the
        // scroll area can reach the picture's last row and column.
        Img->resize(sonuc.Resim.size() + QSize(1, 1));
        Img->setPixmap(QPixmap::fromImage(std::move(sonuc.Resim)));
        sonIzler_ = std::move(sonuc.Izler);
    });
}

} // namespace vc::drawing
