/*
 * Builds the modal report designer: a toolbar of commands, a graphics view with rulers, and a
 * stacked property panel, all editing a private copy of the report's template. Every edit goes
 * through the undo stack. Widget signals call applyPanel or change, and each pushed step runs
 * apply, which rebuilds the scene and panel. Scene selection sets selectedName_ or selectedBand_
 * and then refreshes the panel. Nothing reaches the report until save copies the template back.
 */
#include "reports/engine/DesignerWindow.h"

#include "reports/engine/DesignerCanvas.h"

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

// template_ starts as a copy of the report's template, and all edits land on this copy.
DesignerWindow::DesignerWindow(Report &report, QWidget *parent)
    : QDialog(parent), report_(report), template_(report.reportTemplate()) {
    setObjectName(QStringLiteral("DesignerWindow"));
    setModal(true);
    setWindowTitle(
        QStringLiteral("Rapor Tasarımı - %1")
            .arg(report.fileName().isEmpty() ? QStringLiteral("(yeni)") : report.fileName()));
    resize(1300, 850);
    // The undo and redo actions below follow this stack's state, so they enable and disable
    // themselves.
    undo_ = new QUndoStack(this);

    auto *bar = new QToolBar(this);
    // The toolbar ignores save's result; on failure save has already shown the error.
    bar->addAction(QStringLiteral("Kaydet"), this, [this] { save(); })
        ->setShortcut(QKeySequence::Save);
    QAction *undoAction = undo_->createUndoAction(this, QStringLiteral("Geri al"));
    undoAction->setShortcut(QKeySequence::Undo);
    QAction *redoAction = undo_->createRedoAction(this, QStringLiteral("Yinele"));
    redoAction->setShortcut(QKeySequence::Redo);
    bar->addAction(undoAction);
    bar->addAction(redoAction);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Metin ekle"), this, &DesignerWindow::addMemo);
    bar->addAction(QStringLiteral("Resim ekle"), this, &DesignerWindow::addPicture);
    bar->addAction(QStringLiteral("Çizgi ekle"), this, &DesignerWindow::addLine);
    bar->addAction(QStringLiteral("Sil"), this, &DesignerWindow::deleteSelected)
        ->setShortcut(QKeySequence::Delete);
    bar->addSeparator();
    auto *bandMenu = new QMenu(this);
    const QList<QPair<QString, BandKind>> kinds = {
        {QStringLiteral("Rapor Başlığı"), BandKind::ReportTitle},
        {QStringLiteral("Sayfa Başlığı"), BandKind::PageHeader},
        {QStringLiteral("Veri"), BandKind::MasterData},
        {QStringLiteral("Rapor Özeti"), BandKind::ReportSummary},
        {QStringLiteral("Sayfa Altlığı"), BandKind::PageFooter}};
    for (const auto &[caption, kind] : kinds)
        bandMenu->addAction(caption, this, [this, k = kind] { addBand(int(k)); });
    auto *bandButton = new QToolButton(bar);
    bandButton->setText(QStringLiteral("Bant ekle"));
    bandButton->setMenu(bandMenu);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addAction(QStringLiteral("Bant sil"), this, &DesignerWindow::removeSelectedBand);
    bar->addAction(QStringLiteral("Sayfa ayarları"), this, &DesignerWindow::editPageSettings);
    bar->addSeparator();
    // Closing accepts the dialog without calling save.
    bar->addAction(QStringLiteral("Kapat"), this, &QDialog::accept);

    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_);
    view_->setObjectName(QStringLiteral("designView"));
    view_->setDragMode(QGraphicsView::RubberBandDrag);
    view_->setBackgroundBrush(QColor(160, 160, 160));
    view_->scale(ViewScale, ViewScale);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The window sees the view's events first, through its event filter.
    view_->installEventFilter(this);
    hRuler_ = new Ruler(view_, Qt::Horizontal);
    vRuler_ = new Ruler(view_, Qt::Vertical);
    // Both rulers repaint whenever either scroll bar moves, so they stay aligned with the scrolled
    // scene.
    for (QScrollBar *s : {view_->horizontalScrollBar(), view_->verticalScrollBar()})
        connect(s, &QScrollBar::valueChanged, this, [this] {
            hRuler_->update();
            vRuler_->update();
        });
    auto *canvas = new QWidget;
    auto *grid = new QGridLayout(canvas);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(hRuler_, 0, 1);
    grid->addWidget(vRuler_, 1, 0);
    grid->addWidget(view_, 1, 1);

    // Property panel.
    panel_ = new QStackedWidget;
    // The order of addWidget fixes the page indices updatePanel uses: 0 this hint, 1 objects, 2
    // bands.
    panel_->addWidget(new QLabel(QStringLiteral("Düzenlemek için bir nesne ya da bant seçin.")));
    auto *objectPage = new QWidget;
    auto *form = new QFormLayout(objectPage);
    nameEdit_ = new QLineEdit;
    form->addRow(QStringLiteral("Ad"), nameEdit_);
    textEdit_ = new QPlainTextEdit;
    textEdit_->setObjectName(QStringLiteral("textEdit"));
    textEdit_->setMaximumHeight(90);
    form->addRow(QStringLiteral("Metin"), textEdit_);
    fieldBox_ = new QComboBox;
    auto *insert = new QPushButton(QStringLiteral("Ekle"));
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(fieldBox_, 1);
    fieldRow->addWidget(insert);
    form->addRow(QStringLiteral("Alan / değişken"), fieldRow);
    // Inserting a token changes the text, which fires textChanged and so makes an applyPanel edit.
    connect(insert, &QPushButton::clicked, this,
            [this] { textEdit_->insertPlainText(fieldBox_->currentText()); });
    fontBox_ = new QFontComboBox;
    form->addRow(QStringLiteral("Yazı tipi"), fontBox_);
    sizeBox_ = new QDoubleSpinBox;
    sizeBox_->setRange(4, 72);
    sizeBox_->setDecimals(1);
    form->addRow(QStringLiteral("Boyut"), sizeBox_);
    boldBox_ = new QCheckBox(QStringLiteral("Kalın"));
    form->addRow(QString(), boldBox_);
    alignBox_ = new QComboBox;
    alignBox_->setObjectName(QStringLiteral("alignBox"));
    alignBox_->addItems({QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa"),
                         QStringLiteral("İki Yana")});
    form->addRow(QStringLiteral("Hizalama"), alignBox_);
    frameBox_ = new QCheckBox(QStringLiteral("Çerçeve"));
    form->addRow(QString(), frameBox_);
    fillBox_ = new QCheckBox(QStringLiteral("Dolgu"));
    fillButton_ = new QPushButton(QStringLiteral("Renk..."));
    auto *fillRow = new QHBoxLayout;
    fillRow->addWidget(fillBox_);
    fillRow->addWidget(fillButton_);
    form->addRow(QString(), fillRow);
    wrapBox_ = new QCheckBox(QStringLiteral("Satır kaydır"));
    form->addRow(QString(), wrapBox_);
    visibleBox_ = new QCheckBox(QStringLiteral("Görünür"));
    form->addRow(QString(), visibleBox_);
    // This order matches geometry_ indices 0 to 3 as read and written by updatePanel and
    // applyPanel: left, top, width, height.
    const char *const geometryNames[] = {"Sol (mm)", "Üst (mm)", "Genişlik (mm)", "Yükseklik (mm)"};
    for (int i = 0; i < 4; ++i) {
        geometry_[i] = new QDoubleSpinBox;
        geometry_[i]->setRange(-1000, 1000);
        geometry_[i]->setDecimals(2);
        form->addRow(QString::fromUtf8(geometryNames[i]), geometry_[i]);
    }
    auto *loadImage = new QPushButton(QStringLiteral("Resim yükle..."));
    form->addRow(QString(), loadImage);
    panel_->addWidget(objectPage);

    auto *bandPage = new QWidget;
    auto *bandForm = new QFormLayout(bandPage);
    bandHeight_ = new QDoubleSpinBox;
    bandHeight_->setRange(0, 500);
    bandHeight_->setDecimals(2);
    bandForm->addRow(QStringLiteral("Bant yüksekliği (mm)"), bandHeight_);
    bandDataSet_ = new QComboBox;
    bandDataSet_->setEditable(true);
    bandForm->addRow(QStringLiteral("Veri kümesi"), bandDataSet_);
    panel_->addWidget(bandPage);

    // Each change in the panel is one undo step (typing merges into one).
    connect(nameEdit_, &QLineEdit::editingFinished, this, [this] { applyPanel(-1); });
    // Merge ids: 1 for text, 2 for size, 3 for geometry, 4 for band height. Consecutive changes
    // with the same id and the same selected object become one undo step, while -1 never merges.
    connect(textEdit_, &QPlainTextEdit::textChanged, this, [this] { applyPanel(1); });
    connect(fontBox_, &QFontComboBox::currentFontChanged, this, [this] { applyPanel(-1); });
    connect(sizeBox_, &QDoubleSpinBox::valueChanged, this, [this] { applyPanel(2); });
    for (QCheckBox *c : {boldBox_, frameBox_, fillBox_, wrapBox_, visibleBox_})
        connect(c, &QCheckBox::toggled, this, [this] { applyPanel(-1); });
    connect(alignBox_, &QComboBox::currentIndexChanged, this, [this] { applyPanel(-1); });
    for (QDoubleSpinBox *g : geometry_)
        connect(g, &QDoubleSpinBox::valueChanged, this, [this] { applyPanel(3); });
    // The colour dialog starts from the current fill. Cancelling returns an invalid colour, so
    // nothing changes.
    connect(fillButton_, &QPushButton::clicked, this, [this] {
        const DesignPath path = selectedPath();
        if (path.object < 0)
            return;
        const QColor c = QColorDialog::getColor(
            template_.pages[path.page].bands[path.band].objects[path.object].fill, this);
        if (c.isValid())
            change(
                QStringLiteral("Dolgu"),
                [path, c](ReportTemplate &t) {
                    t.pages[path.page].bands[path.band].objects[path.object].fill = c;
                },
                selectedName_);
    });
    connect(loadImage, &QPushButton::clicked, this, [this] {
        const DesignPath path = selectedPath();
        if (path.object < 0)
            return;
        const QString file = askOpenFile(QStringLiteral("Resim"),
                                         QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp)"));
        QImage image;
        // An empty path or an image that fails to load leaves the object unchanged.
        if (file.isEmpty() || !image.load(file))
            return;
        change(
            QStringLiteral("Resim"),
            [path, image](ReportTemplate &t) {
                ReportObject &o = t.pages[path.page].bands[path.band].objects[path.object];
                o.picture = image;
            },
            selectedName_);
    });
    // The updating_ guard stops updatePanel's setValue from pushing a change. The empty select
    // keeps the current selection.
    connect(bandHeight_, &QDoubleSpinBox::valueChanged, this, [this](double h) {
        if (updating_ || !selectedBand_.isValid())
            return;
        const DesignPath b = selectedBand_;
        change(
            QStringLiteral("Bant yüksekliği"),
            [b, h](ReportTemplate &t) { t.pages[b.page].bands[b.band].height = h; }, QString(), 4);
    });
    // Each text change here is its own undo step, since no merge id is given.
    connect(bandDataSet_, &QComboBox::currentTextChanged, this, [this](const QString &ds) {
        if (updating_ || !selectedBand_.isValid())
            return;
        const DesignPath b = selectedBand_;
        change(QStringLiteral("Veri kümesi"),
               [b, ds](ReportTemplate &t) { t.pages[b.page].bands[b.band].dataSet = ds; });
    });

    // Rebuilds the selection from scratch. If several items are selected, the last object and the
    // last band in the list win. Does nothing while updating_ is set.
    connect(scene_, &QGraphicsScene::selectionChanged, this, [this] {
        if (updating_)
            return;
        const QList<QGraphicsItem *> sel = scene_->selectedItems();
        selectedName_.clear();
        selectedBand_ = DesignPath();
        for (QGraphicsItem *i : sel) {
            if (auto *o = dynamic_cast<DesignObjectItem *>(i))
                selectedName_ = o->object().name;
            else if (auto *b = dynamic_cast<DesignBandItem *>(i))
                selectedBand_ = b->path();
        }
        updatePanel();
    });

    auto *split = new QSplitter;
    split->addWidget(canvas);
    split->addWidget(panel_);
    split->setStretchFactor(0, 1);
    split->setSizes({950, 350});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(split);

    // The file and confirmation prompts are stored as callable members, set here to the standard
    // Qt dialogs. The commands call these members rather than the dialogs directly.
    askOpenFile = [this](const QString &caption, const QString &filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    confirm = [this](const QString &question) {
        return QMessageBox::warning(this, windowTitle(), question,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

    // The field / variable picker.
    QStringList fields;
    // Data-set fields become [DataSet."Field"] tokens. Then come template variables, then report
    // variables not already listed, each as [Name], then the page-number tokens.
    for (const QString &name : report_.dataSetNames())
        for (const QString &f : report_.dataSet(name)->fieldNames())
            fields << QStringLiteral("[%1.\"%2\"]").arg(name, f);
    for (const VariableDef &v : template_.variables)
        fields << QStringLiteral("[%1]").arg(v.name);
    for (const QString &v : report_.variables().names())
        if (!fields.contains(QStringLiteral("[%1]").arg(v)))
            fields << QStringLiteral("[%1]").arg(v);
    fields << QStringLiteral("[Page#]") << QStringLiteral("[TotalPages#]");
    fieldBox_->addItems(fields);
    // The empty first entry lets a band have no data set.
    bandDataSet_->addItems(QStringList{QString()} + report_.dataSetNames());

    // The first draw must wait until template_ and every widget exist.
    rebuildScene();
    updatePanel();
}

DesignerWindow::~DesignerWindow() {
    // Scene items call back into the window; clear them while it still exists.
    scene_->clear();
}

} // namespace vc::reports
