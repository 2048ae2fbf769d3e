#include "app/Main.h"
#include "app/Signals.h"
#include "app/Startup.h"
#include "app/Style.h"
#include "core/Bellek.h"
#include "core/Messages.h"
#include "store/Address.h"
#include "store/Firebird.h"
#include "update/Update.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

namespace {

// The last safety net: an error that escapes an event handler is shown in a message box and
// the program goes on, instead of ending and losing what the transaction has not committed.
class Application : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const vc::Error &e) {
            vc::Messages::error(nullptr, e);
        } catch (const std::exception &e) {
            vc::Messages::error(nullptr, QString::fromUtf8(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    vc::bellekAyarla();
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdal Cam Balkon Hesaplama"));
    vc::app::installTurkishTextStyle();
    // SIGTERM, SIGINT: the windows close as their close buttons do and the program ends with 0
    // (the data module commits and releases DATA.GDB), also during a start-up message box.
    vc::app::ShutdownSignals shutdown;
    QObject::connect(&shutdown, &vc::app::ShutdownSignals::received, &app,
                     [] { vc::app::closeForShutdown(); });
    try {
        vc::app::loadTurkishTranslations();
    } catch (const vc::Error &e) {
        vc::Messages::error(nullptr, e); // the program works on, with Qt's English buttons
    }
    // DATA.GDB in the data folder, or the office database its VERITABANI.INI names.
    auto program = vc::app::startProgram(vc::store::databaseLocation(QDir::currentPath()));
    if (vc::app::ShutdownSignals::requested())
        return 0;
    // --- Update download, before the main window shows: the program file into its folder, the
    // report templates into the working folder where the reports read them. A fetched program
    // is started once this run has released DATA.GDB (the embedded engine lets one process
    // open it), and this run ends without showing its window.
    const QString yeniProgram = vc::update::baslangicGuncellemesi(
        QCoreApplication::applicationFilePath(), QDir::currentPath());
    if (!yeniProgram.isEmpty()) {
        program.reset();
        try {
            vc::update::programiBaslat(yeniProgram);
        } catch (const vc::Error &e) {
            vc::Messages::error(nullptr, e);
        }
        return 0;
    }
    // --- end of the update download
    // Maximised; the size is set too, for desktops without a window manager that maximises.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        program->mainWindow->resize(screen->availableGeometry().size());
    program->mainWindow->showMaximized();
    return QApplication::exec();
}
