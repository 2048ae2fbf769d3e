#include "design/Rows.h"

#include "core/Numbers.h"

namespace vc {

namespace {

QString text(const ColumnReader &column, const QString &name) {
    const QVariant v = column(name);
    return v.isNull() ? QString() : v.toString();
}

int integer(const ColumnReader &column, const QString &name) {
    const QVariant v = column(name);
    if (v.isNull())
        return 0;
    bool ok = false;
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
    CepheRow r;
    r.ID = integer(column, QStringLiteral("ID"));
    r.SISTEMNO = text(column, QStringLiteral("SISTEMNO"));
    r.UZUNLUK = integer(column, QStringLiteral("UZUNLUK"));
    r.ACISI = integer(column, QStringLiteral("ACISI"));
    r.SOLKANATSAYISI = integer(column, QStringLiteral("SOLKANATSAYISI"));
    r.SAGKANATSAYISI = integer(column, QStringLiteral("SAGKANATSAYISI"));
    r.BALKONSISTEMI = integer(column, QStringLiteral("BALKONSISTEMI"));
    r.SABIT = text(column, QStringLiteral("SABIT"));
    r.KULP = text(column, QStringLiteral("KULP"));
    r.SABITCAM = text(column, QStringLiteral("SABITCAM"));
    r.CAMUZUNLUK = text(column, QStringLiteral("CAMUZUNLUK"));
    r.BAZAUZUNLUK = text(column, QStringLiteral("BAZAUZUNLUK"));
    return r;
}

SeriRow SeriRow::fromRow(const ColumnReader &column) {
    SeriRow r;
    r.ID = integer(column, QStringLiteral("ID"));
    r.BALKON = integer(column, QStringLiteral("BALKON"));
    r.KASAPAYI = integer(column, QStringLiteral("KASAPAYI"));
    r.ORTADANACILIR = integer(column, QStringLiteral("ORTADANACILIR"));
    r.HOROZKULP = text(column, QStringLiteral("HOROZKULP"));
    r.MARTIKULP = text(column, QStringLiteral("MARTIKULP"));
    r.SIKSIKKULP = text(column, QStringLiteral("SIKSIKKULP"));
    r.HOROZKULPKENAR = text(column, QStringLiteral("HOROZKULPKENAR"));
    r.MARTIKULPKENAR = text(column, QStringLiteral("MARTIKULPKENAR"));
    r.SIKSIKKULPKENAR = text(column, QStringLiteral("SIKSIKKULPKENAR"));
    r.KOLTUMDENDUS = integer(column, QStringLiteral("KOLTUMDENDUS"));
    r.KOLBOSLUK = integer(column, QStringLiteral("KOLBOSLUK"));
    r.KOLBOSLUK2 = integer(column, QStringLiteral("KOLBOSLUK2"));
    r.CAMDANDUS = integer(column, QStringLiteral("CAMDANDUS"));
    r.FITILHESAPTIPI = integer(column, QStringLiteral("FITILHESAPTIPI"));
    return r;
}

KapakRow KapakRow::fromRow(const ColumnReader &column) {
    KapakRow r;
    r.BASLANGICACI = real(column, QStringLiteral("BASLANGICACI"));
    r.BITISACI = real(column, QStringLiteral("BITISACI"));
    r.SOLKAPAKETKALINLIGI = real(column, QStringLiteral("SOLKAPAKETKALINLIGI"));
    r.SAGKAPAKETKALINLIGI = real(column, QStringLiteral("SAGKAPAKETKALINLIGI"));
    r.SOLKAPAKICOLCU = real(column, QStringLiteral("SOLKAPAKICOLCU"));
    r.SAGKAPAKICOLCU = real(column, QStringLiteral("SAGKAPAKICOLCU"));
    return r;
}

} // namespace vc
