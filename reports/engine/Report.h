// A report: a template, the data sets it sees by name, its variables and the pages prepared
// from them. This is what the order, glass and cost reports drive:
//
//   Report r;
//   r.loadFromFile("OlcuRapor.fr3", &builtIn);      // replaces template and variables
//   r.addDataSet(&T_Olcu);                           // offered by name, not owned
//   r.setVariable("SistemM2", "'14,563'");            // expression text
//   r.setVariableValue("Unvani", "Ali'nin Evi");      // a plain value, prints as typed
//   r.setPicture("Picture2", drawing);
//   r.prepare(/*clearPrevious=*/i == 0);             // several runs make one document
//   exportPdf(r.prepared(), "siparis.pdf");
#pragma once

#include "reports/engine/DataSet.h"
#include "reports/engine/Expression.h"
#include "reports/engine/PreparedPage.h"
#include "reports/engine/Template.h"

#include <QHash>
#include <QLocale>
#include <QStringList>
#include <memory>
#include <vector>

namespace vc::reports {

class Report {
public:
    Report() = default;
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // --- template
    // Loads a template file; the template and its variables replace everything the report
    // held. A missing file with a `fallback` gives the fallback. When the file cannot be read
    // the report takes `fallback` (or stays empty) and then throws vc::Error (detail
    // "<file>, line <n>: ..."). The file name is remembered either way, so saving writes the
    // file.
    void loadFromFile(const QString &path, const ReportTemplate *fallback = nullptr);
    // Throws vc::Error when the file cannot be written.
    void saveToFile(const QString &path = QString());
    void setTemplate(const ReportTemplate &t); // replaces template and variables
    const ReportTemplate &reportTemplate() const { return template_; }
    ReportTemplate &reportTemplate() { return template_; }
    QString fileName() const { return fileName_; }

    ReportObject *findObject(const QString &name) { return template_.findObject(name); }
    bool setPicture(const QString &objectName, const QImage &image);

    // --- data
    void addDataSet(DataSet *dataSet); // replaces one of the same name
    void removeDataSet(const QString &name);
    DataSet *dataSet(const QString &name) const;
    QStringList dataSetNames() const;

    // --- variables
    void setVariable(const QString &name, const QString &expressionText);
    void setVariableValue(const QString &name, const QVariant &value);
    const Variables &variables() const { return variables_; }

    void setLocale(const QLocale &locale) { locale_ = locale; }
    QLocale locale() const { return locale_; }

    // --- preparing
    // Lays the report out. With clearPrevious false the new pages follow the pages prepared
    // before; page numbers run on through the whole document, and so does the page total:
    // an earlier run that prints it is laid out again with the new total (from a copy of the
    // data it was prepared with).
    void prepare(bool clearPrevious = true);
    const PreparedDocument &prepared() const { return prepared_; }
    void clearPrepared() {
        prepared_.pages.clear();
        runs_.clear();
    }
    // Problems met while preparing that print nothing (a data set the template names but
    // nobody offered, ...).
    QStringList warnings() const { return warnings_; }

private:
    ReportTemplate template_;
    QString fileName_;
    QHash<QString, DataSet *> dataSets_; // by nameKey()
    Variables variables_;
    QLocale locale_;
    PreparedDocument prepared_;
    QStringList warnings_;
    // One entry per run of the prepared document.
    struct Run;
    std::vector<std::shared_ptr<Run>> runs_;
};

} // namespace vc::reports
