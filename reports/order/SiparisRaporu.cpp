/*
 * Turns the stored facade rows of one system into the cut lists and variables of the order sheet,
 * then copies them into the report's memory tables. SiparisRaporuHazirla walks the facades in
 * table order and carries the corner angle and the cut angle from one facade to the next. It
 * numbers header rows and panel rows in one SIRANO sequence and sums the system and glass areas.
 * Glass widths and base lengths are parsed strictly and stop the preparation when they fail, while
 * arm allowances fall back to zero. tablolariDoldur refills the tables built by T_OlcuOlustur and
 * T_KasaOlcuOlustur and rewinds them.
 */
#include "reports/order/SiparisRaporu.h"

#include "core/Error.h"
#include "core/Numbers.h"
#include "design/BalkonHesap.h"
#include "design/PanelList.h"

#include <cmath>
#include <cstdlib>

namespace vc::reports::order {

namespace {

// A glass width or base length of the stored lists: a whole number, or the preparation stops
// naming the facade and the panel.
int tamSayi(const QStringList &liste, int j, const char *neyin, int cepheNo, int cepheId) {
    // A line past the end reads as empty and so fails too; surrounding spaces are ignored.
    const QString satir = j < liste.size() ? liste[j].trimmed() : QString();
    bool ok = false;
    const int v = satir.toInt(&ok, 10);
    if (ok)
        return v;
    throw Error(QStringLiteral("%1. cephenin %2. kanadının %3 (\"%4\") tam sayı değil. Sistemi "
                               "\"Yeniden Hesapla\" ile yeniden hesaplayıp tekrar deneyin.")
                    .arg(cepheNo)
                    .arg(j + 1)
                    .arg(QString::fromUtf8(neyin), satir),
                QStringLiteral("CEPHE.ID %1, panel %2: '%3' is not an integer")
                    .arg(cepheId)
                    .arg(j + 1)
                    .arg(satir));
}

// Cover ranges are compared in whole degrees, rounded by roundHalfEven.
int tamDerece(double v) {
    return int(roundHalfEven(v));
}

} // namespace

QString aciYazisi(double aci, QChar ondalik) {
    // Also catches -0.0, so a zero angle never prints as "-0".
    if (aci == 0)
        return QStringLiteral("0");
    // Gives the shortest text with up to 15 significant digits: 2.5 gives "2.5", which becomes
    // "2,5" with a comma separator.
    QString s = QString::number(aci, 'g', 15);
    if (ondalik != u'.')
        s.replace(u'.', ondalik);
    return s;
}

SiparisVerisi SiparisRaporuHazirla(const SiparisGirdisi &g) {
    SiparisVerisi v;
    v.sistemNo = g.sistemNo;
    const SeriKapaklari bos;
    // Unknown series map to the local empty one (no name, no covers, zero allowances); the
    // reference is valid only inside this call.
    const auto seriOf = [&](int id) -> const SeriKapaklari & {
        const auto it = g.seriler.constFind(id);
        return it == g.seriler.constEnd() ? bos : it.value();
    };
    const SeriKapaklari &guncel = seriOf(g.guncelSeriId);
    const QString seriAdi = guncel.seri.ACIKLAMA;

    // siraNo numbers header and panel rows together. oncekiKose is the corner before the current
    // facade. tasinanAci is the cut angle on the right of the previous facade's last panel, which
    // becomes the left angle of the next facade's first panel.
    int cepheNo = 1, siraNo = 1, kasaNo = 1;
    int oncekiKose = 0;
    double tasinanAci = 0.0;
    double sistemAlani = 0.0, camAlani = 0.0;
    int sonYukseklik = 0;
    const int cepheSayisi = int(g.cepheler.size());

    for (int r = 0; r < cepheSayisi; ++r) {
        const design::CepheRow &c = g.cepheler[size_t(r)];
        if (c.SISTEMNO != g.sistemNo)
            continue;
        sonYukseklik = c.YUKSEKLIK;
        // This tests the last row of the whole list, whatever its system.
        const bool sonCephe = r == cepheSayisi - 1;
        const QStringList camlar = design::PanelList::parseLines(c.CAMUZUNLUK);
        const QStringList bazalar = design::PanelList::parseLines(c.BAZAUZUNLUK);
        QStringList kollar = design::PanelList::parseLines(c.KOLBOSLUK);
        // Pads the arm list to the panel count; an empty entry means a zero allowance.
        while (kollar.size() < c.kanatSayisi())
            kollar << QString();
        // Arm allowances: glass part before the first comma, base part after it.
        QStringList camPayi, bazaPayi;
        // "12,8" gives a glass allowance of 12 and a base allowance of 8; "12" gives 12 and an
        // empty base part.
        for (const QString &k : kollar) {
            const qsizetype virgul = k.indexOf(u',');
            camPayi << (virgul < 0 ? k : k.left(virgul));
            bazaPayi << (virgul < 0 ? QString() : k.mid(virgul + 1));
        }
        // The corner towards the next facade; 0 after the last row.
        const int sonrakiKose = sonCephe ? 0 : c.ACISI;

        OlcuSatiri baslik;
        baslik.SIRANO = siraNo++;
        baslik.SERIADI = seriAdi;
        baslik.BAZANO = QString::number(cepheNo) + QStringLiteral(". Cephe");
        v.olcu.push_back(baslik);
        const int buCepheNo = cepheNo++;

        const SeriKapaklari &seri = seriOf(c.BALKONSISTEMI);
        const int n = int(camlar.size());
        for (int j = 0; j < n; ++j) {
            const bool ilk = j == 0, son = j == n - 1;
            OlcuSatiri s;
            s.SIRANO = siraNo;
            s.SERIADI = seriAdi;
            s.BAZANO = QString::number(j + 1) + u'.';
            s.SOLACI = aciYazisi(tasinanAci, g.ondalik);
            // Every cover is tested in ID order, and a later match overwrites an earlier one. The
            // first panel's left side is matched by absolute value against the previous corner;
            // inner sides are matched against 180, a straight joint. The last panel's right side
            // is matched against the next corner. Example: with a previous corner of 90, a cover
            // from 85 to 95 gives the first panel its left cover.
            for (const design::KapakRow &k : seri.kapaklar) {
                const int bas = tamDerece(k.BASLANGICACI), bit = tamDerece(k.BITISACI);
                const bool sol = ilk ? std::abs(bas) <= std::abs(oncekiKose) &&
                                           std::abs(oncekiKose) <= std::abs(bit)
                                     : bas <= 180 && 180 <= bit;
                if (sol)
                    s.SOLKAPAK = k.SOLKAPAKKISAAD;
                const bool sag = son ? bas <= std::abs(sonrakiKose) && std::abs(sonrakiKose) <= bit
                                     : bas <= 180 && 180 <= bit;
                if (sag)
                    s.SAGKAPAK = k.SAGKAPAKKISAAD;
            }
            // Inner sides cut at 0. Only the last panel of a facade that has a following row gets
            // KesimAcisi of the corner, which is also carried into the next facade's first SOLACI.
            tasinanAci = 0.0;
            if (son && !sonCephe)
                tasinanAci = design::KesimAcisi(c.ACISI);
            s.SAGACI = aciYazisi(tasinanAci, g.ondalik);
            const int cam = tamSayi(camlar, j, "cam genişliği", buCepheNo, c.ID);
            const int baza = tamSayi(bazalar, j, "baza uzunluğu", buCepheNo, c.ID);
            // With cam 750, baza 760 and arms "12,8", CAMGENISLIK is 738 and BAZAOLCU is 752.
            s.BAZAOLCU = intText(baza - toIntDef(bazaPayi.value(j), 0));
            s.CAMGENISLIK = intText(cam - toIntDef(camPayi.value(j), 0));
            const int camYuksekligi = c.YUKSEKLIK - seri.seri.CAMBOSLUK;
            s.CAMYUKSEKLIK = intText(camYuksekligi);
            // The area uses the width before the allowance: 750 wide and 2100 - 100 = 2000 high
            // adds 1.5 m².
            camAlani += (cam / 1000.0) * (camYuksekligi / 1000.0);
            if (ilk) {
                // One frame row and one system area per facade, taken on its first panel. Halving
                // uses integer division, so 135 gives 67. A facade without glass lines adds only
                // its header row and leaves the carried angles unchanged.
                v.kasa.push_back({kasaNo++, oncekiKose / 2, c.UZUNLUK, sonrakiKose / 2});
                sistemAlani += (c.UZUNLUK / 1000.0) * (c.YUKSEKLIK / 1000.0);
            }
            // sonrakiKose is the same for every panel, so after the last one this holds the corner
            // for the next facade.
            oncekiKose = sonrakiKose;
            v.olcu.push_back(s);
            ++siraNo;
        }
    }

    v.sistemM2 = sistemAlani;
    v.camM2 = camAlani;
    // Quoted string expression with three decimals: 1.5 becomes '1,500'.
    const auto m2 = [&](double x) {
        QString t = QString::number(x, 'f', 3);
        if (g.ondalik != u'.')
            t.replace(u'.', g.ondalik);
        return QStringLiteral("'") + t + QStringLiteral("'");
    };
    v.degiskenler << qMakePair(QStringLiteral("SistemM2"), m2(sistemAlani))
                  << qMakePair(QStringLiteral("CamM2"), m2(camAlani));
    // The seal allocation sets "Kulp" only when it succeeds.
    if (g.fitil.ok())
        v.degiskenler << qMakePair(QStringLiteral("Kulp"), g.fitil.Kulp);
    // Seal lengths use the height of this system's last facade and the allowances of the current
    // facade's series: YANKASAPAYI for YanDikme, FITILPAYI for the rest.
    const int H = sonYukseklik;
    const int yan = guncel.seri.YANKASAPAYI, fitilPayi = guncel.seri.FITILPAYI;
    const QStringList &f = g.fitil.Fitil;
    const QPair<const char *, const char *> kodlar[] = {
        {"TekTarafliFitil", "T"}, {"KilitProfili", "KP"},    {"KilitProfiliKarsiligi", "KPK"},
        {"SurmeAraFitil", "SF"},  {"UFitil", "U"},           {"CiftTarafliFitil", "BH"},
        {"_90DereceFitil", "90"}, {"_135DereceFitil", "135"}};
    v.degiskenler << qMakePair(QStringLiteral("YanDikme"),
                               design::FitilMetni(f, QStringLiteral("D"), H - yan));
    for (const auto &[ad, kod] : kodlar)
        v.degiskenler << qMakePair(QString::fromLatin1(ad),
                                   design::FitilMetni(f, QString::fromLatin1(kod), H - fitilPayi));
    v.degiskenler << qMakePair(QStringLiteral("UsttenGorunus"),
                               g.usttenGorunus ? QStringLiteral("'1'") : QStringLiteral("'0'"));
    return v;
}

MemTable T_OlcuOlustur() {
    MemTable t(QStringLiteral("T_Olcu"), {{QStringLiteral("SERIADI"), FieldType::String, 100},
                                          {QStringLiteral("BAZANO"), FieldType::String, 30},
                                          {QStringLiteral("SOLACI"), FieldType::String, 5},
                                          {QStringLiteral("SOLKAPAK"), FieldType::String, 50},
                                          {QStringLiteral("BAZAOLCU"), FieldType::String, 50},
                                          {QStringLiteral("SAGKAPAK"), FieldType::String, 30},
                                          {QStringLiteral("SAGACI"), FieldType::String, 20},
                                          {QStringLiteral("CAMGENISLIK"), FieldType::String, 30},
                                          {QStringLiteral("CAMYUKSEKLIK"), FieldType::String, 20},
                                          {QStringLiteral("SIRANO"), FieldType::Integer, 0},
                                          {QStringLiteral("KASANO"), FieldType::String, 20}});
    // Orders the rows by the shared sequence, so each header row precedes its panels.
    t.setIndexField(QStringLiteral("SIRANO"));
    return t;
}

MemTable T_KasaOlcuOlustur() {
    MemTable t(QStringLiteral("T_KasaOlcu"), {{QStringLiteral("SIRANO"), FieldType::Integer, 0},
                                              {QStringLiteral("SOLACI"), FieldType::Integer, 0},
                                              {QStringLiteral("UZUNLUK"), FieldType::Integer, 0},
                                              {QStringLiteral("SAGACI"), FieldType::Integer, 0}});
    t.setIndexField(QStringLiteral("SIRANO"));
    return t;
}

void tablolariDoldur(const SiparisVerisi &veri, MemTable &T_Olcu, MemTable &T_KasaOlcu) {
    T_Olcu.emptyTable();
    T_KasaOlcu.emptyTable();
    for (const OlcuSatiri &s : veri.olcu) {
        T_Olcu.append();
        T_Olcu.setValue(QStringLiteral("SIRANO"), s.SIRANO);
        T_Olcu.setValue(QStringLiteral("SERIADI"), s.SERIADI);
        T_Olcu.setValue(QStringLiteral("BAZANO"), s.BAZANO);
        const QPair<const char *, const QString *> alanlar[] = {{"SOLACI", &s.SOLACI},
                                                                {"SOLKAPAK", &s.SOLKAPAK},
                                                                {"BAZAOLCU", &s.BAZAOLCU},
                                                                {"SAGKAPAK", &s.SAGKAPAK},
                                                                {"SAGACI", &s.SAGACI},
                                                                {"CAMGENISLIK", &s.CAMGENISLIK},
                                                                {"CAMYUKSEKLIK", &s.CAMYUKSEKLIK}};
        // Header rows leave these fields unset instead of storing empty text.
        for (const auto &[ad, deger] : alanlar)
            if (!deger->isNull())
                T_Olcu.setValue(QString::fromLatin1(ad), *deger);
        T_Olcu.post();
    }
    for (const KasaSatiri &k : veri.kasa) {
        T_KasaOlcu.append();
        T_KasaOlcu.setValue(QStringLiteral("SIRANO"), k.SIRANO);
        T_KasaOlcu.setValue(QStringLiteral("SOLACI"), k.SOLACI);
        T_KasaOlcu.setValue(QStringLiteral("UZUNLUK"), k.UZUNLUK);
        T_KasaOlcu.setValue(QStringLiteral("SAGACI"), k.SAGACI);
        T_KasaOlcu.post();
    }
    // Rewinds both cursors so reading starts at the first row.
    T_Olcu.first();
    T_KasaOlcu.first();
}

} // namespace vc::reports::order
