// The designer window's commands: every edit as one undo step, adding and deleting objects and
// bands, page settings and saving.
#include "reports/engine/DesignerCanvas.h"

#include "core/Error.h"
#include "core/Messages.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyleOptionGraphicsItem>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace vc::reports {

using namespace designer;

// One undo step: the whole template before and after an edit (templates are small).
class TemplateSnapshot : public QUndoCommand {
public:
    // Keeps the window pointer without owning it. before_ and after_ are full template copies.
    // select_ names the object to keep selected when either copy is applied.
    TemplateSnapshot(DesignerWindow *w, const QString &text, ReportTemplate before,
                     ReportTemplate after, QString select, int mergeId)
        : QUndoCommand(text), w_(w), before_(std::move(before)), after_(std::move(after)),
          select_(std::move(select)), mergeId_(mergeId) {}

    // Undo and redo both go through apply, so the scene and panel are rebuilt from the stored copy
    // rather than patched piece by piece.
    void undo() override { w_->apply(before_, select_); }
    void redo() override { w_->apply(after_, select_); }
    // QUndoStack offers a command to mergeWith only when it directly follows one with the same id.
    // An id of -1, which change gets for most edits, turns merging off.
    int id() const override { return mergeId_; }
    // A merge keeps this command's before_ and takes the newer after_. A run of keystrokes
    // therefore undoes in one step, back to the state before the first one. Edits aimed at a
    // different selected object stay separate steps.
    bool mergeWith(const QUndoCommand *other) override {
        auto *o = static_cast<const TemplateSnapshot *>(other);
        if (o->select_ != select_)
            return false;
        after_ = o->after_;
        return true;
    }

private:
    DesignerWindow *w_;
    ReportTemplate before_, after_;
    QString select_;
    int mergeId_;
};

// Replaces the live template wholesale, then settles the selection. The requested name wins if
// that object exists in t. Otherwise the current selection is kept if it still exists, or cleared
// if it does not. For example, undoing an add removes the object, so the selection empties.
void DesignerWindow::apply(const ReportTemplate &t, const QString &select) {
    template_ = t;
    if (!select.isEmpty() && template_.findObject(select))
        selectedName_ = select;
    else if (!template_.findObject(selectedName_))
        selectedName_.clear();
    // Both calls regenerate their contents from template_ and the selection, so they must run
    // after both are set.
    rebuildScene();
    updatePanel();
}

// Copies the current template, lets edit change the copy, and pushes a snapshot. QUndoStack::push
// calls redo at once, which applies the copy, so callers never modify template_ directly. An empty
// select falls back to the current selection.
void DesignerWindow::change(const QString &what, const std::function<void(ReportTemplate &)> &edit,
                            const QString &select, int mergeId) {
    ReportTemplate after = template_;
    edit(after);
    undo_->push(new TemplateSnapshot(this, what, template_, after,
                                     select.isEmpty() ? selectedName_ : select, mergeId));
}

// Copies the edited template into the report before writing. On an Error it shows the message and
// returns false, leaving the undo stack dirty. The stack is marked clean only after a successful
// write.
bool DesignerWindow::save() {
    report_.reportTemplate() = template_;
    try {
        report_.saveToFile();
    } catch (const Error &e) {
        Messages::error(this, e);
        return false;
    }
    undo_->setClean();
    return true;
}

// Tries prefix1, prefix2 and so on, returning the first name no object uses. With Memo1 and Memo2
// present, it returns Memo3.
QString DesignerWindow::uniqueName(const QString &prefix) const {
    for (int i = 1;; ++i) {
        const QString name = prefix + QString::number(i);
        if (!template_.findObject(name))
            return name;
    }
}

// Picks the target band in this order: the selected object's band, then the selected band, then
// band 0 of the first page that has bands. It returns an invalid path when no page has a band. An
// object index of -1 marks a path to a band rather than an object.
DesignPath DesignerWindow::bandForNewObject() const {
    const DesignPath o = selectedPath();
    if (o.isValid())
        return {o.page, o.band, -1};
    if (selectedBand_.isValid())
        return selectedBand_;
    for (int p = 0; p < template_.pages.size(); ++p)
        if (!template_.pages[p].bands.isEmpty())
            return {p, 0, -1};
    return {};
}

// With no band available, nothing is added and an information box is shown. The new object's name
// is passed as the selection, so it is selected once redo applies.
void DesignerWindow::addObject(ReportObject o) {
    const DesignPath b = bandForNewObject();
    if (!b.isValid()) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Önce bir bant ekleyin."));
        return;
    }
    change(
        QStringLiteral("Ekle"),
        [b, o](ReportTemplate &t) { t.pages[b.page].bands[b.band].objects.append(o); }, o.name);
}

// A new memo is 30 by 5 in the panel's millimetre units, with placeholder text and word wrap off.
void DesignerWindow::addMemo() {
    ReportObject o;
    o.name = uniqueName(QStringLiteral("Memo"));
    o.width = 30;
    o.height = 5;
    o.text = QStringLiteral("Metin");
    o.wordWrap = false;
    addObject(o);
}

void DesignerWindow::addPicture() {
    ReportObject o;
    o.kind = ObjectKind::Picture;
    o.name = uniqueName(QStringLiteral("Picture"));
    o.width = 40;
    o.height = 20;
    o.fit = PictureFit::KeepAspect;
    // Cancelling the file dialog still adds the picture, only without an image.
    const QString file =
        askOpenFile(QStringLiteral("Resim"), QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp)"));
    if (!file.isEmpty())
        o.picture.load(file);
    addObject(o);
}

void DesignerWindow::addLine() {
    ReportObject o;
    o.kind = ObjectKind::Line;
    o.name = uniqueName(QStringLiteral("Line"));
    o.width = 50;
    o.height = 0;
    addObject(o);
}

// Acts only when an object is selected; a selected band alone does nothing. Afterwards the panel
// is refreshed with no object selected, so it leaves the object page.
void DesignerWindow::deleteSelected() {
    const DesignPath path = selectedPath();
    if (path.object < 0)
        return;
    change(QStringLiteral("Sil"), [path](ReportTemplate &t) {
        t.pages[path.page].bands[path.band].objects.removeAt(path.object);
    });
    selectedName_.clear();
    updatePanel();
}

// kind is cast straight to BandKind. If the template has no page, a default page is added first as
// its own undo step, so undoing a band added this way takes two steps.
void DesignerWindow::addBand(int kind) {
    if (template_.pages.isEmpty()) {
        change(QStringLiteral("Sayfa"),
               [](ReportTemplate &t) { t.pages.append(defaultPage(QStringLiteral("Page1"))); });
    }
    // The band goes on the page of the current selection, or on page 0 when nothing is valid.
    const DesignPath at = bandForNewObject();
    const int page = at.isValid() ? at.page : 0;
    Band b;
    b.kind = static_cast<BandKind>(kind);
    // Data bands start 5 high, every other kind 10.
    b.height = b.kind == BandKind::MasterData ? 5 : 10;
    // Finds the lowest BandN unused on any page. With Band1 and Band3 taken, the new band is
    // Band2.
    for (int i = 1;; ++i) {
        bool used = false;
        for (const Page &p : template_.pages)
            for (const Band &x : p.bands)
                used = used || x.name == QStringLiteral("Band%1").arg(i);
        if (!used) {
            b.name = QStringLiteral("Band%1").arg(i);
            break;
        }
    }
    change(QStringLiteral("Bant ekle"), [page, b](ReportTemplate &t) {
        // Keep the usual order: titles and headers first, footers last.
        QList<Band> &bands = t.pages[page].bands;
        // Example: with bands [PageHeader, MasterData, PageFooter], a new ReportSummary starts at
        // pos 3. It steps back over the footer to pos 2, giving [PageHeader, MasterData,
        // ReportSummary, PageFooter]. A new PageFooter stays at the end.
        int pos = bands.size();
        if (b.kind == BandKind::ReportTitle || b.kind == BandKind::PageHeader)
            pos = 0;
        else if (b.kind != BandKind::PageFooter)
            while (pos > 0 && bands[pos - 1].kind == BandKind::PageFooter)
                --pos;
        bands.insert(pos, b);
    });
}

// Uses the selected band, or else the band holding the selected object. Nothing happens if neither
// exists or the user declines. The selection is cleared before the change so the removed band and
// its objects are not left selected.
void DesignerWindow::removeSelectedBand() {
    DesignPath b = selectedBand_;
    if (!b.isValid()) {
        const DesignPath o = selectedPath();
        b = {o.page, o.band, -1};
    }
    if (!b.isValid())
        return;
    if (!confirm(QStringLiteral("Seçili bant ve içindeki nesneler silinecek.\r\nEmin misiniz?")))
        return;
    selectedBand_ = DesignPath();
    selectedName_.clear();
    change(QStringLiteral("Bant sil"),
           [b](ReportTemplate &t) { t.pages[b.page].bands.removeAt(b.band); });
}

// Edits a copy of one page's settings in a modal dialog. The copy becomes one undo step only on
// OK; Cancel leaves the template untouched. The page is chosen the same way as in addBand.
void DesignerWindow::editPageSettings() {
    if (template_.pages.isEmpty())
        return;
    const DesignPath at = bandForNewObject();
    const int pi = at.isValid() ? at.page : 0;
    Page page = template_.pages[pi];
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Sayfa ayarları - %1").arg(page.name));
    auto *form = new QFormLayout(&dialog);
    // Builds a spin box with two decimals and a range of 0 to max.
    auto spin = [&](double v, double max) {
        auto *s = new QDoubleSpinBox;
        s->setRange(0, max);
        s->setDecimals(2);
        s->setValue(v);
        return s;
    };
    auto *w = spin(page.paperWidth, 2000);
    auto *h = spin(page.paperHeight, 2000);
    auto *orientation = new QComboBox;
    orientation->addItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    orientation->setCurrentIndex(page.landscape ? 1 : 0);
    auto *ml = spin(page.marginLeft, 200);
    auto *mt = spin(page.marginTop, 200);
    auto *mr = spin(page.marginRight, 200);
    auto *mb = spin(page.marginBottom, 200);
    auto *columns = new QSpinBox;
    columns->setRange(1, 20);
    columns->setValue(page.columns);
    auto *colWidth = spin(page.columnWidth, 2000);
    form->addRow(QStringLiteral("Kağıt genişliği (mm)"), w);
    form->addRow(QStringLiteral("Kağıt yüksekliği (mm)"), h);
    form->addRow(QStringLiteral("Yön"), orientation);
    form->addRow(QStringLiteral("Sol kenar"), ml);
    form->addRow(QStringLiteral("Üst kenar"), mt);
    form->addRow(QStringLiteral("Sağ kenar"), mr);
    form->addRow(QStringLiteral("Alt kenar"), mb);
    form->addRow(QStringLiteral("Sütun sayısı"), columns);
    form->addRow(QStringLiteral("Sütun genişliği (0 = eşit)"), colWidth);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Paper sizes are floored at 10, so a width entered as 0 becomes 10. Margins and column width
    // are taken as entered.
    page.paperWidth = std::max(10.0, w->value());
    page.paperHeight = std::max(10.0, h->value());
    page.landscape = orientation->currentIndex() == 1;
    page.marginLeft = ml->value();
    page.marginTop = mt->value();
    page.marginRight = mr->value();
    page.marginBottom = mb->value();
    page.columns = columns->value();
    page.columnWidth = colWidth->value();
    change(QStringLiteral("Sayfa ayarları"), [pi, page](ReportTemplate &t) { t.pages[pi] = page; });
}

} // namespace vc::reports
