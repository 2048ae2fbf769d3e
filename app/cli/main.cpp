// verdalcam-cli: the program's work without windows, for batch runs, integration and
// benchmarks. Every subcommand exits 0 on success and 1 with the error text on stderr.
#include "app/Signals.h"
#include "design/PanelList.h"
#include "design/db/HesapDM.h"
#include "drawing/RAL.h"
#include "drawing/db/CizimDM.h"
#include "reports/engine/ReportCli.h"
#include "store/DMod.h"
#include "store/Schema.h"

#include <QLocale>
#include <algorithm>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>

using namespace vc::store;
using vc::store::Table;

namespace {

QTextStream &err() {
    static QTextStream s(stderr);
    return s;
}

QTextStream &out() {
    static QTextStream s(stdout);
    return s;
}

int usage() {
    err() << "Kullanım:\n"
             "  verdalcam-cli create --db DOSYA [--demo]   yeni veritabanı (demo katalogla)\n"
             "  verdalcam-cli open --db DOSYA              veritabanını aç, güncelle, kaydet\n"
             "  verdalcam-cli calc --db DOSYA --balcony ID [--system N] [--reset]\n"
             "  verdalcam-cli seals --db DOSYA --balcony ID --system N\n"
             "  verdalcam-cli draw --db DOSYA --balcony ID --system N --png ÇIKTI [--report]\n"
             "  verdalcam-cli render --template DOSYA --data VERI.json [--var AD=İFADE]"
             " --pdf ÇIKTI [--xlsx ÇIKTI]\n"
             "  verdalcam-cli template --default order|glass|cost --out DOSYA\n";
    err().flush();
    return 2;
}

struct Args {
    QString command;
    QHash<QString, QString> options;
    QSet<QString> flags;
    QString error;
};

Args parse(const QStringList &list, const QSet<QString> &valued) {
    Args a;
    if (list.size() < 2)
        return a;
    a.command = list[1];
    for (int i = 2; i < list.size(); ++i) {
        const QString &s = list[i];
        if (!s.startsWith(QStringLiteral("--"))) {
            a.error = QStringLiteral("Beklenmeyen bağımsız değişken: %1").arg(s);
            break;
        }
        const QString key = s.mid(2);
        if (valued.contains(key)) {
            if (i + 1 >= list.size()) {
                a.error = QStringLiteral("%1 için değer eksik").arg(s);
                break;
            }
            a.options.insert(key, list[++i]);
        } else {
            a.flags.insert(key);
        }
    }
    return a;
}

int fail(const QString &text) {
    err() << text << "\n";
    err().flush();
    return 1;
}

// Makes the balcony current as opening it does: its customer, the balcony, its series.
QString openBalcony(TDM &dm, const QString &id) {
    bool ok = false;
    const int balkonId = id.toInt(&ok);
    if (!ok)
        return QStringLiteral("Geçersiz balkon numarası: %1").arg(id);
    const QString cariId =
        dm.ExecSQL(QStringLiteral("SELECT CARIID FROM BALKON WHERE ID = %1").arg(balkonId));
    const QString seriId =
        dm.ExecSQL(QStringLiteral("SELECT BALKONID FROM BALKON WHERE ID = %1").arg(balkonId));
    if (cariId.isEmpty() || !dm.T_Cari->locate(QStringLiteral("ID"), cariId) ||
        !dm.T_Balkon->locate(QStringLiteral("ID"), balkonId))
        return QStringLiteral("Balkon bulunamadı: %1").arg(balkonId);
    if (!seriId.isEmpty())
        dm.T_Seri->locate(QStringLiteral("ID"), seriId);
    return {};
}

// System numbers of the open balcony's facades, ascending.
QStringList systemsOf(TDM &dm) {
    QList<int> numbers;
    dm.T_Cephe->fetchAll();
    const int c = dm.T_Cephe->fieldIndex(QStringLiteral("SISTEMNO"));
    for (int r = 0; r < dm.T_Cephe->fetchedCount(); ++r) {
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

QChar decimalSeparator() {
    const QString d = QLocale().decimalPoint();
    return d.isEmpty() ? QChar(u'.') : d[0];
}

QString spaced(const QString &lines) {
    return vc::PanelList::parseLines(lines).join(u' ');
}

} // namespace

int main(int argc, char *argv[]) {
    vc::app::installBatchSignalHandling(); // SIGTERM, SIGINT: roll back, message, exit 1
    // Headless: pictures are drawn off screen, no display needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Report templates: "render" and "template" (also accepted after the word "report").
    const bool reportWord = arguments.size() >= 2 && arguments[1] == QLatin1String("report");
    if (arguments.size() >= 2 && (reportWord || arguments[1] == QLatin1String("render") ||
                                  arguments[1] == QLatin1String("template"))) {
        const int code =
            vc::reports::runReportCommand(arguments.mid(reportWord ? 2 : 1), out(), err());
        out().flush();
        err().flush();
        return code;
    }
    const Args a = parse(arguments, {QStringLiteral("db"), QStringLiteral("balcony"),
                                     QStringLiteral("system"), QStringLiteral("png")});
    if (a.command.isEmpty())
        return usage();
    if (!a.error.isEmpty())
        return fail(a.error);
    const QString db = a.options.value(QStringLiteral("db"));
    if (db.isEmpty())
        return fail(QStringLiteral("--db DOSYA gerekli"));
    Database::prepareEnvironment();

    if (a.command == QLatin1String("create")) {
        try {
            createDatabase(db, a.flags.contains(QStringLiteral("demo")));
        } catch (const vc::Error &e) {
            return fail(e.message());
        }
        if (a.flags.contains(QStringLiteral("demo"))) {
            // Run the start-up once so the file is ready to use (CONTALI default).
            TDM dm(db);
            if (!dm.IsOpen())
                return fail(dm.OpenError());
        }
        out() << QFileInfo(db).absoluteFilePath() << "\n";
        return 0;
    }
    if (a.command == QLatin1String("open")) {
        if (!QFileInfo::exists(db))
            return fail(QStringLiteral("Veritabanı bulunamadı: %1").arg(db));
        TDM dm(db);
        if (!dm.IsOpen())
            return fail(dm.OpenError());
        try {
            dm.IBTr.CommitRetaining();
        } catch (const vc::Error &e) {
            return fail(e.message());
        }
        return 0;
    }
    if (a.command == QLatin1String("calc") || a.command == QLatin1String("seals") ||
        a.command == QLatin1String("draw")) {
        if (!QFileInfo::exists(db))
            return fail(QStringLiteral("Veritabanı bulunamadı: %1").arg(db));
        TDM dm(db);
        if (!dm.IsOpen())
            return fail(dm.OpenError());
        const QString balcony = a.options.value(QStringLiteral("balcony"));
        const QString system = a.options.value(QStringLiteral("system"));
        if (balcony.isEmpty())
            return fail(QStringLiteral("--balcony ID gerekli"));
        if (a.command != QLatin1String("calc") && system.isEmpty())
            return fail(QStringLiteral("--system N gerekli"));
        const QString opened = openBalcony(dm, balcony);
        if (!opened.isEmpty())
            return fail(opened);
        const QStringList systems = system.isEmpty() ? systemsOf(dm) : QStringList{system};
        const bool reset =
            a.command == QLatin1String("calc") && a.flags.contains(QStringLiteral("reset"));
        for (const QString &s : systems) {
            const QString error = vc::design::BalkonHesaplaDM(dm, s, reset, decimalSeparator());
            if (!error.isEmpty()) {
                dm.IBTr.CommitRetaining(); // facades stored before the failure keep their lists
                return fail(error);
            }
        }
        dm.IBTr.CommitRetaining();

        if (a.command == QLatin1String("calc")) {
            Table &t = *dm.T_Cephe;
            for (int r = 0; r < t.fetchedCount(); ++r) {
                auto v = [&](const char *f) {
                    return t.valueAt(r, t.fieldIndex(QLatin1String(f))).toString();
                };
                if (!systems.contains(v("SISTEMNO")))
                    continue;
                out() << v("ID") << '\t' << v("SISTEMNO") << '\t' << spaced(v("CAMUZUNLUK")) << '\t'
                      << spaced(v("BAZAUZUNLUK")) << '\t' << v("CAMTOPLAM") << '\n';
            }
            return 0;
        }
        if (a.command == QLatin1String("seals")) {
            const vc::FitilResult r = vc::design::GetFitilBilgileriDM(dm, system);
            for (const QString &line : r.Fitil)
                out() << line << '\n';
            out() << "Kulp=" << r.Kulp << '\n';
            out().flush();
            return r.ok() ? 0 : fail(r.error);
        }
        // draw: colours from the facade the calculation left current.
        const QString png = a.options.value(QStringLiteral("png"));
        if (png.isEmpty())
            return fail(QStringLiteral("--png ÇIKTI gerekli"));
        const vc::CizimRenkleri renk =
            vc::CizimRenkleriBul(dm.T_Cephe->asString(QStringLiteral("CAMRENGI")),
                                 dm.T_Cephe->asString(QStringLiteral("SISTEM")),
                                 dm.T_Cephe->asString(QStringLiteral("RAL")));
        try {
            const vc::CizimGirdisi girdi = vc::drawing::cizimGirdisiOku(
                dm, system, renk.CamRengi, renk.ProfilRengi,
                a.flags.contains(QStringLiteral("report")) ? vc::CizimHedefi::Rapor
                                                           : vc::CizimHedefi::Ekran);
            const vc::CizimSonucu sonuc = vc::CepheleriCiz(girdi);
            if (!sonuc.Resim.save(png, "PNG"))
                return fail(QStringLiteral("Resim yazılamadı: %1").arg(png));
            for (const vc::TCamPos &p : sonuc.CamPos)
                out() << p.Cephe << '\t' << p.Kanat << '\t' << p.ToplamKanat << '\t' << p.Tipi
                      << '\t' << p.Kol << '\t' << p.Uzunluk << '\t' << p.KanatDegistir << '\t'
                      << p.R.Left << '\t' << p.R.Top << '\t' << p.R.Right << '\t' << p.R.Bottom
                      << '\n';
            out() << "AcilirKanat=" << sonuc.AcilirKanat << '\n';
        } catch (const vc::CizimHatasi &e) {
            return fail(QString::fromUtf8(e.what()));
        } catch (const vc::Error &e) {
            return fail(e.message());
        }
        return 0;
    }
    return usage();
}
