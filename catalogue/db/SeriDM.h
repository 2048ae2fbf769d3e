// Writes of the profile series and their corner covers that go beyond one bound row.
//
// Deleting a series takes its covers along: a series created later gets the freed key (highest
// key + 1) and must not find the deleted series' covers under it. The series row itself is
// removed by the series dialog's record bar; these two functions go around that removal so that
// the series and its covers go together or not at all.
#pragma once

#include <QVariant>

namespace vc::store {
class TDM;
}

namespace vc::catalogue {

// Begins deleting the current series of T_Seri: marks the point a failed deletion goes back to
// and returns the series' key (invalid when no series is current).
QVariant seriSilmeyeBasla(store::TDM &dm);

// Ends the deletion begun by seriSilmeyeBasla once the series row has been removed: deletes the
// covers of series `seriId` and shows the remaining covers. When the covers cannot be deleted,
// the series comes back as well (T_Seri is read again and the series made current) and
// vc::Error tells why. Does not commit.
void seriKapaklariniSil(store::TDM &dm, const QVariant &seriId);

} // namespace vc::catalogue
