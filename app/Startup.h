// Start-up of the program: finding or creating DATA.GDB, the data module, the main window.
#pragma once

#include <QString>
#include <memory>

namespace vc::store {
class TDM;
}

namespace vc::app {

class TFormMain;

// What start-up built; destroyed in reverse order (main window first, data module last).
struct Program {
    std::unique_ptr<store::TDM> dm;
    std::unique_ptr<TFormMain> mainWindow;
    ~Program();
};

// The start-up sequence up to the main window (not shown yet). When DATA.GDB is missing from
// the working directory the user is asked whether to create a new empty database there; when
// the database cannot be opened, the client's text is shown and the program starts with empty
// lists.
std::unique_ptr<Program> startProgram(const QString &fileName = QStringLiteral("DATA.GDB"));

} // namespace vc::app
