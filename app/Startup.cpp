#include "app/Startup.h"

#include "app/Main.h"
#include "app/Signals.h"
#include "core/Messages.h"
#include "store/Address.h"
#include "store/DMod.h"
#include "store/Schema.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace vc::app {

Program::~Program() {
    mainWindow.reset();
    dm.reset(); // the transaction ends with a commit
}

void loadTurkishTranslations() {
    static QTranslator *translator = nullptr;
    if (translator)
        return;
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto t = std::make_unique<QTranslator>();
    if (!t->load(QStringLiteral("qtbase_tr"), dir))
        throw vc::Error(QStringLiteral("Qt'nin Türkçe metinleri yüklenemedi; düğmeler İngilizce "
                                       "görünecek. qt6-translations-l10n paketini kurun."),
                        QStringLiteral("qtbase_tr.qm not found in %1").arg(dir));
    translator = t.release();
    translator->setParent(QCoreApplication::instance());
    QCoreApplication::installTranslator(translator);
}

std::unique_ptr<Program> startProgram(const QString &fileName) {
    store::Database::prepareEnvironment();
    auto program = std::make_unique<Program>();
    const QString full = store::displayLocation(fileName);
    // A database on a server is never made from here: a missing one is the server's message.
    if (!store::isServerAddress(fileName) && !QFileInfo::exists(fileName)) {
        const bool create = Messages::askYesNo(
            nullptr, QStringLiteral("Veritabanı bulunamadı:\n%1\n\nBu klasörde yeni, boş bir "
                                    "veritabanı oluşturulsun mu?")
                         .arg(full));
        if (ShutdownSignals::requested())
            return program;
        if (create) {
            try {
                store::createDatabase(fileName, false);
            } catch (const vc::Error &e) {
                Messages::error(
                    nullptr,
                    QStringLiteral("Veritabanı oluşturulamadı:\n%1\n\n%2").arg(full, e.message()));
            }
        }
    }
    program->dm = std::make_unique<store::TDM>(fileName);
    if (!program->dm->IsOpen())
        Messages::error(nullptr, program->dm->OpenError());
    if (ShutdownSignals::requested())
        return program;
    program->mainWindow = std::make_unique<TFormMain>();
    return program;
}

void closeForShutdown() {
    // A window whose close is refused (an invalid entry it reports) stays; the loop guard ends.
    for (int i = 0; i < 32; ++i) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->close())
            break;
    }
    QApplication::closeAllWindows();
    // Leaves the main loop and every modal loop still running; a box opened after this returns
    // at once.
    QCoreApplication::exit(0);
}

} // namespace vc::app
