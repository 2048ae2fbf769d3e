/*
 * Moves the price list between the FIYAT and FIYATAYAR tables and a FiyatListesi, through the data
 * module's connection and its transaction IBTr. On reading, the database multiplies amounts and
 * rates by 100 and casts them to integers, so kuruş and hundredths of a percent arrive whole. On
 * writing, they go back as point-decimal text. Both tables are deleted and refilled inside one
 * commit, and any exception on the way rolls back to the state committed just before, so the
 * stored list is replaced whole or not at all.
 */
#include "reports/offer/db/FiyatDM.h"

#include "core/Error.h"
#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::reports::offer {

namespace fcol = store::col::fiyat;
namespace acol = store::col::fiyatayar;

namespace {

// Values of the TUR column; on reading, a FIYAT row of any other type is skipped.
const QString Malzeme = QStringLiteral("MALZEME");
const QString Cam = QStringLiteral("CAM");

// An amount as the database reads it: "1234.56".
QString sqlSayisi(std::int64_t deger) {
    // Always two places and a point, whatever the user's locale: kuruş 123456 becomes "1234.56",
    // and a rate held in hundredths, such as 750, becomes "7.50", which the reading casts turn
    // back into 750.
    return duzenlemeYazisi(deger, 2, u'.');
}

} // namespace

FiyatListesi fiyatListesiOku(store::TDM &dm) {
    FiyatListesi f;
    {
        store::Statement q(dm.db(),
                           QStringLiteral("SELECT %1, %2, %3, %4, CAST(%5 * 100 AS BIGINT) FROM %6 "
                                          "ORDER BY %1 DESC, %2, %3")
                               .arg(fcol::TUR, fcol::ACIKLAMA, fcol::CAMRENGI, fcol::BIRIM,
                                    fcol::FIYAT, fcol::TABLO));
        q.open();
        while (q.fetch()) {
            // The type is compared after trimming, so spaces stored around it still match.
            const QString tur = q.value(0).toString().trimmed();
            const Kurus fiyat = q.value(4).toLongLong();
            if (tur == Malzeme) {
                const std::optional<FiyatBirimi> birim = birimOku(q.value(3).toString());
                if (!birim)
                    continue; // a unit this program does not know prices nothing
                f.malzemeler.push_back({q.value(1).toString(), *birim, fiyat});
            } else if (tur == Cam) {
                // Glass rows keep their colour; a NULL colour reads back as an empty string.
                f.camlar.push_back({q.value(1).toString(), q.value(2).toString(), fiyat});
            }
        }
    }
    // Discount and VAT come back in hundredths of a percent (20 % as 2000) and labour in kuruş;
    // only the first row is read.
    store::Statement a(
        dm.db(), QStringLiteral("SELECT CAST(%1 * 100 AS INTEGER), CAST(%2 * 100 AS INTEGER), "
                                "%3, %4, %5, CAST(%6 * 100 AS BIGINT), %7 FROM %8")
                     .arg(acol::ISKONTO, acol::KDV, acol::PARABIRIMI, acol::GECERLILIK,
                          acol::FIYATLIKALEM, acol::ISCILIK, acol::FIRMABASLIK, acol::TABLO));
    a.open();
    // With no row, or with NULL in a column, the defaults of TeklifAyarlari stay; a blank currency
    // also keeps the default.
    if (a.fetch()) {
        TeklifAyarlari &s = f.ayar;
        if (!a.isNull(0))
            s.iskonto = a.value(0).toInt();
        if (!a.isNull(1))
            s.kdv = a.value(1).toInt();
        if (!a.value(2).toString().trimmed().isEmpty())
            s.paraBirimi = a.value(2).toString().trimmed();
        if (!a.isNull(3))
            s.gecerlilikGun = a.value(3).toInt();
        if (!a.isNull(4))
            s.fiyatliKalemler = a.value(4).toInt() != 0;
        if (!a.isNull(5))
            s.iscilik = a.value(5).toLongLong();
        s.firmaBaslik = a.value(6).toString();
    }
    return f;
}

void fiyatListesiYaz(store::TDM &dm, const FiyatListesi &liste) {
    // Whatever else is pending is stored first: rolling back a failed write must not take it.
    dm.IBTr.CommitRetaining();
    try {
        store::Database &db = dm.db();
        // The table is emptied first, so a material or glass left out of `liste` is no longer
        // stored.
        db.exec(QStringLiteral("DELETE FROM %1").arg(fcol::TABLO));
        const QString ekle = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6) VALUES (?, ?, ?, "
                                            "?, ?)")
                                 .arg(fcol::TABLO, fcol::TUR, fcol::ACIKLAMA, fcol::CAMRENGI,
                                      fcol::BIRIM, fcol::FIYAT);
        for (const MalzemeFiyati &m : liste.malzemeler) {
            // This check runs inside the try, so a refusal after some rows were inserted rolls
            // back the delete and those rows together.
            if (m.fiyat < 0)
                throw Error(QStringLiteral("\"%1\" fiyatı eksi olamaz.").arg(m.aciklama));
            db.exec(ekle, {Malzeme, m.aciklama, QString(), birimKodu(m.birim), sqlSayisi(m.fiyat)});
        }
        for (const CamFiyati &c : liste.camlar) {
            if (c.fiyat < 0)
                throw Error(QStringLiteral("\"%1\" camının fiyatı eksi olamaz.").arg(c.camCinsi));
            // An empty colour (every colour of the type) is stored as NULL and read back as "".
            db.exec(ekle, {Cam, c.camCinsi, c.camRengi, QVariant(), sqlSayisi(c.fiyat)});
        }
        const TeklifAyarlari &a = liste.ayar;
        // Rates are in hundredths of a percent, so 10000 is 100 %. These checks run after the
        // price rows were written, and a refusal here undoes those rows too.
        if (a.iskonto < 0 || a.iskonto > 10000 || a.kdv < 0 || a.kdv > 10000 || a.iscilik < 0 ||
            a.gecerlilikGun < 0)
            throw Error(
                QStringLiteral("Teklif ayarlarında eksi ya da yüzdeyi aşan bir değer var."));
        db.exec(QStringLiteral("DELETE FROM %1").arg(acol::TABLO));
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8) VALUES (?, ?, ?, ?, "
                               "?, ?, ?)")
                    .arg(acol::TABLO, acol::ISKONTO, acol::KDV, acol::PARABIRIMI, acol::GECERLILIK,
                         acol::FIYATLIKALEM, acol::ISCILIK, acol::FIRMABASLIK),
                {sqlSayisi(a.iskonto), sqlSayisi(a.kdv), a.paraBirimi, a.gecerlilikGun,
                 a.fiyatliKalemler ? 1 : 0, sqlSayisi(a.iscilik), a.firmaBaslik});
        dm.IBTr.CommitRetaining();
    } catch (...) {
        // Any exception, whether from a check or from the database, undoes the writes made since
        // the first commit and is then thrown on.
        dm.IBTr.RollbackRetaining();
        throw;
    }
}

} // namespace vc::reports::offer
