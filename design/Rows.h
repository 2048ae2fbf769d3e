// Plain copies of the facade, series and cover rows that the calculations read.
//
// Field names are the column names of CEPHE, SERI and KAPAK, so an adapter fills them column
// by column; fromRow() does that from any accessor that returns a column's value by name.
// Numeric columns that are empty (NULL) or do not convert read as 0, text columns as "".
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

namespace vc::design {

// Value of a column of the current row by its name.
using ColumnReader = std::function<QVariant(const QString &column)>;

// A facade row of CEPHE: every column, as stored.
struct CepheRow {
    int ID = 0;
    int BALKONID = 0;
    int SIRANO = 0;
    QString SISTEMNO; // as text: the system is matched by its text
    int UZUNLUK = 0;
    int YUKSEKLIK = 0;
    int ACISI = 0;
    bool ACISIVAR = false; // ACISI holds a number (NULL reads as 0 and prints empty)
    int SOLKANATSAYISI = 0;
    int SAGKANATSAYISI = 0;
    int BALKONSISTEMI = 0; // key of the facade's series (SERI.ID)
    QString CAMRENGI;      // glass colour name
    QString CAMCINSI;      // glass type
    QString SISTEM;        // profile finish name
    QString AKSESUAR;
    QString TEKERLEK;
    QString RAL;           // RAL code of the profile (empty: the finish decides)
    QString SABIT;         // panel code string: movement type
    QString KULP;          // panel code string: handle
    QString KOL;           // panel code string: arm
    QString KANATDEGISTIR; // panel code string: panel changed by hand
    QString SABITCAM;      // panel line list: hand-set widths
    QString KOLBOSLUK;     // panel line list: arm allowances
    QString CAMUZUNLUK;    // panel line list: glass widths (empty: to be computed)
    QString BAZAUZUNLUK;   // panel line list: base lengths (empty: to be computed)
    int CAMTOPLAM = 0;

    // Panel count n of the facade.
    int kanatSayisi() const { return SOLKANATSAYISI + SAGKANATSAYISI; }
    // The angle as the drawing writes it: empty when none is stored.
    QString acisiYazisi() const { return ACISIVAR ? QString::number(ACISI) : QString(); }

    static CepheRow fromRow(const ColumnReader &column);
};

// A profile series row of SERI.
struct SeriRow {
    int ID = 0;
    QString ACIKLAMA; // name; "CONTALI" in it marks series whose panels all have arms
    QString BASLIK;
    int BALKON = 0; // 1: folding series, anything else: sliding series
    int CAMBOSLUK = 0;
    int YANKASAPAYI = 0;
    int UYANKASAPAYI = 0;
    int FITILPAYI = 0;
    int KASAPAYI = 0;
    int ORTADANACILIR = 0;
    QString HOROZKULP;
    QString MARTIKULP;
    QString SIKSIKKULP;
    QString HOROZKULPKENAR;
    QString MARTIKULPKENAR;
    QString SIKSIKKULPKENAR;
    int KOLTUMDENDUS = 0;
    int KOLBOSLUK = 0;
    int KOLBOSLUK2 = 0;
    int KOLBOSLUKTEK = 0;
    int CAMDANDUS = 0;
    int FITILHESAPTIPI = 0;
    QString CAMTIPI;

    bool katlanir() const { return BALKON == 1; }

    static SeriRow fromRow(const ColumnReader &column);
};

// A corner cover row of KAPAK, values as stored (the calculation rounds them).
struct KapakRow {
    double BASLANGICACI = 0;
    double BITISACI = 0;
    double SOLKAPAKETKALINLIGI = 0;
    double SAGKAPAKETKALINLIGI = 0;
    double SOLKAPAKICOLCU = 0;
    double SAGKAPAKICOLCU = 0;
    QString SOLKAPAKKISAAD;
    QString SAGKAPAKKISAAD;
    int ID = 0;
    int SERIID = 0;
    QString KAPAKTIPI;

    static KapakRow fromRow(const ColumnReader &column);
};

} // namespace vc::design
