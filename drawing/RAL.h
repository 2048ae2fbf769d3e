// Display colours of the drawing: colour names of glass and profile finishes, RAL codes of
// painted profiles, and the rule that turns a facade's stored texts into the two colours the
// elevation is painted with.
#pragma once

#include <QColor>
#include <QString>
#include <span>

namespace vc::drawing {

// Colour of a glass or profile finish name. The name must match an entry exactly (case and
// Turkish letters as written); any other text, the empty text included, is white.
QColor RenkBul(const QString &name);

// Colour of a RAL Classic code given as its decimal text ("9016"). The text must match an
// entry exactly: no trimming, no leading zeros. Any other text is white.
QColor RalRenkBul(const QString &code);

struct RalRenk {
    const char *Kod;
    QRgb Renk;
};

// The whole RAL table in ascending code order.
std::span<const RalRenk> RalTablosu();

// Colours the elevation of one facade is drawn with.
struct CizimRenkleri {
    QColor CamRengi;    // glass
    QColor ProfilRengi; // profiles
};

// From the facade's CAMRENGI (glass colour name), SISTEM (profile finish name) and RAL
// (the RAL number as text, empty when the finish applies): the glass colour comes from
// the name; the profile colour from the RAL code when one is stored, else from the finish.
CizimRenkleri CizimRenkleriBul(const QString &camRengi, const QString &sistem, const QString &ral);

} // namespace vc::drawing
