// The customer page driven through its real controls and dialogs, on a fresh database, with
// the design page's controls standing in for the main window.
#pragma once

#include "records/BalkonEkle.h"
#include "records/CariEkle.h"
#include "records/CustomerPage.h"
#include "store/DMod.h"
#include "tests/support/MessageAnswers.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <memory>

namespace vc::test {

// Builds a CustomerPage from real controls and dialogs parented to one hidden host widget. Each
// design-page hook only records that it was called, in the fields page, SistemNoList, calculations
// and reportPanel, so a test can drive the page through its slots and then check those fields.
struct Harness {
    // The demo flag goes to TempDb, which is already built here, so the data module can be opened
    // on its file before any control exists.
    explicit Harness(bool demo = true) : db(demo) {
        dm = std::make_unique<store::TDM>(db.path());
        host = std::make_unique<QWidget>();
        // The generic lambda returns the pointer with the type it was given, so the result can be
        // assigned straight to the typed fields. Parenting each control to host means that
        // deleting host deletes the control too.
        auto make = [this](auto *widget, const char *name) {
            widget->setObjectName(QLatin1String(name));
            widget->setParent(host.get());
            return widget;
        };
        w.cxTextEdit11 = make(new QLineEdit, "cxTextEdit11");
        w.cxGrid1 = make(new QTableView, "cxGrid1");
        w.cxGrid2 = make(new QTableView, "cxGrid2");
        // The actions are parented to their grids and get no object name, unlike the controls made
        // through make.
        w.Dzenle1 = new QAction(QStringLiteral("Düzenle"), w.cxGrid1);
        w.Sil1 = new QAction(QStringLiteral("Sil"), w.cxGrid1);
        w.MenuItem1 = new QAction(QStringLiteral("Düzenle"), w.cxGrid2);
        w.MenuItem2 = new QAction(QStringLiteral("Sil"), w.cxGrid2);
        w.RzBitBtn28 = make(new QPushButton, "RzBitBtn28");
        w.RzBitBtn30 = make(new QPushButton, "RzBitBtn30");
        w.RzBitBtn6 = make(new QPushButton, "RzBitBtn6");
        d.seriBaslik = make(new QLabel, "SeriBaslikLabel");
        d.seriAciklama = make(new QLabel, "SeriAciklamaLabel");
        d.cxComboBox3 = make(new QComboBox, "cxComboBox3");
        d.cxComboBox4 = make(new QComboBox, "cxComboBox4");
        d.cxComboBox5 = make(new QComboBox, "cxComboBox5");
        // The combo boxes are editable, so they can hold any text the page writes into them, not
        // only one of their items.
        for (QComboBox *c : {d.cxComboBox3, d.cxComboBox4, d.cxComboBox5})
            c->setEditable(true);
        d.SolaKayar = make(new QToolButton, "SolaKayar");
        d.SagaKayar = make(new QToolButton, "SagaKayar");
        d.SolaAcilir = make(new QToolButton, "SolaAcilir");
        d.SagaAcilir = make(new QToolButton, "SagaAcilir");
        d.Sabit = make(new QToolButton, "Sabit");
        d.HorozKulp = make(new QToolButton, "HorozKulp");
        d.MartiKulp = make(new QToolButton, "MartiKulp");
        d.SiksikKulp = make(new QToolButton, "SiksikKulp");
        d.RzBitBtn16 = make(new QPushButton, "RzBitBtn16");
        d.RzBitBtn20 = make(new QPushButton, "RzBitBtn20");
        d.RzBitBtn20->setEnabled(true);
        // The page reads the last calculation's box texts through these pointers, so a test
        // changes what the page sees by assigning to the harness's own strings.
        d.CamTipiIndex = &CamTipiIndex;
        d.CamRengiIndex = &CamRengiIndex;
        d.SistemIndex = &SistemIndex;
        d.showDesignPage = [this] { page = 1; };
        d.setSistemTabs = [this](const QStringList &l) { SistemNoList = l; };
        d.calculateFirstTab = [this] { ++calculations; };
        d.showReportPanel = [this] { reportPanel = true; };

        // The dialogs and the page take the same two flags by reference, so an edit mode set by
        // one is seen by the others.
        cariEkle = new records::TFormCariEkle(CariDuzelt, host.get());
        balkonEkle = new records::TFormBalkonEkle(BalkonDuzelt, host.get());
        customers = std::make_unique<records::CustomerPage>(w, d, CariDuzelt, BalkonDuzelt,
                                                            cariEkle, balkonEkle, host.get());
        // The data module's after-scroll handlers reach the page through this harness. The
        // destructor clears them before the page is destroyed.
        dm->OnCariMoved = [this] { customers->CariMoved(); };
        dm->OnBalkonMoved = [this] { customers->BalkonMoved(); };
        // A dialog "shown modally" runs the test's script on the real dialog; one that the
        // script leaves open is cancelled, as closing its window would.
        customers->showModal = [this](QDialog *dialog) {
            // The script runs while the dialog is visible. Because a dialog still open afterwards
            // is rejected, the value returned is Rejected unless the script accepted it. The
            // modals field counts each call.
            dialog->show();
            ++modals;
            if (onModal)
                onModal(dialog);
            if (dialog->isVisible())
                dialog->reject();
            return dialog->result();
        };
    }

    // Order matters here. The handlers are cleared first, because they call into customers and a
    // scroll during teardown would otherwise reach a page that is gone. The page goes before host,
    // which owns the widgets it points to, and the data module goes last.
    ~Harness() {
        dm->OnCariMoved = nullptr;
        dm->OnBalkonMoved = nullptr;
        customers.reset();
        host.reset();
        dm.reset();
    }

    bool exec(const QString &sql) { return dm->ExecQuery(sql); }
    // ExecSQL gives text, and toInt turns text that is not a number into 0.
    int count(const QString &sql) { return dm->ExecSQL(sql).toInt(); }
    // Re-reads the customer list after rows were written behind the tables' back.
    void reread() { dm->T_Cari->open(); }

    // Declared first, so the database file exists before anything that opens it.
    TempDb db;
    MessageAnswers answers;
    std::unique_ptr<store::TDM> dm;
    std::unique_ptr<QWidget> host;
    records::CustomerPageWidgets w;
    records::DesignPageHooks d;
    bool CariDuzelt = false, BalkonDuzelt = false;
    QString CamTipiIndex, CamRengiIndex, SistemIndex;
    QStringList SistemNoList;
    int page = 0, calculations = 0, modals = 0;
    bool reportPanel = false;
    records::TFormCariEkle *cariEkle = nullptr;
    records::TFormBalkonEkle *balkonEkle = nullptr;
    std::unique_ptr<records::CustomerPage> customers;
    // When empty, every dialog shown is simply rejected.
    std::function<void(QDialog *)> onModal;
};

} // namespace vc::test
