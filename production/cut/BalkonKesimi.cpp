/*
 * Builds a cut plan for each bar-measured item of a balcony's material list and writes the plans
 * as JSON. The input's panel counts are checked first, and the series keys are read once for all
 * items. For each item, the pieces the list sums go to `kesimPlaniCoz` along with any stock
 * remnants under the item's name that an earlier item has not used. The plan's `listeBoyu` is then
 * set to the list's own bar count. Because remnants are handed out in item order, earlier items
 * get first pick.
 */
#include "production/cut/BalkonKesimi.h"

#include "core/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <set>

namespace vc::production {

namespace cost = reports::cost;

std::vector<ProfilPlani> balkonKesimPlani(const cost::MaliyetGirdisi &girdi,
                                          const KesimAyarlari &ayar, const ArtikStogu &stok) {
    for (size_t i = 0; i < girdi.cepheler.size(); ++i) {
        const cost::MaliyetCephesi &c = girdi.cepheler[i];
        // The sum is taken in 64 bits so two large int counts cannot overflow. Negative totals are
        // rejected as well. For example, 3 left panels plus 4 right panels gives n = 7.
        const long long n = (long long)c.SOLKANATSAYISI + c.SAGKANATSAYISI;
        if (n > cost::EnCokParca || n < 0)
            throw Error(QStringLiteral("Kesim planı çıkarılamadı: %1. cephenin kanat sayısı (%2) "
                                       "geçersiz. Cephenin sol ve sağ kanat sayılarını düzeltin.")
                            .arg(i + 1)
                            .arg(n));
    }
    // The doubling is done in 64 bits so the product cannot overflow int.
    if (2LL * girdi.acilirKanat > cost::EnCokParca)
        throw Error(QStringLiteral("Kesim planı çıkarılamadı: açılır kanat sayısı (%1) geçersiz.")
                        .arg(girdi.acilirKanat));

    const cost::SeriAnahtarlari anahtar = cost::SeriAnahtarlari::oku(girdi.seriAdi);
    std::vector<ProfilPlani> planlar;
    std::set<int> verilen; // stock remnants already given to a profile
    for (const cost::MalzemeKalemi &kalem : cost::malzemeKalemleri(anahtar)) {
        // Only items measured in bars get a plan; every other unit is skipped.
        if (cost::birimi(kalem.tur) != cost::Birim::Boy)
            continue;
        // `ad` is passed by address so `malzemeToplami` can set the name the list uses. The stock
        // lookup and the plan name both use that resulting name.
        QString ad = kalem.ad;
        const int toplam = cost::malzemeToplami(kalem.tur, girdi, anahtar, &ad);
        const int boy = cost::boyUzunlugu(kalem.tur, anahtar.isicam);
        std::vector<Parca> parcalar;
        for (const cost::MalzemeParcasi &p :
             cost::malzemeParcalari(kalem.tur, girdi, anahtar).parcalar)
            parcalar.push_back({p.uzunluk, p.cepheId, p.kanat});
        std::vector<StokArtik> artiklar;
        // Only remnants that an earlier plan actually cut from are excluded. A remnant that an
        // earlier item was offered but did not use stays available.
        if (const auto it = stok.find(ad); it != stok.end())
            for (const StokArtik &s : it->second)
                if (!verilen.count(s.id))
                    artiklar.push_back(s);
        ProfilPlani plan = kesimPlaniCoz(ad, boy, std::move(parcalar), ayar, artiklar);
        // This replaces the solver's own count (total length divided by bar length, rounded up)
        // with the list's bar count, so the plan reports the figure the material list shows.
        plan.listeBoyu = cost::boySayisi(toplam, boy);
        // A `stokId` of 0 marks a new bar, so only bars cut from stock reserve their remnant.
        for (const KesimBoyu &b : plan.boylar)
            if (b.stokId != 0)
                verilen.insert(b.stokId);
        planlar.push_back(std::move(plan));
    }
    return planlar;
}

namespace {

QJsonArray parcaJson(const Parca &p) {
    return QJsonArray{p.uzunluk, p.cepheId, p.kanat};
}

} // namespace

QByteArray kesimPlaniJson(const std::vector<ProfilPlani> &planlar) {
    QJsonArray profiller;
    for (const ProfilPlani &plan : planlar) {
        QJsonArray boylar;
        for (const KesimBoyu &b : plan.boylar) {
            QJsonArray parcalar;
            for (const Parca &p : b.parcalar)
                parcalar.append(parcaJson(p));
            // Every bar carries its leftover. Only stock bars add an id and a length, because new
            // bars all have the profile's `bar_length`.
            QJsonObject boy{{QStringLiteral("pieces"), parcalar},
                            {QStringLiteral("remnant"), b.artik}};
            if (b.stokId != 0) {
                boy.insert(QStringLiteral("stock_id"), b.stokId);
                boy.insert(QStringLiteral("length"), b.uzunluk);
            }
            boylar.append(boy);
        }
        // These are pieces too long for a bar once trim and blade are counted, so they are listed
        // apart from the bars.
        QJsonArray sigmayan;
        for (const Parca &p : plan.sigmayan)
            sigmayan.append(parcaJson(p));
        profiller.append(QJsonObject{{QStringLiteral("name"), plan.ad},
                                     {QStringLiteral("bar_length"), plan.boyUzunlugu},
                                     {QStringLiteral("blade"), plan.ayar.testere},
                                     {QStringLiteral("trim"), plan.ayar.kirpma},
                                     {QStringLiteral("bars"), boylar},
                                     {QStringLiteral("unfit"), sigmayan}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("profiles"), profiller}})
        .toJson(QJsonDocument::Indented);
}

} // namespace vc::production
