#include "core/Messages.h"
#include "core/Error.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace vc {

namespace {
Messages::Handler &handler() {
    static Messages::Handler h;
    return h;
}
} // namespace

void Messages::setHandler(Handler h) {
    handler() = std::move(h);
}

bool Messages::show(QWidget *parent, MessageKind kind, const QString &title, const QString &text) {
    if (handler())
        return handler()(kind, title, text);
    if (!parent)
        parent = QApplication::activeWindow();
    switch (kind) {
    case MessageKind::Error:
        QMessageBox::critical(parent, title, text);
        return true;
    case MessageKind::Information:
        QMessageBox::information(parent, title, text);
        return true;
    case MessageKind::Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case MessageKind::YesNo:
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    case MessageKind::YesNoWarning:
        return QMessageBox::warning(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    }
    return false;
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
