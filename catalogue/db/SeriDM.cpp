#include "catalogue/db/SeriDM.h"

#include "core/Error.h"
#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::catalogue {

namespace col = store::col;

namespace {
const QString kSavepoint = QStringLiteral("VC_SERI_SILME");
}

QVariant seriSilmeyeBasla(store::TDM &dm) {
    const QVariant id = dm.T_Seri->value(col::seri::ID);
    // A savepoint of the same name left by an earlier deletion that did not get through is
    // replaced by this one.
    dm.db().exec(QStringLiteral("SAVEPOINT ") + kSavepoint);
    return id;
}

void seriKapaklariniSil(store::TDM &dm, const QVariant &seriId) {
    if (!seriId.isValid() || seriId.isNull())
        return;
    try {
        dm.db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(col::kapak::TABLO, col::kapak::SERIID),
                     {seriId});
        dm.db().exec(QStringLiteral("RELEASE SAVEPOINT ") + kSavepoint);
    } catch (const vc::Error &e) {
        const QString failure = QStringLiteral("Seri silinemedi: kapakları silinemedi.");
        try {
            dm.db().exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kSavepoint);
        } catch (const vc::Error &back) {
            throw vc::Error(failure + QStringLiteral("\nSilinen seri geri getirilemedi."),
                            e.message() + QStringLiteral("\n") + back.message());
        }
        // The series is back in the database: show it again, as the current series.
        QString detail = e.message();
        try {
            store::Table *seri = dm.T_Seri;
            if (seri->isActive() && !seri->isEditing()) {
                seri->refresh();
                seri->locate(col::seri::ID, seriId);
            }
        } catch (const vc::Error &list) {
            detail += QStringLiteral("\nSeri listesi okunamadı: ") + list.message();
        }
        throw vc::Error(failure + QStringLiteral(" Seri ve kapakları yerinde duruyor."), detail);
    }
    store::Table *kapak = dm.T_Kapak;
    if (kapak->isActive() && !kapak->isEditing())
        kapak->refresh();
}

} // namespace vc::catalogue
