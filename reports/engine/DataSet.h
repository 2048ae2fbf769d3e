// The data sets a report reads, seen by name.
//
// The engine only walks rows (first / next / eof) and reads field values of the current row.
// In-memory tables (MemTable) and the data module's table objects (current row only, through
// CurrentRowDataSet) are offered through this one interface. Field names are matched without
// regard to case (see nameKey()); failures are thrown as vc::Error.
#pragma once

#include "core/Error.h"
#include "reports/engine/TurkishText.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <functional>

namespace vc::reports {

class DataSet {
public:
    virtual ~DataSet() = default;

    virtual QString name() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual bool hasField(const QString &field) const {
        const QStringList names = fieldNames();
        return std::any_of(names.begin(), names.end(),
                           [&](const QString &n) { return sameName(n, field); });
    }

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual int recordCount() const = 0;

    // Value of a field in the current row (after the last row: still the last row's); an
    // invalid QVariant when there is no row at all. Blob fields give a QByteArray.
    virtual QVariant fieldValue(const QString &field) const = 0;
};

// A data set of exactly one row whose values come from a callback, for tables whose cursor
// belongs to someone else (the engine must not move it): first() shows the row, next() ends.
class CurrentRowDataSet : public DataSet {
public:
    using Getter = std::function<QVariant(const QString &field)>;

    CurrentRowDataSet(QString name, QStringList fields, Getter getter)
        : name_(std::move(name)), fields_(std::move(fields)), getter_(std::move(getter)) {}

    QString name() const override { return name_; }
    QStringList fieldNames() const override { return fields_; }
    void first() override { eof_ = false; }
    void next() override { eof_ = true; }
    bool eof() const override { return eof_; }
    int recordCount() const override { return 1; }
    QVariant fieldValue(const QString &field) const override {
        for (const QString &f : fields_)
            if (sameName(f, field))
                return getter_(f); // asked for under the name it was offered with
        return QVariant();
    }

private:
    QString name_;
    QStringList fields_;
    Getter getter_;
    bool eof_ = false;
};

} // namespace vc::reports
