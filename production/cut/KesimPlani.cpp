#include "production/cut/KesimPlani.h"

#include <algorithm>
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
    // Count bound: the most pieces one bin can hold is how many of the smallest fit together.
    i64 toplam = 0, enCok = 0;
    for (i64 x : w) {
        if (toplam + x > C)
            break;
        toplam += x;
        ++enCok;
    }
    i64 sinir = tavan(i64(w.size()), std::max<i64>(1, enCok));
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
        if (kotuMu(yeni, stokUzunluk, yeniAltSinir()))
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

// Work limit of the exact search per profile; beyond it the best plan found so far is kept.
constexpr long long DugumSiniri = 20000;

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

    const std::vector<Kutu> ffd = ilkSigan(gruplar, C, stokKap);
    Arama arama(gruplar, C, stokKap, stokBoy, DugumSiniri);
    const bool bitti = arama.coz(ffd, plan.altSinir);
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
