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

} // namespace vc::design
