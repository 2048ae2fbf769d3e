/*
 * Finds objects and pages of a template by name with linear scans that return the first match or
 * null, and makes a named page with the struct defaults.
 */
#include "reports/engine/Template.h"

namespace vc::reports {

// Serves both findObject overloads: T follows the constness of pages, so the const overload never
// hands out a writable pointer.
template <typename T, typename P> static T *findIn(P &pages, const QString &name) {
    for (auto &page : pages)
        for (auto &band : page.bands)
            for (auto &object : band.objects)
                if (object.name == name)
                    return &object;
    return nullptr;
}

ReportObject *ReportTemplate::findObject(const QString &name) {
    return findIn<ReportObject>(pages, name);
}

const ReportObject *ReportTemplate::findObject(const QString &name) const {
    return findIn<const ReportObject>(pages, name);
}

Page *ReportTemplate::findPage(const QString &name) {
    for (Page &p : pages)
        if (p.name == name)
            return &p;
    return nullptr;
}

const Page *ReportTemplate::findPage(const QString &name) const {
    for (const Page &p : pages)
        if (p.name == name)
            return &p;
    return nullptr;
}

Page defaultPage(const QString &name) {
    Page p;
    p.name = name;
    return p;
}

} // namespace vc::reports
