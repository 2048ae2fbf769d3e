#include "production/cut/KesimPlani.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace vc::production {

namespace {

// Work on sizes "length + blade" in bins of "bar - trim + blade": the fit rule becomes a plain
// sum against the capacity. Sums are 64-bit so that absurd inputs cannot overflow.
using i64 = std::int64_t;

i64 kapasite(int uzunluk, const KesimAyarlari &a) {
    return i64(uzunluk) - std::max(0, a.kirpma) + std::max(0, a.testere);
}

i64 boyut(int uzunluk, const KesimAyarlari &a) {
    return i64(uzunluk) + std::max(0, a.testere);
}

i64 tavan(i64 pay, i64 payda) {
    return pay <= 0 ? 0 : (pay + payda - 1) / payda;
}

// The larger of the Martello-Toth L2 bound and the count bound for sizes that each fit `C`.
i64 altSinirBoyut(std::vector<i64> w, i64 C) {
    if (w.empty() || C <= 0)
        return 0;
    std::sort(w.begin(), w.end());
    // Count bound: the most pieces one bin can hold is how many of the smallest fit together;
    // the same for the pieces of at least each size (so long pieces are not averaged away by
    // short ones).
    i64 sinir = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        if (i > 0 && w[i] == w[i - 1])
            continue;
        i64 toplam = 0, enCok = 0;
        for (size_t k = i; k < w.size() && toplam + w[k] <= C; ++k) {
            toplam += w[k];
            ++enCok;
        }
        sinir = std::max(sinir, tavan(i64(w.size() - i), std::max<i64>(1, enCok)));
    }
    // L2: for every threshold K among the sizes up to C/2 (and 0), the pieces above C - K take
    // a bin each, those above C/2 too, and the pieces from K to C/2 fill the room left beside
    // the latter.
    std::vector<i64> esikler{0};
    for (i64 x : w)
        if (2 * x <= C)
            esikler.push_back(x);
    esikler.erase(std::unique(esikler.begin(), esikler.end()), esikler.end());
    for (i64 K : esikler) {
        i64 n1 = 0, n2 = 0, s2 = 0, s3 = 0;
        for (i64 x : w) {
            if (x > C - K)
                ++n1;
            else if (2 * x > C) {
                ++n2;
                s2 += x;
            } else if (x >= K)
                s3 += x;
        }
        sinir = std::max(sinir, n1 + n2 + tavan(s3 - (n2 * C - s2), C));
    }
    return sinir;
}

// Pieces of one size, as the search sees them.
struct Grup {
    i64 boyut = 0;
    int adet = 0;
};

// The bound of the linear relaxation over bar patterns (each bar holding any set of pieces that
// fits), found by column generation on a small dense simplex. Whatever the simplex reaches, the
// bound is made safe at the end: the dual prices are clamped at 0 and divided by the best
// pattern's price (an exact knapsack), which makes them feasible, so their total is a true lower
// bound. 0 when it does not apply (no pieces, more than 60 sizes, or a bar too long for the
// knapsack table).
class DoguselSinir {
public:
    DoguselSinir(const std::vector<Grup> &g, i64 C) : g_(g), C_(C) {}

    i64 hesapla() {
        const size_t m = g_.size();
        if (m == 0 || m > 60 || C_ <= 0 || C_ > 200000)
            return 0; // the dense simplex is for the few sizes a balcony has
        // Start: one pattern per size, as many of it as fit (and are needed).
        std::vector<Sutun> temel;
        for (size_t i = 0; i < m; ++i) {
            Sutun s{std::vector<double>(m, 0.0), 1.0};
            s.a[i] = double(std::min<i64>(g_[i].adet, C_ / g_[i].boyut));
            temel.push_back(s);
        }
        std::vector<double> b(m), y(m, 0.0);
        for (size_t i = 0; i < m; ++i)
            b[i] = g_[i].adet;
        for (int tur = 0; tur < 50; ++tur) {
            std::vector<std::vector<double>> B(m, std::vector<double>(m)), Bt = B;
            std::vector<double> cB(m);
            for (size_t j = 0; j < m; ++j) {
                cB[j] = temel[j].maliyet;
                for (size_t i = 0; i < m; ++i)
                    B[i][j] = Bt[j][i] = temel[j].a[i];
            }
            std::vector<double> x = b;
            std::vector<std::vector<double>> B1 = B; // coz works in place
            if (!coz(B1, x) || !coz(Bt, cB))
                break;
            y = cB;
            // Entering column: a surplus with a negative price, else the best pattern.
            Sutun giren{std::vector<double>(m, 0.0), 0.0};
            bool var = false;
            for (size_t i = 0; i < m && !var; ++i)
                if (y[i] < -1e-9) {
                    giren.a[i] = -1.0;
                    var = true;
                }
            if (!var) {
                std::vector<int> desen;
                if (sirtCantasi(y, &desen) <= 1.0 + 1e-9)
                    break; // optimal
                for (size_t i = 0; i < m; ++i)
                    giren.a[i] = desen[i];
                giren.maliyet = 1.0;
            }
            std::vector<double> u = giren.a;
            if (!coz(B, u))
                break;
            size_t cikan = m;
            double enAz = 0;
            for (size_t j = 0; j < m; ++j)
                if (u[j] > 1e-9 && (cikan == m || x[j] / u[j] < enAz)) {
                    enAz = x[j] / u[j];
                    cikan = j;
                }
            if (cikan == m)
                break;
            temel[cikan] = giren;
        }
        for (double &v : y)
            v = std::max(0.0, v);
        const double enIyiDesen = std::max(1.0, sirtCantasi(y, nullptr));
        double z = 0;
        for (size_t i = 0; i < m; ++i)
            z += g_[i].adet * y[i] / enIyiDesen;
        return i64(std::ceil(z - 1e-6));
    }

private:
    struct Sutun {
        std::vector<double> a;
        double maliyet;
    };

    // Solves A v = r in place (partial pivoting); false when A is singular.
    static bool coz(std::vector<std::vector<double>> &A, std::vector<double> &r) {
        const size_t n = r.size();
        for (size_t k = 0; k < n; ++k) {
            size_t p = k;
            for (size_t i = k + 1; i < n; ++i)
                if (std::fabs(A[i][k]) > std::fabs(A[p][k]))
                    p = i;
            if (std::fabs(A[p][k]) < 1e-12)
                return false;
            std::swap(A[p], A[k]);
            std::swap(r[p], r[k]);
            for (size_t i = k + 1; i < n; ++i) {
                const double f = A[i][k] / A[k][k];
                if (f == 0)
                    continue;
                for (size_t j = k; j < n; ++j)
                    A[i][j] -= f * A[k][j];
                r[i] -= f * r[k];
            }
        }
        for (size_t k = n; k-- > 0;) {
            double t = r[k];
            for (size_t j = k + 1; j < n; ++j)
                t -= A[k][j] * r[j];
            r[k] = t / A[k][k];
        }
        return true;
    }

    // The best price of one bar: the most valuable set of pieces (at most the pieces there are
    // of each size) that fits, by a 0/1 knapsack over binary-split counts. Its pattern in
    // `desen` when asked.
    double sirtCantasi(const std::vector<double> &y, std::vector<int> *desen) const {
        struct Parti {
            size_t grup;
            int adet;
        };
        std::vector<Parti> partiler;
        for (size_t i = 0; i < g_.size(); ++i) {
            if (y[i] <= 0)
                continue;
            int kalan = int(std::min<i64>(g_[i].adet, C_ / g_[i].boyut));
            for (int k = 1; kalan > 0; k *= 2) {
                const int al = std::min(k, kalan);
                partiler.push_back({i, al});
                kalan -= al;
            }
        }
        const size_t W = size_t(C_);
        std::vector<double> dp(W + 1, 0.0);
        std::vector<std::vector<bool>> secildi(partiler.size(), std::vector<bool>(W + 1, false));
        for (size_t p = 0; p < partiler.size(); ++p) {
            const size_t w = size_t(g_[partiler[p].grup].boyut) * size_t(partiler[p].adet);
            const double v = y[partiler[p].grup] * partiler[p].adet;
            for (size_t c = W; c >= w && c != size_t(-1); --c)
                if (dp[c - w] + v > dp[c]) {
                    dp[c] = dp[c - w] + v;
                    secildi[p][c] = true;
                }
        }
        if (desen) {
            desen->assign(g_.size(), 0);
            size_t c = W;
            for (size_t p = partiler.size(); p-- > 0;)
                if (secildi[p][c]) {
                    (*desen)[partiler[p].grup] += partiler[p].adet;
                    c -= size_t(g_[partiler[p].grup].boyut) * size_t(partiler[p].adet);
                }
        }
        return dp[W];
    }

    const std::vector<Grup> &g_;
    i64 C_;
};

// A bin of a solution: how many of each group, and where it came from (-1: a new bar, else the
// index of the stock remnant).
struct Kutu {
    int stok = -1;
    std::vector<int> adet;
};

// Exact search over bins, one bin at a time: the bin that takes the largest piece left is
// chosen (a stock remnant of a capacity not tried yet, or a new bar) and filled with every
// maximal set of the pieces left that holds that piece. Filling each bin maximally loses no
// optimum (moving pieces from later bins into it never adds a bin). Objective: fewest new bars,
// then least stock capacity used.
class Arama {
public:
    // `stok`: capacities of the remnants; `stokUzunluk`: their lengths, the cost of using one.
    Arama(std::vector<Grup> gruplar, i64 C, std::vector<i64> stok, std::vector<i64> stokUzunluk,
          long long dugumSiniri)
        : g_(std::move(gruplar)), C_(C), stok_(std::move(stok)), stokBoy_(std::move(stokUzunluk)),
          sinir_(dugumSiniri) {
        kalan_.resize(g_.size());
        for (size_t i = 0; i < g_.size(); ++i)
            kalan_[i] = g_[i].adet;
        stokKullanildi_.assign(stok_.size(), false);
    }

    // Runs the search from an upper bound (a known solution). Returns whether it finished.
    bool coz(const std::vector<Kutu> &baslangic, i64 yeniSinir) {
        eniyi_ = baslangic;
        puanla(eniyi_, eniyiYeni_, eniyiStok_);
        yeniAlt_ = yeniSinir;
        if (eniyiYeni_ > yeniAlt_ || !stok_.empty())
            ara(0, 0);
        return !kesildi_;
    }
    const std::vector<Kutu> &eniyi() const { return eniyi_; }

    void puanla(const std::vector<Kutu> &k, i64 &yeni, i64 &stokUzunluk) const {
        yeni = 0;
        stokUzunluk = 0;
        for (const Kutu &b : k) {
            if (b.stok < 0)
                ++yeni;
            else
                stokUzunluk += stokBoy_[size_t(b.stok)];
        }
    }

private:
    // Lower bound on the new bars still needed for the pieces left, given the unused stock.
    // The same from the lengths alone: cheap, tried first.
    i64 yeniUzunlukSiniri() const {
        i64 toplam = 0;
        for (size_t j = 0; j < stok_.size(); ++j)
            if (!stokKullanildi_[j])
                toplam -= stok_[j];
        for (size_t i = 0; i < g_.size(); ++i)
            toplam += g_[i].boyut * kalan_[i];
        return tavan(toplam, C_);
    }

    i64 yeniAltSinir() const {
        i64 toplam = 0, stokToplam = 0;
        std::vector<i64> yalnizYeni; // pieces no unused remnant can take
        i64 enBuyukStok = 0;
        for (size_t j = 0; j < stok_.size(); ++j)
            if (!stokKullanildi_[j]) {
                stokToplam += stok_[j];
                enBuyukStok = std::max(enBuyukStok, stok_[j]);
            }
        for (size_t i = 0; i < g_.size(); ++i) {
            toplam += g_[i].boyut * kalan_[i];
            if (g_[i].boyut > enBuyukStok)
                for (int k = 0; k < kalan_[i]; ++k)
                    yalnizYeni.push_back(g_[i].boyut);
        }
        i64 alt = tavan(toplam - stokToplam, C_);
        return std::max(alt, altSinirBoyut(std::move(yalnizYeni), C_));
    }

    bool kotuMu(i64 yeni, i64 stokUzunluk, i64 ekAlt) const {
        if (yeni + ekAlt != eniyiYeni_)
            return yeni + ekAlt > eniyiYeni_;
        return stokUzunluk >= eniyiStok_;
    }

    void ara(i64 yeni, i64 stokUzunluk) {
        if (kesildi_)
            return;
        if (++dugum_ > sinir_) {
            kesildi_ = true;
            return;
        }
        if (stok_.empty() && eniyiYeni_ <= yeniAlt_)
            return; // the best plan is at the bound: nothing can beat it
        size_t ilk = 0;
        while (ilk < g_.size() && kalan_[ilk] == 0)
            ++ilk;
        if (ilk == g_.size()) {
            if (yeni < eniyiYeni_ || (yeni == eniyiYeni_ && stokUzunluk < eniyiStok_)) {
                eniyi_ = yol_;
                eniyiYeni_ = yeni;
                eniyiStok_ = stokUzunluk;
            }
            return;
        }
        if (kotuMu(yeni, stokUzunluk, yeniUzunlukSiniri()) ||
            kotuMu(yeni, stokUzunluk, yeniAltSinir()))
            return;
        // Stock remnants that take the largest piece, one per capacity, smallest first; then a
        // new bar.
        std::vector<int> secenek;
        for (size_t j = 0; j < stok_.size(); ++j) {
            if (stokKullanildi_[j] || stok_[j] < g_[ilk].boyut)
                continue;
            bool ayni = false;
            for (int s : secenek)
                ayni = ayni || stok_[size_t(s)] == stok_[j];
            if (!ayni)
                secenek.push_back(int(j));
        }
        std::sort(secenek.begin(), secenek.end(),
                  [&](int a, int b) { return stok_[size_t(a)] < stok_[size_t(b)]; });
        secenek.push_back(-1);
        for (int s : secenek) {
            const i64 cap = s < 0 ? C_ : stok_[size_t(s)];
            if (s >= 0)
                stokKullanildi_[size_t(s)] = true;
            yol_.push_back({s, std::vector<int>(g_.size(), 0)});
            --kalan_[ilk];
            yol_.back().adet[ilk] = 1;
            doldur(ilk, cap - g_[ilk].boyut, s < 0 ? yeni + 1 : yeni,
                   s < 0 ? stokUzunluk : stokUzunluk + stokBoy_[size_t(s)]);
            ++kalan_[ilk];
            yol_.pop_back();
            if (s >= 0)
                stokKullanildi_[size_t(s)] = false;
            if (kesildi_)
                return;
        }
    }

    // Chooses how many of group `i` onward go into the open bin (the last of yol_).
    void doldur(size_t i, i64 bos, i64 yeni, i64 stokUzunluk) {
        if (kesildi_)
            return;
        if (++dugum_ > sinir_) {
            kesildi_ = true;
            return;
        }
        while (i < g_.size() && (kalan_[i] == 0 || g_[i].boyut > bos))
            ++i;
        if (i == g_.size()) {
            // Maximal only: every piece left must be too large for the room.
            for (size_t k = 0; k < g_.size(); ++k)
                if (kalan_[k] > 0 && g_[k].boyut <= bos)
                    return;
            ara(yeni, stokUzunluk);
            return;
        }
        const int enCok = int(std::min<i64>(kalan_[i], bos / g_[i].boyut));
        for (int k = enCok; k >= 0; --k) {
            // Taking fewer than possible leaves room for one more of these; only a later,
            // smaller piece can take it. With none left that fits, fewer is never maximal.
            if (k < enCok && !sonrakiSigar(i + 1, bos - k * g_[i].boyut))
                break;
            kalan_[i] -= k;
            yol_.back().adet[i] += k;
            doldur(i + 1, bos - k * g_[i].boyut, yeni, stokUzunluk);
            yol_.back().adet[i] -= k;
            kalan_[i] += k;
            if (kesildi_)
                return;
        }
    }

    // Whether a piece of group `i` onward fits in `bos`.
    bool sonrakiSigar(size_t i, i64 bos) const {
        for (size_t k = i; k < g_.size(); ++k)
            if (kalan_[k] > 0 && g_[k].boyut <= bos)
                return true;
        return false;
    }

    std::vector<Grup> g_;
    i64 C_;
    std::vector<i64> stok_, stokBoy_;
    long long sinir_;
    std::vector<int> kalan_;
    std::vector<bool> stokKullanildi_;
    std::vector<Kutu> yol_, eniyi_;
    i64 eniyiYeni_ = 0, eniyiStok_ = 0, yeniAlt_ = 0;
    long long dugum_ = 0;
    bool kesildi_ = false;
};

// First fit decreasing over the stock remnants (smallest first) and then new bars.
std::vector<Kutu> ilkSigan(const std::vector<Grup> &g, i64 C, const std::vector<i64> &stok) {
    std::vector<Kutu> kutular;
    std::vector<i64> bos;
    std::vector<size_t> sira(stok.size());
    std::iota(sira.begin(), sira.end(), 0);
    std::stable_sort(sira.begin(), sira.end(),
                     [&](size_t a, size_t b) { return stok[a] < stok[b]; });
    std::vector<bool> acik(stok.size(), false);
    for (size_t i = 0; i < g.size(); ++i)
        for (int n = 0; n < g[i].adet; ++n) {
            size_t k = 0;
            while (k < kutular.size() && bos[k] < g[i].boyut)
                ++k;
            if (k == kutular.size()) {
                int secilen = -1;
                for (size_t j : sira)
                    if (!acik[j] && stok[j] >= g[i].boyut) {
                        secilen = int(j);
                        break;
                    }
                if (secilen >= 0)
                    acik[size_t(secilen)] = true;
                kutular.push_back({secilen, std::vector<int>(g.size(), 0)});
                bos.push_back(secilen < 0 ? C : stok[size_t(secilen)]);
            }
            ++kutular[k].adet[i];
            bos[k] -= g[i].boyut;
        }
    return kutular;
}

// The fullest choice of the pieces left (a count per group, at most `kalan`) that fits in
// `bos`: a subset sum over binary-split counts on a bit set, one snapshot per part to read the
// choice back.
std::vector<int> enDoluSecim(const std::vector<Grup> &g, const std::vector<int> &kalan, i64 bos) {
    std::vector<int> secim(g.size(), 0);
    if (bos <= 0)
        return secim;
    struct Parti {
        size_t grup;
        int adet;
        size_t boyut;
    };
    std::vector<Parti> partiler;
    for (size_t i = 0; i < g.size(); ++i) {
        int n = int(std::min<i64>(kalan[i], bos / g[i].boyut));
        for (int k = 1; n > 0; k *= 2) {
            const int al = std::min(k, n);
            partiler.push_back({i, al, size_t(g[i].boyut) * size_t(al)});
            n -= al;
        }
    }
    const size_t W = size_t(bos), kelime = W / 64 + 1;
    std::vector<std::uint64_t> cur(kelime, 0);
    cur[0] = 1;
    std::vector<std::vector<std::uint64_t>> once;
    once.reserve(partiler.size());
    for (const Parti &p : partiler) {
        once.push_back(cur);
        const size_t q = p.boyut / 64, r = p.boyut % 64;
        for (size_t i = kelime; i-- > q;) {
            std::uint64_t v = cur[i - q] << r;
            if (r != 0 && i > q)
                v |= cur[i - q - 1] >> (64 - r);
            cur[i] |= v;
        }
    }
    auto bit = [](const std::vector<std::uint64_t> &b, size_t c) {
        return (b[c / 64] >> (c % 64)) & 1u;
    };
    size_t c = W;
    while (c > 0 && !bit(cur, c))
        --c;
    for (size_t p = partiler.size(); p-- > 0 && c > 0;)
        if (!bit(once[p], c)) {
            secim[partiler[p].grup] += partiler[p].adet;
            c -= partiler[p].boyut;
        }
    return secim;
}

// Bars one at a time, each holding the largest piece left and then the fullest choice of the
// others (minimum bin slack). Usually a bar or more better than first fit on mixes of pieces
// of a third to a half of a bar.
std::vector<Kutu> enAzBosluk(const std::vector<Grup> &g, i64 C) {
    std::vector<int> kalan(g.size());
    for (size_t i = 0; i < g.size(); ++i)
        kalan[i] = g[i].adet;
    std::vector<Kutu> kutular;
    for (size_t ilk = 0; ilk < g.size();) {
        if (kalan[ilk] == 0) {
            ++ilk;
            continue;
        }
        Kutu k{-1, std::vector<int>(g.size(), 0)};
        --kalan[ilk];
        k.adet[ilk] = 1;
        const std::vector<int> secim = enDoluSecim(g, kalan, C - g[ilk].boyut);
        for (size_t i = 0; i < g.size(); ++i) {
            k.adet[i] += secim[i];
            kalan[i] -= secim[i];
        }
        kutular.push_back(std::move(k));
    }
    return kutular;
}

// Work limit of the exact search per profile; beyond it the best plan found so far is kept.
constexpr long long DugumSiniri = 50000;

} // namespace

bool boyaSigar(const std::vector<Parca> &parcalar, int uzunluk, const KesimAyarlari &ayar) {
    i64 toplam = 0;
    for (const Parca &p : parcalar)
        toplam += boyut(p.uzunluk, ayar);
    return toplam <= kapasite(uzunluk, ayar);
}

int boyArtigi(const std::vector<Parca> &parcalar, int uzunluk, const KesimAyarlari &ayar) {
    i64 kalan = i64(uzunluk) - std::max(0, ayar.kirpma);
    for (const Parca &p : parcalar)
        kalan -= boyut(p.uzunluk, ayar);
    return int(std::max<i64>(0, kalan));
}

int kesimAltSiniri(const std::vector<int> &uzunluklar, int boyUzunlugu, const KesimAyarlari &ayar) {
    const i64 C = kapasite(boyUzunlugu, ayar);
    std::vector<i64> w;
    for (int u : uzunluklar)
        if (u > 0 && boyut(u, ayar) <= C)
            w.push_back(boyut(u, ayar));
    return int(altSinirBoyut(std::move(w), C));
}

int ProfilPlani::yeniBoySayisi() const {
    return int(std::count_if(boylar.begin(), boylar.end(),
                             [](const KesimBoyu &b) { return b.stokId == 0; }));
}

ProfilPlani kesimPlaniCoz(const QString &ad, int boyUzunlugu, std::vector<Parca> parcalar,
                          const KesimAyarlari &ayar, const std::vector<StokArtik> &stok) {
    ProfilPlani plan;
    plan.ad = ad;
    plan.boyUzunlugu = boyUzunlugu;
    plan.ayar = ayar;

    i64 toplamUzunluk = 0;
    for (const Parca &p : parcalar)
        toplamUzunluk += std::max(0, p.uzunluk);
    plan.listeBoyu = boyUzunlugu > 0 ? int(tavan(toplamUzunluk, boyUzunlugu)) : 0;

    // Longest first, ties in the order given: this is also the cutting order inside a bar.
    std::stable_sort(parcalar.begin(), parcalar.end(),
                     [](const Parca &a, const Parca &b) { return a.uzunluk > b.uzunluk; });
    const i64 C = kapasite(boyUzunlugu, ayar);
    std::vector<Parca> sigan;
    for (const Parca &p : parcalar) {
        if (p.uzunluk <= 0)
            continue;
        if (boyut(p.uzunluk, ayar) > C)
            plan.sigmayan.push_back(p);
        else
            sigan.push_back(p);
    }

    std::vector<i64> w;
    for (const Parca &p : sigan)
        w.push_back(boyut(p.uzunluk, ayar));
    plan.altSinir = int(altSinirBoyut(w, C));
    if (sigan.empty()) {
        plan.optimal = true;
        return plan;
    }

    // Usable stock: positive length, each id once.
    std::vector<StokArtik> stokArtik;
    for (const StokArtik &s : stok) {
        if (s.uzunluk <= 0 || kapasite(s.uzunluk, ayar) <= 0)
            continue;
        if (std::any_of(stokArtik.begin(), stokArtik.end(),
                        [&](const StokArtik &t) { return t.id == s.id; }))
            continue;
        stokArtik.push_back(s);
    }
    std::vector<i64> stokKap, stokBoy;
    for (const StokArtik &s : stokArtik) {
        stokKap.push_back(kapasite(s.uzunluk, ayar));
        stokBoy.push_back(s.uzunluk);
    }

    // Groups of equal size, largest first; `sigan` is already in that order.
    std::vector<Grup> gruplar;
    std::vector<size_t> grupBasi;
    for (size_t i = 0; i < sigan.size(); ++i) {
        if (gruplar.empty() || gruplar.back().boyut != w[i]) {
            gruplar.push_back({w[i], 0});
            grupBasi.push_back(i);
        }
        ++gruplar.back().adet;
    }

    std::vector<Kutu> ilkPlan = ilkSigan(gruplar, C, stokKap);
    if (stokArtik.empty() && i64(ilkPlan.size()) > plan.altSinir) {
        // Where first fit is above the simple bounds: the minimum-slack plan, and the pattern
        // relaxation bound, which often close the gap and end the search at once.
        std::vector<Kutu> mbs = enAzBosluk(gruplar, C);
        if (mbs.size() < ilkPlan.size())
            ilkPlan = std::move(mbs);
        if (i64(ilkPlan.size()) > plan.altSinir)
            plan.altSinir = int(std::max<i64>(plan.altSinir, DoguselSinir(gruplar, C).hesapla()));
    }
    Arama arama(gruplar, C, stokKap, stokBoy, DugumSiniri);
    const bool bitti = arama.coz(ilkPlan, plan.altSinir);
    const std::vector<Kutu> &cozum = arama.eniyi();
    i64 yeni = 0, stokUzunluk = 0;
    arama.puanla(cozum, yeni, stokUzunluk);
    plan.optimal = bitti || (stokArtik.empty() && yeni == plan.altSinir);

    // Pieces of a group go out in the order given; stock bars first, then new ones.
    std::vector<size_t> sonraki = grupBasi;
    std::vector<const Kutu *> sirali;
    for (const Kutu &k : cozum)
        if (k.stok >= 0)
            sirali.push_back(&k);
    for (const Kutu &k : cozum)
        if (k.stok < 0)
            sirali.push_back(&k);
    for (const Kutu *k : sirali) {
        KesimBoyu b;
        b.uzunluk = k->stok < 0 ? boyUzunlugu : stokArtik[size_t(k->stok)].uzunluk;
        b.stokId = k->stok < 0 ? 0 : stokArtik[size_t(k->stok)].id;
        for (size_t g = 0; g < gruplar.size(); ++g)
            for (int n = 0; n < k->adet[g]; ++n)
                b.parcalar.push_back(sigan[sonraki[g]++]);
        b.artik = boyArtigi(b.parcalar, b.uzunluk, ayar);
        plan.boylar.push_back(std::move(b));
    }
    return plan;
}

} // namespace vc::production
