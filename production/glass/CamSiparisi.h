// The glass order files for the supplier's cutting and drilling machines ("Cam Siparişi Dışa
// Aktar", verdalcam-cli export glass): a CSV of the pane groups as the glass list groups them and
// one DXF per holed pane (CamDxf.h).
//
// Pure code: the glass list's prepared rows in (reports::camRaporuHazirla), texts and bytes out.
// Nothing here groups panes again or places a hole again: sizes and counts are the list's, hole
// centres are drawing::delikMerkezi's, kept by the list beside each row.
//
// What the columns hold:
//   Sipariş    the balcony: its ID, then " - " and its ACIKLAMA when it has one ("12 - Ön").
//   Müşteri    UNVAN of the customer.
//   Cephe      the positions (1..n in the balcony's facade order, as "Delik Aç" numbers them) of
//              the facades whose panes the row counts, ascending, separated by blanks: "1 3".
//              A plain row may count panes of several facades.
//   Kanatlar   every pane of the row as <facade position>/<panel number>, separated by blanks,
//              in the order the list met them: "1/1 1/3 3/2".
//   Genişlik, Yükseklik, Adet   the list's (widths less the arm allowance), whole mm.
//   Cam Cinsi, Renk             CAMCINSI and CAMRENGI of the row's panes.
//   m²         Adet x width x height, three decimals.
//   Delikler   x/y/diameter in mm from the pane's lower left corner, several separated by blanks.
// Numbers use the decimal separator given (the user's). A field holding ';', '"', CR or LF is
// quoted, its quotes doubled. Lines end with CR LF; the file starts with the UTF-8 BOM.
#pragma once

#include "reports/glass/CamRaporu.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace vc::production {

// The order a file belongs to.
struct CamSiparisiBasligi {
    int BalkonID = 0;
    QString Aciklama; // ACIKLAMA of the balcony
    QString Musteri;  // UNVAN of the customer
};

// One line of the order.
struct CamSiparisSatiri {
    int Genislik = 0;
    int Yukseklik = 0;
    QString Cinsi;
    QString Renk;
    std::vector<reports::CamKanadi> Kanatlar; // the panes of the line; their count is Adet
    std::optional<reports::CamDeligi> Delik;

    int adet() const { return int(Kanatlar.size()); }
};

// The lines of the order, one per row of the glass list in its order. A row that counts panes
// of different glass types or colours (the list groups by size only) becomes one line per type
// and colour, in the order met, so that every pane is ordered in its own glass; the counts add
// up to the row's.
//
// Throws vc::Error naming the facade and panel when a pane cannot be cut (a width or height not
// above 0) or its hole cannot be drilled as stored (a diameter not above 0, or a circle that
// does not lie wholly inside the pane).
std::vector<CamSiparisSatiri> camSiparisSatirlari(const reports::CamRaporuVerisi &liste);

// The header line's fields.
QStringList camSiparisiBasliklari();

// The CSV file's bytes: BOM, header, one line per order line.
QByteArray camSiparisiCsv(const CamSiparisiBasligi &baslik,
                          const std::vector<CamSiparisSatiri> &satirlar, QChar ondalikAyirac);

// The CSV field as it is written: quoted when it holds ';', '"', CR or LF.
QString csvAlani(const QString &alan);

// A length in mm: whole numbers plainly, else up to two decimals with the separator given.
QString mmMetni(double mm, QChar ondalikAyirac);

// The texts of the columns Sipariş, Cephe, Kanatlar and Delikler.
QString siparisMetni(const CamSiparisiBasligi &baslik);
QString cepheMetni(const CamSiparisSatiri &satir);
QString kanatlarMetni(const CamSiparisSatiri &satir);
QString deliklerMetni(const CamSiparisSatiri &satir, QChar ondalikAyirac);

// A piece of a file name made from any text: Turkish letters written in ASCII, everything that
// is not a letter, digit or '-' becomes '_' (no path separators, no dots, no "..", no control
// characters), runs of '_' become one, none at the ends, at most 40 characters.
QString dosyaAdiParcasi(const QString &metin);

// Name of the DXF file of a holed pane: <balcony ID>[_<ACIKLAMA>]_C<facade position>_K<panel>.dxf.
QString dxfDosyaAdi(const CamSiparisiBasligi &baslik, const reports::CamKanadi &kanat);

} // namespace vc::production
