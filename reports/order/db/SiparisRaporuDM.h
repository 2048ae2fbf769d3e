// The order sheet over the data module: reads the facade rows, the series with its covers and
// the seal allocation of a system, prepares the sheet (reports/order/SiparisRaporu) and hands
// it to the report engine with the template "OlcuRapor.fr3". The main window and
// verdalcam-cli both go through here.
#pragma once

#include "reports/engine/DataSet.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/Report.h"
#include "reports/order/SiparisRaporu.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vc::store {
class TDM;
class Table;
} // namespace vc::store

namespace vc::reports::order {

// Commits the pending changes (keeping the transaction open), then reads and prepares system
// `sistemNo` of the open balcony. Leaves T_Seri on the balcony's series and T_Cephe on the
// system's last facade (where the seal allocation leaves it). Throws a vc::Error when a stored
// glass or base width is not a whole number; nothing is prepared then.
SiparisVerisi siparisVerisiOku(store::TDM &dm, const QString &sistemNo, bool usttenGorunus,
                               QChar ondalik);

// A data set that shows the current row of a data-module table without moving its cursor;
// `alanlar` empty means every column.
std::unique_ptr<CurrentRowDataSet> guncelSatir(const QString &ad, store::Table &tablo,
                                               const QStringList &alanlar = {});

// The order report: its two data sets, the data-module tables it shows and the engine report
// loaded from the template file.
class SiparisRaporu {
public:
    // `sablon`: the template file ("OlcuRapor.fr3" in the working directory by default); when
    // it does not exist the layout built into the program is used.
    explicit SiparisRaporu(store::TDM &dm, QString sablon = QStringLiteral("OlcuRapor.fr3"));

    // Prepares system `sistemNo`: data sets, template (reloaded, so a saved design is used),
    // "Picture2" := `resim`, the variables; with `usttenGorunus` the plan view of the system
    // is shown in "Picture3". Returns the prepared data. On failure throws and
    // the data sets keep what they held.
    const SiparisVerisi &hazirla(const QString &sistemNo, const QImage &resim, bool usttenGorunus,
                                 QChar ondalik);

    Report &rapor() { return rapor_; }
    MemTable &T_Olcu() { return T_Olcu_; }
    MemTable &T_KasaOlcu() { return T_KasaOlcu_; }
    const SiparisVerisi &veri() const { return veri_; }
    QString sablon() const { return sablon_; }

private:
    store::TDM &dm_;
    QString sablon_;
    MemTable T_Olcu_, T_KasaOlcu_;
    std::vector<std::unique_ptr<CurrentRowDataSet>> tablolar_;
    Report rapor_;
    SiparisVerisi veri_;
};

// Hands the variables to the engine: one-line values as expression text, values with a line
// break as plain text.
void degiskenleriVer(Report &rapor, const QList<QPair<QString, QString>> &degiskenler);

// The print loop: for every system in turn `sistemiSec(i)` makes it current and returns its
// report picture (the window selects the tab, recalculates and draws; the command line does the
// same headless), then the sheet is prepared and its pages appended to one document (earlier
// pages cleared for the first system). Returns the prepared data of every system. A failure
// stops the loop and is thrown; the caller restores what it changed.
std::vector<SiparisVerisi> siparisBelgesiHazirla(SiparisRaporu &rapor, const QStringList &sistemler,
                                                 const std::function<QImage(int i)> &sistemiSec,
                                                 bool usttenGorunus, QChar ondalik);

// The prepared data of every system as JSON in the form "verdalcam-cli render --data" reads
// for each system: {"systems": [{"system": N, "T_Olcu": [...], "T_KasaOlcu": [...],
// "variables": {...}}]}.
QByteArray siparisJson(const std::vector<SiparisVerisi> &sistemler);

} // namespace vc::reports::order
