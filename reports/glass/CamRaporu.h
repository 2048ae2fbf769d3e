// The glass list for the glass supplier ("Cam Ölçüleri Yazdır"): every pane of the balcony with
// its size, plain panes of one size counted on one row, a pane with a vent hole on a row of its
// own with the hole's picture.
//
// Pure code: the facade, series and hole rows in, the data set "T_Cam" and the report variables
// out. It reads the widths the balcony calculation stored; it does not recalculate them.
#pragma once

#include "design/Rows.h"
#include "drawing/MenfezYerlesim.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/Template.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

namespace vc::reports {

// File name of the glass list's template, read from the working directory.
inline constexpr const char *CamRaporuDosyasi = "CamRapor.fr3";

// What the glass list is built from.
struct CamRaporuGirdisi {
    std::vector<design::CepheRow> Cepheler; // every facade of the balcony, in row order
    QHash<int, design::SeriRow> Seriler;    // series by SERI.ID
    QHash<int, std::vector<drawing::MenfezRow>> Menfezler; // holes by CEPHEID, in stored order
    QString Unvan;                                         // UNVAN of the customer
    QString Aciklama;                                      // ACIKLAMA of the balcony
    QChar OndalikAyirac = u',';                            // the user's decimal separator
};

// One pane counted in a row of the glass list: where it goes and what glass it is.
struct CamKanadi {
    int CepheID = 0;  // CEPHE.ID
    int CepheNo = 0;  // position of the facade among the balcony's facade rows, 1..n
    int KanatNo = 0;  // panel number within the facade, 1..N
    QString CamCinsi; // CAMCINSI of the facade
    QString CamRengi; // CAMRENGI of the facade
};

// The hole of a holed pane: its row and where its centre sits on the pane.
struct CamDeligi {
    drawing::MenfezRow Menfez;
    drawing::DelikMerkezi Merkez; // mm from the pane's lower left corner
};

// What a row of "T_Cam" stands for, beyond the fields it prints.
struct CamSatiri {
    int Genislik = 0;                // GENISLIK: the glass width less the arm allowance
    int Yukseklik = 0;               // YUKSEKLIK
    QString Cinsi;                   // CINSI: the glass type of the first pane counted
    std::vector<CamKanadi> Kanatlar; // every pane of the row (ADET of them), in the order met
    std::optional<CamDeligi> Delik;  // the holed pane's hole (DELIKVAR 1)

    int adet() const { return int(Kanatlar.size()); }
};

// The prepared glass list.
struct CamRaporuVerisi {
    // Fields GENISLIK, YUKSEKLIK, ADET, CINSI, DELIKVAR, DELIK (a BMP stream); no index.
    MemTable T_Cam;
    // Row i stands for row i + 1 of T_Cam in its reading order (first() .. eof()).
    std::vector<CamSatiri> Satirlar;
    double CamAlani = 0; // m², with the widths less the arm allowances
    // Variables as plain values that print as typed: "Unvani", "Aciklama", "CamM2".
    QList<QPair<QString, QString>> Degiskenler;

    CamRaporuVerisi();
};

// An empty "T_Cam" with its fields in order.
MemTable bosCamTablosu();

// Builds the glass list: for every facade in row order and every line i of its CAMUZUNLUK, the
// width less the glass part of KOLBOSLUK line i, the height YUKSEKLIK less the series'
// CAMBOSLUK. A pane whose panel i + 1 has a hole is a new row (ADET 1, DELIKVAR 1, the hole's
// picture); a plain pane counts up the plain row of the same width and height whatever its glass
// type, or is a new row with the facade's CAMCINSI. New rows go in at the current position (before
// the current row) and become current, as does a row that was counted up. Satirlar follows every
// insertion and count, so it holds, row for row, which panes each row counts and the hole's
// centre from the same placement as the picture (drawing::delikMerkezi).
//
// A CAMUZUNLUK line that is not a whole number, or a facade whose series is gone, throws
// vc::Error naming the facade by its position in the balcony; nothing is returned then.
CamRaporuVerisi camRaporuHazirla(const CamRaporuGirdisi &girdi);

// The prepared list as verdalcam-cli writes it and "render --data" reads it:
// {"T_Cam": [{"GENISLIK": 780, ..., "DELIK": {"base64": PNG, "pngBytes": n}}, ...],
//  "variables": {"Unvani": "...", "Aciklama": "...", "CamM2": "11,667"}}. Rows in data set
// order; the hole picture as a PNG (its byte count beside it), null on a plain pane; the
// variables as they print.
QJsonObject camRaporuJson(const CamRaporuVerisi &veri);

// "0.000" with the given decimal separator (no thousands grouping).
QString camM2Metni(double m2, QChar ondalikAyirac);

// The layout used when "CamRapor.fr3" does not exist: size, count, type and, under a holed
// pane's row, its picture; the customer, the balcony and the total area.
ReportTemplate camRaporuVarsayilan();

} // namespace vc::reports
