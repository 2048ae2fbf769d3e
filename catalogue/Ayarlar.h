// The settings page of the main window: delivery days and nominal panel width, bound to the
// settings row, and "Sakla" which posts it.
#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

namespace vc::catalogue {

class FieldBinder;

class SettingsPage : public QObject {
    Q_OBJECT
public:
    // teslimGun and kanatUzunluk are the two boxes of the page; owner parents the messages.
    SettingsPage(QLineEdit *teslimGun, QLineEdit *kanatUzunluk, QWidget *owner);

    FieldBinder *binder() const { return m_ayar; }

public slots:
    // "Sakla": posts the settings row when it is being edited or inserted, otherwise nothing.
    // It does not commit. False when a box's text or the post was refused (message shown).
    bool RzBitBtn9Click();

private:
    FieldBinder *m_ayar = nullptr;
};

} // namespace vc::catalogue
