#include "app/Main.h"
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Verdal Cam Balkon Hesaplama"));
    auto program = vc::app::startProgram();
    program->mainWindow->showMaximized();
    return QApplication::exec();
}
