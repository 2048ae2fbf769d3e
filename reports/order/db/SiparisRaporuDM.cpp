/*
 * Connects the order sheet to the open database and the report engine. siparisVerisiOku gathers
 * the facade rows, the series and covers they name and the seal allocation into a SiparisGirdisi,
 * then prepares it. SiparisRaporu owns the memory tables and the live current-row data sets
 * registered with its report. Its hazirla method reads the data, loads the template, fills the
 * tables, places the pictures and sets the variables, in that order. siparisBelgesiHazirla repeats
 * this for each system, and siparisJson writes the prepared data as JSON.
 */
#include "reports/order/db/SiparisRaporuDM.h"

#include "design/db/CepheDM.h"
#include "design/db/HesapDM.h"
#include "drawing/db/UsttenDM.h"
#include "reports/order/SiparisDuzeni.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vc::reports::order {

SiparisVerisi siparisVerisiOku(store::TDM &dm, const QString &sistemNo, bool usttenGorunus,
                               QChar ondalik) {
    // Commits pending work while keeping the transaction open, so the reads below see what the
    // calculation stored.
    dm.IBTr.CommitRetaining();
    store::Table &cephe = *dm.T_Cephe;
    SiparisGirdisi g;
    g.sistemNo = sistemNo;
    g.usttenGorunus = usttenGorunus;
    g.ondalik = ondalik;
    g.cepheler = design::cepheleriOku(cephe);
    // The series of the current facade row, or 0 when there is no row.
    g.guncelSeriId =
        cephe.isActive() && !cephe.isEmpty() ? cephe.asInt(store::col::cephe::BALKONSISTEMI) : 0;
    // Every series the facades name, with its covers (T_Kapak follows T_Seri).
    for (const design::CepheRow &c : g.cepheler) {
        if (g.seriler.contains(c.BALKONSISTEMI))
            continue;
        // Locating moves T_Seri, and the covers are read from T_Kapak at that position. Each
        // series is read once, and an ID missing from the catalogue is skipped.
        if (!dm.T_Seri->locate(store::col::seri::ID, c.BALKONSISTEMI))
            continue;
        SeriKapaklari s;
        s.seri = design::seriOku(*dm.T_Seri);
        s.kapaklar = design::kapaklariOku(*dm.T_Kapak);
        g.seriler.insert(c.BALKONSISTEMI, std::move(s));
    }
    if (g.guncelSeriId != 0 && !g.seriler.contains(g.guncelSeriId) &&
        dm.T_Seri->locate(store::col::seri::ID, g.guncelSeriId)) {
        SeriKapaklari s;
        s.seri = design::seriOku(*dm.T_Seri);
        s.kapaklar = design::kapaklariOku(*dm.T_Kapak);
        g.seriler.insert(g.guncelSeriId, std::move(s));
    }
    g.fitil = design::GetFitilBilgileriDM(dm, sistemNo);
    SiparisVerisi v = SiparisRaporuHazirla(g);
    // Moves T_Seri back to the current facade's series, since the loops above moved it; the T_Seri
    // current-row data set shows whichever row it is on.
    if (g.guncelSeriId != 0)
        dm.T_Seri->locate(store::col::seri::ID, g.guncelSeriId);
    return v;
}

std::unique_ptr<CurrentRowDataSet> guncelSatir(const QString &ad, store::Table &tablo,
                                               const QStringList &alanlar) {
    QStringList names = alanlar;
    // An empty field list exposes every field of the table.
    if (names.isEmpty())
        for (int i = 0; i < tablo.fieldCount(); ++i)
            names << tablo.field(i).name;
    store::Table *t = &tablo;
    // Values are read at print time from the table's current row. The table is held by pointer, so
    // it must outlive the data set. An inactive table, an empty table or an unknown field gives a
    // null value.
    return std::make_unique<CurrentRowDataSet>(ad, names, [t](const QString &f) -> QVariant {
        if (!t->isActive() || t->isEmpty() || !t->hasField(f))
            return QVariant();
        return t->value(f);
    });
}

void degiskenleriVer(Report &rapor, const QList<QPair<QString, QString>> &degiskenler) {
    for (const auto &[ad, deger] : degiskenler) {
        // Multi-line values, such as a seal text, go in as plain values; single-line ones go in as
        // expression text, e.g. '1,500'.
        if (deger.contains(u'\n') || deger.contains(u'\r'))
            rapor.setVariableValue(ad, deger);
        else
            rapor.setVariable(ad, deger);
    }
}

SiparisRaporu::SiparisRaporu(store::TDM &dm, QString sablon)
    : dm_(dm), sablon_(std::move(sablon)), T_Olcu_(T_OlcuOlustur()),
      T_KasaOlcu_(T_KasaOlcuOlustur()) {
    tablolar_.push_back(guncelSatir(QStringLiteral("T_Cari"), *dm.T_Cari));
    tablolar_.push_back(guncelSatir(QStringLiteral("T_Balkon"), *dm.T_Balkon));
    tablolar_.push_back(guncelSatir(QStringLiteral("T_Cephe"), *dm.T_Cephe));
    tablolar_.push_back(guncelSatir(
        QStringLiteral("T_Seri"), *dm.T_Seri,
        {QStringLiteral("ID"), QStringLiteral("ACIKLAMA"), QStringLiteral("CAMBOSLUK"),
         QStringLiteral("YANKASAPAYI"), QStringLiteral("BALKON"), QStringLiteral("KOLBOSLUK"),
         QStringLiteral("UYANKASAPAYI"), QStringLiteral("FITILPAYI"), QStringLiteral("KASAPAYI")}));
    // The report keeps pointers to these members and to the current-row data sets, so this object
    // must outlive those registrations.
    rapor_.addDataSet(&T_Olcu_);
    rapor_.addDataSet(&T_KasaOlcu_);
    for (const auto &t : tablolar_)
        rapor_.addDataSet(t.get());
}

const SiparisVerisi &SiparisRaporu::hazirla(const QString &sistemNo, const QImage &resim,
                                            bool usttenGorunus, QChar ondalik) {
    // Runs first, so a parse error throws before the template or the tables change.
    SiparisVerisi v = siparisVerisiOku(dm_, sistemNo, usttenGorunus, ondalik);
    const ReportTemplate yerlesik = siparisDuzeni();
    // Loads the template file, or the built-in layout when the file does not exist.
    rapor_.loadFromFile(sablon_, &yerlesik);
    tablolariDoldur(v, T_Olcu_, T_KasaOlcu_);
    rapor_.setPicture(QStringLiteral("Picture2"), resim);
    // "Üstten Görünüşü Rapora Ekle": the plan view of the system beside the elevation.
    if (ReportObject *plan = rapor_.findObject(QStringLiteral("Picture3"))) {
        const std::vector<design::CepheRow> cepheler =
            usttenGorunus ? drawing::usttenGorunumCepheleri(dm_, sistemNo)
                          : std::vector<design::CepheRow>();
        // The plan is filled only when it is ticked, the system has facades for it and the
        // template's Picture3 is a picture.
        if (!cepheler.empty() && plan->kind == ObjectKind::Picture) {
            plan->picture =
                drawing::UsttenGorunumCiz(
                    cepheler, drawing::usttenGorunumBoyutu(drawing::kUsttenGorunumCliEkrani),
                    drawing::PlanAyarlari{})
                    .Resim;
            plan->visible = true;
            // The elevation makes room beside it when the two share the strip.
            ReportObject *cizim = rapor_.findObject(QStringLiteral("Picture2"));
            // The two overlap when they share a vertical range and the drawing starts left of the
            // plan's right edge. The drawing then keeps its right edge and starts 1 mm past the
            // plan. In the built-in layout that gives left 55.5 and width 286.5 - 55.5 = 231.
            if (cizim && cizim->top < plan->top + plan->height &&
                plan->top < cizim->top + cizim->height && cizim->left < plan->left + plan->width) {
                const double sag = cizim->left + cizim->width;
                cizim->left = plan->left + plan->width + 1;
                cizim->width = std::max(1.0, sag - cizim->left);
            }
        }
    }
    // Variables are set last, after the template is loaded.
    degiskenleriVer(rapor_, v.degiskenler);
    // Kept in a member so the returned reference stays valid until the next call.
    veri_ = std::move(v);
    return veri_;
}

std::vector<SiparisVerisi> siparisBelgesiHazirla(SiparisRaporu &rapor, const QStringList &sistemler,
                                                 const std::function<QImage(int i)> &sistemiSec,
                                                 bool usttenGorunus, QChar ondalik) {
    std::vector<SiparisVerisi> hepsi;
    for (int i = 0; i < sistemler.size(); ++i) {
        // sistemiSec(i) is called before each system is prepared and gives its drawing. Each
        // result is copied into the list, and prepare gets true only for the first system.
        const QImage resim = sistemiSec(i);
        hepsi.push_back(rapor.hazirla(sistemler[i], resim, usttenGorunus, ondalik));
        rapor.rapor().prepare(i == 0);
    }
    return hepsi;
}

QByteArray siparisJson(const std::vector<SiparisVerisi> &sistemler) {
    QJsonArray systems;
    for (const SiparisVerisi &v : sistemler) {
        QJsonArray olcu, kasa;
        for (const OlcuSatiri &s : v.olcu)
            olcu.append(QJsonObject{{"SERIADI", s.SERIADI},
                                    {"BAZANO", s.BAZANO},
                                    {"SOLACI", s.SOLACI},
                                    {"SOLKAPAK", s.SOLKAPAK},
                                    {"BAZAOLCU", s.BAZAOLCU},
                                    {"SAGKAPAK", s.SAGKAPAK},
                                    {"SAGACI", s.SAGACI},
                                    {"CAMGENISLIK", s.CAMGENISLIK},
                                    {"CAMYUKSEKLIK", s.CAMYUKSEKLIK},
                                    {"SIRANO", s.SIRANO},
                                    {"KASANO", s.KASANO}});
        for (const KasaSatiri &k : v.kasa)
            kasa.append(QJsonObject{{"SIRANO", k.SIRANO},
                                    {"SOLACI", k.SOLACI},
                                    {"UZUNLUK", k.UZUNLUK},
                                    {"SAGACI", k.SAGACI}});
        QJsonObject vars;
        for (const auto &[ad, deger] : v.degiskenler)
            vars.insert(ad, deger);
        bool numara = false;
        // A numeric system number is written as a JSON number, anything else as a string.
        const int no = v.sistemNo.toInt(&numara);
        systems.append(QJsonObject{{"system", numara ? QJsonValue(no) : QJsonValue(v.sistemNo)},
                                   {"T_Olcu", olcu},
                                   {"T_KasaOlcu", kasa},
                                   {"variables", vars}});
    }
    // QJsonObject keeps its keys sorted, so the fields come out in key order, not in the order
    // written above.
    return QJsonDocument(QJsonObject{{"systems", systems}}).toJson(QJsonDocument::Indented);
}

} // namespace vc::reports::order
