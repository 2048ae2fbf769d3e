// The definitions dialog "Tanımlar": the choice lists of the settings row, one memo each, the
// offer's price list and the cut settings on tabs of their own.
#pragma once

#include <QDialog>

class QTabWidget;

namespace vc::production {
class KesimAyarSekmesi;
}

namespace vc::reports::offer {
class FiyatlarSayfasi;
}

namespace vc::catalogue {

class FieldBinder;

class TFormTanimlar : public QDialog {
    Q_OBJECT
public:
    explicit TFormTanimlar(QWidget *parent = nullptr);

    FieldBinder *binder() const { return m_ayar; }
    // The "Fiyatlar" tab: the offer's price list.
    reports::offer::FiyatlarSayfasi *fiyatlar() const { return m_fiyatlar; }
    // The "Kesim" tab: the cut settings.
    production::KesimAyarSekmesi *kesimSekmesi() const { return m_kesim; }

public slots:
    void RzBitBtn9Click(); // "Kapat"

    // Closing writes the memos into the settings row without posting it: the program reads
    // the edited lists at once, "Sakla" on the settings page stores them. A text too long for
    // its column keeps the dialog open.
    void done(int result) override;

private:
    FieldBinder *m_ayar = nullptr;
    reports::offer::FiyatlarSayfasi *m_fiyatlar = nullptr;
    QTabWidget *m_sekmeler = nullptr;
    production::KesimAyarSekmesi *m_kesim = nullptr;
};

} // namespace vc::catalogue
