#include "design/KanatAraci.h"

#include "design/PanelList.h"
#include "store/Columns.h"

namespace vc::design {

AracYazimi KanatAraciUygula(int sabitX, const CepheRow &c, int kanat) {
    namespace cc = store::col::cephe;
    if (sabitX <= 9) {
        // Tools 0..9 are kind codes; a negative tag cannot come from a button and writes '0'.
        const QChar kod = sabitX >= 0 ? QChar(u'0' + sabitX) : QChar(u'0');
        return {cc::SABIT, PanelList::setCode(c.SABIT, kanat, kod)};
    }
    // Handles: the first digit of the tool's number above 10.
    const QChar kod = QString::number(sabitX - 10).at(0);
    return {cc::KULP, PanelList::toggleCode(c.KULP, kanat, kod)};
}

KanatOnAyari KanatOnAyariBul(int tipi) {
    switch (tipi) {
    case 1:
        return {0, true};
    case 2:
        return {0, false};
    case 3:
    case 5:
        return {1, true};
    case 4:
    case 6:
        return {1, false};
    case 9:
        return {2, true};
    default:
        return {};
    }
}

} // namespace vc::design
