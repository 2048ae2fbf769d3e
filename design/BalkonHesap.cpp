#include "design/BalkonHesap.h"

#include "core/Numbers.h"
#include "design/KanatTipi.h"
#include "design/PanelList.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace vc::design {

namespace {

// Standard corner angle for a joint of 75..285 degrees, 0 outside that range.
int standardAngle(long long a) {
    if (a >= 75 && a <= 115)
        return 90;
    if (a >= 116 && a <= 155)
        return 135;
    if (a >= 156 && a <= 204)
        return 180;
    if (a >= 205 && a <= 244)
        return 225;
    if (a >= 245 && a <= 285)
        return 270;
    return 0;
}

// A cover row with its angle bounds rounded (halves to even) and its sizes to 1/10000 mm.
struct Kapak {
    long long baslangic = 0;
    long long bitis = 0;
    double solEt = 0, sagEt = 0, solIc = 0, sagIc = 0;

    explicit Kapak(const KapakRow &r)
        : baslangic(roundHalfEven(r.BASLANGICACI)), bitis(roundHalfEven(r.BITISACI)),
          solEt(round4(r.SOLKAPAKETKALINLIGI)), sagEt(round4(r.SAGKAPAKETKALINLIGI)),
          solIc(round4(r.SOLKAPAKICOLCU)), sagIc(round4(r.SAGKAPAKICOLCU)) {}

    bool holds(long long angle) const { return baslangic <= angle && angle <= bitis; }
};

// Handle allowance of the series for a KULP code, the edge variant for the outer panels.
long long kulpPayi(const SeriRow &seri, QChar code, bool kenar) {
    const QString *text = nullptr;
    if (code == u'1')
        text = kenar ? &seri.HOROZKULPKENAR : &seri.HOROZKULP;
    else if (code == u'2')
        text = kenar ? &seri.MARTIKULPKENAR : &seri.MARTIKULP;
    else if (code == u'3')
        text = kenar ? &seri.SIKSIKKULPKENAR : &seri.SIKSIKKULP;
    return text ? toIntDef(*text, 0) : 0;
}

// A computed length must be a whole number a column can hold.
bool fitsColumn(double v) {
    return std::isfinite(v) && std::trunc(v) >= std::numeric_limits<int>::min() &&
           std::trunc(v) <= std::numeric_limits<int>::max();
}

struct Hesap {
    QString camUzunluk;
    QString bazaUzunluk;
    int camToplam = 0;
    QString error;
    // The facade's values are wrong for the workshop (a glass or base of 0 mm or less): the
    // whole system is refused and nothing of it is stored.
    bool sistemiReddet = false;
};

// One facade: steps from the covers to the stored lines. P and E are the start and end angle,
// s the system position of the facade's first panel.
Hesap cepheHesapla(const CepheRow &f, const BalkonHesapInput &in,
                   const std::vector<Kapak> &kapaklar, const KanatPozisyonlari &kolTipi, int P,
                   int E, int s, int sira) {
    const SeriRow &seri = in.seri;
    const int n = f.kanatSayisi();
    const long long absP = std::llabs(P);
    const long long absE = std::llabs(E);

    // Covers: a later matching row overwrites an earlier one.
    double sol = 0, sag = 0, J = 0, Li = 0, Ri = 0, Ji = 0;
    for (const Kapak &k : kapaklar) {
        if (k.holds(absP)) {
            sol = KapakAciPayi(P, k.solEt);
            Li = k.solIc;
        }
        if (k.holds(absE)) {
            sag = KapakAciPayi(E, k.sagEt);
            Ri = k.sagIc;
        }
        if (k.holds(180)) {
            J = k.sagEt;
            Ji = k.sagIc;
        }
    }

    // Wall ends.
    if (P == 0)
        sol += seri.KASAPAYI;
    if (E == 0)
        sag += seri.KASAPAYI;

    // Left and right panels meeting in the middle (sliding series).
    if (!seri.katlanir() && OrtadanAcilirMi(f.SABIT, f.SOLKANATSAYISI, n))
        sol += seri.ORTADANACILIR - 2 * J;

    // Handles: every character of KULP, also beyond the panel count.
    for (int k = 1; k <= f.KULP.size(); ++k)
        sol += static_cast<double>(kulpPayi(seri, f.KULP.at(k - 1), k == 1 || k == n));

    // Length; a negative corner gains length, the start band reaches to -100, the end band
    // only to -105.
    double L = f.UZUNLUK;
    if (P == -90)
        L += 40;
    if (E == -90)
        L += 40;
    if (P >= -175 && P <= -100)
        L += static_cast<double>(roundHalfEven((P + 180) * 0.33));
    if (E >= -175 && E <= -105)
        L += static_cast<double>(roundHalfEven((E + 180) * 0.33));
    L -= sol + sag;
    L -= 2.0 * (n - 1) * J;

    // Arm deduction for the opening panels.
    if (seri.KOLTUMDENDUS == 1 && seri.KOLBOSLUK >= 1) {
        for (int i = 1; i <= n; ++i) {
            bool counts;
            if (i <= f.SABIT.size() && f.SABIT.at(i - 1) != u'0') {
                const QChar ch = f.SABIT.at(i - 1);
                counts = ch == u'3' || ch == u'4';
            } else {
                const int arm = kolTipi.at(s + i - 1);
                counts = arm == 3 || arm == 4;
            }
            if (counts)
                L -= (seri.KOLBOSLUK + seri.KOLBOSLUK2) - 2 * J;
        }
    }

    // Hand-set widths come off the length; the other panels share the rest. Only the lines
    // of the facade's own panels count, and a line counts exactly when it is used as the
    // panel's width below.
    const QStringList sabitCam = PanelList::parseLines(f.SABITCAM);
    int cnt = n;
    for (int p = 1; p <= n; ++p) {
        const double v = SabitCamDegeri(sabitCam, p, 0, in.decimalSeparator);
        if (v >= 1) {
            L -= v;
            --cnt;
        }
    }

    Hesap h;
    double W = L;
    if (P == -90)
        W += 8;
    if (E == -90)
        W += 8;
    // With every panel hand-set no share is needed.
    const double share = cnt > 0 ? W / cnt : 0;

    QStringList camLines;
    QStringList bazaLines;
    for (int p = 1; p <= n; ++p) {
        const double g = SabitCamDegeri(sabitCam, p, share, in.decimalSeparator) - seri.CAMDANDUS;
        double b;
        if (n == 1)
            b = g - Li - Ri;
        else if (p == 1)
            b = g - Li - Ji;
        else if (p == n)
            b = g - Ri - Ji;
        else
            b = g - 2 * Ji;
        if (!fitsColumn(g) || !fitsColumn(b)) {
            h.error = QStringLiteral("Kanat %1: hesaplanan ölçü geçersiz").arg(p);
            return h;
        }
        const long long cam = truncToward0(g);
        const long long baza = roundHalfAwayFromZero(b);
        if (cam <= 0 || baza <= 0) {
            // A glass or base of 0 mm or less must never reach the glass order.
            h.error = QStringLiteral("%1. cephe (sıra %2), %3. kanat: %4 %5 mm çıkıyor. Cephe "
                                     "uzunluğunu, kanat sayısını ve elle girilen kanat "
                                     "genişliklerini kontrol edin.")
                          .arg(sira)
                          .arg(f.SIRANO)
                          .arg(p)
                          .arg(cam <= 0 ? QStringLiteral("cam genişliği")
                                        : QStringLiteral("baza uzunluğu"))
                          .arg(cam <= 0 ? cam : baza);
            h.sistemiReddet = true;
            return h;
        }
        camLines.append(intText(cam));
        bazaLines.append(intText(baza));
    }
    if (!fitsColumn(L)) {
        h.error = QStringLiteral("Cephe toplamı geçersiz");
        return h;
    }
    h.camUzunluk = PanelList::formatLines(camLines);
    h.bazaUzunluk = PanelList::formatLines(bazaLines);
    h.camToplam = static_cast<int>(truncToward0(L));
    return h;
}

} // namespace

QString BalkonHesapResult::message() const {
    return hata ? hata->text() : QString();
}

Error HesapHatasi(const QString &metin, const QString &detay) {
    static const QString onEk = QStringLiteral("HATA: 0 - ");
    return Error(metin.startsWith(onEk) ? metin : onEk + metin, detay);
}

Error HesapHatasi(const Error &e) {
    const Error h = HesapHatasi(e.text(), e.detail());
    return Error(h.text(), h.detail(), e.kind()); // a conflict or a lost connection stays one
}

double KapakAciPayi(int a, double t) {
    const int a0 = standardAngle(a);
    if (a0 == 0 || a == a0)
        return t;
    return t + std::abs(a - a0 - 1) / 5.0;
}

bool OrtadanAcilirMi(const QString &sabit, int solKanatSayisi, int kanatSayisi) {
    QString s = sabit;
    if (s.size() < solKanatSayisi)
        s.append(QString(solKanatSayisi - s.size(), u'1'));
    if (s.size() < kanatSayisi)
        s.append(QString(kanatSayisi - s.size(), u'2'));
    bool left = false;
    bool right = false;
    for (const QChar c : s) {
        if (c == u'0' || c == u'1')
            left = true;
        else if (c == u'2')
            right = true;
    }
    return left && right;
}

double SabitCamDegeri(const QStringList &sabitCam, int p, double share, QChar decimalSeparator) {
    const std::optional<QString> line = PanelList::lineAt(sabitCam, p);
    if (!line)
        return share;
    const double v = toFloatDef(*line, 0, decimalSeparator);
    return v >= 1 ? v : share;
}

double KesimAcisi(int aci) {
    const long long a = aci;
    const int s = standardAngle(std::llabs(a));
    if (s == 0)
        return 0;
    const long long S = a < 0 ? -s : s;
    if (S == a)
        return 0;
    return static_cast<double>(S - a) / 2.0;
}

BalkonHesapResult BalkonHesapla(const BalkonHesapInput &in) {
    BalkonHesapResult result;

    std::vector<int> rows;
    std::vector<const CepheRow *> facades;
    for (size_t i = 0; i < in.cepheler.size(); ++i) {
        if (in.cepheler[i].SISTEMNO == in.sistemNo) {
            rows.push_back(static_cast<int>(i));
            facades.push_back(&in.cepheler[i]);
        }
    }

    if (const auto sayiHatasi = kanatSayisiHatasi(facades)) {
        result.hata = HesapHatasi(*sayiHatasi);
        return result;
    }
    const KanatPozisyonlari grupTipi = grupTipleri(facades);
    const KanatPozisyonlari kolTipi =
        in.seri.katlanir() ? kolTipleri(grupTipi) : KanatPozisyonlari(grupTipi.size());

    std::vector<Kapak> kapaklar;
    kapaklar.reserve(in.kapaklar.size());
    for (const KapakRow &k : in.kapaklar)
        kapaklar.emplace_back(k);

    const int lastRow = static_cast<int>(in.cepheler.size()) - 1;
    int P = 0;
    int s = 1;
    int sira = 0;
    for (const int idx : rows) {
        ++sira;
        const CepheRow &f = in.cepheler[static_cast<size_t>(idx)];
        CepheSonucu r;
        r.index = idx;
        r.ID = f.ID;
        r.cleared = in.Sifirla;
        // The balcony's last row closes against a wall whatever its angle says.
        const int E = idx == lastRow ? 0 : f.ACISI;
        const QString camUzunluk = in.Sifirla ? QString() : f.CAMUZUNLUK;
        if (camUzunluk.isEmpty() || f.BAZAUZUNLUK.isEmpty()) {
            const Hesap h = cepheHesapla(f, in, kapaklar, kolTipi, P, E, s, sira);
            if (!h.error.isEmpty()) {
                result.hata = HesapHatasi(h.error);
                if (h.sistemiReddet)
                    result.cepheler.clear(); // nothing of the system is stored
                else
                    result.cepheler.push_back(r);
                return result;
            }
            r.computed = true;
            r.CAMUZUNLUK = h.camUzunluk;
            r.BAZAUZUNLUK = h.bazaUzunluk;
            r.CAMTOPLAM = h.camToplam;
        }
        result.cepheler.push_back(r);
        P = E;
        s += f.kanatSayisi();
    }
    return result;
}

} // namespace vc::design
