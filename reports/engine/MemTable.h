// In-memory table created from field definitions (the report data sets T_Olcu, T_Cam, ...).
//
// Rows are kept in reading order: without an index in the order they were appended or
// inserted, with an index on one field sorted by that field (rows with equal keys keep the
// order in which they were posted). Editing follows the usual cursor protocol:
// append()/insert()/edit(), setValue(), post() or cancel().
#pragma once

#include "reports/engine/DataSet.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QVector>

class QIODevice;

namespace vc::reports {

enum class FieldType { String, Integer, Float, Currency, Blob };

struct FieldDef {
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // declared length of a string field (kept for designers and exports)
};

class MemTable : public DataSet {
public:
    enum class State { Browse, Edit, Insert };

    // Field names are matched without regard to case (Turkish rules, see nameKey()); two
    // fields whose names differ only by case are refused with a vc::Error.
    MemTable(QString name, QList<FieldDef> fields);

    QString name() const override { return name_; }
    QStringList fieldNames() const override;
    bool hasField(const QString &field) const override { return fieldIndex(field) >= 0; }
    const QList<FieldDef> &fieldDefs() const { return fields_; }
    int fieldIndex(const QString &field) const; // case-insensitive; -1 when unknown

    // Rows are read in the order of this field; an empty name drops the index.
    void setIndexField(const QString &field);
    QString indexField() const { return indexField_; }

    void first() override;
    void next() override;
    void last();
    bool eof() const override { return eof_; }
    bool isEmpty() const { return rows_.isEmpty(); }
    int recordCount() const override { return static_cast<int>(rows_.size()); }
    int recNo() const { return current_ + 1; } // 1-based, 0 when empty
    State state() const { return state_; }

    void append();
    void insert(); // new row before the current one
    void edit();
    void post();
    void cancel();
    void deleteRow();
    void emptyTable(); // deletes all rows

    // Field access on the current row (or the row being edited).
    void setValue(const QString &field, const QVariant &value);
    QVariant value(const QString &field) const;
    QVariant fieldValue(const QString &field) const override;

    // Moves to the first row whose fields equal the values (numbers compared as numbers,
    // texts exactly); false and no move when none does.
    bool locate(const QStringList &fields, const QVariantList &values);

    // Reads the whole stream into a blob field of the row being edited.
    void loadBlobFromStream(const QString &field, QIODevice &stream);

private:
    // A row keeps only the values it has, in column order: a table of many fields (a data
    // file whose rows each bring keys of their own) costs what its values cost, not rows
    // times fields.
    class Row {
    public:
        QVariant value(int column) const;
        void setValue(int column, const QVariant &value);
        void clear() { cells_.clear(); }

    private:
        QVector<QPair<int, QVariant>> cells_;
    };
    int requireField(const QString &field) const;
    QVariant convert(int field, const QVariant &value) const;
    bool keyLess(const Row &a, const Row &b) const;
    int sortedPosition(const Row &row) const;

    QString name_;
    QList<FieldDef> fields_;
    QHash<QString, int> columns_; // nameKey() of a field name -> its column
    QList<Row> rows_;
    QString indexField_;
    int indexColumn_ = -1;
    int current_ = -1;
    bool eof_ = true;
    State state_ = State::Browse;
    Row buffer_;
    int insertAt_ = 0;
};

} // namespace vc::reports
