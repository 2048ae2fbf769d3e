// The series dialog "Seri Tanımları": profile series and the corner covers of each series,
// edited through bound controls on the data module's T_Seri and T_Kapak.
#pragma once

#include <QDialog>

class QPushButton;
class QTableView;

namespace vc::store {
class DataSource;
}

namespace vc::catalogue {

class FieldBinder;

class TFormSeriTanim : public QDialog {
    Q_OBJECT
public:
    explicit TFormSeriTanim(QWidget *parent = nullptr);

    FieldBinder *seriBinder() const { return m_seri; }
    FieldBinder *kapakBinder() const { return m_kapak; }

    // Text and stored number of each entry of the seal drop-down, in the drop-down's order.
    static QList<QPair<QString, int>> FitilHesapTipleri();

public slots:
    void RzBitBtn1Click(); // "Kapat"

    // Closing by any means commits the shared transaction. A box whose text does not convert
    // keeps the dialog open.
    void done(int result) override;

private:
    QWidget *buildSeriGroup();
    QWidget *buildKapakGroup();
    QWidget *recordBar(FieldBinder *binder, const QString &prefix);

    FieldBinder *m_seri = nullptr;
    FieldBinder *m_kapak = nullptr;
    store::DataSource *m_seriList = nullptr;
    store::DataSource *m_kapakList = nullptr;
    QVariant m_deletedSeri;
};

} // namespace vc::catalogue
