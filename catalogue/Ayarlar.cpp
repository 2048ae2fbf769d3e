/*
 * Binds the page's two boxes to the TESLIMGUNSURE and KANATUZUNLUK fields of the settings table
 * through a FieldBinder, and on save stores the boxes and then posts the row.
 */
#include "catalogue/Ayarlar.h"

#include "catalogue/FieldBinder.h"
#include "store/DMod.h"

#include <QLineEdit>

namespace vc::catalogue {

SettingsPage::SettingsPage(QLineEdit *teslimGun, QLineEdit *kanatUzunluk, QWidget *owner)
    : QObject(owner) {
    m_ayar = new FieldBinder(store::DM->T_Ayar, owner);
    m_ayar->bindLineEdit(teslimGun, QStringLiteral("TESLIMGUNSURE"));
    m_ayar->bindLineEdit(kanatUzunluk, QStringLiteral("KANATUZUNLUK"));
}

// Each box's pending text is stored first, which can put the row into edit. If the row is still
// not being edited after that, nothing changed and true is returned without a post.
bool SettingsPage::RzBitBtn9Click() {
    if (!m_ayar->store())
        return false;
    if (!store::DM->T_Ayar->isEditing())
        return true;
    return m_ayar->Post();
}

} // namespace vc::catalogue
