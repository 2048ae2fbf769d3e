#include "drawing/UsttenGorunum.h"

#include "core/Numbers.h"
#include "drawing/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vc::drawing {

using namespace plan;

namespace {

// Lengths beyond any balcony (and counts beyond any facade) are cut so that a mistyped value
// cannot make a picture of gigabytes or a loop that never ends.
constexpr int kEnUzunSerit = 30000; // pixels: 300 m
constexpr int kEnFazlaKanat = 1000;

int seritUzunlugu(const design::CepheRow &c) {
    return std::clamp(c.UZUNLUK / Olcek, 0, kEnUzunSerit);
}

int kanatSayisi(const design::CepheRow &c) {
    const long long n = static_cast<long long>(c.SOLKANATSAYISI) + c.SAGKANATSAYISI;
    return static_cast<int>(std::clamp<long long>(n, 0, kEnFazlaKanat));
}

// Frac(x): the fractional part, with the sign of x.
double frac(double x) {
    return x - std::trunc(x);
}

QPoint koseUcu(int ax, int ay, double theta) {
    return QPoint(ax - int(roundHalfEven(KoseUzunlugu * std::cos(theta))),
                  ay - int(roundHalfEven(KoseUzunlugu * std::sin(theta))));
}

// A rectangle outlined with a pen `w` pixels wide, the pen centred on the 1-pixel outline of
// (x1, y1, x2, y2), inside in the brush colour.
void kalinDikdortgen(Canvas &cv, const QColor &kalem, int w, int x1, int y1, int x2, int y2) {
    const int d = w / 2;
    const int ox1 = x1 - d, oy1 = y1 - d, ox2 = x2 - 1 - d + w, oy2 = y2 - 1 - d + w;
    const QColor firca = cv.brushColor();
    cv.setBrushColor(kalem);
    cv.fillRect(ox1, oy1, ox2, oy2);
    cv.setBrushColor(firca);
    cv.fillRect(ox1 + w, oy1 + w, ox2 - w, oy2 - w);
}

void pikselBoya(Canvas &cv, int x, int y, const QColor &renk) {
    const QColor firca = cv.brushColor();
    cv.setBrushColor(renk);
    cv.fillRect(x, y, x + 1, y + 1);
    cv.setBrushColor(firca);
}

bool icinde(const Canvas &cv, int x, int y) {
    return x >= 0 && y >= 0 && x < cv.width() && y < cv.height();
}

bool renk(const Canvas &cv, int x, int y, const QColor &c) {
    return icinde(cv, x, y) && cv.pixel(x, y) == c.rgb();
}

void ucgen(Canvas &cv, const QColor &c, std::array<QPoint, 3> noktalar) {
    cv.setPenColor(c);
    cv.setBrushColor(c);
    cv.polygon(noktalar);
}

// The white lines that cut a corner block along its mitre: i = 1..100 parallel lines from
// the anchor shifted by `yon` * i, either along the rail's outer edge (y 56) or, for a reflex
// angle, from its inner edge (y 16) to the mitre point raised by 40.
// A line whose two ends lie beyond the same edge of the strip paints nothing on it (a line's
// pixels stay within the box of its ends) and is left out.
void koseKes(Canvas &cv, int ax, QPoint b, bool ters, int yon) {
    cv.setPenColor(Beyaz);
    cv.setBrushColor(Beyaz);
    for (int i = 1; i <= KoseSilme; ++i) {
        const QPoint p0(ax + yon * i, ters ? RayUst : RayAlt);
        const QPoint p1(b.x() + yon * i, ters ? b.y() - (RayAlt - RayUst) : b.y());
        if (std::max(p0.x(), p1.x()) < 0 || std::min(p0.x(), p1.x()) >= cv.width() ||
            std::max(p0.y(), p1.y()) < 0 || std::min(p0.y(), p1.y()) >= cv.height())
            continue;
        cv.moveTo(p0.x(), p0.y());
        cv.lineTo(p1.x(), p1.y());
    }
}

} // namespace

KanatYonu PlanKanatYonu(const QString &sabit, int i, int solKanatSayisi) {
    const QChar k = i >= 1 && i <= sabit.size() ? sabit[i - 1] : QChar(u'0');
    switch (k.unicode()) {
    case u'0':
        return i <= solKanatSayisi ? KanatYonu::Sol : KanatYonu::Sag;
    case u'1':
    case u'3':
        return KanatYonu::Sol;
    case u'2':
    case u'4':
        return KanatYonu::Sag;
    default:
        return KanatYonu::Yok;
    }
}

int YonGuncelle(int D, int A) {
    int x = D;
    if (A > 0)
        x = A - 90;
    if (A >= 76 && A <= 255)
        x = D + 180 - A;
    else if (A >= 256 && A <= 284)
        x = D + 540 - A;
    if (x < 0)
        x += 360;
    if (x > 360)
        x -= 360;
    return x;
}

std::vector<PlanKanatAraligi> PlanKanatAraliklari(int L, int N) {
    std::vector<PlanKanatAraligi> out;
    if (N <= 0)
        return out;
    const int step = L / N;
    out.reserve(size_t(N));
    for (int i = 1; i <= N; ++i)
        out.push_back({51 + (i - 1) * step, i == N ? 31 + L : 41 + i * step});
    return out;
}

std::vector<int> PlanAraDikmeleri(int L, int N) {
    std::vector<int> out;
    if (N <= 1)
        return out;
    const int step = L / N;
    for (int j = 1; j <= N - 1; ++j)
        out.push_back(31 + j * step);
    return out;
}

int PlanAciYazisiX(int L, int A) {
    if (A > 180)
        return SeritBasi + L - 40;
    if (A > 120)
        return SeritBasi + L - 30;
    return SeritBasi + L;
}

QPoint BaslangicKoseUcu(int P) {
    const double theta = -2 * std::numbers::pi * frac((360 - P / 2.0) / 360);
    return koseUcu(SeritBasi, RayAlt, theta);
}

QPoint BitisKoseUcu(int L, int A) {
    const double theta = -2 * std::numbers::pi * frac((A / 2.0 + 180) / 360);
    return koseUcu(SeritBasi + L, RayAlt, theta);
}

int BaslangicIsaretiX(const Canvas &cv) {
    int x = SeritBasi;
    while (x < cv.width() - 1 && renk(cv, x, RayUst, Beyaz))
        ++x;
    while (x > 0 && renk(cv, x, RayUst, Siyah))
        --x;
    return x;
}

int BitisIsaretiX(const Canvas &cv, int L) {
    int x = SeritBasi + L;
    while (x > 0 && renk(cv, x, RayUst, Beyaz))
        --x;
    while (x < cv.width() && renk(cv, x, RayUst, Siyah))
        ++x;
    return x - 1;
}

QImage CepheSeridiCiz(const design::CepheRow &cephe, int P, int A) {
    const int L = seritUzunlugu(cephe);
    const int N = kanatSayisi(cephe);
    const int sag = SeritBasi + L; // strip x of the facade's end
    Canvas cv(L + SeritEkGenislik, SeritYuksekligi);

    // Rail: outer and inner outline.
    cv.setBrushColor(Beyaz);
    kalinDikdortgen(cv, Gumus, 3, SeritBasi, RayUst, sag, RayAlt);
    kalinDikdortgen(cv, Gumus, 2, SeritBasi, 21, sag, 51);

    // Posts: start, joints between panels, end.
    cv.setPenColor(Siyah);
    cv.setBrushColor(Siyah);
    cv.rectangle(SeritBasi, RayUst, SeritBasi + 20, RayAlt);
    for (int x : PlanAraDikmeleri(L, N))
        cv.rectangle(x, 21, x + 30, 51);
    cv.rectangle(sag - 20, RayUst, sag, RayAlt);

    // Panels with the arrow of their direction.
    const std::vector<PlanKanatAraligi> kanatlar = PlanKanatAraliklari(L, N);
    for (int i = 1; i <= int(kanatlar.size()); ++i) {
        const auto [x1, x2] = kanatlar[size_t(i - 1)];
        cv.setPenColor(Siyah);
        cv.setBrushColor(Beyaz);
        cv.rectangle(x1, 26, x2, 46);
        switch (PlanKanatYonu(cephe.SABIT, i, cephe.SOLKANATSAYISI)) {
        case KanatYonu::Sol:
            ucgen(cv, Kirmizi, {QPoint(x1 + 25, 31), QPoint(x1 + 25, 41), QPoint(x1, 36)});
            break;
        case KanatYonu::Sag:
            ucgen(cv, Mavi, {QPoint(x2 - 25, 31), QPoint(x2 - 25, 41), QPoint(x2, 36)});
            break;
        case KanatYonu::Yok:
            break;
        }
        cv.setBrushColor(Beyaz);
    }

    // Length over the rail, angle to the next facade at its end.
    cv.setBrushColor(Beyaz);
    cv.setFontName(QStringLiteral("Tahoma"));
    cv.setFontSize(9);
    cv.setFontBold(false);
    cv.setFontColor(Siyah);
    const QString uzunluk = QString::number(cephe.UZUNLUK);
    cv.textOut(SeritBasi + (L - cv.textWidth(uzunluk)) / 2, -1, uzunluk);
    if (A > 0) {
        cv.setFontColor(Kirmizi);
        cv.textOut(PlanAciYazisiX(L, A), -1, QString::number(A) + QStringLiteral("°"));
    }

    // Start corner: a black block cut along the mitre; the start marker on its outer point.
    if (P > 0) {
        const QPoint b = BaslangicKoseUcu(P);
        cv.setPenColor(Siyah);
        cv.setBrushColor(Siyah);
        cv.rectangle(1, RayUst, SeritBasi, RayAlt);
        koseKes(cv, SeritBasi, b, P > 180, -1);
        pikselBoya(cv, BaslangicIsaretiX(cv), RayUst, Lacivert);
    } else {
        pikselBoya(cv, SeritBasi, 1, Lacivert);
    }

    // End corner and the end marker, where the next facade's start marker is placed.
    if (A > 0) {
        const QPoint b = BitisKoseUcu(L, A);
        cv.setPenColor(Siyah);
        cv.setBrushColor(Siyah);
        cv.rectangle(sag, RayUst, sag + 40, RayAlt);
        koseKes(cv, sag, b, A > 180, 1);
        pikselBoya(cv, BitisIsaretiX(cv, L), RayUst, Sari);
    } else {
        pikselBoya(cv, sag, 1, Sari);
    }
    return cv.image();
}

SeritYapistirma SeritDondur(const QImage &seritResmi, int xAci, QPoint s, QImage &resim) {
    constexpr double ikiPi = 2 * std::numbers::pi;
    double t = xAci * std::numbers::pi / 180;
    while (t >= ikiPi)
        t -= ikiPi;
    while (t < 0)
        t += ikiPi;
    const double ct = std::cos(t), st = std::sin(t);
    const QImage serit = seritResmi.format() == QImage::Format_RGB32
                             ? seritResmi
                             : seritResmi.convertToFormat(QImage::Format_RGB32);
    const int sw = serit.width(), sh = serit.height();

    // A strip pixel is taken relative to the facade's start point on the picture, exactly so:
    // the rounding of every pixel depends on it. The products of a column and of a row are
    // the same for all its pixels and are worked out once.
    std::vector<double> cx(static_cast<size_t>(sw)), sx(static_cast<size_t>(sw)),
        cy(static_cast<size_t>(sh)), sy(static_cast<size_t>(sh));
    for (int x = 0; x < sw; ++x) {
        cx[size_t(x)] = ct * (x - s.x());
        sx[size_t(x)] = st * (x - s.x());
    }
    for (int y = 0; y < sh; ++y) {
        cy[size_t(y)] = ct * (y - s.y());
        sy[size_t(y)] = st * (y - s.y());
    }
    auto u = [&](int qx, int qy) { return int(roundHalfEven(cx[size_t(qx)] - sy[size_t(qy)])); };
    auto v = [&](int qx, int qy) { return int(roundHalfEven(sx[size_t(qx)] + cy[size_t(qy)])); };
    const bool altina =
        t < std::numbers::pi / 2 || (std::numbers::pi < t && t < 3 * std::numbers::pi / 2);

    const QRgb beyaz = Beyaz.rgb(), lacivert = Lacivert.rgb(), mavi = Mavi.rgb(), sari = Sari.rgb();

    // The start marker; a marker cut away by a very short facade's end corner was at (41, 1).
    QPoint m(SeritBasi, 1);
    [&] {
        for (int y = 0; y < sh; ++y) {
            const auto *satir = reinterpret_cast<const QRgb *>(serit.constScanLine(y));
            for (int x = 0; x < sw; ++x)
                if ((satir[x] | 0xFF000000u) == lacivert) {
                    m = QPoint(x, y);
                    return;
                }
        }
    }();
    const int ox =
        s.x() - SeritBasi - int(roundHalfEven(ct * (m.x() - s.x()) - st * (m.y() - s.y())));
    const int oy = s.y() - 1 - int(roundHalfEven(st * (m.x() - s.x()) + ct * (m.y() - s.y())));

    if (resim.format() != QImage::Format_RGB32 && resim.format() != QImage::Format_ARGB32)
        resim = resim.convertToFormat(QImage::Format_RGB32);
    const int w = resim.width(), h = resim.height();
    auto koy = [&](int x, int y, QRgb c) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            reinterpret_cast<QRgb *>(resim.scanLine(y))[x] = c;
    };

    SeritYapistirma sonuc;
    for (int y = 0; y < sh; ++y) {
        const auto *satir = reinterpret_cast<const QRgb *>(serit.constScanLine(y));
        for (int x = 0; x < sw; ++x) {
            QRgb c = satir[x] | 0xFF000000u;
            if (c == beyaz)
                continue;
            if (c == lacivert)
                c = mavi;
            const int X = ox + u(x, y);
            const int Y = oy + v(x, y);
            koy(X, Y, c);
            if (altina)
                koy(X, Y + 1, c);
            else
                koy(X + 1, Y, c);
            if (c == sari)
                sonuc.Next = QPoint(X + SeritBasi, Y + 1);
        }
    }
    return sonuc;
}

QImage PlanSeritOnbellegi::serit(const design::CepheRow &c, int P, int A) {
    for (const Girdi &g : girdiler_)
        if (g.UZUNLUK == c.UZUNLUK && g.SOLKANATSAYISI == c.SOLKANATSAYISI &&
            g.SAGKANATSAYISI == c.SAGKANATSAYISI && g.P == P && g.A == A && g.SABIT == c.SABIT)
            return g.Serit;
    if (girdiler_.size() >= 256) // a balcony has a few dozen facades at most
        girdiler_.clear();
    girdiler_.push_back(
        {c.UZUNLUK, c.SOLKANATSAYISI, c.SAGKANATSAYISI, P, A, c.SABIT, CepheSeridiCiz(c, P, A)});
    return girdiler_.back().Serit;
}

UsttenGorunumSonucu UsttenGorunumCiz(const std::vector<design::CepheRow> &cepheler, QSize boyut,
                                     const PlanAyarlari &ayar, PlanSeritOnbellegi *onbellek) {
    UsttenGorunumSonucu sonuc;
    sonuc.Resim = QImage(boyut.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    sonuc.Resim.fill(Beyaz);

    QPoint next(ayar.Sol, ayar.Ust);
    int xAci = BaslangicYonu(ayar.Aci);
    int P = 0;
    const size_t n = cepheler.size();
    for (size_t k = 0; k < n; ++k) {
        const design::CepheRow &c = cepheler[k];
        const int A = k + 1 < n ? c.ACISI : 0; // the last facade has no corner after it
        const QPoint s = next;
        const QImage serit = onbellek ? onbellek->serit(c, P, A) : CepheSeridiCiz(c, P, A);
        if (const SeritYapistirma y = SeritDondur(serit, xAci, s, sonuc.Resim); y.Next)
            next = *y.Next;
        sonuc.Izler.push_back({c.ID, xAci, s, next});
        xAci = YonGuncelle(xAci, A);
        P = A;
    }
    sonuc.XAci = xAci;
    return sonuc;
}

} // namespace vc::drawing
