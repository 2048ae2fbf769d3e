#include "reports/order/SiparisDuzeni.h"

#include "reports/engine/DefaultLayouts.h"

namespace vc::reports::order {

ReportTemplate siparisDuzeni() {
    return orderLayout();
}

} // namespace vc::reports::order
