#include "reports/engine/DesignerWindow.h"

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

namespace {

constexpr double CaptionMm = 5;
constexpr double BandGapMm = 2;
constexpr double PageGapMm = 15;
constexpr double HandleMm = 2;
constexpr double ViewScale = 96.0 / 25.4; // 100 %: a millimetre on screen

double snap(double v) {
    return std::round(v / DesignerWindow::GridMm) * DesignerWindow::GridMm;
}

QString bandCaption(const Band &b) {
    static const char *const names[] = {"Rapor Başlığı", "Sayfa Başlığı", "Veri",
                                        "Alt Bant",      "Rapor Özeti",   "Sayfa Altlığı"};
    QString caption =
        QString::fromUtf8(names[static_cast<int>(b.kind)]) + QStringLiteral(": ") + b.name;
    if (!b.dataSet.isEmpty())
        caption += QStringLiteral(" (%1)").arg(b.dataSet);
    return caption;
}

// Text painted in a scene measured in millimetres: fonts are given in points, so the painter
// is scaled from device pixels to millimetres while drawing it.
void drawMmText(QPainter *p, const QRectF &rectMm, int flags, const QString &text,
                const QFont &font) {
    const double k = 25.4 / p->device()->logicalDpiY();
    p->save();
    p->scale(k, k);
    p->setFont(font);
    p->drawText(QRectF(rectMm.x() / k, rectMm.y() / k, rectMm.width() / k, rectMm.height() / k),
                flags, text);
    p->restore();
}

} // namespace

// One undo step: the whole template before and after an edit (templates are small).
class TemplateSnapshot : public QUndoCommand {
public:
    TemplateSnapshot(DesignerWindow *w, const QString &text, ReportTemplate before,
                     ReportTemplate after, QString select, int mergeId)
        : QUndoCommand(text), w_(w), before_(std::move(before)), after_(std::move(after)),
          select_(std::move(select)), mergeId_(mergeId) {}

    void undo() override { w_->apply(before_, select_); }
    void redo() override { w_->apply(after_, select_); }
    int id() const override { return mergeId_; }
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

class DesignBandItem : public QGraphicsRectItem {
public:
    DesignBandItem(DesignPath path, const Band &band, const Page &page)
        : QGraphicsRectItem(0, 0, page.printableWidth(), band.height), path_(path),
          caption_(bandCaption(band)),
          columns_(band.kind == BandKind::MasterData ? page.columns : 1),
          columnWidth_(page.effectiveColumnWidth()) {
        setPen(QPen(QColor(150, 150, 150), 0));
        setBrush(Qt::white);
        setFlag(ItemIsSelectable, true);
    }
    DesignPath path() const { return path_; }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override {
        p->fillRect(rect(), isSelected() ? QColor(235, 242, 255) : QColor(Qt::white));
        p->setPen(QPen(QColor(220, 220, 220), 0));
        for (double x = 5; x < rect().width(); x += 5)
            p->drawLine(QPointF(x, 0), QPointF(x, rect().height()));
        p->setPen(QPen(QColor(120, 120, 200), 0, Qt::DashLine));
        for (int c = 1; c < columns_; ++c)
            p->drawLine(QPointF(c * columnWidth_, 0), QPointF(c * columnWidth_, rect().height()));
        p->setPen(QPen(QColor(150, 150, 150), 0));
        p->drawRect(rect());
        const QRectF caption(0, -CaptionMm, rect().width(), CaptionMm);
        p->fillRect(caption, QColor(200, 210, 230));
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(8);
        p->setPen(Qt::black);
        drawMmText(p, caption.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, caption_, f);
    }
    QRectF boundingRect() const override {
        return rect().adjusted(-0.5, -CaptionMm - 0.5, 0.5, 0.5);
    }

private:
    DesignPath path_;
    QString caption_;
    int columns_;
    double columnWidth_;
};

class DesignObjectItem : public QGraphicsRectItem {
public:
    DesignObjectItem(DesignerWindow *w, DesignPath path, const ReportObject &o)
        : w_(w), path_(path), o_(o) {
        setRect(QRectF(0, 0, std::max(o.width, 0.5), std::max(o.height, 0.5)));
        if (o.kind == ObjectKind::Line)
            setRect(QRectF(0, 0, o.width, o.height).normalized().adjusted(-0.5, -0.5, 0.5, 0.5));
        setPos(o.left, o.top);
        setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
        setToolTip(o.name);
    }
    const ReportObject &object() const { return o_; }
    DesignPath path() const { return path_; }

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override {
        if (change == ItemPositionChange)
            return QPointF(snap(value.toPointF().x()), snap(value.toPointF().y()));
        return QGraphicsRectItem::itemChange(change, value);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent *e) override {
        const QPointF corner = rect().bottomRight();
        resizing_ = o_.kind != ObjectKind::Line && e->button() == Qt::LeftButton &&
                    std::abs(e->pos().x() - corner.x()) <= HandleMm &&
                    std::abs(e->pos().y() - corner.y()) <= HandleMm;
        if (resizing_) {
            setSelected(true);
            e->accept();
            return;
        }
        QGraphicsRectItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override {
        if (!resizing_) {
            QGraphicsRectItem::mouseMoveEvent(e);
            return;
        }
        prepareGeometryChange();
        setRect(QRectF(0, 0, std::max(GridMm(), snap(e->pos().x())),
                       std::max(GridMm(), snap(e->pos().y()))));
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override {
        if (!resizing_)
            QGraphicsRectItem::mouseReleaseEvent(e);
        resizing_ = false;
        // Every selected object moves with the mouse; collect all that changed.
        QList<QPair<DesignPath, QRectF>> edits;
        QList<QGraphicsItem *> items = scene()->selectedItems();
        if (!items.contains(this))
            items << this;
        for (QGraphicsItem *i : items)
            if (auto *o = dynamic_cast<DesignObjectItem *>(i); o && o->edited())
                edits << qMakePair(o->path_, o->editedRect());
        if (edits.isEmpty())
            return;
        // The scene is rebuilt after the edit; leave this item's event handler first.
        QMetaObject::invokeMethod(
            w_, [w = w_, edits] { w->objectsGeometryEdited(edits); }, Qt::QueuedConnection);
    }

    bool edited() const {
        return pos() != QPointF(o_.left, o_.top) ||
               (o_.kind != ObjectKind::Line && rect().size() != QSizeF(o_.width, o_.height));
    }
    QRectF editedRect() const {
        if (o_.kind == ObjectKind::Line)
            return QRectF(pos(), QSizeF(o_.width, o_.height));
        return QRectF(pos(), rect().size());
    }

    void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override {
        const QRectF r = rect();
        p->save();
        if (!o_.visible)
            p->setOpacity(0.35);
        switch (o_.kind) {
        case ObjectKind::Memo:
        case ObjectKind::Rect: {
            if (o_.fill.isValid())
                p->fillRect(r, o_.fill);
            QPen framePen(o_.frame.color, o_.frame.width * 25.4 / 72);
            p->setPen(framePen);
            if (o_.frame.sides & FrameLeft)
                p->drawLine(r.topLeft(), r.bottomLeft());
            if (o_.frame.sides & FrameTop)
                p->drawLine(r.topLeft(), r.topRight());
            if (o_.frame.sides & FrameRight)
                p->drawLine(r.topRight(), r.bottomRight());
            if (o_.frame.sides & FrameBottom)
                p->drawLine(r.bottomLeft(), r.bottomRight());
            if (!o_.frame.sides) {
                p->setPen(QPen(QColor(190, 190, 190), 0, Qt::DotLine));
                p->drawRect(r);
            }
            if (o_.kind == ObjectKind::Memo) {
                QFont f(o_.font.family);
                f.setPointSizeF(o_.font.pointSize);
                f.setBold(o_.font.bold);
                f.setItalic(o_.font.italic);
                int flags = o_.hAlign == HAlign::Center  ? Qt::AlignHCenter
                            : o_.hAlign == HAlign::Right ? Qt::AlignRight
                                                         : Qt::AlignLeft;
                flags |= o_.vAlign == VAlign::Center   ? Qt::AlignVCenter
                         : o_.vAlign == VAlign::Bottom ? Qt::AlignBottom
                                                       : Qt::AlignTop;
                if (o_.wordWrap)
                    flags |= Qt::TextWordWrap;
                p->setPen(o_.font.color);
                QString text = o_.text;
                if (text.isEmpty() && !o_.beforePrintText.isEmpty())
                    text = QStringLiteral("[") + o_.beforePrintText + QStringLiteral("]");
                p->setClipRect(r);
                drawMmText(p, r.adjusted(0.5, 0.3, -0.5, -0.3), flags, text, f);
            }
            break;
        }
        case ObjectKind::Picture:
            if (!o_.picture.isNull()) {
                p->drawImage(r, o_.picture);
            } else {
                p->setPen(QPen(QColor(120, 120, 120), 0, Qt::DashLine));
                p->drawRect(r);
                p->drawLine(r.topLeft(), r.bottomRight());
                p->drawLine(r.topRight(), r.bottomLeft());
                QFont f(QStringLiteral("Arial"));
                f.setPointSizeF(8);
                drawMmText(p, r, Qt::AlignCenter, o_.name, f);
            }
            break;
        case ObjectKind::Line: {
            QPen pen(o_.lineColor, std::max(o_.lineWidth * 25.4 / 72, 0.1));
            p->setPen(pen);
            const QPointF origin = r.topLeft() + QPointF(0.5, 0.5);
            p->drawLine(
                origin + QPointF(o_.width < 0 ? -o_.width : 0, o_.height < 0 ? -o_.height : 0),
                origin + QPointF(o_.width < 0 ? 0 : o_.width, o_.height < 0 ? 0 : o_.height));
            break;
        }
        case ObjectKind::SubReport: {
            p->setPen(QPen(QColor(60, 120, 60), 0, Qt::DashLine));
            p->drawRect(r);
            QFont f(QStringLiteral("Arial"));
            f.setPointSizeF(8);
            drawMmText(p, r, Qt::AlignCenter, QStringLiteral("Alt rapor: %1").arg(o_.subPage), f);
            break;
        }
        }
        p->restore();
        if (isSelected()) {
            p->setPen(QPen(QColor(0, 90, 220), 0, Qt::DashLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
            if (o_.kind != ObjectKind::Line)
                p->fillRect(QRectF(r.bottomRight() - QPointF(1.2, 1.2), QSizeF(1.2, 1.2)),
                            QColor(0, 90, 220));
        }
    }

private:
    static double GridMm() { return DesignerWindow::GridMm; }
    DesignerWindow *w_;
    DesignPath path_;
    ReportObject o_;
    bool resizing_ = false;
};

// Millimetre ruler along the top or the left of the view.
class Ruler : public QWidget {
public:
    Ruler(QGraphicsView *view, Qt::Orientation o) : view_(view), o_(o) {
        if (o == Qt::Horizontal)
            setFixedHeight(20);
        else
            setFixedWidth(24);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(245, 245, 240));
        p.setPen(QColor(90, 90, 90));
        QFont f = font();
        f.setPointSize(7);
        p.setFont(f);
        const bool h = o_ == Qt::Horizontal;
        const QPointF a = view_->mapToScene(0, 0);
        const QPointF b =
            view_->mapToScene(view_->viewport()->width(), view_->viewport()->height());
        const double from = std::floor(h ? a.x() : a.y());
        const double to = h ? b.x() : b.y();
        const double scale = view_->transform().m11();
        const int offset = h ? view_->viewport()->x() : view_->viewport()->y();
        for (double mm = from; mm <= to; mm += 1) {
            const int v = static_cast<int>(std::round(mm));
            const double px = (mm - (h ? a.x() : a.y())) * scale + offset;
            const int len = v % 10 == 0 ? 10 : v % 5 == 0 ? 6 : 3;
            if (scale < 2.5 && v % 5 != 0)
                continue;
            if (h) {
                p.drawLine(QPointF(px, height()), QPointF(px, height() - len));
                if (v % 10 == 0)
                    p.drawText(QPointF(px + 2, 9), QString::number(v));
            } else {
                p.drawLine(QPointF(width(), px), QPointF(width() - len, px));
                if (v % 10 == 0)
                    p.drawText(QPointF(1, px - 2), QString::number(v));
            }
        }
    }

private:
    QGraphicsView *view_;
    Qt::Orientation o_;
};

// ---------------------------------------------------------------- window

DesignerWindow::DesignerWindow(Report &report, QWidget *parent)
    : QDialog(parent), report_(report), template_(report.reportTemplate()) {
    setObjectName(QStringLiteral("DesignerWindow"));
    setModal(true);
    setWindowTitle(
        QStringLiteral("Rapor Tasarımı - %1")
            .arg(report.fileName().isEmpty() ? QStringLiteral("(yeni)") : report.fileName()));
    resize(1300, 850);
    undo_ = new QUndoStack(this);

    auto *bar = new QToolBar(this);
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
    bar->addAction(QStringLiteral("Kapat"), this, &QDialog::accept);

    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_);
    view_->setObjectName(QStringLiteral("designView"));
    view_->setDragMode(QGraphicsView::RubberBandDrag);
    view_->setBackgroundBrush(QColor(160, 160, 160));
    view_->scale(ViewScale, ViewScale);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->installEventFilter(this);
    hRuler_ = new Ruler(view_, Qt::Horizontal);
    vRuler_ = new Ruler(view_, Qt::Vertical);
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
    alignBox_->addItems({QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa")});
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
    connect(textEdit_, &QPlainTextEdit::textChanged, this, [this] { applyPanel(1); });
    connect(fontBox_, &QFontComboBox::currentFontChanged, this, [this] { applyPanel(-1); });
    connect(sizeBox_, &QDoubleSpinBox::valueChanged, this, [this] { applyPanel(2); });
    for (QCheckBox *c : {boldBox_, frameBox_, fillBox_, wrapBox_, visibleBox_})
        connect(c, &QCheckBox::toggled, this, [this] { applyPanel(-1); });
    connect(alignBox_, &QComboBox::currentIndexChanged, this, [this] { applyPanel(-1); });
    for (QDoubleSpinBox *g : geometry_)
        connect(g, &QDoubleSpinBox::valueChanged, this, [this] { applyPanel(3); });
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
    connect(bandHeight_, &QDoubleSpinBox::valueChanged, this, [this](double h) {
        if (updating_ || !selectedBand_.isValid())
            return;
        const DesignPath b = selectedBand_;
        change(
            QStringLiteral("Bant yüksekliği"),
            [b, h](ReportTemplate &t) { t.pages[b.page].bands[b.band].height = h; }, QString(), 4);
    });
    connect(bandDataSet_, &QComboBox::currentTextChanged, this, [this](const QString &ds) {
        if (updating_ || !selectedBand_.isValid())
            return;
        const DesignPath b = selectedBand_;
        change(QStringLiteral("Veri kümesi"),
               [b, ds](ReportTemplate &t) { t.pages[b.page].bands[b.band].dataSet = ds; });
    });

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

    askOpenFile = [this](const QString &caption, const QString &filter) {
        return QFileDialog::getOpenFileName(this, caption, QString(), filter);
    };
    confirm = [this](const QString &question) {
        return QMessageBox::warning(this, windowTitle(), question,
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };

    // The field / variable picker.
    QStringList fields;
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
    bandDataSet_->addItems(QStringList{QString()} + report_.dataSetNames());

    rebuildScene();
    updatePanel();
}

DesignerWindow::~DesignerWindow() {
    // Scene items call back into the window; clear them while it still exists.
    scene_->clear();
}

void DesignerWindow::rebuildScene() {
    const bool wasUpdating = updating_;
    updating_ = true;
    scene_->clear();
    double y = 0;
    for (int pi = 0; pi < template_.pages.size(); ++pi) {
        const Page &page = template_.pages[pi];
        double height = page.marginTop;
        for (const Band &b : page.bands)
            height += CaptionMm + b.height + BandGapMm;
        height += page.marginBottom;
        auto *paper = scene_->addRect(QRectF(0, y, page.width(), std::max(height, 20.0)),
                                      QPen(Qt::black, 0), QBrush(QColor(250, 250, 250)));
        paper->setZValue(-1);
        auto *title = scene_->addSimpleText(
            QStringLiteral("%1 (%2 x %3 mm)").arg(page.name).arg(page.width()).arg(page.height()));
        title->setScale(25.4 / 96);
        title->setPos(0, y - 5);
        double by = y + page.marginTop;
        for (int bi = 0; bi < page.bands.size(); ++bi) {
            const Band &b = page.bands[bi];
            by += CaptionMm;
            auto *band = new DesignBandItem({pi, bi, -1}, b, page);
            band->setPos(page.marginLeft, by);
            scene_->addItem(band);
            if (selectedBand_.page == pi && selectedBand_.band == bi && selectedName_.isEmpty())
                band->setSelected(true);
            for (int oi = 0; oi < b.objects.size(); ++oi) {
                auto *item = new DesignObjectItem(this, {pi, bi, oi}, b.objects[oi]);
                item->setParentItem(band);
                if (b.objects[oi].name == selectedName_)
                    item->setSelected(true);
            }
            by += b.height + BandGapMm;
        }
        y += std::max(height, 20.0) + PageGapMm;
    }
    scene_->setSceneRect(scene_->itemsBoundingRect().adjusted(-10, -10, 10, 10));
    updating_ = wasUpdating;
    hRuler_->update();
    vRuler_->update();
}

QGraphicsRectItem *DesignerWindow::itemFor(const QString &objectName) const {
    for (QGraphicsItem *i : scene_->items())
        if (auto *o = dynamic_cast<DesignObjectItem *>(i); o && o->object().name == objectName)
            return o;
    return nullptr;
}

QString DesignerWindow::selectedObjectName() const {
    return selectedName_;
}

DesignPath DesignerWindow::selectedPath() const {
    if (selectedName_.isEmpty())
        return {};
    for (int p = 0; p < template_.pages.size(); ++p)
        for (int b = 0; b < template_.pages[p].bands.size(); ++b)
            for (int o = 0; o < template_.pages[p].bands[b].objects.size(); ++o)
                if (template_.pages[p].bands[b].objects[o].name == selectedName_)
                    return {p, b, o};
    return {};
}

void DesignerWindow::selectObject(const QString &name) {
    if (updating_ || name == selectedName_)
        return;
    selectedName_ = name;
    selectedBand_ = DesignPath();
    updating_ = true;
    scene_->clearSelection();
    if (QGraphicsRectItem *item = itemFor(name))
        item->setSelected(true);
    updating_ = false;
    updatePanel();
}

void DesignerWindow::selectBand(int page, int band) {
    selectedName_.clear();
    selectedBand_ = {page, band, -1};
    rebuildScene();
    updatePanel();
}

void DesignerWindow::updatePanel() {
    const bool was = updating_;
    updating_ = true;
    const DesignPath path = selectedPath();
    if (path.object >= 0) {
        const ReportObject &o = template_.pages[path.page].bands[path.band].objects[path.object];
        panel_->setCurrentIndex(1);
        nameEdit_->setText(o.name);
        if (textEdit_->toPlainText() != o.text)
            textEdit_->setPlainText(o.text);
        fontBox_->setCurrentFont(QFont(o.font.family));
        // "Arial" shows as the face that stands in for it; keep the name unless changed.
        shownFamily_ = fontBox_->currentFont().family();
        sizeBox_->setValue(o.font.pointSize);
        boldBox_->setChecked(o.font.bold);
        alignBox_->setCurrentIndex(o.hAlign == HAlign::Center  ? 1
                                   : o.hAlign == HAlign::Right ? 2
                                                               : 0);
        frameBox_->setChecked(o.frame.sides == FrameAll);
        fillBox_->setChecked(o.fill.isValid());
        wrapBox_->setChecked(o.wordWrap);
        visibleBox_->setChecked(o.visible);
        const double g[4] = {o.left, o.top, o.width, o.height};
        for (int i = 0; i < 4; ++i)
            geometry_[i]->setValue(g[i]);
    } else if (selectedBand_.isValid() && selectedBand_.page < template_.pages.size() &&
               selectedBand_.band < template_.pages[selectedBand_.page].bands.size()) {
        const Band &b = template_.pages[selectedBand_.page].bands[selectedBand_.band];
        panel_->setCurrentIndex(2);
        bandHeight_->setValue(b.height);
        bandDataSet_->setCurrentText(b.dataSet);
        bandDataSet_->setEnabled(b.kind == BandKind::MasterData);
    } else {
        panel_->setCurrentIndex(0);
    }
    updating_ = was;
}

void DesignerWindow::applyPanel(int mergeId) {
    if (updating_)
        return;
    const DesignPath path = selectedPath();
    if (path.object < 0)
        return;
    const QString newName = nameEdit_->text().trimmed();
    QString select = selectedName_;
    const ReportObject &current = template_.pages[path.page].bands[path.band].objects[path.object];
    if (!newName.isEmpty() && newName != current.name && !template_.findObject(newName))
        select = newName;
    ReportObject o = current;
    o.name = select;
    o.text = textEdit_->toPlainText();
    if (fontBox_->currentFont().family() != shownFamily_)
        o.font.family = fontBox_->currentFont().family();
    o.font.pointSize = sizeBox_->value();
    o.font.bold = boldBox_->isChecked();
    o.hAlign = alignBox_->currentIndex() == 1   ? HAlign::Center
               : alignBox_->currentIndex() == 2 ? HAlign::Right
                                                : HAlign::Left;
    if (frameBox_->isChecked() != (current.frame.sides == FrameAll))
        o.frame.sides = frameBox_->isChecked() ? FrameAll : 0;
    if (fillBox_->isChecked() != current.fill.isValid())
        o.fill = fillBox_->isChecked() ? QColor(192, 192, 192) : QColor();
    o.wordWrap = wrapBox_->isChecked();
    o.visible = visibleBox_->isChecked();
    o.left = geometry_[0]->value();
    o.top = geometry_[1]->value();
    o.width = geometry_[2]->value();
    o.height = geometry_[3]->value();
    const QString oldName = current.name;
    change(
        QStringLiteral("Özellik"),
        [path, o](ReportTemplate &t) {
            t.pages[path.page].bands[path.band].objects[path.object] = o;
        },
        select, select == oldName ? mergeId : -1);
}

void DesignerWindow::apply(const ReportTemplate &t, const QString &select) {
    template_ = t;
    if (!select.isEmpty() && template_.findObject(select))
        selectedName_ = select;
    else if (!template_.findObject(selectedName_))
        selectedName_.clear();
    rebuildScene();
    updatePanel();
}

void DesignerWindow::change(const QString &what, const std::function<void(ReportTemplate &)> &edit,
                            const QString &select, int mergeId) {
    ReportTemplate after = template_;
    edit(after);
    undo_->push(new TemplateSnapshot(this, what, template_, after,
                                     select.isEmpty() ? selectedName_ : select, mergeId));
}

bool DesignerWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched != view_ || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QPointF step;
    switch (key->key()) {
    case Qt::Key_Left:
        step = QPointF(-GridMm, 0);
        break;
    case Qt::Key_Right:
        step = QPointF(GridMm, 0);
        break;
    case Qt::Key_Up:
        step = QPointF(0, -GridMm);
        break;
    case Qt::Key_Down:
        step = QPointF(0, GridMm);
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    QList<QPair<DesignPath, QRectF>> edits;
    for (QGraphicsItem *i : scene_->selectedItems()) {
        auto *item = dynamic_cast<DesignObjectItem *>(i);
        if (!item)
            continue;
        const ReportObject &o = item->object();
        QRectF r(o.left, o.top, o.width, o.height);
        if (key->modifiers() & Qt::ShiftModifier) {
            if (o.kind == ObjectKind::Line) {
                r.setWidth(r.width() + step.x());
                r.setHeight(r.height() + step.y());
            } else {
                r.setWidth(std::max(GridMm, r.width() + step.x()));
                r.setHeight(std::max(GridMm, r.height() + step.y()));
            }
        } else {
            r.translate(step);
        }
        edits << qMakePair(item->path(), r);
    }
    if (edits.isEmpty())
        return QDialog::eventFilter(watched, event);
    objectsGeometryEdited(edits);
    return true;
}

void DesignerWindow::objectsGeometryEdited(const QList<QPair<DesignPath, QRectF>> &edits) {
    auto valid = [this](const DesignPath &p) {
        return p.page < template_.pages.size() && p.band < template_.pages[p.page].bands.size() &&
               p.object >= 0 && p.object < template_.pages[p.page].bands[p.band].objects.size();
    };
    for (const auto &e : edits)
        if (!valid(e.first))
            return;
    change(QStringLiteral("Taşı"), [edits](ReportTemplate &t) {
        for (const auto &[path, r] : edits) {
            ReportObject &o = t.pages[path.page].bands[path.band].objects[path.object];
            o.left = r.left();
            o.top = r.top();
            o.width = r.width();
            o.height = r.height();
        }
    });
}

bool DesignerWindow::save() {
    report_.reportTemplate() = template_;
    if (!report_.saveToFile()) {
        QMessageBox::warning(this, windowTitle(), report_.lastError());
        return false;
    }
    undo_->setClean();
    return true;
}

QString DesignerWindow::uniqueName(const QString &prefix) const {
    for (int i = 1;; ++i) {
        const QString name = prefix + QString::number(i);
        if (!template_.findObject(name))
            return name;
    }
}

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

void DesignerWindow::addBand(int kind) {
    if (template_.pages.isEmpty()) {
        change(QStringLiteral("Sayfa"),
               [](ReportTemplate &t) { t.pages.append(defaultPage(QStringLiteral("Page1"))); });
    }
    const DesignPath at = bandForNewObject();
    const int page = at.isValid() ? at.page : 0;
    Band b;
    b.kind = static_cast<BandKind>(kind);
    b.height = b.kind == BandKind::MasterData ? 5 : 10;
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
        int pos = bands.size();
        if (b.kind == BandKind::ReportTitle || b.kind == BandKind::PageHeader)
            pos = 0;
        else if (b.kind != BandKind::PageFooter)
            while (pos > 0 && bands[pos - 1].kind == BandKind::PageFooter)
                --pos;
        bands.insert(pos, b);
    });
}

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

void DesignerWindow::editPageSettings() {
    if (template_.pages.isEmpty())
        return;
    const DesignPath at = bandForNewObject();
    const int pi = at.isValid() ? at.page : 0;
    Page page = template_.pages[pi];
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Sayfa ayarları - %1").arg(page.name));
    auto *form = new QFormLayout(&dialog);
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
