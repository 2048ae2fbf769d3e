/*
 * Builds the plain design structs from a row by asking a ColumnReader for each column by name.
 * Three helpers turn the returned QVariant into text, int or double, each falling back to an empty
 * string or 0. The facade reader also records whether an angle is stored at all, because the int
 * field cannot tell NULL from 0.
 */
#include "design/Rows.h"

#include "core/Numbers.h"
#include "store/Columns.h"

namespace vc::design {

namespace {

QString text(const ColumnReader &column, const QString &name) {
    const QVariant v = column(name);
    // A NULL value gives the empty string rather than the text of a null variant.
    return v.isNull() ? QString() : v.toString();
}

int integer(const ColumnReader &column, const QString &name) {
    const QVariant v = column(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    // A value that toInt accepts is used as is. Anything else gets a second try through toIntDef
    // on its text, defaulting to 0, with the result cast down to int.
    const int i = v.toInt(&ok);
    if (ok)
        return i;
    return static_cast<int>(toIntDef(v.toString(), 0));
}

double real(const ColumnReader &column, const QString &name) {
    const QVariant v = column(name);
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

} // namespace

CepheRow CepheRow::fromRow(const ColumnReader &column) {
    namespace c = store::col::cephe;
    CepheRow r;
    r.ID = integer(column, c::ID);
    r.BALKONID = integer(column, c::BALKONID);
    r.SIRANO = integer(column, c::SIRANO);
    r.SISTEMNO = text(column, c::SISTEMNO);
    r.UZUNLUK = integer(column, c::UZUNLUK);
    r.YUKSEKLIK = integer(column, c::YUKSEKLIK);
    const QVariant aci = column(c::ACISI);
    // ACISIVAR keeps an empty angle apart from a stored 0. A stored 0 reads as the text "0", which
    // is not empty, so it gives true and acisiYazisi prints "0". NULL, an empty text or a column
    // the reader does not know gives false.
    r.ACISIVAR = aci.isValid() && !aci.isNull() && !aci.toString().isEmpty();
    // The angle is still read through integer(), so NULL reads 0 here and only ACISIVAR shows that
    // nothing was stored.
    r.ACISI = integer(column, c::ACISI);
    r.SOLKANATSAYISI = integer(column, c::SOLKANATSAYISI);
    r.SAGKANATSAYISI = integer(column, c::SAGKANATSAYISI);
    r.BALKONSISTEMI = integer(column, c::BALKONSISTEMI);
    r.CAMRENGI = text(column, c::CAMRENGI);
    r.CAMCINSI = text(column, c::CAMCINSI);
    r.SISTEM = text(column, c::SISTEM);
    r.AKSESUAR = text(column, c::AKSESUAR);
    r.TEKERLEK = text(column, c::TEKERLEK);
    r.RAL = text(column, c::RAL);
    r.SABIT = text(column, c::SABIT);
    r.KULP = text(column, c::KULP);
    r.KOL = text(column, c::KOL);
    r.KANATDEGISTIR = text(column, c::KANATDEGISTIR);
    r.SABITCAM = text(column, c::SABITCAM);
    r.KOLBOSLUK = text(column, c::KOLBOSLUK);
    r.CAMUZUNLUK = text(column, c::CAMUZUNLUK);
    r.BAZAUZUNLUK = text(column, c::BAZAUZUNLUK);
    // CAMTOPLAM is read as a plain number, while the panel lists above stay raw text for PanelList
    // to parse.
    r.CAMTOPLAM = integer(column, c::CAMTOPLAM);
    return r;
}

// Every field comes from the SERI column names. BALKON decides katlanir(), so a missing or
// unconvertible value reads 0 and makes the series a sliding one.
SeriRow SeriRow::fromRow(const ColumnReader &column) {
    namespace c = store::col::seri;
    SeriRow r;
    r.ID = integer(column, c::ID);
    r.ACIKLAMA = text(column, c::ACIKLAMA);
    r.BASLIK = text(column, c::BASLIK);
    r.BALKON = integer(column, c::BALKON);
    r.CAMBOSLUK = integer(column, c::CAMBOSLUK);
    r.YANKASAPAYI = integer(column, c::YANKASAPAYI);
    r.UYANKASAPAYI = integer(column, c::UYANKASAPAYI);
    r.FITILPAYI = integer(column, c::FITILPAYI);
    r.KASAPAYI = integer(column, c::KASAPAYI);
    r.ORTADANACILIR = integer(column, c::ORTADANACILIR);
    r.HOROZKULP = text(column, c::HOROZKULP);
    r.MARTIKULP = text(column, c::MARTIKULP);
    r.SIKSIKKULP = text(column, c::SIKSIKKULP);
    r.HOROZKULPKENAR = text(column, c::HOROZKULPKENAR);
    r.MARTIKULPKENAR = text(column, c::MARTIKULPKENAR);
    r.SIKSIKKULPKENAR = text(column, c::SIKSIKKULPKENAR);
    r.KOLTUMDENDUS = integer(column, c::KOLTUMDENDUS);
    r.KOLBOSLUK = integer(column, c::KOLBOSLUK);
    r.KOLBOSLUK2 = integer(column, c::KOLBOSLUK2);
    r.KOLBOSLUKTEK = integer(column, c::KOLBOSLUKTEK);
    r.CAMDANDUS = integer(column, c::CAMDANDUS);
    r.FITILHESAPTIPI = integer(column, c::FITILHESAPTIPI);
    r.CAMTIPI = text(column, c::CAMTIPI);
    return r;
}

KapakRow KapakRow::fromRow(const ColumnReader &column) {
    namespace c = store::col::kapak;
    KapakRow r;
    r.ID = integer(column, c::ID);
    r.SERIID = integer(column, c::SERIID);
    r.KAPAKTIPI = text(column, c::KAPAKTIPI);
    // Angles and cover thicknesses are kept as doubles, unrounded, and a value that does not
    // convert reads 0.
    r.BASLANGICACI = real(column, c::BASLANGICACI);
    r.BITISACI = real(column, c::BITISACI);
    r.SOLKAPAKETKALINLIGI = real(column, c::SOLKAPAKETKALINLIGI);
    r.SAGKAPAKETKALINLIGI = real(column, c::SAGKAPAKETKALINLIGI);
    r.SOLKAPAKICOLCU = real(column, c::SOLKAPAKICOLCU);
    r.SAGKAPAKICOLCU = real(column, c::SAGKAPAKICOLCU);
    r.SOLKAPAKKISAAD = text(column, c::SOLKAPAKKISAAD);
    r.SAGKAPAKKISAAD = text(column, c::SAGKAPAKKISAAD);
    return r;
}

} // namespace vc::design
