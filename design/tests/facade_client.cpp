// One PC of an office for the tests: a program process on the office database that stores
// facades through the same adapter as the facade form, driven by commands on its standard
// input, one per line, each answered with one line:
//   change ID LENGTH   the facade with key ID (as read when the balcony was opened, or after
//                      the last re-read) gets the length, as "Düzelt" stores it
//   add LENGTH         a new facade, as "Cephe Ekle" stores it; answers "OK <key>"
//   hold ID LENGTH     the facade written and not committed (a save under way)
//   commit             commits what is pending
//   quit
// Every command first reconnects after a lost connection, as every action of the program does.
// Answers: "OK", or "ERR <kind> <message on one line>" with kind conflict, busy, lost or other.
#include "design/db/CepheDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

using namespace vc;
namespace cc = vc::store::col::cephe;

namespace {

QString kindName(ErrorKind k) {
    switch (k) {
    case ErrorKind::Conflict:
        return QStringLiteral("conflict");
    case ErrorKind::Busy:
        return QStringLiteral("busy");
    case ErrorKind::ConnectionLost:
        return QStringLiteral("lost");
    default:
        return QStringLiteral("other");
    }
}

design::CepheGirdisi girdisi(store::TDM &dm, const QString &uzunluk) {
    const design::CepheRow c = design::cepheOku(*dm.T_Cephe);
    design::CepheGirdisi g;
    g.UZUNLUK = uzunluk;
    g.YUKSEKLIK = QString::number(c.YUKSEKLIK);
    g.ACISI = c.acisiYazisi();
    g.KANATSAYISI = QString::number(c.SOLKANATSAYISI + c.SAGKANATSAYISI);
    g.SISTEMNO = c.SISTEMNO.isEmpty() ? QStringLiteral("1") : c.SISTEMNO;
    return g;
}

void facadeTo(store::TDM &dm, int id) {
    if (!dm.T_Cephe->locate(cc::ID, id))
        throw Error(QStringLiteral("Cephe %1 listede yok.").arg(id));
}

QString run(store::TDM &dm, const QStringList &cmd) {
    dm.EnsureConnected();
    const QString &verb = cmd.value(0);
    if (verb == QLatin1String("change") && cmd.size() == 3) {
        facadeTo(dm, cmd[1].toInt());
        design::cepheKaydet(dm, girdisi(dm, cmd[2]), {}, true);
        return QStringLiteral("OK");
    }
    if (verb == QLatin1String("add") && cmd.size() == 2) {
        design::CepheGirdisi g{cmd[1], QStringLiteral("2000"), QStringLiteral("0"),
                               QStringLiteral("2"), QStringLiteral("1")};
        design::cepheKaydet(dm, g, {}, false);
        dm.T_Cephe->last();
        return QStringLiteral("OK ") + dm.T_Cephe->asString(cc::ID);
    }
    if (verb == QLatin1String("hold") && cmd.size() == 3) {
        facadeTo(dm, cmd[1].toInt());
        dm.T_Cephe->edit();
        dm.T_Cephe->setValue(cc::UZUNLUK, cmd[2]);
        dm.T_Cephe->post();
        return QStringLiteral("OK");
    }
    if (verb == QLatin1String("commit")) {
        dm.IBTr.CommitRetaining();
        return QStringLiteral("OK");
    }
    throw Error(QStringLiteral("Bilinmeyen komut: %1").arg(cmd.join(u' ')));
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: facade_client DATABASE\n");
        return 2;
    }
    store::TDM dm(QString::fromLocal8Bit(argv[1]));
    if (!dm.IsOpen()) {
        std::printf("ERR open %s\n", dm.OpenError().simplified().toUtf8().constData());
        return 1;
    }
    // The first customer's first balcony, as "Seç" opens it.
    dm.T_Cari->first();
    dm.T_Balkon->first();
    std::printf("READY %d\n", dm.T_Cephe->recordCount());
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList cmd = QString::fromStdString(line).split(u' ', Qt::SkipEmptyParts);
        if (cmd.value(0) == QLatin1String("quit"))
            break;
        QString answer;
        try {
            answer = run(dm, cmd);
        } catch (const Error &e) {
            answer = QStringLiteral("ERR %1 %2").arg(kindName(e.kind()), e.text().simplified());
        }
        std::printf("%s\n", answer.toUtf8().constData());
        std::fflush(stdout);
    }
    return 0;
}
