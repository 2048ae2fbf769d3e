// Data-bound editors: one-line boxes, memos, check boxes and value drop-downs that show a field
// of a table object's current row and write the user's changes back into it.
//
// Typing puts the row into editing at once. A box's text is written into the field when the
// box loses the focus or before the row is posted, converted by the field's type; text that
// does not convert is refused with the data layer's message, the field keeps its value and the
// row stays in editing. Check boxes and drop-downs write at once.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTableView;
class QWidget;

namespace vc::store {
class DataSource;
class Table;
} // namespace vc::store

namespace vc::catalogue {

class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(store::Table *table, QWidget *owner);

    store::Table *table() const { return m_table; }

    // One-line box; the box is cut to the column's width where the table knows it.
    void bindLineEdit(QLineEdit *box, const QString &field);
    // Multi-line box, lines not wrapped.
    void bindMemo(QPlainTextEdit *memo, const QString &field);
    // Check box storing checkedValue when ticked and uncheckedValue when cleared; any other
    // stored value (also an empty one) shows as cleared.
    void bindCheckBox(QCheckBox *box, const QString &field, const QString &checkedValue = "1",
                      const QString &uncheckedValue = "0");
    // Non-editable drop-down whose entries carry the stored value as item data; a stored value
    // without an entry shows no entry.
    void bindValueCombo(QComboBox *combo, const QString &field);

    // Shows the current row in every bound control.
    void load();
    // Writes every box changed by the user into its field. False when a text did not convert
    // (the message has been shown; the row stays in editing).
    bool store();

    // Record actions on the table, each reporting a database or conversion error in a message
    // box. Post writes the pending boxes first; Delete asks confirmationText first (no question
    // when it is empty) and calls beforeDelete / afterDelete around the deletion.
    bool Insert();
    bool Edit();
    bool Post();
    bool Cancel();
    bool Delete(const QString &confirmationText);
    std::function<void()> beforeDelete, afterDelete;

    // Shows source in the grid and keeps the grid's current row and the table's current row
    // together: choosing a row in the grid stores the pending boxes and moves the table
    // (posting a pending edit).
    void followGrid(QTableView *grid, store::DataSource *source);

private:
    struct Link {
        QPointer<QWidget> control;
        QString field;
        QString checkedValue, uncheckedValue;
        bool dirty = false;
    };

    void touched(Link *link);
    bool storeLink(Link &link);
    void loadLink(Link &link);
    bool guarded(const std::function<void()> &action);

    store::Table *m_table;
    QWidget *m_owner;
    std::vector<std::unique_ptr<Link>> m_links;
    bool m_loading = false;
};

} // namespace vc::catalogue
