// The balcony calculation: a system of 10 facades / 60 panels recalculated, stored and drawn on
// the benchmark database, against the floor of the same number of bare single-row UPDATEs,
// and the pure calculation alone.
#include "bench/Harness.h"

#include "design/db/HesapDM.h"
#include "drawing/db/CizimDM.h"
#include "store/DMod.h"

#include <map>

using namespace vc::bench;
using vc::store::TDM;

namespace {

constexpr int kFacades = 10;
constexpr int kPanels = 6; // per facade: 3 to the left, 3 to the right

// A balcony of its own with one system of 10 facades in the folding demo series, opened as the
// balcony page opens it (customer, balcony, series current). Made once per run of the harness.
struct HesapBalkonu {
    int balkonId = 0;
    std::vector<int> cepheIds;
};

const HesapBalkonu &hesapBalkonu(Context &ctx) {
    // One per database (the benchmark may run on the file and on a server's copy of it).
    static std::map<QString, std::unique_ptr<HesapBalkonu>> madeFor;
    std::unique_ptr<HesapBalkonu> &made = madeFor[ctx.dbPath()];
    TDM *dm = ctx.dm();
    if (!made) {
        auto h = std::make_unique<HesapBalkonu>();
        const int cari = dm->nextKey(QStringLiteral("CARI")).toInt();
        h->balkonId = dm->nextKey(QStringLiteral("BALKON")).toInt();
        bool ok = dm->ExecQuery(
            QStringLiteral("INSERT INTO CARI (ID, UNVAN) VALUES (%1, 'Hesap Ölçümü')").arg(cari));
        ok = ok && dm->ExecQuery(QStringLiteral(
                                     "INSERT INTO BALKON (ID, CARIID, BALKONID) VALUES (%1, %2, 1)")
                                     .arg(h->balkonId)
                                     .arg(cari));
        const int angles[kFacades] = {90, 135, 0, 90, 180, -90, 90, 135, 90, 0};
        for (int i = 0; i < kFacades; ++i) {
            const int cephe = dm->nextKey(QStringLiteral("CEPHE")).toInt();
            ok = ok &&
                 dm->ExecQuery(
                     QStringLiteral("INSERT INTO CEPHE (ID, BALKONID, SIRANO, SISTEMNO, UZUNLUK, "
                                    "YUKSEKLIK, SOLKANATSAYISI, SAGKANATSAYISI, ACISI, "
                                    "BALKONSISTEMI, CAMRENGI, SISTEM, SABIT) VALUES (%1, %2, %3, "
                                    "1, %4, 2100, 3, 3, %5, 1, 'FÜME', 'ELOKSAL', '304000')")
                         .arg(cephe)
                         .arg(h->balkonId)
                         .arg(i + 1)
                         .arg(3600 + 100 * i)
                         .arg(angles[i]));
            h->cepheIds.push_back(cephe);
        }
        if (!ok)
            throw CaseError("could not add the calculation balcony");
        dm->IBTr.CommitRetaining();
        made = std::move(h);
    }
    // Open it (untimed): customer, balcony, series.
    dm->T_Cari->setFilter(QString());
    dm->T_Cari->open();
    const QString cari =
        dm->ExecSQL(QStringLiteral("SELECT CARIID FROM BALKON WHERE ID = %1").arg(made->balkonId));
    if (!dm->T_Cari->locate(QStringLiteral("ID"), cari) ||
        !dm->T_Balkon->locate(QStringLiteral("ID"), made->balkonId) ||
        !dm->T_Seri->locate(QStringLiteral("ID"), 1))
        throw CaseError("the calculation balcony cannot be opened");
    // The floor case writes the facades past the table: read them again, or the posts of the
    // calculation meet rows changed since they were read.
    dm->T_Cephe->refresh();
    if (dm->T_Cephe->recordCount() != kFacades)
        throw CaseError("the calculation balcony does not show its 10 facades");
    return *made;
}

} // namespace

VC_BENCH_CASE(hesapUpdates, "hesap-updates",
              "floor: 20 bare single-row UPDATEs of CEPHE (what a recalculation posts)", 0) {
    const HesapBalkonu &h = hesapBalkonu(ctx);
    TDM *dm = ctx.dm();
    vc::store::Statement update(dm->db(),
                                QStringLiteral("UPDATE CEPHE SET CAMTOPLAM = ? WHERE ID = ?"));
    return ctx.time([&] {
        for (int round = 0; round < 2; ++round)
            for (int id : h.cepheIds) {
                update.bindAll({round, id});
                update.execute();
            }
    });
}

VC_BENCH_CASE_FULL(hesapDb, "hesap-db",
                   "BalkonHesapla: 10 facades / 60 panels recalculated, posted and drawn", 0,
                   "hesap-updates", 3.0) {
    hesapBalkonu(ctx);
    TDM *dm = ctx.dm();
    int panels = 0;
    const double t = ctx.time([&] {
        vc::design::BalkonHesaplaDM(*dm, QStringLiteral("1"), true, u'.');
        const vc::drawing::CizimGirdisi girdi = vc::drawing::cizimGirdisiOku(
            *dm, QStringLiteral("1"), Qt::white, Qt::gray, vc::drawing::CizimHedefi::Ekran);
        panels = vc::drawing::CepheleriCiz(girdi).CamPosCount();
    });
    if (panels != kFacades * kPanels)
        throw CaseError(QStringLiteral("panel map has %1 entries").arg(panels).toStdString());
    return t;
}

VC_BENCH_CASE(hesapCore, "hesap-core", "pure calculation of the same system (no database)", 1) {
    hesapBalkonu(ctx);
    TDM *dm = ctx.dm();
    vc::design::BalkonHesapInput input;
    input.cepheler = vc::design::cepheleriOku(*dm->T_Cephe);
    input.sistemNo = QStringLiteral("1");
    input.seri = vc::design::seriOku(*dm->T_Seri);
    input.kapaklar = vc::design::kapaklariOku(*dm->T_Kapak);
    input.Sifirla = true;
    vc::design::BalkonHesapResult result;
    // One run is a few microseconds: time 1000 and report the time of one.
    const double t = ctx.time([&] {
        for (int i = 0; i < 1000; ++i)
            result = vc::design::BalkonHesapla(input);
    });
    if (!result.ok() || result.cepheler.size() != size_t(kFacades))
        throw CaseError("the calculation did not compute the system");
    return t / 1000.0;
}

VC_BENCH_CASE(hesapDbCalc, "hesap-db-calc", "the same, calculation and posts only (no drawing)",
              0) {
    hesapBalkonu(ctx);
    TDM *dm = ctx.dm();
    return ctx.time([&] { vc::design::BalkonHesaplaDM(*dm, QStringLiteral("1"), true, u'.'); });
}

VC_BENCH_CASE(hesapDraw, "hesap-draw", "the same, drawing only (input read and picture painted)",
              0) {
    hesapBalkonu(ctx);
    TDM *dm = ctx.dm();
    vc::design::BalkonHesaplaDM(*dm, QStringLiteral("1"), true, u'.');
    return ctx.time([&] {
        const vc::drawing::CizimGirdisi girdi = vc::drawing::cizimGirdisiOku(
            *dm, QStringLiteral("1"), Qt::white, Qt::gray, vc::drawing::CizimHedefi::Ekran);
        vc::drawing::CepheleriCiz(girdi);
    });
}

// A click with a tool on the drawing: the panel's code posted, the system recalculated from
// scratch, redrawn (picture and panel map) and committed, as the main window does it.
static int klikSayaci = 0;

static void klikYaz(TDM *dm, const HesapBalkonu &h) {
    // Alternating tools on panel 2 of the fifth facade, so every click changes the row.
    const int tool = (klikSayaci++ % 2) ? 1 : 2;
    vc::design::kanatAraciYaz(*dm, h.cepheIds[4], 2, tool);
    vc::design::BalkonHesaplaDM(*dm, QStringLiteral("1"), true, u'.');
}

VC_BENCH_CASE(klikDb, "click-db",
              "a tool click: post, recalculation from scratch and commit, without the picture", 0) {
    const HesapBalkonu &h = hesapBalkonu(ctx);
    TDM *dm = ctx.dm();
    return ctx.time([&] {
        klikYaz(dm, h);
        dm->IBTr.CommitRetaining();
    });
}

VC_BENCH_CASE_FULL(klik, "click", "a tool click as the window does it: the same and the redraw",
                   4.0, "click-db", 3.0) {
    const HesapBalkonu &h = hesapBalkonu(ctx);
    TDM *dm = ctx.dm();
    int panels = 0;
    const double t = ctx.time([&] {
        klikYaz(dm, h);
        const vc::drawing::CizimGirdisi girdi = vc::drawing::cizimGirdisiOku(
            *dm, QStringLiteral("1"), Qt::white, Qt::gray, vc::drawing::CizimHedefi::Ekran);
        panels = vc::drawing::CepheleriCiz(girdi).CamPosCount();
        dm->IBTr.CommitRetaining();
    });
    if (panels != kFacades * kPanels)
        throw CaseError(QStringLiteral("panel map has %1 entries").arg(panels).toStdString());
    return t;
}
