// TFormUpdate: the small borderless window that shows a program or template download at
// start-up (file name, megabytes, progress bar G), and the start-up step that runs it.
#pragma once

#include "update/FtpIstemci.h"

#include <QWidget>
#include <memory>

class QLabel;
class QProgressBar;

namespace vc::update {

class TFormUpdate : public QWidget {
    Q_OBJECT
public:
    explicit TFormUpdate(FtpAyarlari ayarlar = varsayilanAyarlar(), QWidget *parent = nullptr);
    ~TFormUpdate() override;

    // Folder the fetched files go to; the program's folder unless set.
    QString Klasor;
    // The fetched program file to start when this run ends (set by Aktar with Calistir).
    QString BaslatilacakDosya;

    QString Xfilename;
    qint64 WorkCountMax = 0;

    // Fetches FileName when the server has a newer copy; see dosyaAktar. With Calistir the
    // fetched file is kept in BaslatilacakDosya: start-up starts it and ends this run. When the
    // server could not be reached once, the later calls of this window do not try again.
    // Throws vc::Error when the size or the download fails (the previous copy is back).
    void Aktar(const QString &FileName, bool Calistir, bool Delete = true);

public slots:
    void IdFTP1WorkBegin(qint64 AWorkCountMax);
    void IdFTP1Work(qint64 AWorkCount);

private:
    bool YeniSurumVar(const QString &FileName);

    std::unique_ptr<FtpIstemci> IdFTP1;
    bool m_ulasilamadi = false;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QProgressBar *G = nullptr;
    int m_olcek = 1; // bytes per step of G for files beyond its int range
};

// The update step of start-up: the running program's own file (`programYolu`) into its
// folder, then "OlcuRapor.fr3", "CamRapor.fr3" and "Maliyet.fr3" into `sablonKlasoru`, in one
// guard that ignores every error (the first error skips the remaining files). Returns the
// program file to start in place of this run, or an empty text.
QString baslangicGuncellemesi(const QString &programYolu, const QString &sablonKlasoru,
                              FtpAyarlari ayarlar = varsayilanAyarlar());

// Starts the fetched program file in its folder; throws vc::Error when it cannot be started.
void programiBaslat(const QString &yol);

} // namespace vc::update
