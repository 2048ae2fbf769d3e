#include "app/Main.h"
#include "app/Startup.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdal Cam Balkon Hesaplama"));
    auto program = vc::app::startProgram();
    // Maximised; the size is set too, for desktops without a window manager that maximises.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        program->mainWindow->resize(screen->availableGeometry().size());
    program->mainWindow->showMaximized();
    return QApplication::exec();
}
