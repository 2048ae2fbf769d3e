// verdalcam-cli: the program's work without windows, for batch runs, integration and
// benchmarks. Every subcommand exits 0 on success and 1 with the error text on stderr.
#include "store/DMod.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

using namespace vc::store;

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
             "  verdalcam-cli open --db DOSYA              veritabanını aç, güncelle, kaydet\n";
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

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const Args a = parse(QCoreApplication::arguments(), {QStringLiteral("db")});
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
        } catch (const DbError &e) {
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
        } catch (const DbError &e) {
            return fail(e.message());
        }
        return 0;
    }
    return usage();
}
