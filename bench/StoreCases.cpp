// The data module on a large database: the customer list, the search keystroke, moving to
// another customer and opening a balcony's facades.
#include "bench/Harness.h"

#include "records/CariArama.h"
#include "records/CustomerPage.h"
#include "store/DMod.h"

#include <firebird/Interface.h>

#include <cstdio>

using namespace vc::bench;
using vc::store::Table;
using vc::store::TDM;

namespace {

// The customer search exactly as the customer page applies it on every change of the search
// box (records::CustomerPage::AramaKosulu): without the in-memory copy the database's LIKE over
// UNVAN, YETKILI, TELEFON, GSM and FAKS with the text as a bound parameter; with it, the keys
// of the few matching cards.
void applySearch(Table *cari, const QString &text, const vc::records::CariArama *arama = nullptr) {
    QVariantList params;
    const QString condition = vc::records::CustomerPage::AramaKosulu(text, &params, arama);
    cari->setFilter(condition, params);
    cari->setOrderBy(QStringLiteral("T.ID DESC")); // the page lists the newest card first
}

// The searched columns in memory, loaded once (untimed) as the page loads them while idle.
const vc::records::CariArama *loadedSearch(Context &ctx) {
    static std::unique_ptr<vc::records::CariArama> arama;
    if (!arama) {
        arama = std::make_unique<vc::records::CariArama>(ctx.dm()->db());
        while (!arama->loadStep(5000)) {
        }
        if (!arama->ready())
            throw CaseError("the searched columns could not be read");
    }
    return arama.get();
}

// The customer list without a search, open (untimed preparation of the cases below).
TDM *unfilteredCustomers(Context &ctx) {
    TDM *dm = ctx.dm();
    if (!dm->T_Cari->filter().isEmpty() || !dm->T_Cari->isActive()) {
        applySearch(dm->T_Cari, QString());
        dm->T_Cari->open();
    }
    return dm;
}

// A typing session in the search box: each entry is the box's text after one keystroke. The
// harness's default of 20 runs after 2 warm-up runs times every entry once.
const char *const kTyping[] = {"Y",        "Yı",           "Yıl",      "Yılm",   "Yılma",
                               "Yılmaz",   "Yılmaz ",      "Yılmaz İ", "0532",   "0532 4",
                               "0532 45",  "Ayşe",         "Ayşe ",    "Ayşe K", "Ayşe Ka",
                               "Ayşe Kar", "Ayşe Karataş", "Site",     "Gül",    "Kara"};

// Texts few cards hold (on a generated database of 50,000 cards: 24, 24, 21 and none), as
// when the office looks up one particular customer.
const char *const kNarrow[] = {"Yılmaz İ", "0532 45", "Ayşe Karataş", "Qxw"};

} // namespace

VC_BENCH_CASE(cariOpen, "cari-open", "T_Cari open, no search (details re-read)", 0) {
    TDM *dm = ctx.dm();
    applySearch(dm->T_Cari, QString());
    return ctx.time([&] { dm->T_Cari->open(); });
}

VC_BENCH_CASE(searchKeystroke, "search-keystroke",
              "search keystroke: setFilter(5 x LIKE '%text%') + open", 30) {
    static size_t next = 0;
    TDM *dm = ctx.dm();
    const QString text = QString::fromUtf8(kTyping[next++ % std::size(kTyping)]);
    return ctx.time([&] {
        applySearch(dm->T_Cari, text);
        dm->T_Cari->open();
    });
}

VC_BENCH_CASE(searchNarrow, "search-narrow",
              "search keystroke, a text only a few cards hold (or none)", 30) {
    static size_t next = 0;
    TDM *dm = ctx.dm();
    const QString text = QString::fromUtf8(kNarrow[next++ % std::size(kNarrow)]);
    return ctx.time([&] {
        applySearch(dm->T_Cari, text);
        dm->T_Cari->open();
    });
}

VC_BENCH_CASE(searchKeystrokeMemory, "search-keystroke-mem",
              "search keystroke with the searched columns in memory (the page's way)", 30) {
    static size_t next = 0;
    TDM *dm = ctx.dm();
    const auto *arama = loadedSearch(ctx);
    const QString text = QString::fromUtf8(kTyping[next++ % std::size(kTyping)]);
    return ctx.time([&] {
        applySearch(dm->T_Cari, text, arama);
        dm->T_Cari->open();
    });
}

VC_BENCH_CASE(searchNarrowMemory, "search-narrow-mem",
              "narrow search keystroke with the searched columns in memory (the page's way)", 30) {
    static size_t next = 0;
    TDM *dm = ctx.dm();
    const auto *arama = loadedSearch(ctx);
    const QString text = QString::fromUtf8(kNarrow[next++ % std::size(kNarrow)]);
    return ctx.time([&] {
        applySearch(dm->T_Cari, text, arama);
        dm->T_Cari->open();
    });
}

VC_BENCH_CASE(searchLoad, "search-load", "reading the searched columns of every card into memory",
              0) {
    TDM *dm = ctx.dm();
    return ctx.time([&] {
        vc::records::CariArama arama(dm->db());
        while (!arama.loadStep(5000)) {
        }
    });
}

VC_BENCH_CASE(cariMove, "cari-move",
              "customer move: T_Cari to another row, balcony list re-read, newest balcony", 30) {
    TDM *dm = unfilteredCustomers(ctx);
    const int rows = std::min(dm->T_Cari->fetchedCount(), 200);
    if (rows < 2)
        throw CaseError("the customer list needs at least two cards");
    int to = dm->T_Cari->recNo();
    while (to == dm->T_Cari->recNo())
        to = std::uniform_int_distribution<int>(1, rows)(ctx.rng());
    return ctx.time([&] {
        dm->T_Cari->setRecNo(to);
        // The customer page shows the customer's newest balcony (after-scroll handler).
        dm->T_Balkon->last();
    });
}

VC_BENCH_CASE(balkonOpen, "balkon-open",
              "balcony move: T_Balkon to a balcony of 8 facades, facades re-read", 50) {
    const auto &e = ctx.eightFacadeBalcony();
    TDM *dm = ctx.dm();
    if (dm->T_Cari->asInt(QStringLiteral("ID")) != e.cariId) {
        unfilteredCustomers(ctx);
        if (!dm->T_Cari->locate(QStringLiteral("ID"), e.cariId))
            throw CaseError("the customer of the 8-facade balcony is not listed");
    }
    if (!dm->T_Balkon->locate(QStringLiteral("ID"), e.otherBalkonId))
        throw CaseError("the customer's other balcony is not listed");
    const double t = ctx.time([&] { dm->T_Balkon->locate(QStringLiteral("ID"), e.balkonId); });
    if (dm->T_Cephe->recordCount() != 8)
        throw CaseError("the balcony does not show 8 facades");
    return t;
}

VC_BENCH_CASE(balkonSystems, "balkon-systems",
              "system numbers of the balcony (SELECT DISTINCT SISTEMNO)", 0) {
    const auto &e = ctx.eightFacadeBalcony();
    TDM *dm = ctx.dm();
    return ctx.time([&] {
        dm->ExecSQL(QStringLiteral("SELECT DISTINCT SISTEMNO FROM CEPHE WHERE BALKONID = %1 "
                                   "ORDER BY SISTEMNO")
                        .arg(e.balkonId));
        while (dm->DS() && dm->DS()->fetch()) {
        }
    });
}

VC_BENCH_CASE(cepheKey, "cephe-key", "key of a new facade (from its generator)", 0) {
    TDM *dm = ctx.dm();
    QString key;
    const double t = ctx.time([&] { key = dm->nextKey(QStringLiteral("CEPHE")); });
    if (key.toInt() < 2)
        throw CaseError("no facade key");
    return t;
}

VC_BENCH_CASE(cariFetchAll, "cari-fetch-all",
              "T_Cari open + every card fetched (a grid that sorts the whole list itself)", 0) {
    TDM *dm = ctx.dm();
    applySearch(dm->T_Cari, QString());
    return ctx.time([&] {
        dm->T_Cari->open();
        dm->T_Cari->fetchAll();
    });
}

namespace vc::bench {

void printPlans(Context &ctx) {
    using namespace Firebird;
    TDM *dm = ctx.dm();
    // The statements as the table objects build them.
    const char *const queries[] = {
        "SELECT T.RDB$DB_KEY, T.* FROM CARI T ORDER BY T.ID",
        "SELECT T.RDB$DB_KEY, T.* FROM CARI T WHERE (UNVAN LIKE ? OR YETKILI LIKE ? OR "
        "TELEFON LIKE ? OR GSM LIKE ? OR FAKS LIKE ?) ORDER BY T.ID",
        "SELECT T.RDB$DB_KEY, T.* FROM BALKON T WHERE T.CARIID = ? ORDER BY T.CARIID, T.ID",
        "SELECT T.RDB$DB_KEY, T.* FROM CEPHE T WHERE T.BALKONID = ? ORDER BY T.BALKONID, T.ID",
        "SELECT T.RDB$DB_KEY, T.* FROM MENFEZ T WHERE T.CEPHEID = ? ORDER BY T.CEPHEID",
        "SELECT GEN_ID(GEN_CEPHE_ID, 1) FROM RDB$DATABASE",
        "SELECT DISTINCT SISTEMNO FROM CEPHE WHERE BALKONID = ? ORDER BY SISTEMNO",
    };
    IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    for (const char *sql : queries) {
        std::printf("%s\n", sql);
        try {
            IStatement *st = dm->db().attachment()->prepare(&status, dm->db().transaction(), 0, sql,
                                                            3, IStatement::PREPARE_PREFETCH_NONE);
            std::printf("%s\n\n", st->getPlan(&status, true));
            st->free(&status);
        } catch (const FbException &e) {
            char buf[1024];
            master->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
            std::printf("  error: %s\n\n", buf);
        }
    }
    std::fflush(stdout);
    status.dispose();
}

} // namespace vc::bench

VC_BENCH_CASE(commitEmpty, "commit-empty", "commit retaining with nothing changed", 0) {
    TDM *dm = ctx.dm();
    return ctx.time([&] { dm->IBTr.CommitRetaining(); });
}

VC_BENCH_CASE(commitAfterPost, "commit-after-post",
              "commit retaining after one facade row was posted", 0) {
    const auto &e = ctx.eightFacadeBalcony();
    TDM *dm = ctx.dm();
    if (dm->T_Balkon->asInt(QStringLiteral("ID")) != e.balkonId) {
        if (dm->T_Cari->asInt(QStringLiteral("ID")) != e.cariId) {
            unfilteredCustomers(ctx);
            if (!dm->T_Cari->locate(QStringLiteral("ID"), e.cariId))
                throw CaseError("the customer of the 8-facade balcony is not listed");
        }
        if (!dm->T_Balkon->locate(QStringLiteral("ID"), e.balkonId))
            throw CaseError("the 8-facade balcony is not listed");
    }
    // The row is written back unchanged: the database gets a new record version all the same.
    Table *cephe = dm->T_Cephe;
    cephe->first();
    cephe->edit();
    cephe->setValue(QStringLiteral("YUKSEKLIK"), cephe->asInt(QStringLiteral("YUKSEKLIK")));
    cephe->post();
    return ctx.time([&] { dm->IBTr.CommitRetaining(); });
}
