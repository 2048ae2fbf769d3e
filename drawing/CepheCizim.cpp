/*
 * Draws the elevation picture and rebuilds the panel map in one pass over the system's facades.
 * CepheleriCiz makes a fresh CepheCizici. Its ciz first checks that every facade has one
 * CAMUZUNLUK line per panel, and it lists each panel's group (1 for a left run, 2 for a right run)
 * across all facades. Then, facade by facade, it draws the frame, the panels with their symbols
 * and the angle label, and it ends with the height label right of the last frame. The frame's left
 * edge and width, the current panel's left edge and width, and the running panel number are
 * members that these steps share, so the steps must run in this order. Stored lists that cannot be
 * drawn stop the run with vc::Error through hata.
 */
#include "drawing/CepheCizim.h"

#include "core/Numbers.h"
#include "design/PanelList.h"

#include <algorithm>
#include <array>
#include <limits>

namespace vc::drawing {

namespace PanelList = design::PanelList;

namespace {

const QColor kSiyah(0x00, 0x00, 0x00);
const QColor kBeyaz(0xFF, 0xFF, 0xFF);
const QColor kKirmizi(0xFF, 0x00, 0x00);
const QColor kMavi(0x00, 0x00, 0xFF);
const QColor kGri(0x80, 0x80, 0x80);

// This sentence is appended to every list error and tells the user to recalculate the facade's
// lists.
const QString kYenidenHesapla =
    QStringLiteral(" \"Yeniden Hesapla\" ile cephenin listelerini yeniden hesaplatın.");

// A facade's stored lists cannot be drawn: the message names the facade (its key and its
// place in the balcony) and what is wrong with which list.
[[noreturn]] void hata(const CizimCephesi &c, const QString &text) {
    // The first text is the message; the second names the facade's row key.
    throw Error(
        QStringLiteral("Cephe %1 (sıra %2) çizilemedi: %3").arg(c.ID).arg(c.SIRANO).arg(text),
        QStringLiteral("CEPHE.ID=%1").arg(c.ID));
}

// A whole number of a CAMUZUNLUK line; the drawing cannot go on without it.
long long tamSayi(const CizimCephesi &c, const QString &text) {
    // The text is trimmed and then parsed in base 10, so " 1200 " reads 1200, while an empty line
    // or "12.5" fails.
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        hata(c, QStringLiteral("cam genişlikleri listesinde (CAMUZUNLUK) '%1' geçerli bir tam "
                               "sayı değil.")
                        .arg(text) +
                    kYenidenHesapla);
    return v;
}

[[noreturn]] void eksikSatir(const CizimCephesi &c, qsizetype satirlar, int n) {
    hata(c, QStringLiteral("cam genişlikleri listesinde (CAMUZUNLUK) %1 satır var, %2 kanat için "
                           "%2 satır gerekir.")
                    .arg(satirlar)
                    .arg(n) +
                kYenidenHesapla);
}

// KULP codes 1 to 3 give handle names; any other code gives an empty text, for which textOut
// writes nothing.
QString kulpAdi(QChar code) {
    switch (code.unicode()) {
    case u'1':
        return QStringLiteral("Horoz");
    case u'2':
        return QStringLiteral("Martı");
    case u'3':
        return QStringLiteral("Şıkşık");
    default:
        return QString();
    }
}

int kanatSayisi(const CizimCephesi &c) {
    // The counts are summed in long long and clamped to 0..INT_MAX, so negative counts give no
    // panels and large ones do not overflow.
    const long long n = static_cast<long long>(c.SOLKANATSAYISI) + c.SAGKANATSAYISI;
    return static_cast<int>(std::clamp<long long>(n, 0, std::numeric_limits<int>::max()));
}

// Draws one run of CepheleriCiz; CepheCerceveCiz and KanatCiz share its state.
class CepheCizici {
public:
    // H_ depends on the target (160 or 180); the canvas is sized from all facade lengths before
    // any facade is drawn.
    explicit CepheCizici(const CizimGirdisi &girdi)
        : girdi_(girdi), H_(cizim::CerceveYuksekligi(girdi.Hedef)),
          canvas_(resimGenisligi(girdi), cizim::EkYukseklik) {}

    CizimSonucu ciz();

private:
    static int resimGenisligi(const CizimGirdisi &girdi);
    void CepheCerceveCiz(const CizimCephesi &c);
    void KanatlariCiz(const CizimCephesi &c);
    void KanatCiz(const CizimCephesi &c, int k, int n);
    void kanatSembolu(int tipi, int n, bool kollu);
    void aciEtiketi(const CizimCephesi &c);
    void yukseklikEtiketi();
    void ortala(int x, int span, int y, const QString &text);
    void kolSeridi(bool sagda, int cy);
    int grup(long long sira) const;

    const CizimGirdisi &girdi_;
    const int Y_ = cizim::Ust;
    const int H_;
    Canvas canvas_;
    CizimSonucu sonuc_;

    std::vector<int> grupListesi_; // group of every panel in drawing order, 1 left, 2 right
    int X_ = cizim::SolBosluk;     // left edge of the current frame
    int W_ = 0;                    // width of the current frame
    int siraNo_ = 1;               // running number written on the panels
    // State of the panels of the current facade.
    int P_ = 0;
    // Sum of the pixel widths of the facade's panels before the current one, taken before each
    // 2-pixel gap is removed; the last panel gets what remains of the frame.
    int A_ = 0;
    // Width of the current panel in pixels, read by kanatSembolu and kolSeridi.
    int PW_ = 0;
    // Sum of all the facade's CAMUZUNLUK lines in mm, the divisor of each panel's share.
    long long S_ = 0;
    QStringList camUzunluk_;
    // KANATDEGISTIR padded with '0' to at least one character per panel.
    QString kanatDegistir_;
};

// This mirrors the drawing's advance: each facade adds UZUNLUK / 8 for its frame plus 8 pixels of
// frame and 30 of gap, so a 3000 mm facade adds 375 + 38 = 413 pixels.
int CepheCizici::resimGenisligi(const CizimGirdisi &girdi) {
    long long genislik = cizim::SolBosluk;
    for (const CizimCephesi &c : girdi.Cepheler)
        genislik += c.UZUNLUK / cizim::Olcek + 38;
    // 65536 pixels are 500 m of facades, beyond any balcony; the cap keeps a mistyped length
    // from asking for gigabytes of picture.
    return static_cast<int>(std::clamp<long long>(genislik + cizim::EkGenislik, 1, 1 << 16));
}

int CepheCizici::grup(long long sira) const {
    // Numbers outside the list give 0, so the first panel drawn has no left neighbour and the last
    // has no right one.
    if (sira < 1 || sira > static_cast<long long>(grupListesi_.size()))
        return 0;
    return grupListesi_[static_cast<std::size_t>(sira - 1)];
}

void CepheCizici::ortala(int x, int span, int y, const QString &text) {
    // The spare width is halved with integer division; a text wider than span starts left of x.
    canvas_.textOut(x + (span - canvas_.textWidth(text)) / 2, y, text);
}

CizimSonucu CepheCizici::ciz() {
    // All facades are checked before anything is drawn, so a missing line fails before any picture
    // is painted.
    for (const CizimCephesi &c : girdi_.Cepheler) {
        const int n = kanatSayisi(c);
        // Every panel needs its CAMUZUNLUK line; a mistyped panel count fails here, before
        // the group list is sized by it.
        const qsizetype satirlar = PanelList::parseLines(c.CAMUZUNLUK).size();
        if (satirlar < n)
            eksikSatir(c, satirlar, n);
        for (int k = 1; k <= n; ++k)
            grupListesi_.push_back(k <= c.SOLKANATSAYISI ? 1 : 2);
    }
    sonuc_.CamPos.reserve(grupListesi_.size());

    canvas_.setBrushColor(kBeyaz);
    canvas_.fillRect(0, 0, canvas_.width(), canvas_.height());

    for (const CizimCephesi &c : girdi_.Cepheler) {
        CepheCerceveCiz(c);
        KanatlariCiz(c);
        aciEtiketi(c);
        // The next frame starts 30 pixels past this one's right edge, as resimGenisligi assumed.
        X_ += W_ + cizim::CepheAraligi;
    }
    yukseklikEtiketi();

    // After takeImage the canvas paints nothing more, so the run ends here.
    sonuc_.Resim = canvas_.takeImage();
    return std::move(sonuc_);
}

void CepheCizici::CepheCerceveCiz(const CizimCephesi &c) {
    const int Y = Y_;
    const int H = H_;
    const int X = X_;
    // A 2400 mm facade gives 300 + 8 = 308 pixels, leaving 4 on each side around the panels.
    W_ = c.UZUNLUK / cizim::Olcek + 8;
    const int W = W_;

    canvas_.setPenColor(kSiyah);
    canvas_.setBrushColor(girdi_.ProfilRengi);
    canvas_.rectangle(X, Y, X + W, Y + H);

    int L = X;
    int Rr = X + W;
    // The balcony's outer facades get a 5-pixel end post, and their rails start or stop 4 pixels
    // inward, on the post's inner outline.
    if (c.BalkonIlkCephe) {
        canvas_.rectangle(X, Y, X + 5, Y + H);
        L = X + 4;
    }
    if (c.BalkonSonCephe) {
        canvas_.rectangle(X + W - 5, Y, X + W, Y + H);
        Rr = X + W - 4;
    }
    if (c.Seri.BALKON == 1) {
        canvas_.rectangle(L, Y, Rr, Y + 15);
        canvas_.rectangle(L, Y + H - 15, Rr, Y + H);
        canvas_.rectangle(L, Y + 5, Rr, Y + 15);
        canvas_.rectangle(L, Y + H - 15, Rr, Y + H - 5);
    } else {
        canvas_.rectangle(L, Y, Rr, Y + 5);
        canvas_.rectangle(L, Y + H - 5, Rr, Y + H);
    }

    canvas_.setFontBold(true);
    canvas_.setFontColor(kKirmizi);
    canvas_.setFontSize(12);
    canvas_.setBrushColor(kBeyaz);
    // The facade length is written in 12 pt bold red, centred 5 pixels below the frame; the size
    // then goes back to the default of 8.
    ortala(X, W, Y + H + 5, intText(c.UZUNLUK));
    canvas_.setFontSize(8);
}

void CepheCizici::KanatlariCiz(const CizimCephesi &c) {
    const int n = kanatSayisi(c);
    // P_ starts at the frame's left edge. A facade without panels stops here and leaves P_ there
    // for the angle label.
    P_ = X_;
    A_ = 0;
    if (n == 0)
        return;
    kanatDegistir_ = c.KANATDEGISTIR;
    // Padding with '0' lets every panel read its character, even from a short or empty list.
    if (kanatDegistir_.size() < n)
        kanatDegistir_.append(QString(n - kanatDegistir_.size(), u'0'));
    camUzunluk_ = PanelList::parseLines(c.CAMUZUNLUK);
    S_ = 0;
    // Every line counts, including lines beyond the panel count, and any line that is not a whole
    // number stops the drawing.
    for (const QString &line : camUzunluk_)
        S_ += tamSayi(c, line);
    if (camUzunluk_.size() < n)
        eksikSatir(c, camUzunluk_.size(), n);
    // A zero sum would make the share in KanatCiz divide by zero.
    if (S_ == 0)
        hata(c, QStringLiteral("cam genişliklerinin (CAMUZUNLUK) toplamı 0.") + kYenidenHesapla);
    for (int k = 1; k <= n; ++k)
        KanatCiz(c, k, n);
}

void CepheCizici::KanatCiz(const CizimCephesi &c, int k, int n) {
    const int Y = Y_;
    const int H = H_;
    const bool katlanir = c.Seri.BALKON == 1;
    const long long uzunluk = tamSayi(c, camUzunluk_.at(k - 1));

    // Width: the panel's share of the facade, 4 pixels inside the frame, 2 between panels,
    // the last panel ending 4 pixels before the frame's right edge.
    const long long G = roundHalfEven(static_cast<double>(c.UZUNLUK) / static_cast<double>(S_) *
                                      static_cast<double>(uzunluk));
    int PW = static_cast<int>(G / cizim::Olcek);
    P_ += k == 1 ? 4 : 2;
    if (k == n) {
        PW = c.UZUNLUK / cizim::Olcek - A_;
    } else {
        A_ += PW;
        PW -= 2;
    }
    PW_ = PW;
    const int P = P_;

    // Panel frame, then the glass inside it.
    canvas_.setPenColor(kSiyah);
    canvas_.setBrushColor(girdi_.ProfilRengi);
    // Folding series start the panel frame 14 pixels in, one pixel over the 15-pixel rails; other
    // series start it 4 pixels in, over the 5-pixel rails. The glass sits 10 pixels inside the
    // panel frame, top and bottom.
    const int kasa = katlanir ? 14 : 4;
    canvas_.rectangle(P, Y + kasa, P + PW, Y + H - kasa);
    const TRect cam{P, Y + kasa + 10, P + PW, Y + H - kasa - 10};
    canvas_.setBrushColor(girdi_.CamRengi);
    canvas_.rectangle(cam.Left, cam.Top, cam.Right, cam.Bottom);

    TCamPos pos;
    // The map rectangle includes the right and bottom edges, which the canvas leaves unpainted;
    // panels are 2 pixels apart, so neighbouring rectangles never share a point.
    pos.R = cam;
    pos.Cephe = c.ID;
    pos.Kanat = k;
    pos.KanatDegistir = kanatDegistir_.at(k - 1);
    pos.ToplamKanat = n;
    // Uzunluk keeps the whole CAMUZUNLUK value, while the width written on the panel has the arm
    // allowance taken off.
    pos.Uzunluk = static_cast<int>(uzunluk);

    const int cx = P + PW / 2;
    if (std::find(c.MenfezKanatId.begin(), c.MenfezKanatId.end(), k) != c.MenfezKanatId.end()) {
        // The vent mark is a 20-pixel circle a third of the way down; the brush then returns to
        // the glass colour.
        const int cy3 = Y + H / 3;
        canvas_.setPenColor(kSiyah);
        canvas_.setBrushColor(girdi_.ProfilRengi);
        canvas_.ellipse(cx - 10, cy3 - 10, cx + 10, cy3 + 10);
        canvas_.setBrushColor(girdi_.CamRengi);
    }

    canvas_.setFontBold(true);
    canvas_.setFontColor(CamYaziRengi(girdi_.CamRengi));
    canvas_.setFontSize(8);
    // siraNo_ is not reset per facade, so the numbers run on across the system.
    ortala(P, PW, Y + H - 40, intText(siraNo_));
    ortala(P, PW, Y + H - 70, kulpAdi(PanelList::codeAt(c.KULP, k)));

    // Kind: the group's movement, the first panel of a left run and the last panel of a
    // right run opening in a folding series, unless SABIT sets the panel explicitly.
    canvas_.setFontColor(kKirmizi);
    int tipi = 0;
    if (grup(siraNo_) == 1) {
        // In a folding series, the first panel of a left run (the previous panel is not left) is 3
        // and the others 1; the last panel of a right run (the next is not right) is 4 and the
        // others 2. Two left and two right panels give 3, 1, 2, 4; outside folding series they
        // give 1, 1, 2, 2.
        tipi = katlanir && grup(siraNo_ - 1) != 1 ? 3 : 1;
    } else if (grup(siraNo_) == 2) {
        tipi = katlanir && grup(siraNo_ + 1) != 2 ? 4 : 2;
    }
    const QChar sabit = PanelList::codeAt(c.SABIT, k);
    // '0' keeps the computed kind. Only ASCII digits are taken, so SABIT can set kinds 1 to 9, and
    // any kind that kanatSembolu has no case for gets no symbol.
    if (sabit != u'0') {
        if (!sabit.isDigit() || sabit.unicode() > 0x7F)
            hata(c, QStringLiteral("%1. kanat: kanat tipi listesinde (SABIT) '%2' geçerli bir "
                                   "kanat tipi değil. Kanadı çizim üzerinden yeniden seçin.")
                        .arg(k)
                        .arg(sabit));
        tipi = sabit.unicode() - u'0';
    }
    const QChar kol = PanelList::codeAt(c.KOL, k);
    pos.Tipi = tipi;
    // Only the digits '0' to '9' count; any other KOL character gives 0.
    pos.Kol = kol >= u'0' && kol <= u'9' ? kol.unicode() - u'0' : 0;
    sonuc_.CamPos.push_back(pos);

    // The arm strip of opening panels is drawn when the series' ACIKLAMA contains CONTALI or when
    // the KOL digit is 1.
    const bool kollu = c.Seri.ACIKLAMA.contains(QStringLiteral("CONTALI")) || pos.Kol == 1;
    // GetKolBosluk counts lines from 0, so panel k reads KOLBOSLUK line k; 1200 with an allowance
    // of 30 is written as 1170.
    const long long camGenisligi = uzunluk - GetKolBosluk(c.KOLBOSLUK, k - 1);
    ortala(P, PW, Y + 30, intText(camGenisligi));
    const QString camYuksekligi = intText(c.YUKSEKLIK - c.Seri.CAMBOSLUK);
    const int w = canvas_.textWidth(camYuksekligi);
    // The turned height lies just left of yaziX, along the panel's right edge; a kind 3 panel with
    // an arm strip moves it 5 pixels left, off the strip. It starts a quarter of the spare height
    // down.
    const int yaziX = kollu && tipi == 3 ? P + PW - 5 : P + PW;
    AciliYaziYaz(canvas_, yaziX, Y + (H - w) / 4, camYuksekligi, 270);

    kanatSembolu(tipi, n, kollu);

    // P_ now points at the panel's right edge; the next panel adds its 2-pixel gap.
    ++siraNo_;
    P_ += PW;
}

// Arm strip and bar on the right or left edge of the current panel.
void CepheCizici::kolSeridi(bool sagda, int cy) {
    const int Y = Y_;
    const int H = H_;
    const int P = P_;
    const int PW = PW_;
    canvas_.setPenColor(kSiyah);
    canvas_.setBrushColor(girdi_.ProfilRengi);
    if (sagda) {
        canvas_.rectangle(P + PW - 5, Y + 14, P + PW, Y + H - 14);
        canvas_.rectangle(P + PW - 3, cy - 10, P + PW - 2, cy + 10);
    } else {
        canvas_.rectangle(P, Y + 14, P + 5, Y + H - 14);
        canvas_.rectangle(P + 2, cy - 10, P + 3, cy + 10);
    }
}

void CepheCizici::kanatSembolu(int tipi, int n, bool kollu) {
    const int Y = Y_;
    const int H = H_;
    const int P = P_;
    const int PW = PW_;
    const int cy = Y + H / 2;
    const int cx = P + PW / 2;
    switch (tipi) {
    // Kinds 1 and 2 draw a 2-pixel blue bar 10 pixels in from each side, with an arrowhead at the
    // left end for 1 and at the right end for 2.
    case 1:
    case 2: {
        canvas_.setBrushColor(kMavi);
        canvas_.setPenColor(kMavi);
        canvas_.rectangle(P + 10, cy - 1, P + PW - 10, cy + 1);
        if (tipi == 1) {
            const std::array<QPoint, 4> ok{QPoint(P + 15, cy - 6), QPoint(P + 10, cy - 1),
                                           QPoint(P + 10, cy), QPoint(P + 15, cy + 5)};
            canvas_.polygon(ok);
        } else {
            const std::array<QPoint, 4> ok{QPoint(P + PW - 15, cy - 6), QPoint(P + PW - 10, cy - 1),
                                           QPoint(P + PW - 10, cy), QPoint(P + PW - 15, cy + 5)};
            canvas_.polygon(ok);
        }
        break;
    }
    case 3:
    case 4: {
        // Opening panels are counted only on facades of more than one panel.
        if (n > 1)
            ++sonuc_.AcilirKanat;
        const bool sag = tipi == 3; // apex, hinges and latches on the right edge
        canvas_.setPenColor(kMavi);
        const int uc = sag ? P + PW : P;
        const int kok = sag ? P : P + PW;
        // Two lines run from the edge opposite the apex, at Y + 30 and Y + H − 30, and meet at
        // mid-height on the apex edge.
        canvas_.moveTo(kok, Y + 30);
        canvas_.lineTo(uc, cy);
        canvas_.lineTo(kok, Y + H - 30);
        canvas_.setPenColor(kSiyah);
        canvas_.setBrushColor(kGri);
        if (sag) {
            canvas_.rectangle(P + PW - 10, Y + 5, P + PW - 3, Y + 15);
            canvas_.rectangle(P + PW - 10, Y + H - 15, P + PW - 3, Y + H - 5);
            canvas_.setBrushColor(kSiyah);
            canvas_.frameRect(P + PW - 21, Y + 12, P + PW - 13, Y + 18);
            canvas_.frameRect(P + PW - 19, Y + 12, P + PW - 15, Y + 22);
            canvas_.frameRect(P + PW - 21, Y + H - 18, P + PW - 13, Y + H - 12);
            canvas_.frameRect(P + PW - 19, Y + H - 22, P + PW - 15, Y + H - 12);
        } else {
            canvas_.rectangle(P + 3, Y + 5, P + 10, Y + 15);
            canvas_.rectangle(P + 3, Y + H - 15, P + 10, Y + H - 5);
            canvas_.setBrushColor(kSiyah);
            canvas_.frameRect(P + 13, Y + 12, P + 21, Y + 18);
            canvas_.frameRect(P + 15, Y + 12, P + 19, Y + 22);
            canvas_.frameRect(P + 13, Y + H - 18, P + 21, Y + H - 12);
            canvas_.frameRect(P + 15, Y + H - 22, P + 19, Y + H - 12);
        }
        // Kinds 3 and 4 draw the arm strip only when kollu is set; kinds 5 and 6 always draw it.
        if (kollu)
            kolSeridi(sag, cy);
        break;
    }
    case 5:
    case 6: {
        canvas_.setPenColor(kMavi);
        canvas_.setBrushColor(kMavi);
        // Two diamonds, of radius 15 and 14: the polyline closes the outer one at its top point,
        // then steps one pixel down to start the inner one, so every corner is painted.
        const std::array<QPoint, 10> karo{
            QPoint(cx, cy - 15), QPoint(cx - 15, cy), QPoint(cx, cy + 15), QPoint(cx + 15, cy),
            QPoint(cx, cy - 15), QPoint(cx, cy - 14), QPoint(cx - 14, cy), QPoint(cx, cy + 14),
            QPoint(cx + 14, cy), QPoint(cx, cy - 14)};
        canvas_.polyline(karo);
        // The arm strip goes on the right for kind 5 and on the left for kind 6.
        kolSeridi(tipi == 5, cy);
        break;
    }
    // Kinds 0 and 9, and any other kind, get no symbol.
    default:
        break;
    }
}

void CepheCizici::aciEtiketi(const CizimCephesi &c) {
    // There is no label for an angle text of "0" or for the balcony's last facade. P_ is the right
    // edge of the last panel, so the label starts just outside the frame.
    if (c.acisiYazisi() == QStringLiteral("0") || c.BalkonSonCephe)
        return;
    canvas_.setFontName(QStringLiteral("Arial"));
    canvas_.setFontColor(kSiyah);
    canvas_.setFontSize(12);
    canvas_.setBrushColor(kBeyaz);
    canvas_.textOut(P_ + 5, Y_ + 40, c.acisiYazisi() + QStringLiteral("°"));
    canvas_.setFontSize(8);
}

void CepheCizici::yukseklikEtiketi() {
    canvas_.setFontName(QStringLiteral("Arial"));
    canvas_.setFontColor(kKirmizi);
    canvas_.setFontSize(12);
    canvas_.setFontBold(true);
    canvas_.setBrushColor(kBeyaz);
    // The label uses the last facade's height; with no facades the text is empty and nothing is
    // written.
    const QString text =
        girdi_.Cepheler.empty() ? QString() : intText(girdi_.Cepheler.back().YUKSEKLIK);
    const int w = canvas_.textWidth(text);
    // X_ has moved 30 pixels past the last frame, and the turned text lies left of it, in that
    // gap, centred on the frame height.
    AciliYaziYaz(canvas_, X_, Y_ + (H_ - w) / 2, text, 270);
    canvas_.setFontSize(8);
}

} // namespace

CizimSonucu CepheleriCiz(const CizimGirdisi &girdi) {
    // A fresh drawer is made for each call, so the panel numbering and the map start anew.
    CepheCizici cizici(girdi);
    return cizici.ciz();
}

void AciliYaziYaz(Canvas &canvas, int x, int y, const QString &text, int angle) {
    canvas.turnedTextOut(x, y, text, angle);
}

QColor CamYaziRengi(const QColor &cam) {
    // Relative luminance (ITU-R BT.709) of the glass; black text on light glass, white on dark.
    const double parlaklik = 0.2126 * cam.redF() + 0.7152 * cam.greenF() + 0.0722 * cam.blueF();
    // Mid grey 0x808080 gives about 0.50, so its text is black; pure blue gives 0.0722, so its
    // text is white.
    return parlaklik < 0.4 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0x00, 0x00, 0x00);
}

int GetKolBosluk(const QString &text, int i) {
    // The call passes i + 1, so the call for panel k with k − 1 reads line k; only the glass part
    // of the allowance is used.
    const auto a = PanelList::armAllowance(PanelList::lineAt(PanelList::parseLines(text), i + 1));
    return static_cast<int>(a.glass);
}

int CamPosBul(const std::vector<TCamPos> &camPos, int x, int y) {
    // The first match in drawing order wins; the index is the panel's place in the map, 0 for the
    // first panel drawn.
    for (std::size_t i = 0; i < camPos.size(); ++i) {
        if (camPos[i].R.contains(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace vc::drawing
