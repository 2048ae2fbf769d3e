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
// Loads Qt's Turkish texts (qtbase_tr: "Evet", "Hayır", "Tamam", "İptal" on the buttons of
// message boxes and dialogs, the edit boxes' context menus) into the application. Throws
// vc::Error when they cannot be loaded (package qt6-translations-l10n missing).
void loadTurkishTranslations();

// When SIGTERM or SIGINT ends a start-up question unanswered, nothing more is done: no
// database is created or opened and no window is made.
std::unique_ptr<Program> startProgram(const QString &fileName = QStringLiteral("DATA.GDB"));

// Ends the program as its close buttons do, for SIGTERM and SIGINT: the open modal windows
// first, innermost first (a message box answers as its Esc key does: "Hayır", "Tamam"), then
// every other window; then every running event loop returns. What a window stores when it is
// closed is stored; the data module commits when the program object is destroyed.
void closeForShutdown();

} // namespace vc::app
