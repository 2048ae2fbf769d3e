/*
 * Keeps line edits, memos, check boxes and value combos in step with the fields of the current row
 * of one table. Each bind call records a Link and loads its control from the row. A user change
 * marks the link dirty and puts the table into edit. Leaving the control, pressing return,
 * clicking or choosing then writes the value with setValue. A scroll, a reset or the end of
 * editing reloads every control, except dirty ones while the row is still being edited. Insert,
 * Post and grid moves store pending links first, and every table action runs through
 * Messages::guarded, so a refusal comes back as false.
 */
#include "catalogue/FieldBinder.h"

#include "store/ui/GridSync.h"

#include "core/Messages.h"
#include "store/DataSource.h"
#include "store/Table.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QIdentityProxyModel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace vc::catalogue {

namespace {

// Calls f for a focus-out of the watched control.
class FocusOutFilter : public QObject {
public:
    // The filter is parented to the watched control, so it is deleted together with it.
    FocusOutFilter(QObject *parent, std::function<void()> f) : QObject(parent), m_f(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override {
        // Leaving the box stores it; the window losing the activation (another window, a
        // message box, a popup) does not.
        if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent *>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_f();
        }
        // Returning false lets the control still receive its focus-out.
        return false;
    }

private:
    std::function<void()> m_f;
};

} // namespace

FieldBinder::FieldBinder(store::Table *table, QWidget *owner)
    : QObject(owner), m_table(table), m_owner(owner) {
    // Any move to another row, and any reset, reloads the controls.
    connect(table, &store::Table::afterScroll, this, &FieldBinder::load);
    connect(table, &store::Table::wasReset, this, &FieldBinder::load);
    // A change of state reloads only once editing has ended (post or cancel); the start of an edit
    // leaves the typed texts alone.
    connect(table, &store::Table::stateChanged, this, [this] {
        if (!m_table->isEditing())
            load();
    });
}

bool FieldBinder::guarded(const std::function<void()> &action) {
    return Messages::guarded(m_owner, action);
}

void FieldBinder::bindLineEdit(QLineEdit *box, const QString &field) {
    // Links are held by unique_ptr, so the raw pointer the lambdas capture stays valid while the
    // vector grows.
    m_links.push_back(std::make_unique<Link>(Link{box, field, {}, {}, false}));
    Link *link = m_links.back().get();
    const int c = m_table->fieldIndex(field);
    // A maximum length is set only for Text fields whose declared length is positive; unknown
    // fields get none.
    if (c >= 0 && m_table->field(c).type == store::ColumnType::Text && m_table->field(c).length > 0)
        box->setMaxLength(m_table->field(c).length);
    // textEdited fires only for user edits and not for setText, so loading the box never marks it
    // dirty.
    connect(box, &QLineEdit::textEdited, this, [this, link] { touched(link); });
    connect(box, &QLineEdit::returnPressed, this, [this, link] { storeLink(*link); });
    box->installEventFilter(new FocusOutFilter(box, [this, link] { storeLink(*link); }));
    loadLink(*link);
}

void FieldBinder::bindMemo(QPlainTextEdit *memo, const QString &field) {
    m_links.push_back(std::make_unique<Link>(Link{memo, field, {}, {}, false}));
    Link *link = m_links.back().get();
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    // textChanged also fires when setPlainText loads the memo; touched ignores those calls through
    // m_loading.
    connect(memo, &QPlainTextEdit::textChanged, this, [this, link] { touched(link); });
    memo->installEventFilter(new FocusOutFilter(memo, [this, link] { storeLink(*link); }));
    loadLink(*link);
}

void FieldBinder::bindCheckBox(QCheckBox *box, const QString &field, const QString &checkedValue,
                               const QString &uncheckedValue) {
    m_links.push_back(
        std::make_unique<Link>(Link{box, field, checkedValue, uncheckedValue, false}));
    Link *link = m_links.back().get();
    // A check box stores its value at once on a click instead of waiting for a focus-out.
    connect(box, &QCheckBox::clicked, this, [this, link] {
        touched(link);
        storeLink(*link);
    });
    loadLink(*link);
}

void FieldBinder::bindValueCombo(QComboBox *combo, const QString &field) {
    m_links.push_back(std::make_unique<Link>(Link{combo, field, {}, {}, false}));
    Link *link = m_links.back().get();
    combo->setEditable(false);
    connect(combo, &QComboBox::activated, this, [this, link] {
        touched(link);
        storeLink(*link);
    });
    loadLink(*link);
}

void FieldBinder::touched(Link *link) {
    // Changes made by loadLink itself are not the user's, so they mark nothing.
    if (m_loading)
        return;
    link->dirty = true;
    // If the table refuses to enter edit, the control is reloaded from the row, which drops the
    // change and clears the flag again.
    if (!m_table->isEditing() && !guarded([this] { m_table->edit(); }))
        loadLink(*link);
}

void FieldBinder::loadLink(Link &link) {
    if (!link.control)
        return;
    m_loading = true;
    // An inactive table loads every control as empty.
    const QString v = m_table->isActive() ? m_table->asString(link.field) : QString();
    if (auto *e = qobject_cast<QLineEdit *>(link.control)) {
        e->setText(v);
        e->setCursorPosition(0);
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(link.control)) {
        // Lines are kept separated by CR LF; the memo shows them one per line.
        QString shown = v;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // The text is replaced only when it differs, so reloading the same value leaves the memo
        // as it is.
        if (m->toPlainText() != shown)
            m->setPlainText(shown);
    } else if (auto *c = qobject_cast<QCheckBox *>(link.control)) {
        // The box is checked only when the value equals checkedValue and is not empty. Every other
        // value, uncheckedValue included, leaves it unchecked.
        c->setChecked(!v.isEmpty() && v == link.checkedValue);
    } else if (auto *cb = qobject_cast<QComboBox *>(link.control)) {
        int found = -1;
        // The last item whose data matches wins. No match, or an empty value, gives index -1,
        // which means no selection.
        for (int i = 0; i < cb->count() && !v.isEmpty(); ++i)
            if (cb->itemData(i).toString() == v)
                found = i;
        cb->setCurrentIndex(found);
    }
    link.dirty = false;
    m_loading = false;
}

void FieldBinder::load() {
    // While the row is being edited, a box the user has changed keeps its text.
    const bool editing = m_table->isEditing();
    for (auto &l : m_links)
        if (!(editing && l->dirty))
            loadLink(*l);
}

bool FieldBinder::storeLink(Link &link) {
    // A link with no pending change has nothing to store and counts as success.
    if (!link.dirty || !link.control)
        return true;
    if (!m_table->isEditing() && !guarded([this] { m_table->edit(); }))
        return false;
    QVariant value;
    if (auto *e = qobject_cast<QLineEdit *>(link.control)) {
        value = e->text();
    } else if (auto *m = qobject_cast<QPlainTextEdit *>(link.control)) {
        QString t = m->toPlainText();
        t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Line ends are normalised first so none are doubled, for example "a\r\nb\nc" becomes
        // "a\nb\nc" and then "a\r\nb\r\nc".
        t.replace(u'\n', QStringLiteral("\r\n"));
        value = t;
    } else if (auto *c = qobject_cast<QCheckBox *>(link.control)) {
        value = c->isChecked() ? link.checkedValue : link.uncheckedValue;
    } else if (auto *cb = qobject_cast<QComboBox *>(link.control)) {
        // With nothing selected, the field is set to an empty string.
        value = cb->currentIndex() >= 0 ? cb->currentData().toString() : QString();
    }
    // The flag is cleared first: a message box taking the focus must not store twice.
    link.dirty = false;
    if (!guarded([&] { m_table->setValue(link.field, value); })) {
        // A refused value marks the link dirty again, so the next store retries it.
        link.dirty = true;
        return false;
    }
    return true;
}

bool FieldBinder::store() {
    // Stops at the first refused link; the links after it stay dirty and unstored.
    for (auto &l : m_links)
        if (!storeLink(*l))
            return false;
    return true;
}

bool FieldBinder::Insert() {
    if (!store())
        return false;
    return guarded([this] { m_table->insert(); });
}

bool FieldBinder::Edit() {
    return guarded([this] { m_table->edit(); });
}

bool FieldBinder::Post() {
    if (!store())
        return false;
    return guarded([this] { m_table->post(); });
}

bool FieldBinder::Cancel() {
    for (auto &l : m_links)
        l->dirty = false;
    // The flags are cleared before the cancel, so the following load overwrites every control with
    // the row's values.
    const bool ok = guarded([this] { m_table->cancel(); });
    load();
    return ok;
}

bool FieldBinder::Delete(const QString &confirmationText) {
    if (m_table->isEmpty() && !m_table->isEditing()) {
        // On an empty table that is not being edited, remove is called only so it reports the
        // error, and false is returned.
        guarded([this] { m_table->remove(); }); // reports that there is nothing to delete
        return false;
    }
    // An empty confirmation text deletes without asking.
    if (!confirmationText.isEmpty() && !Messages::askYesNo(m_owner, confirmationText, true))
        return false;
    // Pending changes are dropped rather than stored into the row being deleted.
    for (auto &l : m_links)
        l->dirty = false;
    // beforeDelete, remove and afterDelete run in one guarded call, so a failure in any of them
    // skips the ones after it.
    return guarded([this] {
        if (beforeDelete)
            beforeDelete();
        m_table->remove();
        if (afterDelete)
            afterDelete();
    });
}

// The grid moves the table only after every pending link is stored and the move itself is not
// refused.
void FieldBinder::followGrid(QTableView *grid, store::DataSource *source) {
    // A pending edit is stored before the table moves; when it is refused the grid stays.
    store::syncGridWithTable(
        grid, new store::GridModel(source, grid), m_table,
        [this](const std::function<void()> &move) { return store() && guarded(move); });
}

} // namespace vc::catalogue
