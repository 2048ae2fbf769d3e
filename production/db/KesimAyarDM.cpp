/*
 * Parses, checks, reads and stores the three cut settings in whole millimetres. ayarDegeri is the
 * single gate for format and range, used both on typed text (kesimAyarlariCoz) and on values
 * already held as ints (kesimAyarlariDenetle, which prints them back to text), so both paths
 * refuse the same cases with the same message. Reading falls back, column by column, to the fields
 * of a default-built KesimAyarlari. Writing checks first, then updates the row or inserts one when
 * the table is empty, then commits.
 */
#include "production/db/KesimAyarDM.h"

#include "core/Error.h"
#include "store/Columns.h"
#include "store/DMod.h"

namespace vc::production {

namespace col = store::col::kesimayar;

namespace {

// Returns the value in 0..EnBuyukKesimAyari, with `ad` naming the setting in every message.
// Parsing is base 10 only, so " 12 " gives 12 while "12.5" or "0x10" throws.
int ayarDegeri(const QString &metin, const QString &ad) {
    const QString t = metin.trimmed();
    if (t.isEmpty())
        throw Error(QStringLiteral("%1 boş bırakılamaz; milimetre olarak 0 ya da daha büyük bir "
                                   "tam sayı yazın. Kesim ayarları saklanmadı.")
                        .arg(ad));
    bool ok = false;
    // Parsed as 64 bits, so a digit string beyond int's range still reaches the limit check below
    // instead of wrapping.
    const qlonglong v = t.toLongLong(&ok, 10);
    if (!ok)
        throw Error(QStringLiteral("%1 için yazılan '%2' bir tam sayı değil; milimetre olarak 0 "
                                   "ya da daha büyük bir tam sayı yazın. Kesim ayarları "
                                   "saklanmadı.")
                        .arg(ad, t));
    if (v < 0)
        throw Error(QStringLiteral("%1 eksi olamaz (%2); 0 ya da daha büyük bir değer yazın. "
                                   "Kesim ayarları saklanmadı.")
                        .arg(ad)
                        .arg(v));
    if (v > EnBuyukKesimAyari)
        throw Error(QStringLiteral("%1 en çok %2 mm olabilir (%3 yazıldı). Kesim ayarları "
                                   "saklanmadı.")
                        .arg(ad)
                        .arg(EnBuyukKesimAyari)
                        .arg(v));
    // The checks above keep v inside int's range.
    return int(v);
}

QString testereAdi() {
    return QStringLiteral("Testere kalınlığı");
}
QString kirpmaAdi() {
    return QStringLiteral("Boy başı kırpma payı");
}
QString enKisaAdi() {
    return QStringLiteral("Saklanacak en kısa artık");
}

} // namespace

KesimAyarlari kesimAyarlariCoz(const QString &testere, const QString &kirpma,
                               const QString &enKisaArtik) {
    KesimAyarlari a;
    a.testere = ayarDegeri(testere, testereAdi());
    a.kirpma = ayarDegeri(kirpma, kirpmaAdi());
    a.enKisaArtik = ayarDegeri(enKisaArtik, enKisaAdi());
    return a;
}

void kesimAyarlariDenetle(const KesimAyarlari &ayar) {
    // A negative or too-large field throws here with the same Turkish message as typed input
    // would.
    ayarDegeri(QString::number(ayar.testere), testereAdi());
    ayarDegeri(QString::number(ayar.kirpma), kirpmaAdi());
    ayarDegeri(QString::number(ayar.enKisaArtik), enKisaAdi());
}

KesimAyarlari kesimAyarlariOku(store::TDM &dm) {
    KesimAyarlari a;
    store::Statement s(dm.db(), QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                    .arg(col::TESTERE, col::KIRPMA, col::ENKISAARTIK, col::TABLO));
    s.open();
    // With no row the defaults stand; only the first row fetched is read.
    if (s.fetch()) {
        // A value outside the range (written by hand) counts as not set.
        auto deger = [&s](int i, int varsayilan) {
            if (s.isNull(i))
                return varsayilan;
            const int v = s.value(i).toInt();
            // A stored 25000 or -1, for example, keeps that field's default.
            return v >= 0 && v <= EnBuyukKesimAyari ? v : varsayilan;
        };
        a.testere = deger(0, a.testere);
        a.kirpma = deger(1, a.kirpma);
        a.enKisaArtik = deger(2, a.enKisaArtik);
    }
    return a;
}

void kesimAyarlariYaz(store::TDM &dm, const KesimAyarlari &ayar) {
    kesimAyarlariDenetle(ayar);
    const QVariantList degerler{ayar.testere, ayar.kirpma, ayar.enKisaArtik};
    store::Statement guncelle(dm.db(),
                              QStringLiteral("UPDATE %1 SET %2 = ?, %3 = ?, %4 = ?")
                                  .arg(col::TABLO, col::TESTERE, col::KIRPMA, col::ENKISAARTIK));
    guncelle.bindAll(degerler);
    guncelle.execute();
    // Zero rows updated means the table is empty, so the row is inserted; when rows exist, the
    // UPDATE without WHERE rewrites every one of them.
    if (guncelle.affectedRows() == 0) {
        store::Statement ekle(dm.db(),
                              QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                                  .arg(col::TABLO, col::TESTERE, col::KIRPMA, col::ENKISAARTIK));
        ekle.bindAll(degerler);
        ekle.execute();
    }
    // Commits the writes while the transaction stays open for the data module's further work.
    dm.IBTr.CommitRetaining();
}

} // namespace vc::production
