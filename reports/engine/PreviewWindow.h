// The modal preview of prepared pages: zoom (100 % at start, fit width, fit page), page
// navigation, find, print (printer dialog with the default printer chosen), export to PDF
// and to a spreadsheet.
#pragma once

#include "reports/engine/PreparedPage.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace vc::reports {

class PreviewPageWidget;

// Prints the pages on `printer`, each in its own orientation.
bool printDocument(const PreparedDocument &doc, QPrinter &printer);

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(const PreparedDocument &doc, QWidget *parent = nullptr);

    double zoom() const { return zoom_; }
    int currentPage() const { return page_; } // 0-based
    int pageCount() const { return static_cast<int>(doc_.pages.size()); }
    // The rectangle (mm) of the last match of find, on the current page.
    QRectF foundRect() const { return found_; }

    // Asks for an export file name ("" cancels); tests replace it.
    std::function<QString(const QString &caption, const QString &filter)> askFileName;

public slots:
    void setZoom(double zoom);
    void fitWidth();
    void fitPage();
    void goToPage(int index);
    void nextPage() { goToPage(page_ + 1); }
    void previousPage() { goToPage(page_ - 1); }
    bool findNext(const QString &text);
    void print();
    bool exportToPdf();
    bool exportToSpreadsheet();

private:
    void updateView();
    void showError(const QString &text);

    PreparedDocument doc_;
    double zoom_ = 1.0;
    int page_ = 0;
    int findPage_ = 0, findItem_ = -1;
    QRectF found_;
    PreviewPageWidget *pageWidget_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QComboBox *zoomBox_ = nullptr;
    QSpinBox *pageBox_ = nullptr;
    QLabel *pageCountLabel_ = nullptr;
    QLineEdit *findEdit_ = nullptr;
};

} // namespace vc::reports

namespace vc::reports {

class Report;

// The engine operations the reports use from their windows.
// Shows the prepared pages in the modal preview.
void showPrepared(const Report &report, QWidget *parent = nullptr);
// Prepares (earlier pages cleared) and shows in one step.
void prepareAndShow(Report &report, QWidget *parent = nullptr);
// Asks for the target file (no overwrite prompt) and exports the prepared pages to PDF;
// false when cancelled or failed (a failure is shown).
bool exportPreparedToPdf(const Report &report, QWidget *parent = nullptr);

} // namespace vc::reports
