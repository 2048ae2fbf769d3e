// The modal report designer: the pages of a loaded report with their bands stacked under
// captions, objects selected, moved and resized with the mouse on a millimetre grid, a
// property panel, adding and deleting objects and bands, page settings, undo/redo, and
// saving back to the file the report was loaded from.
#pragma once

#include "reports/engine/Report.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGraphicsRectItem;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QUndoStack;

namespace vc::reports {

class DesignObjectItem;
class DesignBandItem;
class Ruler;

// Where an object or band sits in the template.
struct DesignPath {
    int page = -1, band = -1, object = -1;
    bool isValid() const { return page >= 0 && band >= 0; }
};

class DesignerWindow : public QDialog {
    Q_OBJECT
public:
    explicit DesignerWindow(Report &report, QWidget *parent = nullptr);
    ~DesignerWindow() override;

    static constexpr double GridMm = 1.0;

    const ReportTemplate &workingTemplate() const { return template_; }
    QGraphicsView *view() const { return view_; }
    QUndoStack *undoStack() const { return undo_; }
    // The scene item of a named object (nullptr when none).
    QGraphicsRectItem *itemFor(const QString &objectName) const;
    QString selectedObjectName() const;

    // File chooser and Yes/No question; tests replace them.
    std::function<QString(const QString &caption, const QString &filter)> askOpenFile;
    std::function<bool(const QString &question)> confirm;

    // Called by the scene items when the mouse has moved or resized objects.
    void objectsGeometryEdited(const QList<QPair<DesignPath, QRectF>> &edits);

public slots:
    bool save();
    void selectObject(const QString &name);
    void addMemo();
    void addPicture();
    void addLine();
    void deleteSelected();
    void addBand(int kind); // BandKind
    void removeSelectedBand();
    void selectBand(int page, int band);
    void editPageSettings();

protected:
    // Arrow keys move the selected objects by one grid step, with Shift they resize them.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TemplateSnapshot;
    void apply(const ReportTemplate &t, const QString &select);
    void change(const QString &what, const std::function<void(ReportTemplate &)> &edit,
                const QString &select = QString(), int mergeId = -1);
    void rebuildScene();
    void updatePanel();
    void applyPanel(int mergeId);
    DesignPath selectedPath() const;
    DesignPath bandForNewObject() const;
    QString uniqueName(const QString &prefix) const;
    void addObject(ReportObject o);

    Report &report_;
    ReportTemplate template_;
    QString selectedName_;
    DesignPath selectedBand_;
    bool updating_ = false;
    QString shownFamily_;

    QUndoStack *undo_ = nullptr;
    QGraphicsScene *scene_ = nullptr;
    QGraphicsView *view_ = nullptr;
    Ruler *hRuler_ = nullptr;
    Ruler *vRuler_ = nullptr;

    QStackedWidget *panel_ = nullptr;
    QLineEdit *nameEdit_ = nullptr;
    QPlainTextEdit *textEdit_ = nullptr;
    QComboBox *fieldBox_ = nullptr;
    QFontComboBox *fontBox_ = nullptr;
    QDoubleSpinBox *sizeBox_ = nullptr;
    QCheckBox *boldBox_ = nullptr;
    QComboBox *alignBox_ = nullptr;
    QCheckBox *frameBox_ = nullptr;
    QCheckBox *fillBox_ = nullptr;
    QPushButton *fillButton_ = nullptr;
    QCheckBox *wrapBox_ = nullptr;
    QCheckBox *visibleBox_ = nullptr;
    QDoubleSpinBox *geometry_[4] = {};
    QDoubleSpinBox *bandHeight_ = nullptr;
    QComboBox *bandDataSet_ = nullptr;
};

} // namespace vc::reports
