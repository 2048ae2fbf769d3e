// verdalcam-cli: the program's work without windows, for batch runs, integration and
// benchmarks. Every subcommand exits 0 on success, 1 with the error text on stderr when the
// work fails, and 2 with the usage when the command line is wrong.
#include "app/Signals.h"
#include "catalogue/sync/MerkezKatalog.h"
#include "core/Bellek.h"
#include "design/Kanat.h"
#include "design/PanelList.h"
#include "design/db/HesapDM.h"
#include "drawing/RAL.h"
#include "drawing/db/CizimDM.h"
#include "drawing/db/MenfezDM.h"
#include "drawing/db/UsttenDM.h"
#include "production/cut/db/KesimDM.h"
#include "production/glass/db/CamSiparisiDM.h"
#include "production/report/db/KesimListesiDM.h"
#include "reports/cost/MaliyetSablonu.h"
#include "reports/cost/db/MaliyetDM.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/ReportCli.h"
#include "reports/engine/XlsxExport.h"
#include "reports/glass/db/CamRaporuDM.h"
#include "reports/offer/TeklifSablonu.h"
#include "reports/offer/db/TeklifDM.h"
#include "reports/order/SiparisDuzeni.h"
#include "reports/order/db/SiparisRaporuDM.h"
#include "store/Address.h"
#include "store/Columns.h"
#include "store/DMod.h"
#include "store/Schema.h"
#include "update/Guncelleme.h"

#include <QDate>
#include <QLocale>
#include <algorithm>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>

using namespace vc::store;
using vc::store::Table;

namespace {

// Every message and usage text goes through this one stream on stderr, built on first use. It
// buffers, so each path that prints an error flushes it before returning. Once a SIGTERM or SIGINT
// has arrived, batch signal handling points stderr at /dev/null, so anything written here after
// that is lost.
QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

// Results go through this one buffered stream on stdout, built on first use. Most paths flush it
// before returning, and some flush it just before an error is written to stderr so that the two
// stay in order on a shared terminal.
QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

// Prints the usage and returns 2, the exit code every subcommand uses for a wrong command line.
int usage() {
    err() << "Kullanım:\n"
             "  verdalcam-cli create --db DOSYA [--demo]   yeni veritabanı (demo katalogla)\n"
             "  verdalcam-cli open --db DOSYA              veritabanını aç, güncelle, kaydet\n"
             "  verdalcam-cli calc --db DOSYA --balcony ID [--system N] [--reset]\n"
             "  verdalcam-cli seals --db DOSYA --balcony ID --system N\n"
             "  verdalcam-cli draw --db DOSYA --balcony ID --system N --png ÇIKTI [--report]\n"
             "  verdalcam-cli draw --db DOSYA --balcony ID --system N --plan --png ÇIKTI"
             " [--angle A --left X --top Y]\n"
             "  verdalcam-cli click --db DOSYA --balcony ID --system N --x X --y Y [--tool TAG]"
             " [--double]\n"
             "  verdalcam-cli hole --db DOSYA --balcony ID --facade-pos N --from left|right"
             " --distance D [--diameter C] [--top T]\n"
             "  verdalcam-cli render --template DOSYA --data VERI.json [--var AD=İFADE]"
             " --pdf ÇIKTI [--xlsx ÇIKTI]\n"
             "  verdalcam-cli template --default order|glass|cost|offer|cutlist --out DOSYA\n"
             "  verdalcam-cli report order --db DOSYA --balcony ID [--pdf ÇIKTI] [--xlsx ÇIKTI]"
             " [--data-out DOSYA]\n"
             "  verdalcam-cli report cost --db DOSYA --balcony ID [--pdf ÇIKTI] [--xlsx ÇIKTI]"
             " [--data-out DOSYA]\n"
             "  verdalcam-cli cutplan --db DOSYA --balcony ID [--json ÇIKTI] [--pdf ÇIKTI]\n"
             "  verdalcam-cli report glass --db DOSYA --balcony ID [--pdf ÇIKTI] [--xlsx ÇIKTI]"
             " [--data-out VERI.json]\n"
             "  verdalcam-cli export glass --db DOSYA --balcony ID --csv ÇIKTI"
             " [--dxf-dir KLASÖR]\n"
             "  verdalcam-cli report offer --db DOSYA --balcony ID [--pdf ÇIKTI]"
             " [--data-out VERI.json]\n"
             "  verdalcam-cli sync pull|publish --db DOSYA --host H --port P --user U"
             " --password W [--database D]\n"
             "  verdalcam-cli update --dir KLASÖR [--host H] [--port P] [--user U]"
             " [--password W] DOSYA...\n";
    err().flush();
    return 2;
}

// Parsed command line. `command` is argument 1, `options` holds each `--key value` whose key was
// declared as taking a value, and `flags` holds every other `--key`. `error` is set at the first
// problem, after which nothing more is parsed.
struct Args {
    QString command;
    QHash<QString, QString> options;
    QSet<QString> flags;
    QString error;
};

// Element 0 is taken as the program name and never read. Example: {"cli", "calc", "--db", "x.gdb",
// "--reset"} with valued {"db"} gives command "calc", options {db: "x.gdb"} and flags {"reset"}. A
// repeated option keeps its last value, because QHash::insert overwrites.
Args parse(const QStringList &list, const QSet<QString> &valued) {
    Args a;
    // With no command the result has an empty `command` and no error; callers check for that and
    // print the usage.
    if (list.size() < 2)
        return a;
    // The command word is taken as it stands, even if it starts with "--".
    a.command = list[1];
    for (int i = 2; i < list.size(); ++i) {
        const QString &s = list[i];
        // Free arguments are not allowed, so the first word without "--" ends the parse with an
        // error. The update command reads its own arguments because its file names are free words.
        if (!s.startsWith(QStringLiteral("--"))) {
            a.error = QStringLiteral("Beklenmeyen bağımsız değişken: %1").arg(s);
            break;
        }
        const QString key = s.mid(2);
        // A valued key always takes the next element as its value, even when that element starts
        // with "--". For example, "--db --reset" sets db to "--reset".
        if (valued.contains(key)) {
            if (i + 1 >= list.size()) {
                a.error = QStringLiteral("%1 için değer eksik").arg(s);
                break;
            }
            a.options.insert(key, list[++i]);
        } else {
            // Whether a flag is allowed is left to the caller: several callers refuse any flag,
            // while others test for specific ones.
            a.flags.insert(key);
        }
    }
    return a;
}

// Exit code 1 for work that failed. The flush gets the text out before the process returns.
int fail(const QString &text) {
    err() << text << "\n";
    err().flush();
    return 1;
}

// Prints only the error's message() text.
int fail(const vc::Error &e) {
    return fail(e.message());
}

// A command line that cannot be run: the reason, then the usage; exit 2.
int usageError(const QString &text) {
    // No flush here, because usage() flushes the shared stream after it has added the usage text.
    err() << text << "\n";
    return usage();
}

// The data module on an existing database file; null after printing why it cannot be used.
std::unique_ptr<TDM> openDatabase(const QString &db) {
    // The engine's environment is prepared before any data module is built, here and in every
    // other path that opens a database.
    Database::prepareEnvironment();
    // A file on a server is looked for by the server; its answer is the message.
    if (!isServerAddress(db) && !QFileInfo::exists(db)) {
        // The existence check applies only to local files. A missing file is reported without
        // trying to attach, and the caller is left with exit code 1.
        fail(QStringLiteral("Veritabanı bulunamadı: %1").arg(db));
        return nullptr;
    }
    // The data module opens the database itself. When it fails, its own error text is printed and
    // the module is destroyed as the null is returned.
    auto dm = std::make_unique<TDM>(db);
    if (!dm->IsOpen()) {
        fail(dm->OpenError());
        return nullptr;
    }
    return dm;
}

// Makes the balcony current as opening it does: its customer, the balcony, its series.
void openBalcony(TDM &dm, const QString &id) {
    // The id must be a whole number: "12a" or an empty text is refused with the error below
    // instead of matching nothing.
    bool ok = false;
    const int balkonId = id.toInt(&ok);
    if (!ok)
        throw vc::Error(QStringLiteral("Geçersiz balkon numarası: %1").arg(id));
    Statement q(dm.db(), QStringLiteral("SELECT CARIID FROM BALKON WHERE ID = ?"));
    q.bind(0, balkonId);
    q.open();
    // When no row comes back, the customer id stays empty and the balcony is reported as not
    // found.
    const QString cariId = q.fetch() ? q.value(0).toString() : QString();
    // The statement is closed before the tables move their current rows.
    q.close();
    // The customer is located before the balcony. Because of short-circuiting, a failed customer
    // lookup skips the balcony lookup, and both failures give the same "not found" message with
    // the parsed number.
    if (cariId.isEmpty() || !dm.T_Cari->locate(vc::store::col::cari::ID, cariId) ||
        !dm.T_Balkon->locate(vc::store::col::balkon::ID, balkonId))
        throw vc::Error(QStringLiteral("Balkon bulunamadı: %1").arg(balkonId));
    // The balcony's series becomes current; the calculation refuses a series that is gone.
    vc::design::acikBalkonSerisi(dm);
}

// A command on one balcony: its options parsed (an unknown flag or a missing value is a usage
// error), the required options checked (named with their placeholders, e.g. "--db DOSYA"), the
// database opened and the balcony opened as "Seç" opens it, then `work`. Returns 0 when it is
// done, 1 when it fails (the error printed), 2 for a wrong command line.
int onBalcony(const QStringList &arguments, const QSet<QString> &valued,
              const QList<QPair<QString, QString>> &required,
              const std::function<void(TDM &, const Args &)> &work) {
    // Every option of these commands takes a value, so the parse refuses a bare word, and any flag
    // at all is refused just below.
    const Args a = parse(arguments, valued);
    if (!a.error.isEmpty())
        return usageError(a.error);
    // Unknown flags are listed in QSet order, so their order in the message may differ from the
    // command line.
    if (!a.flags.isEmpty())
        return usageError(
            QStringLiteral("Bilinmeyen seçenek: --%1").arg(a.flags.values().join(", --")));
    // The message names every required option, including the ones that were given. Example:
    // required db, balcony and csv with csv missing gives "--db DOSYA, --balcony ID ve --csv ÇIKTI
    // gerekli".
    QStringList names;
    bool missing = false;
    for (const auto &[option, placeholder] : required) {
        names << QStringLiteral("--%1 %2").arg(option, placeholder);
        // An option given with an empty value, such as --db "", counts as missing.
        missing = missing || a.options.value(option).isEmpty();
    }
    if (missing) {
        // The last name is taken off so that " ve " can join it after the comma-separated rest.
        // With a single required option, only that name is printed.
        const QString last = names.takeLast();
        return usageError((names.isEmpty() ? last : names.join(", ") + " ve " + last) + " gerekli");
    }
    // The data module lives until this function returns, so `work` may use it freely. Exceptions
    // other than vc::Error are not caught here.
    const std::unique_ptr<TDM> opened = openDatabase(a.options.value(QStringLiteral("db")));
    if (!opened)
        return 1;
    try {
        openBalcony(*opened, a.options.value(QStringLiteral("balcony")));
        // `work` receives the parsed Args so that it can read its own optional options, such as
        // --pdf.
        work(*opened, a);
    } catch (const vc::Error &e) {
        return fail(e);
    }
    // Output is flushed only on success. The failure paths have already written their text to
    // stderr.
    out().flush();
    return 0;
}

// Built once and shared by every command that needs only --db and --balcony. exportGlass appends
// its own --csv to a copy.
const QList<QPair<QString, QString>> &dbAndBalcony() {
    static const QList<QPair<QString, QString>> r = {
        {QStringLiteral("db"), QStringLiteral("DOSYA")},
        {QStringLiteral("balcony"), QStringLiteral("ID")}};
    return r;
}

// System numbers of the open balcony's facades, ascending.
QStringList systemsOf(TDM &dm) {
    // Every row of the facade table is fetched first, so fetchedCount covers all of them. The
    // distinct numbers are sorted as integers before they become text: the values 3, 1, 3, 10 give
    // "1", "3", "10" and not the text order "1", "10", "3".
    QList<int> numbers;
    dm.T_Cephe->fetchAll();
    const int c = dm.T_Cephe->fieldIndex(QStringLiteral("SISTEMNO"));
    for (int r = 0; r < dm.T_Cephe->fetchedCount(); ++r) {
        // A value that is not a number becomes 0 through toInt.
        const int n = dm.T_Cephe->valueAt(r, c).toInt();
        if (!numbers.contains(n))
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out;
}

// The default locale's decimal mark is passed to the calculation and report calls; a Turkish
// locale, for example, gives ','. An empty mark falls back to '.'.
QChar decimalSeparator() {
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QChar(u'.') : d[0];
}

// Multi-line panel values are put on one line, separated by spaces, so that each stays inside its
// own tab-separated column in the calc output.
QString spaced(const QString &lines) {
    return vc::design::PanelList::parseLines(lines).join(u' ');
}

// A press at picture pixel (x, y) of the design page's picture on "Çizim" with tool `tool`:
// the tool is written into the panel hit, the system recalculated from scratch and committed,
// as the window does. With `cift` the press is the first of a double click, after which the
// panel editor would open on the panel under the point in the redrawn map: its presets are
// printed on a second line.
int click(TDM &dm, const QString &system, const std::vector<vc::drawing::TCamPos> &camPos, int x,
          int y, int tool, bool cift) {
    // The press is looked up in the map of the drawing the caller has just made. A point outside
    // every panel prints "no panel" and still exits 0, because missing a panel is not an error.
    const int i = vc::drawing::CamPosBul(camPos, x, y);
    if (i < 0) {
        out() << "no panel\n";
        return 0;
    }
    // The hit entry is copied before the system is recalculated.
    const vc::drawing::TCamPos p = camPos[size_t(i)];
    // The returned column and value are printed only after the recalculation has succeeded.
    const vc::design::AracYazimi yazim = vc::design::kanatAraciYaz(dm, p.Cephe, p.Kanat, tool);
    try {
        // The recalculation with `true` starts the system from scratch, as the window does after a
        // tool is applied.
        vc::design::BalkonHesaplaDM(dm, system, true, decimalSeparator());
    } catch (const vc::Error &) {
        dm.IBTr.CommitRetaining(); // the click is stored, as the window stores it
        throw;
    }
    // CommitRetaining stores the work but keeps the transaction open, so the redraw below still
    // reads through the same data module.
    dm.IBTr.CommitRetaining();
    out() << yazim.kolon << '=' << yazim.deger << '\n';
    if (cift) {
        // The system is drawn again from the recalculated data, because the panels may have moved.
        // The same pixel is then looked up in the new map, and if it now hits nothing, no second
        // line is printed.
        const vc::drawing::CizimRenkleri renk = vc::drawing::cizimRenkleriOku(*dm.T_Cephe);
        const vc::drawing::CizimSonucu yeni =
            vc::drawing::CepheleriCiz(vc::drawing::cizimGirdisiOku(
                dm, system, renk.CamRengi, renk.ProfilRengi, vc::drawing::CizimHedefi::Ekran));
        const int j = vc::drawing::CamPosBul(yeni.CamPos, x, y);
        if (j >= 0) {
            const vc::drawing::TCamPos &q = yeni.CamPos[size_t(j)];
            // When the panel type has no preset, the optional is empty and both fields print "-".
            const std::optional<vc::design::KanatOnAyari> on = vc::design::kanatOnAyari(q.Tipi);
            // Type names indexed by the preset's kanatTipi value: 0, 1 or 2.
            static const char *const tipler[] = {"Kayar", "Açılır", "Sabit"};
            out() << "Kanat Düzelt: Cephe=" << q.Cephe << " Kanat=" << q.Kanat << " Tipi="
                  << (on ? QString::fromUtf8(tipler[on->kanatTipi]) : QStringLiteral("-"))
                  << " Yon=" << (on ? (on->sola ? "Sola" : "Sağa") : "-") << '\n';
        }
    }
    return 0;
}

// --- report cost ------------------------------------------------------------------------------
// "Maaliyet Hesapla" without windows: the balcony opened as "Seç" opens it, the material list
// built, the report prepared from "Maliyet.fr3" of the working directory (built-in layout
// without it), exported, and the data written as `render --data` reads it. Prints one line
// per row.
int reportCost(const QStringList &arguments) {
    // main passes the arguments from "report" on, so parse sees {"report", "cost", "--db", ...}:
    // "report" takes the place of the program name and "cost" becomes the command. The output
    // paths are optional, and each empty one is left to the report call.
    return onBalcony(arguments,
                     {QStringLiteral("db"), QStringLiteral("balcony"), QStringLiteral("pdf"),
                      QStringLiteral("xlsx"), QStringLiteral("data-out")},
                     dbAndBalcony(), [](TDM &dm, const Args &a) {
                         vc::reports::cost::maliyetRaporuCalistir(
                             dm,
                             {a.options.value(QStringLiteral("pdf")),
                              a.options.value(QStringLiteral("xlsx")),
                              a.options.value(QStringLiteral("data-out"))},
                             decimalSeparator(), out());
                     });
}

// --- cutplan ------------------------------------------------------------------------------------
// The bar-cut plan of a balcony: its material list's pieces read as "Maaliyet Hesapla" reads
// them, planned with the stored saw settings and the stock remnants of the balcony's colour, as
// "Kesim Planı" plans it. One line per profile: name, bars, lower bound, the material list's
// bars, unfit pieces; --json writes the whole plan, --pdf the cut list ("KesimListesi.fr3").
int cutPlan(const QStringList &arguments) {
    // main passes the whole argument list here, so the command parsed is "cutplan". --json and
    // --pdf are optional.
    return onBalcony(arguments,
                     {QStringLiteral("db"), QStringLiteral("balcony"), QStringLiteral("json"),
                      QStringLiteral("pdf")},
                     dbAndBalcony(), [](TDM &dm, const Args &a) {
                         vc::production::kesimPlaniKomutu(
                             dm, a.options.value(QStringLiteral("json")),
                             a.options.value(QStringLiteral("pdf")), decimalSeparator(), out());
                     });
}

// --- export glass -----------------------------------------------------------------------------
// "Cam Siparişi Dışa Aktar" without windows: the glass order CSV of the balcony and, with
// --dxf-dir, one DXF per holed pane. Prints what was written.
int exportGlass(const QStringList &arguments) {
    // Unlike the other balcony commands, --csv is required here, so it is added to the required
    // list. --dxf-dir stays optional.
    return onBalcony(arguments,
                     {QStringLiteral("db"), QStringLiteral("balcony"), QStringLiteral("csv"),
                      QStringLiteral("dxf-dir")},
                     dbAndBalcony() + QList<QPair<QString, QString>>{{QStringLiteral("csv"),
                                                                      QStringLiteral("ÇIKTI")}},
                     [](TDM &dm, const Args &a) {
                         // The result carries the CSV path, its row count, the number of panes and
                         // the list of DXF files written.
                         const vc::production::CamSiparisiSonucu r = vc::production::camSiparisiYaz(
                             dm, a.options.value(QStringLiteral("csv")),
                             a.options.value(QStringLiteral("dxf-dir")), decimalSeparator());
                         out() << r.Csv << ": " << r.SatirSayisi << " satır, " << r.CamAdedi
                               << " cam\n";
                         for (const QString &dxf : r.DxfDosyalari)
                             out() << dxf << "\n";
                     });
}

// --- report offer ------------------------------------------------------------------------------
// The offer sheet without windows: the balcony opened as "Seç" opens it, every system
// calculated and drawn, the material list priced from the price list, the sheet laid out from
// "Teklif.fr3" of the working directory (built-in layout without it), the PDF and the data
// written. Prints the priced lines, the totals and the page count.
int reportOffer(const QStringList &arguments) {
    return onBalcony(arguments,
                     {QStringLiteral("db"), QStringLiteral("balcony"), QStringLiteral("pdf"),
                      QStringLiteral("data-out")},
                     dbAndBalcony(), [](TDM &dm, const Args &a) {
                         // The sheet is dated with today's date and uses the local number format.
                         // The call returns the number of pages.
                         const int pages = vc::reports::offer::teklifRaporuCalistir(
                             dm,
                             {a.options.value(QStringLiteral("pdf")),
                              a.options.value(QStringLiteral("data-out"))},
                             vc::reports::offer::SayiBicimi::yerel(), QDate::currentDate(), out());
                         out() << pages << " pages\n";
                     });
}

// --- report order|glass|cost|offer: what the report buttons run, headless ---------------------

struct SheetOutput {
    // An empty member means that output was not asked for.
    QString pdf, xlsx, dataOut;
};

// Writes the prepared document and the prepared data where asked; prints the page count.
void writeSheet(vc::reports::Report &report, const QByteArray &json, const SheetOutput &o) {
    // Each output is written only when its path was given. All of them come from the same prepared
    // document, so the report must be prepared before this is called.
    if (!o.pdf.isEmpty())
        vc::reports::exportPdf(report.prepared(), o.pdf);
    if (!o.xlsx.isEmpty())
        vc::reports::exportXlsx(report.prepared(), o.xlsx);
    if (!o.dataOut.isEmpty()) {
        QFile f(o.dataOut);
        // A short write counts as a failure just as a failed open does. The file's own error text
        // goes with the message, and QFile closes the file when it goes out of scope.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(json) != json.size())
            throw vc::Error(QStringLiteral("Veri dosyası yazılamadı: %1").arg(o.dataOut),
                            f.errorString());
    }
    // The page count is printed even when no output file was asked for.
    out() << report.prepared().pages.size() << " pages\n";
}

// "Siparişi Yazdır": every system of the balcony recalculated, drawn for the report and
// prepared in turn, one document.
void reportOrder(TDM &dm, const SheetOutput &o) {
    // The system list and the colours are read once, before any calculation, from the facade row
    // that is current at that moment.
    const QStringList systems = systemsOf(dm);
    const vc::drawing::CizimRenkleri renk = vc::drawing::cizimRenkleriOku(*dm.T_Cephe);
    vc::reports::order::SiparisRaporu rapor(dm);
    const QChar sep = decimalSeparator();
    std::vector<vc::reports::order::SiparisVerisi> data;
    try {
        // The callback receives an index into `systems`. It recalculates that system without
        // resetting it and returns the picture drawn for the report, so the calculation and the
        // drawing happen inside the document preparation.
        data = vc::reports::order::siparisBelgesiHazirla(
            rapor, systems,
            [&](int i) {
                vc::design::BalkonHesaplaDM(dm, systems[i], false, sep);
                return vc::drawing::CepheleriCiz(
                           vc::drawing::cizimGirdisiOku(dm, systems[i], renk.CamRengi,
                                                        renk.ProfilRengi,
                                                        vc::drawing::CizimHedefi::Rapor))
                    .Resim;
            },
            false, sep);
    } catch (const vc::Error &) {
        // A failure part of the way through still commits, so the systems calculated before it
        // keep their results. The error then reaches onBalcony and becomes exit code 1.
        dm.IBTr.CommitRetaining(); // facades calculated before the failure keep their lists
        throw;
    }
    dm.IBTr.CommitRetaining();
    // The prepared data is turned into JSON by siparisJson, and that JSON is what --data-out
    // writes.
    writeSheet(rapor.rapor(), vc::reports::order::siparisJson(data), o);
}

using SheetCommand = void (*)(TDM &dm, const SheetOutput &o);

// One entry per sheet.
const QList<QPair<QString, SheetCommand>> &sheetCommands() {
    // Only "order" is listed, so "report order" is the only command that reaches runSheet. "report
    // cost", "report glass" and "report offer" are handled by their own branches in main.
    static const QList<QPair<QString, SheetCommand>> commands = {
        {QStringLiteral("order"), &reportOrder},
    };
    return commands;
}

// The arguments arrive from "report" on, so value(1) is the sheet's name. main calls this only
// after isSheet has accepted that name.
int runSheet(const QStringList &arguments) {
    // The pointer points into the static table, which lives as long as the process.
    const SheetCommand *command = nullptr;
    for (const auto &[name, c] : sheetCommands())
        if (name == arguments.value(1))
            command = &c;
    return onBalcony(arguments,
                     {QStringLiteral("db"), QStringLiteral("balcony"), QStringLiteral("pdf"),
                      QStringLiteral("xlsx"), QStringLiteral("data-out")},
                     dbAndBalcony(), [&](TDM &dm, const Args &a) {
                         (*command)(dm, {a.options.value(QStringLiteral("pdf")),
                                         a.options.value(QStringLiteral("xlsx")),
                                         a.options.value(QStringLiteral("data-out"))});
                     });
}

// Checks the same table as runSheet, so that main can send "report NAME" here before the general
// report handler below sees it.
bool isSheet(const QString &name) {
    for (const auto &[n, c] : sheetCommands())
        if (n == name)
            return true;
    return false;
}

} // namespace

int main(int argc, char *argv[]) {
    vc::bellekAyarla();
    vc::app::installBatchSignalHandling(); // SIGTERM, SIGINT: roll back, message, exit 1
    // Headless: pictures are drawn off screen, no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QT_QPA_PLATFORM is read when the application object is built, so it has to be set before
    // this line. A value the user has already set is kept.
    QGuiApplication app(argc, argv);
    // Qt's own command-line options have been removed from this list.
    const QStringList arguments = QCoreApplication::arguments();
    // The order of these checks matters. "report cost", "report offer", "report order" and "report
    // glass" must be matched before the general report handler further down, which takes "report"
    // followed by any other word.
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("report") &&
        arguments[2] == QLatin1String("cost"))
        return reportCost(arguments.mid(1));
    // The whole list is passed, so "cutplan" is parsed as the command.
    if (arguments.value(1) == QLatin1String("cutplan"))
        return cutPlan(arguments);
    if (arguments.value(1) == QLatin1String("export") &&
        arguments.value(2) == QLatin1String("glass"))
        return exportGlass(arguments.mid(1));
    if (arguments.value(1) == QLatin1String("report") &&
        arguments.value(2) == QLatin1String("offer"))
        return reportOffer(arguments.mid(1));
    // Both streams are flushed here, because onBalcony flushes stdout only on success and usage
    // errors may leave text in the buffers.
    if (arguments.value(1) == QLatin1String("report") && isSheet(arguments.value(2))) {
        const int code = runSheet(arguments.mid(1));
        out().flush();
        err().flush();
        return code;
    }
    // --- report glass: the glass list as "Cam Ölçüleri Yazdır" prepares it -------------------
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("report") &&
        arguments[2] == QLatin1String("glass")) {
        // The list is rebuilt from the program name and the arguments from "glass" on, so "glass"
        // becomes the command. Example: {prog, "report", "glass", "--db", "f"} becomes {prog,
        // "glass", "--db", "f"}.
        const Args g =
            parse(QStringList{arguments[0]} + arguments.mid(2),
                  {QStringLiteral("db"), QStringLiteral("balcony"), QStringLiteral("pdf"),
                   QStringLiteral("xlsx"), QStringLiteral("data-out")});
        if (!g.error.isEmpty())
            return usageError(g.error);
        // Only the first unknown flag is named, unlike onBalcony, which names them all.
        if (!g.flags.isEmpty())
            return usageError(QStringLiteral("Bilinmeyen seçenek: --%1").arg(*g.flags.begin()));
        const QString db = g.options.value(QStringLiteral("db"));
        if (db.isEmpty() || g.options.value(QStringLiteral("balcony")).isEmpty())
            return usageError(QStringLiteral("--db DOSYA ve --balcony ID gerekli"));
        const std::unique_ptr<TDM> opened = openDatabase(db);
        if (!opened)
            return 1;
        TDM &dm = *opened;
        try {
            openBalcony(dm, g.options.value(QStringLiteral("balcony")));
            // Returns the number of pages. The PDF, XLSX and data paths may each be empty.
            const int pages = vc::reports::camRaporuYaz(
                dm,
                {g.options.value(QStringLiteral("pdf")), g.options.value(QStringLiteral("xlsx")),
                 g.options.value(QStringLiteral("data-out"))},
                decimalSeparator());
            out() << pages << " pages\n";
        } catch (const vc::Error &e) {
            return fail(e);
        }
        return 0;
    }
    // --- sync pull|publish: the central catalogue (start-up pull, "Güncelle") ----------------
    if (arguments.size() >= 2 && arguments[1] == QLatin1String("sync")) {
        // The direction is checked before any option is parsed, so a wrong word is reported even
        // when the other options are also wrong.
        const QString yon = arguments.value(2);
        if (yon != QLatin1String("pull") && yon != QLatin1String("publish"))
            return usageError(QStringLiteral("sync pull ya da sync publish yazın"));
        const Args s =
            parse(QStringList{arguments[0]} + arguments.mid(2),
                  {QStringLiteral("db"), QStringLiteral("host"), QStringLiteral("port"),
                   QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("database")});
        if (!s.error.isEmpty())
            return usageError(s.error);
        if (!s.flags.isEmpty())
            return usageError(QStringLiteral("Bilinmeyen seçenek: --%1").arg(*s.flags.begin()));
        const QString db = s.options.value(QStringLiteral("db"));
        // Start from the defaults; each option that is given replaces its field.
        vc::catalogue::sync::Baglanti b = vc::catalogue::sync::varsayilanBaglanti();
        b.host = s.options.value(QStringLiteral("host"), b.host);
        bool portOk = true;
        // The port is parsed only when it is given. Text that is not a number sets portOk to false
        // and gives a usage error.
        if (s.options.contains(QStringLiteral("port")))
            b.port = s.options.value(QStringLiteral("port")).toInt(&portOk);
        b.database = s.options.value(QStringLiteral("database"), b.database);
        b.user = s.options.value(QStringLiteral("user"), b.database);
        b.password = s.options.value(QStringLiteral("password"), b.password);
        // Example: "--port abc" or "--port 0" both end here with exit code 2, before the database
        // is opened.
        if (db.isEmpty() || b.host.isEmpty() || !portOk || b.port <= 0)
            return usageError(
                QStringLiteral("--db DOSYA, --host H ve geçerli bir --port P gerekli"));
        const std::unique_ptr<TDM> opened = openDatabase(db);
        if (!opened)
            return 1;
        TDM &dm = *opened;
        try {
            if (yon == QLatin1String("pull")) {
                // cek reports whether anything was copied. Either way, the local version is
                // printed afterwards.
                const bool copied = vc::catalogue::sync::cek(dm, b);
                out() << (copied ? "pulled, version " : "up to date, version ")
                      << vc::catalogue::sync::yerelVersiyon(dm) << "\n";
            } else {
                // Prints the counts of published series and covers, the refused items and the
                // central version after publishing.
                const auto r = vc::catalogue::sync::yayinla(dm, b);
                out() << "published " << r.seri << " series, " << r.kapak << " covers, "
                      << r.reddedilen << " refused; central version " << r.yeniVersiyon << "\n";
            }
        } catch (const vc::Error &e) {
            return fail(e);
        }
        return 0;
    }
    // --- update: the files the server has newer than the folder's copies (nothing is started)
    if (arguments.value(1) == QLatin1String("update")) {
        // The update command reads its own arguments because its file names are free words, which
        // parse refuses. Options and file names may be mixed: "update --dir /x a.exe --host h
        // b.dll" gives dir "/x" and the files a.exe and b.dll.
        vc::update::FtpAyarlari ayar = vc::update::varsayilanAyarlar();
        QString dir;
        QStringList dosyalar;
        const QStringList valued = {"dir", "host", "port", "user", "password"};
        for (int i = 2; i < arguments.size(); ++i) {
            const QString &s = arguments[i];
            if (!s.startsWith(QStringLiteral("--"))) {
                dosyalar << s;
                continue;
            }
            const QString key = s.mid(2);
            // Every option here takes a value, so any unknown word starting with "--", including a
            // would-be flag, is a usage error.
            if (!valued.contains(key))
                return usageError(QStringLiteral("Bilinmeyen seçenek: %1").arg(s));
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("%1 için değer eksik").arg(s));
            const QString v = arguments[++i];
            if (key == QLatin1String("dir"))
                dir = v;
            else if (key == QLatin1String("host"))
                ayar.host = v;
            else if (key == QLatin1String("user"))
                ayar.user = v;
            else if (key == QLatin1String("password"))
                ayar.password = v;
            else {
                bool ok = false;
                ayar.port = v.toInt(&ok);
                // The port must be a number from 1 to 65535. "0", "70000" and "abc" are all
                // refused with exit code 2.
                if (!ok || ayar.port <= 0 || ayar.port > 65535)
                    return usageError(QStringLiteral("Geçersiz port: %1").arg(v));
            }
        }
        if (dir.isEmpty() || dosyalar.isEmpty())
            return usageError(QStringLiteral("--dir KLASÖR ve en az bir dosya adı gerekli"));
        // The host may come from the defaults, so it is checked only after all options have been
        // read.
        if (ayar.host.isEmpty())
            return usageError(QStringLiteral("Güncelleme sunucusu tanımlı değil: --host verin"));
        // A missing folder means the work failed (exit code 1), not that the command line was
        // wrong.
        if (!QFileInfo(dir).isDir())
            return fail(QStringLiteral("Klasör bulunamadı: %1").arg(dir));
        vc::update::FtpIstemci istemci(ayar);
        // One connection is opened and all files are fetched over it, one after another.
        if (!istemci.baglan())
            return fail(QStringLiteral("Güncelleme sunucusuna bağlanılamadı (%1:%2): %3")
                            .arg(ayar.host)
                            .arg(ayar.port)
                            .arg(istemci.sonHata()));
        for (const QString &dosya : dosyalar) {
            try {
                // false means either "no newer copy" or a dropped connection. The connection state
                // tells the two apart, and a dropped connection stops the remaining files with
                // exit code 1.
                const bool alindi = vc::update::dosyaAktar(istemci, dir, dosya);
                if (!alindi && !istemci.bagli())
                    return fail(QStringLiteral("Güncelleme sunucusuyla bağlantı koptu: %1")
                                    .arg(istemci.sonHata()));
                out() << dosya << (alindi ? ": indirildi\n" : ": sunucuda daha yeni kopya yok\n");
            } catch (const vc::Error &e) {
                // Lines already printed for earlier files are flushed before the error goes to
                // stderr.
                out().flush();
                return fail(e);
            }
        }
        out().flush();
        return 0;
    }
    // Report templates: "render" and "template" (also accepted after the word "report").
    const bool reportWord = arguments.size() >= 2 && arguments[1] == QLatin1String("report");
    if (arguments.size() >= 2 && (reportWord || arguments[1] == QLatin1String("render") ||
                                  arguments[1] == QLatin1String("template"))) {
        // The table maps each name accepted by "template --default" to the function that gives its
        // built-in layout.
        const int code = vc::reports::runReportCommand(
            arguments.mid(reportWord ? 2 : 1), out(), err(),
            {{QStringLiteral("order"), vc::reports::order::siparisDuzeni},
             {QStringLiteral("cost"), vc::reports::cost::maliyetSablonu},
             {QStringLiteral("glass"), vc::reports::camRaporuVarsayilan},
             {QStringLiteral("offer"), vc::reports::offer::teklifSablonu},
             {QStringLiteral("cutlist"), vc::production::kesimListesiVarsayilan}});
        out().flush();
        err().flush();
        return code;
    }
    // All the remaining commands share one set of valued options, so an option that belongs to
    // another command is accepted silently. Words such as --demo, --reset, --plan, --report and
    // --double arrive as flags.
    const Args a = parse(
        arguments, {QStringLiteral("db"), QStringLiteral("balcony"), QStringLiteral("system"),
                    QStringLiteral("png"),
                    // click
                    QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("tool"),
                    // hole (--top is also the plan view's top offset)
                    QStringLiteral("facade-pos"), QStringLiteral("from"),
                    QStringLiteral("distance"), QStringLiteral("diameter"), QStringLiteral("top"),
                    // plan view
                    QStringLiteral("angle"), QStringLiteral("left")});
    // Checked before the parse error, so running with no arguments at all prints only the usage.
    if (a.command.isEmpty())
        return usage();
    if (!a.error.isEmpty())
        return usageError(a.error);
    const QString db = a.options.value(QStringLiteral("db"));
    // Every remaining command needs --db, so an unknown command without --db gets this message,
    // while an unknown command with --db reaches the usage at the end.
    if (db.isEmpty())
        return usageError(QStringLiteral("--db DOSYA gerekli"));
    Database::prepareEnvironment();

    if (a.command == QLatin1String("create")) {
        try {
            // The second argument asks for the demo catalogue. A failure is printed as its message
            // text with exit code 1.
            createDatabase(db, a.flags.contains(QStringLiteral("demo")));
        } catch (const vc::Error &e) {
            return fail(e.message());
        }
        if (a.flags.contains(QStringLiteral("demo"))) {
            // Run the start-up once so the file is ready to use (CONTALI default).
            TDM dm(db);
            // The data module is destroyed when this block ends, which closes the database before
            // the path is printed.
            if (!dm.IsOpen())
                return fail(dm.OpenError());
        }
        // A local file is printed as an absolute path, while a server address is printed as it was
        // given.
        out() << (isServerAddress(db) ? db : QFileInfo(db).absoluteFilePath()) << "\n";
        return 0;
    }
    if (a.command == QLatin1String("open")) {
        const std::unique_ptr<TDM> opened = openDatabase(db);
        if (!opened)
            return 1;
        TDM &dm = *opened;
        try {
            // Opening the data module brings the database up to date, and the commit stores that;
            // "open" prints nothing when it succeeds.
            dm.IBTr.CommitRetaining();
        } catch (const vc::Error &e) {
            return fail(e.message());
        }
        return 0;
    }
    // hole: a vent hole placed and stored as "Delik Aç" does it, then the facade's system
    // recalculated; prints the panel and the distance inside it.
    if (a.command == QLatin1String("hole")) {
        const QString balcony = a.options.value(QStringLiteral("balcony"));
        const QString from = a.options.value(QStringLiteral("from"));
        bool posOk = false;
        // A missing or non-numeric --facade-pos gives posOk false, because toInt of an empty text
        // fails.
        const int cepheNo = a.options.value(QStringLiteral("facade-pos")).toInt(&posOk);
        if (balcony.isEmpty())
            return usageError(QStringLiteral("--balcony ID gerekli"));
        if (!posOk)
            return usageError(
                QStringLiteral("--facade-pos N gerekli: cephenin balkondaki sırası (1, 2, ...)"));
        if (from != QLatin1String("left") && from != QLatin1String("right"))
            return usageError(QStringLiteral("--from left veya --from right gerekli"));
        // The distance is only checked to be present. Its text is passed on as it stands, together
        // with the locale's decimal mark.
        if (!a.options.contains(QStringLiteral("distance")))
            return usageError(QStringLiteral("--distance D gerekli (mm)"));
        const std::unique_ptr<TDM> opened = openDatabase(db);
        if (!opened)
            return 1;
        TDM &dm = *opened;
        try {
            openBalcony(dm, balcony);
            vc::drawing::MenfezGirdisi girdi;
            girdi.CepheNo = cepheNo;
            girdi.Yon = from == QLatin1String("left") ? vc::drawing::MenfezYonu::Soldan
                                                      : vc::drawing::MenfezYonu::Sagdan;
            girdi.Uzaklik = a.options.value(QStringLiteral("distance"));
            // A diameter of 120 and a top distance of 300 are used when those options are not
            // given.
            girdi.Cap = a.options.value(QStringLiteral("diameter"), QStringLiteral("120"));
            girdi.UstMesafe = a.options.value(QStringLiteral("top"), QStringLiteral("300"));
            const vc::drawing::MenfezKaydi k = vc::drawing::delikAc(dm, girdi, decimalSeparator());
            out() << "KANATID=" << k.KANATID << " SOLMESAFE=" << k.SOLMESAFE << '\n';
        } catch (const vc::Error &e) {
            return fail(e);
        }
        return 0;
    }
    if (a.command == QLatin1String("calc") || a.command == QLatin1String("seals") ||
        a.command == QLatin1String("draw") || a.command == QLatin1String("click")) {
        // The database is opened before the remaining options are checked, so a missing or
        // unopenable database is reported first, with exit code 1.
        const std::unique_ptr<TDM> opened = openDatabase(db);
        if (!opened)
            return 1;
        TDM &dm = *opened;
        const QString balcony = a.options.value(QStringLiteral("balcony"));
        const QString system = a.options.value(QStringLiteral("system"));
        if (balcony.isEmpty())
            return usageError(QStringLiteral("--balcony ID gerekli"));
        // Only calc may leave out --system; it then calculates every system of the balcony.
        if (a.command != QLatin1String("calc") && system.isEmpty())
            return usageError(QStringLiteral("--system N gerekli"));
        const QString png = a.options.value(QStringLiteral("png"));
        if (a.command == QLatin1String("draw") && png.isEmpty())
            return usageError(QStringLiteral("--png ÇIKTI gerekli"));
        // toolOk starts as true, so leaving out --tool is valid and gives tool 0. x and y have no
        // such default and must parse.
        bool xOk = false, yOk = false, toolOk = true;
        const int clickX = a.options.value(QStringLiteral("x")).toInt(&xOk);
        const int clickY = a.options.value(QStringLiteral("y")).toInt(&yOk);
        const QString toolText = a.options.value(QStringLiteral("tool"));
        const int tool = toolText.isEmpty() ? 0 : toolText.toInt(&toolOk);
        if (a.command == QLatin1String("click") && (!xOk || !yOk || !toolOk))
            return usageError(QStringLiteral("--x X --y Y (tam sayı) ve isteğe bağlı --tool TAG "
                                             "gerekli"));
        // draw --plan: the plan view's slider positions.
        const bool plan =
            a.command == QLatin1String("draw") && a.flags.contains(QStringLiteral("plan"));
        vc::drawing::PlanAyarlari planAyari;
        try {
            // The plan settings are read before the balcony is opened. Any vc::Error raised by
            // reading them counts as a wrong command line and gives exit code 2.
            if (plan)
                planAyari = vc::drawing::planAyarlariOku(a.options.value(QStringLiteral("angle")),
                                                         a.options.value(QStringLiteral("left")),
                                                         a.options.value(QStringLiteral("top")));
        } catch (const vc::Error &e) {
            return usageError(e.text());
        }
        try {
            openBalcony(dm, balcony);
            const QStringList balconySystems = systemsOf(dm);
            // A system number the balcony does not have is refused, and the message lists the
            // numbers it does have, or says it has no facades.
            if (!system.isEmpty() && !balconySystems.contains(system))
                throw vc::Error(
                    QStringLiteral("Balkon %1 içinde %2 numaralı sistem yok (sistemler: "
                                   "%3).")
                        .arg(balcony, system,
                             balconySystems.isEmpty() ? QStringLiteral("hiç cephe yok")
                                                      : balconySystems.join(u',')));
            if (plan) {
                // The plan view reads the stored facades; nothing is recalculated or stored.
                // One line per facade: ID, direction, start point, end point.
                for (const vc::drawing::PlanCephesiIzi &iz :
                     vc::drawing::usttenGorunumPngYaz(dm, system, planAyari, png).Izler)
                    out() << iz.CepheId << '\t' << iz.XAci << '\t' << iz.Baslangic.x() << ','
                          << iz.Baslangic.y() << '\t' << iz.Bitis.x() << ',' << iz.Bitis.y()
                          << '\n';
                return 0;
            }
            // With no --system, every system of the balcony is calculated in ascending order.
            const QStringList systems = system.isEmpty() ? balconySystems : QStringList{system};
            // Only calc honours --reset. draw, seals and click recalculate without resetting
            // before they read or draw.
            const bool reset =
                a.command == QLatin1String("calc") && a.flags.contains(QStringLiteral("reset"));
            for (const QString &s : systems) {
                try {
                    // A failure in one system stops the loop. The commit before the rethrow keeps
                    // the results of the systems already calculated.
                    vc::design::BalkonHesaplaDM(dm, s, reset, decimalSeparator());
                } catch (const vc::Error &) {
                    dm.IBTr.CommitRetaining(); // facades stored before the failure keep them
                    throw;
                }
            }
            dm.IBTr.CommitRetaining();

            if (a.command == QLatin1String("calc")) {
                // Only facades of the systems calculated here are printed, one tab-separated line
                // each: ID, system, pane lengths, base lengths and the pane total.
                for (const vc::design::CepheRow &c : vc::design::cepheleriOku(*dm.T_Cephe)) {
                    if (!systems.contains(c.SISTEMNO))
                        continue;
                    out() << c.ID << '\t' << c.SISTEMNO << '\t' << spaced(c.CAMUZUNLUK) << '\t'
                          << spaced(c.BAZAUZUNLUK) << '\t' << c.CAMTOPLAM << '\n';
                }
                return 0;
            }
            if (a.command == QLatin1String("seals")) {
                // The seal lines and the handle line are printed even when the result holds an
                // error. The error then makes the exit code 1.
                const vc::design::FitilResult r = vc::design::GetFitilBilgileriDM(dm, system);
                for (const QString &line : r.Fitil)
                    out() << line << '\n';
                out() << "Kulp=" << r.Kulp << '\n';
                // stdout is flushed before fail writes to stderr, so the lines come out before the
                // error text.
                out().flush();
                return r.ok() ? 0 : fail(*r.hata);
            }
            // draw: colours from the facade the calculation left current.
            const vc::drawing::CizimRenkleri renk = vc::drawing::cizimRenkleriOku(*dm.T_Cephe);
            const vc::drawing::CizimGirdisi girdi = vc::drawing::cizimGirdisiOku(
                dm, system, renk.CamRengi, renk.ProfilRengi,
                a.flags.contains(QStringLiteral("report")) ? vc::drawing::CizimHedefi::Rapor
                                                           : vc::drawing::CizimHedefi::Ekran);
            // Drawn for the screen by default, or as the report draws it with --report. click uses
            // this same drawing to find the panel that was pressed.
            const vc::drawing::CizimSonucu sonuc = vc::drawing::CepheleriCiz(girdi);
            if (a.command == QLatin1String("click"))
                return click(dm, system, sonuc.CamPos, clickX, clickY, tool,
                             a.flags.contains(QStringLiteral("double")));
            // A PNG that cannot be written gives exit code 1, and no panel lines are printed.
            if (!sonuc.Resim.save(png, "PNG"))
                return fail(QStringLiteral("Resim yazılamadı: %1").arg(png));
            // One tab-separated line per panel in the drawing's map: facade, panel, panel count,
            // type, arm, length, the change mark, then the rectangle's left, top, right and
            // bottom.
            for (const vc::drawing::TCamPos &p : sonuc.CamPos)
                out() << p.Cephe << '\t' << p.Kanat << '\t' << p.ToplamKanat << '\t' << p.Tipi
                      << '\t' << p.Kol << '\t' << p.Uzunluk << '\t' << p.KanatDegistir << '\t'
                      << p.R.Left << '\t' << p.R.Top << '\t' << p.R.Right << '\t' << p.R.Bottom
                      << '\n';
            out() << "AcilirKanat=" << sonuc.AcilirKanat << '\n';
        } catch (const vc::Error &e) {
            // For draw and click the error is passed through HesapHatasi before it is printed.
            // calc and seals print the error as it is.
            return fail(a.command == QLatin1String("draw") || a.command == QLatin1String("click")
                            ? vc::design::HesapHatasi(e)
                            : e);
        }
        return 0;
    }
    // An unknown command that was given --db ends with the usage and exit code 2.
    return usage();
}
