// Seal and profile pieces of one system: side posts, seals, lock profiles and corner seals,
// counted by the seal calculation type of the series (FITILHESAPTIPI 1..7).
#pragma once

#include "core/Error.h"
#include "design/Rows.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vc::design {

struct FitilInput {
    // Every facade row of the open balcony in key order; rows of other systems are skipped.
    std::vector<CepheRow> cepheler;
    // Number of the current system.
    QString sistemNo;
    // The series whose ID is the BALKONSISTEMI of the system's first facade.
    SeriRow seri;
};

struct FitilResult {
    // name=value entries, e.g. "KP=6", in the order the codes were first counted.
    QStringList Fitil;
    // Value of the order report's variable "Kulp" (a quoted literal); not set on failure.
    QString Kulp;
    // Set on failure, with the text for the main window's caption. Fitil then holds what was
    // counted before the failure.
    std::optional<Error> hata;

    bool ok() const { return !hata.has_value(); }
    QString message() const { return hata ? hata->text() : QString(); }
};

FitilResult GetFitilBilgileri(const FitilInput &input);

// Handle type of the first facade's KULP: 3 when it holds '3', else 2 for '2', else 1 for '1',
// else 0.
int kulpTipi(const QString &kulp);

// Value of `name` in a name=value list; empty when there is no such entry.
QString fitilDegeri(const QStringList &fitil, const QString &name);

// Seal text of the order report: "<uzunluk>mm", CR LF, "<count> Adet" when the list has a
// value for `kod`, otherwise the empty literal "''".
QString FitilMetni(const QStringList &fitil, const QString &kod, int uzunluk);

} // namespace vc::design
