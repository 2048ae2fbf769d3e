/*
 * Produces random but plausible rows for the benchmark database from a caller-owned Rng, so the
 * same seed and the same order of calls give the same rows. Small helpers draw from fixed word
 * tables, random digits and probabilities. makeCustomer, makeBalcony and makeFacade each build one
 * row as a QVariantList, and empty strings in it become invalid QVariants. makeBalcony fills a
 * BalconyLook that the caller then passes to makeFacade for each of that balcony's facades, so all
 * facades repeat the balcony's series, glass, system and colour. distribute splits a row count
 * into bounded counts per parent, which decides how many balconies each customer gets and how many
 * facades each balcony gets.
 */
#include "bench/GenData.h"

#include "core/Numbers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vc::bench {

namespace {

// Draws one entry of a fixed table, each with equal weight. N comes from the array type, so a
// table of 7 entries yields an index from 0 to 6.
template <size_t N> QString pick(const char *const (&list)[N], Rng &rng) {
    return QString::fromUtf8(list[std::uniform_int_distribution<size_t>(0, N - 1)(rng)]);
}

// True with probability p, because it tests a uniform draw in [0, 1) against p. So chance(0.0) is
// never true and chance(1.0) always is.
bool chance(double p, Rng &rng) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng) < p;
}

// Both ends are included: between(1, 3) yields 1, 2 or 3.
int between(int lo, int hi, Rng &rng) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

const char *const kFirstNames[] = {
    "Ahmet",  "Mehmet", "Mustafa", "Ali",    "Hüseyin", "Hasan",  "İbrahim",  "İsmail",
    "Osman",  "Yusuf",  "Murat",   "Ömer",   "Ramazan", "Halil",  "Süleyman", "Abdullah",
    "Mahmut", "Recep",  "Fatih",   "Kadir",  "Emre",    "Serkan", "Burak",    "Oğuz",
    "Gökhan", "Şükrü",  "Ümit",    "İlker",  "Cengiz",  "Erdem",  "Fatma",    "Ayşe",
    "Emine",  "Hatice", "Zeynep",  "Elif",   "Meryem",  "Şerife", "Zehra",    "Sultan",
    "Hanife", "Merve",  "Özlem",   "Gülşen", "Çiğdem",  "Tuğba",  "Derya",    "Selin",
    "Gül",    "Nurcan", "Sevgi",   "Dilek",  "Songül",  "Büşra",  "İpek",     "Şeyma"};

const char *const kSurnames[] = {
    "Yılmaz",  "Kaya",    "Demir",   "Şahin",    "Çelik",    "Yıldız", "Yıldırım", "Öztürk",
    "Aydın",   "Özdemir", "Arslan",  "Doğan",    "Kılıç",    "Aslan",  "Çetin",    "Kara",
    "Koç",     "Kurt",    "Özkan",   "Şimşek",   "Polat",    "Özer",   "Güneş",    "Erdoğan",
    "Aktaş",   "Bulut",   "Keskin",  "Ünal",     "Güler",    "Işık",   "Çakır",    "Türkmen",
    "Karataş", "Uçar",    "Gök",     "Tekin",    "Avcı",     "Sarı",   "Bozkurt",  "Ateş",
    "Erdem",   "Korkmaz", "Özgür",   "Ekinci",   "Akın",     "Tunç",   "Acar",     "Güven",
    "Başaran", "Kocabaş", "Karakaş", "Çağlayan", "Altıntaş", "Uysal",  "Duman",    "Sönmez"};

const char *const kCompanies[] = {"İnşaat Ltd. Şti.",  "Yapı San. ve Tic. A.Ş.", "Mimarlık",
                                  "Alüminyum Doğrama", "Cam Balkon Sistemleri",  "Emlak",
                                  "Dekorasyon",        "Taahhüt Ltd. Şti.",      "PVC ve Cam",
                                  "Yapı Market"};

const char *const kPlaces[] = {"Gül",      "Lale",       "Menekşe", "Çamlık", "Deniz",    "Güneş",
                               "Yeşilköy", "Bahçeşehir", "Papatya", "Çınar",  "Kardelen", "Akasya",
                               "Şelale",   "Sahil",      "Yıldız",  "Manolya"};

const char *const kStreets[] = {
    "Atatürk Cad.",      "Cumhuriyet Cad.",       "İnönü Sok.",      "Gazi Bulvarı",
    "Fevzi Çakmak Cad.", "Barbaros Bulvarı",      "Menekşe Sok.",    "Lale Sok.",
    "Çamlık Sok.",       "İstiklal Cad.",         "Şehitler Cad.",   "Bağdat Cad.",
    "Gülbahar Sok.",     "Kıbrıs Şehitleri Cad.", "Öğretmenler Cad."};

const char *const kDistricts[] = {
    "Kadıköy / İstanbul",  "Üsküdar / İstanbul", "Beylikdüzü / İstanbul", "Çankaya / Ankara",
    "Keçiören / Ankara",   "Karşıyaka / İzmir",  "Bornova / İzmir",       "Nilüfer / Bursa",
    "Muratpaşa / Antalya", "Seyhan / Adana",     "Selçuklu / Konya",      "Tepebaşı / Eskişehir",
    "İzmit / Kocaeli",     "Atakum / Samsun",    "Ortahisar / Trabzon",   "Şahinbey / Gaziantep"};

const char *const kAreaCodes[] = {"212", "216", "312", "232", "224", "242", "322",
                                  "332", "222", "262", "362", "462", "342"};

// Repeated entries weight the draw: three of the seven entries are the same word, so that colour
// comes up about 3 times in 7. kCamCinsi1 and kSistem weight their first value the same way.
const char *const kCamRengi[] = {"ŞEFFAF", "ŞEFFAF", "ŞEFFAF", "BRONZ", "FÜME", "MAVİ", "YEŞİL"};
const char *const kCamCinsi1[] = {"8 MM TEMPER", "8 MM TEMPER", "10 MM TEMPER"};
const char *const kCamCinsi2[] = {"8 MM TEMPER", "8 MM FÜME TEMPER"};
const char *const kSistem[] = {"ELOKSAL", "ELOKSAL", "BEYAZ", "SİYAH", "BRONZ"};
const char *const kAksesuar[] = {"PASLANMAZ KİLİT", "KİLİTSİZ"};
const char *const kTekerlek[] = {"TEK TEKERLEK", "ÇİFT TEKERLEK"};
// makeBalcony indexes this table with between(0, 4), so its five entries must stay in step with
// that bound.
const int kRal[] = {7016, 9016, 8017, 9005, 1015};

const char *const kBalconyNames[] = {"Salon Balkonu", "Mutfak Balkonu", "Yatak Odası Balkonu",
                                     "Teras",         "Kış Bahçesi",    "Ön Cephe",
                                     "Arka Balkon"};

QString person(Rng &rng) {
    return pick(kFirstNames, rng) + u' ' + pick(kSurnames, rng);
}

// Builds n random decimal characters by adding 0..9 to '0'. An n of 0 or less gives an empty
// string.
QString digits(int n, Rng &rng) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'0' + between(0, 9, rng));
    return s;
}

// Formats a landline as 0, then the area code, a three-digit block from 200 to 999 and two
// two-digit blocks, with the blocks separated by spaces.
QString landLine(const QString &area, Rng &rng) {
    return QStringLiteral("0%1 %2 %3 %4")
        .arg(area, QString::number(between(200, 999, rng)), digits(2, rng), digits(2, rng));
}

// Same layout as landLine, but with the fixed prefix 05, a number from 30 to 55, and then blocks
// of three, two and two digits.
QString mobile(Rng &rng) {
    return QStringLiteral("05%1 %2 %3 %4")
        .arg(QString::number(between(30, 55, rng)), digits(3, rng), digits(2, rng), digits(2, rng));
}

// Maps an empty string to an invalid QVariant, which the header treats as no value. An empty
// per-panel list from lineList also becomes no value here.
QVariant optional(const QString &s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// A per-panel line list: one CR LF-terminated line per panel.
QString lineList(const std::vector<QString> &lines) {
    // An empty list gives an empty string, which optional() then turns into no value.
    QString s;
    for (const QString &l : lines)
        s += l + QStringLiteral("\r\n");
    return s;
}

// A panel code string with the given code at 1-based panel position k (zero-padded before it).
QString codeAt(int k, QChar code) {
    // k must be at least 1. codeAt(3, u'4') gives "004", and codeAt(1, c) gives the single
    // character c.
    QString s(k, u'0');
    s[k - 1] = code;
    return s;
}

} // namespace

// Works in three steps. It checks that the free counts can reach the remainder within lo..hi,
// draws each free count from a normal curve around their average, and then nudges random counts by
// one until the sum matches exactly. Example: total 10, parts 3, fixedIndex 1 and fixedValue 3
// leave 7 over 2 free counts, so the average is 3.5 and the spread 1.75. Draws of 5 and 4 sum to
// 9, so two decrements at random free positions bring the sum to 7.
std::vector<int> distribute(qint64 total, int parts, int lo, int hi, Rng &rng, int fixedIndex,
                            int fixedValue) {
    // Zero parts can only hold a total of zero; any other total has nowhere to go.
    if (parts <= 0) {
        if (total != 0)
            throw std::invalid_argument("nothing to share the rows over");
        return {};
    }
    // A fixedIndex out of range, including the default -1, is ignored rather than rejected, and
    // the whole total is then shared over all parts.
    const bool fixed = fixedIndex >= 0 && fixedIndex < parts;
    const qint64 free = fixed ? parts - 1 : parts;
    const qint64 rest = fixed ? total - fixedValue : total;
    // This check is what lets the correction loop below finish. The remainder lies between free*lo
    // and free*hi, so some free count can always move one step toward it.
    if (rest < free * lo || rest > free * hi || (fixed && (fixedValue < lo || fixedValue > hi)))
        throw std::invalid_argument("the counts cannot be split within the limits");
    std::vector<int> counts(size_t(parts), lo);
    // Here there is a single part and it is fixed. The range check above has already forced rest
    // to 0, so the fixed value is the whole total.
    if (free == 0) {
        counts[size_t(fixedIndex)] = fixedValue;
        return counts;
    }
    const double avg = double(rest) / double(free);
    // The standard deviation is half the average but at least 1, so small averages still vary.
    // Clamping after rounding keeps every draw inside lo..hi even when the curve strays.
    std::normal_distribution<double> spread(avg, std::max(1.0, avg * 0.5));
    qint64 sum = 0;
    for (int i = 0; i < parts; ++i) {
        if (fixed && i == fixedIndex) {
            counts[size_t(i)] = fixedValue;
            continue;
        }
        counts[size_t(i)] = int(std::clamp<double>(std::round(spread(rng)), lo, hi));
        sum += counts[size_t(i)];
    }
    // Draws over all indexes and skips the fixed one, so the fixed count never moves. A count
    // already at hi (when raising) or at lo (when lowering) is left alone and another index is
    // drawn.
    std::uniform_int_distribution<int> any(0, parts - 1);
    for (qint64 diff = rest - sum; diff != 0;) {
        const int i = any(rng);
        if (fixed && i == fixedIndex)
            continue;
        int &c = counts[size_t(i)];
        if (diff > 0 && c < hi) {
            ++c;
            --diff;
        } else if (diff < 0 && c > lo) {
            --c;
            ++diff;
        }
    }
    return counts;
}

// kind splits the cards 6 : 3 : 1 between private persons, companies and housing estate
// managements. Only companies can get a FAKS. The area code is drawn first so that the telephone
// and the fax share it.
QVariantList makeCustomer(Rng &rng) {
    QString unvan, yetkili, faks;
    const QString area = pick(kAreaCodes, rng);
    const int kind = between(0, 9, rng);
    if (kind < 6) { // a private person
        unvan = person(rng);
        if (chance(0.2, rng))
            yetkili = person(rng);
    } else if (kind < 9) { // a company
        unvan = pick(kSurnames, rng) + u' ' + pick(kCompanies, rng);
        yetkili = person(rng);
        if (chance(0.5, rng))
            faks = landLine(area, rng);
    } else { // a housing estate's management
        unvan = pick(kPlaces, rng) + QStringLiteral(" Sitesi Yönetimi");
        yetkili = person(rng);
    }
    // About 70% of cards get a landline and 85% get a mobile, drawn independently, so a card can
    // end up with neither.
    const QString telefon = chance(0.7, rng) ? landLine(area, rng) : QString();
    const QString gsm = chance(0.85, rng) ? mobile(rng) : QString();
    QString adres;
    // About one card in ten has no address. Each .arg call fills the lowest remaining placeholder,
    // so street, number, flat and district land in that order.
    if (chance(0.9, rng))
        adres = QStringLiteral("%1 No: %2 D: %3 %4")
                    .arg(pick(kStreets, rng))
                    .arg(between(1, 250, rng))
                    .arg(between(1, 40, rng))
                    .arg(pick(kDistricts, rng));
    return {optional(unvan), optional(yetkili), optional(telefon),
            optional(gsm),   optional(faks),    optional(adres)};
}

// Fills look as an output before it builds the row. The caller must pass the same look to
// makeFacade for every facade of this balcony. twoSystems needs at least 4 facades, so a balcony
// with fewer always has one system. The sixth value of the row is look.seri.
QVariantList makeBalcony(int id, int cariId, int ordinal, const QDate &offer, BalconyLook &look,
                         int facadeCount, Rng &rng) {
    look.seri = chance(0.65, rng) ? 1 : 2;
    look.camRengi = pick(kCamRengi, rng);
    look.camCinsi = look.seri == 1 ? pick(kCamCinsi1, rng) : pick(kCamCinsi2, rng);
    look.sistem = pick(kSistem, rng);
    look.aksesuar = chance(0.5, rng) ? pick(kAksesuar, rng) : QString();
    // tekerlek is only ever set for series 2. aksesuar can be set for either series, with even
    // odds.
    look.tekerlek = look.seri == 2 && chance(0.6, rng) ? pick(kTekerlek, rng) : QString();
    look.ral = chance(0.1, rng) ? QVariant(kRal[between(0, 4, rng)]) : QVariant();
    look.twoSystems = facadeCount >= 4 && chance(0.15, rng);
    // ordinal is the balcony's 1-based position under its customer, so about 80% of rows read "1.
    // Balkon", "2. Balkon" and so on. The rest get a name from kBalconyNames.
    const QString aciklama =
        chance(0.8, rng) ? QStringLiteral("%1. Balkon").arg(ordinal) : pick(kBalconyNames, rng);
    // When a montaj date is set, it falls 12 to 40 days after the offer date.
    const QVariant montaj =
        chance(0.9, rng) ? QVariant(offer.addDays(between(12, 40, rng))) : QVariant();
    return {id, cariId, aciklama, offer, montaj, look.seri};
}

// The column order must match makeFacade's returned list position by position; both hold 25
// entries. The generator builds its CEPHE insert from this list.
QStringList facadeColumns() {
    return {QStringLiteral("ID"),
            QStringLiteral("BALKONID"),
            QStringLiteral("SIRANO"),
            QStringLiteral("UZUNLUK"),
            QStringLiteral("YUKSEKLIK"),
            QStringLiteral("SOLKANATSAYISI"),
            QStringLiteral("SAGKANATSAYISI"),
            QStringLiteral("ACISI"),
            QStringLiteral("BALKONSISTEMI"),
            QStringLiteral("CAMRENGI"),
            QStringLiteral("CAMCINSI"),
            QStringLiteral("SISTEM"),
            QStringLiteral("AKSESUAR"),
            QStringLiteral("TEKERLEK"),
            QStringLiteral("CAMUZUNLUK"),
            QStringLiteral("BAZAUZUNLUK"),
            QStringLiteral("KOL"),
            QStringLiteral("SABIT"),
            QStringLiteral("KOLBOSLUK"),
            QStringLiteral("KANATDEGISTIR"),
            QStringLiteral("CAMTOPLAM"),
            QStringLiteral("SABITCAM"),
            QStringLiteral("SISTEMNO"),
            QStringLiteral("KULP"),
            QStringLiteral("RAL")};
}

QVariantList makeFacade(int id, int balkonId, int siraNo, int facadeCount, const BalconyLook &look,
                        Rng &rng) {
    const bool folding = look.seri == 1;
    // Facades of the second half belong to the second system when the balcony has two.
    const int firstOfSecond = facadeCount / 2 + 1;
    // Example: facadeCount 5 gives firstOfSecond 3. With two systems, facades 1-2 get SISTEMNO 1
    // and facades 3-5 get 2, and lastOfSystem is true for facades 2 and 5. With one system, only
    // facade 5 is last.
    const int sistemNo = look.twoSystems && siraNo >= firstOfSecond ? 2 : 1;
    const bool lastOfSystem =
        siraNo == facadeCount || (look.twoSystems && siraNo == firstOfSecond - 1);
    // Lengths run from 600 to 5500 and heights from 1400 to 2600, in steps of 10.
    const int uzunluk = between(60, 550, rng) * 10;
    const int yukseklik = between(140, 260, rng) * 10;
    // Gives one panel per roughly 700 of length, held to 1..12. A length of 2890 gives 4.13, so 4
    // panels; a length of 600 gives 0.86, so 1 panel.
    const int panels = std::clamp(int(vc::roundHalfAwayFromZero(uzunluk / 700.0)), 1, 12);
    // Folding facades split their panels between left and right at random, which can put all
    // panels on one side. Sliding facades split them evenly with the odd panel going right, so 5
    // panels give sol 2 and sag 3.
    const int sol = folding ? between(0, panels, rng) : panels / 2;
    const int sag = panels - sol;
    int acisi = 0; // the last facade of a system ends at a wall
    if (!lastOfSystem) {
        const int r = between(0, 9, rng);
        // Of the facades that are not last in their system, about 60% get 90, 30% get 135 and 10%
        // get 180.
        acisi = r < 6 ? 90 : r < 9 ? 135 : 180;
    }

    // What the balcony calculation stores: glass widths, base lengths and the shared length.
    const int covers = folding ? 2 * 15 : 2 * 20;
    const int gaps = (panels - 1) * 20;
    // camToplam is the length minus the covers and the gaps between panels, but never less than
    // 100 per panel. Example: a folding facade with 4 panels and length 2890 has covers 30 and
    // gaps 60, so camToplam is 2800 and the share is 700. Each base length then comes from 725.5.
    const int camToplam = std::max(panels * 100, uzunluk - covers - gaps);
    std::vector<QString> cam, baza, sabitCam, kolBosluk;
    QString sabit, kulp, kol, kanatDegistir;
    // Every panel gets the same truncated share. When camToplam does not divide evenly, the listed
    // widths add up to a little less than camToplam.
    const int share = int(vc::truncToward0(double(camToplam) / panels));
    for (int k = 0; k < panels; ++k) {
        cam.push_back(QString::number(share));
        baza.push_back(QString::number(vc::roundHalfAwayFromZero(share + 25.5)));
    }
    // special is the 1-based panel that any sabit, kol or kanatDegistir code below marks.
    const int special = between(1, panels, rng);
    if (folding) {
        if (chance(0.3, rng)) {
            // Picks one of the characters 3, 4 and 9. A kol code and its kolBosluk list are only
            // added for 3 or 4.
            const QChar code = QChar(u"349"[between(0, 2, rng)]);
            sabit = codeAt(special, code);
            if (code != u'9' && chance(0.5, rng)) {
                kol = codeAt(special, u'1');
                // kolBosluk has one line per panel up to and including special: empty lines before
                // it and 10 on the special panel. For example, special 3 gives three CR LF lines,
                // of which only the third has text.
                kolBosluk.assign(size_t(special), QString());
                kolBosluk.back() = QStringLiteral("10");
            }
        }
    } else {
        if (chance(0.6, rng))
            kulp = codeAt(chance(0.5, rng) ? 1 : panels, QChar(u'1' + between(0, 2, rng)));
        if (chance(0.2, rng))
            sabit = codeAt(special, chance(0.5, rng) ? u'1' : u'2');
    }
    if (chance(0.05, rng)) { // a panel width set by hand
        kanatDegistir = codeAt(special, u'1');
        // sabitCam follows the kolBosluk pattern: empty lines up to special, and on the special
        // panel's line the share reduced by 10 to 80.
        sabitCam.assign(size_t(special), QString());
        sabitCam.back() = QString::number(share - between(1, 8, rng) * 10);
    }
    // Empty kol, sabit, kulp and kanatDegistir strings, and empty line lists, reach the row as
    // invalid QVariants through optional().
    return {id,
            balkonId,
            siraNo,
            uzunluk,
            yukseklik,
            sol,
            sag,
            acisi,
            look.seri,
            look.camRengi,
            look.camCinsi,
            look.sistem,
            optional(look.aksesuar),
            optional(look.tekerlek),
            lineList(cam),
            lineList(baza),
            optional(kol),
            optional(sabit),
            optional(lineList(kolBosluk)),
            optional(kanatDegistir),
            camToplam,
            optional(lineList(sabitCam)),
            sistemNo,
            optional(kulp),
            look.ral};
}

} // namespace vc::bench
