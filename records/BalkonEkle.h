// The balcony dialog "Balkon Ekle": adds a balcony to the current customer, or changes the
// current balcony while the main window's BalkonDuzelt flag is set.
#pragma once

#include <QDate>
#include <QDialog>
#include <QVariant>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vc::records {

class TFormBalkonEkle : public QDialog {
    Q_OBJECT
public:
    // balkonDuzelt is the main window's flag: true while the dialog edits the current balcony.
    explicit TFormBalkonEkle(bool &balkonDuzelt, QWidget *parent = nullptr);

    QComboBox *cxLookupComboBox1; // headings (T_SeriBaslikList)
    QComboBox *cxLookupComboBox2; // series of the chosen heading (T_SeriList), keyed by ID
    QPlainTextEdit *cxMemo1;      // ACIKLAMA
    QLineEdit *cxDateEdit1;       // TEKLIFTARIHI
    QLineEdit *cxDateEdit2;       // MONTAJTARIHI
    QPushButton *RzBitBtn5;       // "Temizle"
    QPushButton *RzBitBtn4;       // "Balkon Ekle" / "Düzelt"
    QPushButton *RzBitBtn29;      // "Vazgeç"

    // Delivery days: AYAR.TESLIMGUNSURE as a whole number, 12 when empty or not a number.
    static int TeslimGunu();
    // "N. Balkon" for the next balcony of the current customer.
    static QString YeniAciklama();
    // The text a date box shows for a date (the short date format with a four-digit year).
    static QString TarihMetni(const QDate &date);

    // Offer date today, installation date today + delivery days, description "N. Balkon"
    // ("Balkon Ekle" on the customer page, and "Temizle").
    void YeniBalkonHazirla();
    // Copies the current balcony into the dialog and makes its series current ("Düzenle").
    void BalkonuGoster();
    // Key of the chosen series; invalid when none is chosen.
    QVariant SeciliSeri() const;

public slots:
    void RzBitBtn5Click();  // "Temizle"
    void RzBitBtn4Click();  // saves
    void RzBitBtn29Click(); // closes without saving; the mode stays
    void cxLookupComboBox1Change(int index);

protected:
    void reject() override;

private:
    void fillHeadings();
    void fillSeries(const QVariant &keep);

    bool &m_balkonDuzelt;
};

} // namespace vc::records
