// verdalcam-bench-gen: makes a large database for the benchmarks.
//
//   verdalcam-bench-gen --db PATH [--customers 50000] [--balconies 150000] [--facades 600000]
//                       [--seed 1]
//
// The file is created with the base tables and the demo catalogue, goes through the start-up
// upgrade once (a data module is made and destroyed), and is then filled in one transaction
// with prepared statements. Keys run 1..N in the order the program hands them out: a
// customer's balconies follow the customer, a balcony's facades follow the balcony.
#include "bench/GenData.h"
#include "store/DMod.h"
#include "store/Firebird.h"
#include "store/Schema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

using namespace vc::store;
using namespace vc::bench;

namespace {

// Progress and errors go to stderr and are flushed at once, so messages appear while the long
// insert loop is still running.
void say(const QString &text) {
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// Prints the message with the program prefix and returns 1, so each error path in main can return
// fail(...) directly as its exit code.
int fail(const QString &text) {
    say(QStringLiteral("verdalcam-bench-gen: ") + text);
    return 1;
}

// Makes one placeholder per column. For table CARI with columns ID and UNVAN it gives INSERT INTO
// CARI (ID,UNVAN) VALUES (?,?). Values must be bound in the same order as the columns.
QString insertSql(const QString &table, const QStringList &columns) {
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(table, columns.join(u','), marks.join(u','));
}

// balconiesOf has one count per customer and sums to the balcony total. facadesOf has one count
// per balcony and sums to the facade total. The two special indexes stay -1 when the counts are
// too small.
struct Plan {
    std::vector<int> balconiesOf; // per customer
    std::vector<int> facadesOf;   // per balcony
    int specialCustomer = -1;     // 0-based; holds the balcony of eight facades
    int specialBalcony = -1;      // 0-based
};

Plan makePlan(int customers, int balconies, int facades, Rng &rng) {
    Plan p;
    // A customer in the middle of the list gets three balconies, the last of them eight
    // facades: the "open a balcony of 8 facades" case moves between its balconies.
    const bool special = customers > 0 && balconies >= 3 && facades >= 8 + (balconies - 1);
    // The facade test leaves at least one facade for every other balcony once the eight are taken.
    // When the test fails, both special indexes stay -1 and distribute ignores the pin.
    p.specialCustomer = special ? customers / 2 : -1;
    p.balconiesOf = distribute(balconies, customers, 0, 12, rng, p.specialCustomer, 3);
    if (special) {
        int before = 0;
        for (int c = 0; c < p.specialCustomer; ++c)
            before += p.balconiesOf[size_t(c)];
        // The special customer is pinned to exactly 3 balconies. Its third and last balcony
        // therefore sits 2 past the balconies of all earlier customers; for example, 7 earlier
        // balconies give index 9.
        p.specialBalcony = before + 2;
    }
    // Each balcony gets 1 to 8 facades, and main's --facades range check makes that split
    // possible.
    p.facadesOf = distribute(facades, balconies, 1, 8, rng, p.specialBalcony, 8);
    return p;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Makes a large database of customers, balconies and facades."));
    parser.addHelpOption();
    const QCommandLineOption dbOpt(QStringLiteral("db"), QStringLiteral("New database file."),
                                   QStringLiteral("path"));
    const QCommandLineOption cOpt(QStringLiteral("customers"), QStringLiteral("Customer cards."),
                                  QStringLiteral("n"), QStringLiteral("50000"));
    const QCommandLineOption bOpt(QStringLiteral("balconies"), QStringLiteral("Balconies."),
                                  QStringLiteral("n"), QStringLiteral("150000"));
    const QCommandLineOption fOpt(QStringLiteral("facades"), QStringLiteral("Facades."),
                                  QStringLiteral("n"), QStringLiteral("600000"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Random seed."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    parser.addOptions({dbOpt, cOpt, bOpt, fOpt, seedOpt});
    parser.process(app);

    const QString path = parser.value(dbOpt);
    if (path.isEmpty())
        return fail(QStringLiteral("--db PATH is required"));
    bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
    const int customers = parser.value(cOpt).toInt(&ok1);
    const int balconies = parser.value(bOpt).toInt(&ok2);
    const int facades = parser.value(fOpt).toInt(&ok3);
    const quint64 seed = parser.value(seedOpt).toULongLong(&ok4);
    // These limits match the 0..12 balconies per customer and 1..8 facades per balcony that
    // makePlan passes to distribute. Most impossible splits are therefore reported here in plain
    // words, before distribute can throw.
    if (!ok1 || !ok2 || !ok3 || !ok4 || customers < 1 || balconies < 0 || facades < 0)
        return fail(QStringLiteral("the counts and the seed must be whole numbers "
                                   "(at least one customer)"));
    if (balconies > 12 * qint64(customers))
        return fail(QStringLiteral("at most 12 balconies per customer"));
    if (facades < balconies || facades > 8 * qint64(balconies))
        return fail(QStringLiteral("each balcony gets 1 to 8 facades: --facades must lie "
                                   "between --balconies and 8 x --balconies"));
    // An existing path is refused before anything is written, so an earlier file at that path is
    // never touched.
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("%1 exists already; it is not overwritten").arg(path));

    // The plan draws from rng first and the rows then draw from the same stream. A given seed and
    // set of counts therefore yield the same contents with the same standard library.
    Rng rng(seed);
    Plan plan;
    try {
        // The plan is made before the file is created, so a split that cannot be made leaves no
        // file behind.
        plan = makePlan(customers, balconies, facades, rng);
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }

    QElapsedTimer clock;
    clock.start();
    Database::prepareEnvironment();
    try {
        createDatabase(path, true);
        // The upgrade and the settings row exactly as at a start of the program.
        TDM dm(path);
        // dm lives only inside this try block, so the data module is closed again before the bulk
        // connection below attaches to the file.
        if (!dm.IsOpen())
            return fail(dm.OpenError());
    } catch (const vc::Error &e) {
        return fail(e.message());
    }
    say(QStringLiteral("created %1 (%2 ms)").arg(path).arg(clock.elapsed()));

    const QDate firstOffer(2012, 1, 2);
    // span is the number of days in the whole range of offer dates. Each balcony's offer date is
    // placed along it in key order.
    const qint64 span = firstOffer.daysTo(QDate(2026, 11, 30));
    int specialBalkonId = 0, specialCariId = 0;
    try {
        Database db;
        db.attach(path, LocalDb::user(), LocalDb::password());
        // All rows go into one transaction, and nothing is committed until the loop has finished.
        db.startTransaction();
        Statement insCari(
            db, insertSql(QStringLiteral("CARI"),
                          {QStringLiteral("ID"), QStringLiteral("UNVAN"), QStringLiteral("YETKILI"),
                           QStringLiteral("TELEFON"), QStringLiteral("GSM"), QStringLiteral("FAKS"),
                           QStringLiteral("ADRES")}));
        Statement insBalkon(
            db, insertSql(QStringLiteral("BALKON"),
                          {QStringLiteral("ID"), QStringLiteral("CARIID"),
                           QStringLiteral("ACIKLAMA"), QStringLiteral("TEKLIFTARIHI"),
                           QStringLiteral("MONTAJTARIHI"), QStringLiteral("BALKONID")}));
        Statement insCephe(db, insertSql(QStringLiteral("CEPHE"), facadeColumns()));

        // These count the next keys. balkonId runs on across all customers, so b indexes
        // plan.facadesOf directly and b + 1 is the BALKON key.
        int balkonId = 0, cepheId = 0;
        QElapsedTimer progress;
        progress.start();
        for (int c = 0; c < customers; ++c) {
            const int cariId = c + 1;
            QVariantList row = makeCustomer(rng);
            // makeCustomer returns the card without its key, so the ID is put in front to match
            // the column list above.
            row.prepend(cariId);
            insCari.bindAll(row);
            insCari.execute();
            for (int k = 0; k < plan.balconiesOf[size_t(c)]; ++k) {
                const int b = balkonId++;
                const int facadeCount = plan.facadesOf[size_t(b)];
                // Offer dates grow with the balcony index and are shifted by up to 15 days either
                // way. With 150000 balconies, balcony 75000 lands about halfway through span. The
                // max(1, ...) keeps the divisor above zero.
                const QDate offer =
                    firstOffer.addDays(span * b / std::max(1, balconies) +
                                       std::uniform_int_distribution<int>(-15, 15)(rng));
                // A fresh look for each balcony: makeBalcony fills it, and every facade of this
                // balcony below reads it.
                BalconyLook look;
                insBalkon.bindAll(makeBalcony(b + 1, cariId, k + 1, offer, look, facadeCount, rng));
                insBalkon.execute();
                if (b == plan.specialBalcony) {
                    specialBalkonId = b + 1;
                    specialCariId = cariId;
                }
                for (int f = 0; f < facadeCount; ++f) {
                    // Facade keys count up across all balconies, while SIRANO restarts at 1 for
                    // each balcony.
                    insCephe.bindAll(makeFacade(++cepheId, b + 1, f + 1, facadeCount, look, rng));
                    insCephe.execute();
                }
            }
            // Reports at most about every 2 s, plus once after the last customer so that the final
            // counts always print.
            if (progress.elapsed() >= 2000 || c + 1 == customers) {
                progress.restart();
                say(QStringLiteral("CARI %1/%2  BALKON %3  CEPHE %4  (%5%, %6 s)")
                        .arg(cariId)
                        .arg(customers)
                        .arg(balkonId)
                        .arg(cepheId)
                        .arg(100 * qint64(cariId) / customers)
                        .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
            }
        }
        say(QStringLiteral("committing ..."));
        db.commit();
        db.detach();
    } catch (const vc::Error &e) {
        // A database error during filling deletes the half-written file.
        QFile::remove(path);
        return fail(e.message() + QStringLiteral(" (the unfinished file was removed)"));
    }
    say(QStringLiteral("done in %1 s: %2 customers, %3 balconies, %4 facades, %5 MB")
            .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
            .arg(customers)
            .arg(balconies)
            .arg(facades)
            .arg(QFileInfo(path).size() / (1024.0 * 1024.0), 0, 'f', 1));
    // specialBalkonId stays 0 when the plan had no special balcony. Keys start at 1, so 0 always
    // means none.
    if (specialBalkonId)
        say(QStringLiteral("balcony %1 of customer %2 has 8 facades")
                .arg(specialBalkonId)
                .arg(specialCariId));
    else
        say(QStringLiteral("note: too few rows for a customer with a balcony of 8 facades "
                           "among others; the balkon-open case will not run on this file"));
    return 0;
}
