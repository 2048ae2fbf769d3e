// A second program instance for the office-database tests: opens the database given as the
// first argument (the login from ISC_USER / ISC_PASSWORD), waits until the file named by the
// second argument exists (so that several instances start adding at the same moment), then
// adds the given number of facades to the first balcony as the facade form does (append,
// post, commit) and prints each new key on a line of its own.
#include "store/DMod.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: keytaker DATABASE START-FILE COUNT\n");
        return 2;
    }
    vc::store::Database::prepareEnvironment();
    vc::store::TDM dm(args[1]);
    if (!dm.IsOpen()) {
        std::fprintf(stderr, "%s\n", qPrintable(dm.OpenError()));
        return 1;
    }
    for (int i = 0; i < 6000 && !QFileInfo::exists(args[2]); ++i)
        QThread::msleep(5);
    try {
        const int count = args[3].toInt();
        dm.T_Balkon->first();
        for (int i = 0; i < count; ++i) {
            dm.T_Cephe->append();
            dm.T_Cephe->setValue(QStringLiteral("UZUNLUK"), 1000 + i);
            dm.T_Cephe->post();
            dm.IBTr.CommitRetaining();
            std::printf("%d\n", dm.T_Cephe->asInt(QStringLiteral("ID")));
        }
    } catch (const vc::Error &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
