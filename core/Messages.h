// Message boxes of the program. Every window asks and informs through these functions so that
// tests can answer them without a person (setHandler).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vc {

class Error;

enum class MessageKind { Error, Information, Warning, YesNo, YesNoWarning };

class Messages {
public:
    // A handler answers instead of a real box: it returns true for Yes/OK.
    using Handler =
        std::function<bool(MessageKind kind, const QString &title, const QString &text)>;

    static void error(QWidget *parent, const QString &text);
    // Shows the program's error: its text, then its technical detail.
    static void error(QWidget *parent, const Error &e);
    static void information(QWidget *parent, const QString &text);
    // Yes / No question; warning style when warning is true (deletions).
    static bool askYesNo(QWidget *parent, const QString &text, bool warning = false);

    // Runs a user action. An error it raises is shown in a message box with its text and the
    // window stays usable; returns whether the action ran through.
    static bool guarded(QWidget *parent, const std::function<void()> &action);

    // Installs a handler (tests); an empty handler restores real message boxes.
    static void setHandler(Handler handler);

private:
    static bool show(QWidget *parent, MessageKind kind, const QString &title, const QString &text);
};

} // namespace vc
