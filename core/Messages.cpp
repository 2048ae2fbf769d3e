/*
 * Shows the program's error, information and yes/no boxes, or passes each request to an installed
 * handler instead. Every public function funnels into show, which checks the handler before
 * building a real box. guarded runs an action and turns a thrown Error or other std::exception
 * into an error box, returning false.
 */
#include "core/Messages.h"
#include "core/Error.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace vc {

namespace {
// A function-local static, built on first use, so setHandler and show work before anything else
// has run; an empty handler means real boxes are shown.
Messages::Handler &handler() {
    static Messages::Handler h;
    return h;
}
} // namespace

void Messages::setHandler(Handler h) {
    handler() = std::move(h);
}

bool Messages::show(QWidget *parent, MessageKind kind, const QString &title, const QString &text) {
    // A handler answers every kind, so no box appears and the parent window is not reactivated.
    if (handler())
        return handler()(kind, title, text);
    if (!parent)
        parent = QApplication::activeWindow();
    // Error, information and warning boxes offer no choice, so they report true.
    bool answer = true;
    switch (kind) {
    case MessageKind::Error:
        QMessageBox::critical(parent, title, text);
        break;
    case MessageKind::Information:
        QMessageBox::information(parent, title, text);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case MessageKind::YesNo:
        // No is the default button, so pressing Enter answers No.
        answer = QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No) == QMessageBox::Yes;
        break;
    case MessageKind::YesNoWarning:
        answer = QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::No) == QMessageBox::Yes;
        break;
    }
    // The window that asked is active again: without a window manager to hand the activation
    // back, its boxes would stop receiving focus changes (a length box left after a refused
    // length would not be noticed, and its panel count not proposed again).
    if (parent && parent->window()->isVisible())
        parent->window()->activateWindow();
    return answer;
}

bool Messages::guarded(QWidget *parent, const std::function<void()> &action) {
    try {
        action();
        return true;
    } catch (const Error &e) {
        error(parent, e);
    } catch (const std::exception &e) {
        error(parent, QString::fromUtf8(e.what()));
    }
    return false;
}

void Messages::error(QWidget *parent, const QString &text) {
    show(parent, MessageKind::Error, QStringLiteral("Hata"), text);
}

void Messages::error(QWidget *parent, const Error &e) {
    error(parent, e.message());
}

void Messages::information(QWidget *parent, const QString &text) {
    show(parent, MessageKind::Information, QStringLiteral("Bilgi"), text);
}

bool Messages::askYesNo(QWidget *parent, const QString &text, bool warning) {
    return show(parent, warning ? MessageKind::YesNoWarning : MessageKind::YesNo,
                warning ? QStringLiteral("Uyarı") : QStringLiteral("Onay"), text);
}

} // namespace vc
