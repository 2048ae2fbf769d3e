/*
 * Runs the start-up update behind a small progress window. baslangicGuncellemesi builds a
 * TFormUpdate, points Klasor at the program's folder and then at the template folder, and calls
 * Aktar for each file. Aktar hands the file to dosyaAktar with an observer whose callbacks show
 * the window and drive the label and the progress bar. Once the server could not be reached,
 * m_ulasilamadi makes later Aktar calls of the same window skip the server. The program file kept
 * in BaslatilacakDosya is returned, to be started with programiBaslat.
 */
#include "update/Update.h"

#include "core/Error.h"
#include "update/Guncelleme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <climits>

namespace vc::update {

TFormUpdate::TFormUpdate(FtpAyarlari ayarlar, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      IdFTP1(std::make_unique<FtpIstemci>(std::move(ayarlar))) {
    setObjectName(QStringLiteral("FormUpdate"));
    setWindowTitle(QStringLiteral("Form Main"));
    setFixedSize(502, 105);
    Klasor = QCoreApplication::applicationDirPath();

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(0, 0, 502, 105);
    panel->setAutoFillBackground(true);
    QPalette p = panel->palette();
    p.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    panel->setPalette(p);

    Label1 = new QLabel(QStringLiteral("Yeni Sürüm Yükleniyor"), panel);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(0, 0, 502, 28);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAutoFillBackground(true);
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    Label1->setFont(f);
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::Window, QColor(0, 0, 128));
    lp.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(lp);

    QFont kalin = font();
    kalin.setBold(true);
    Label2 = new QLabel(QStringLiteral("Yeni Sürüm Kontrol Ediliyor..."), panel);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(18, 36, 260, 20);
    Label2->setFont(kalin);
    Label2->hide();
    Label3 = new QLabel(panel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(284, 36, 199, 20);
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label3->setFont(kalin);
    Label3->hide();
    G = new QProgressBar(panel);
    G->setObjectName(QStringLiteral("G"));
    G->setGeometry(18, 66, 465, 27);
    G->setTextVisible(false);
    G->hide();
}

TFormUpdate::~TFormUpdate() = default;

bool TFormUpdate::YeniSurumVar(const QString &FileName) {
    return yeniSurumVar(IdFTP1->degisimZamani(FileName), QDir(Klasor).filePath(FileName));
}

void TFormUpdate::Aktar(const QString &FileName, bool Calistir, bool) {
    // Only this file's backup is removed, as dosyaAktar would do first, so a server that did not
    // answer costs no second connect time-out.
    if (m_ulasilamadi) {
        // This start already waited once for a server that does not answer.
        QFile::remove(yedekAdi(QDir(Klasor).filePath(FileName)));
        return;
    }
    AktarimGozlemcisi g;
    g.basladi = [this](const QString &ad, qint64 boyut) {
        Xfilename = ad;
        WorkCountMax = boyut;
        Label2->setText(ad);
        // The window is centred on the primary screen's free area, and repaint() paints at once
        // because the download that follows keeps this thread busy.
        if (const QScreen *s = QGuiApplication::primaryScreen())
            move(s->availableGeometry().center() - rect().center());
        show();
        repaint();
        IdFTP1WorkBegin(boyut);
    };
    g.ilerledi = [this](qint64 n) { IdFTP1Work(n); };
    bool aktarildi = false;
    try {
        aktarildi = dosyaAktar(*IdFTP1, Klasor, FileName, g);
        // Nothing fetched while the client is not connected means that connecting failed or the
        // connection was lost. It does not mean the local copy is current.
        if (!aktarildi && !IdFTP1->bagli())
            m_ulasilamadi = true;
    } catch (...) {
        // The connection is closed on both exits, so each Aktar logs in afresh inside dosyaAktar.
        IdFTP1->kes();
        throw;
    }
    IdFTP1->kes();
    if (aktarildi && Calistir)
        BaslatilacakDosya = QDir(Klasor).filePath(FileName);
}

void TFormUpdate::IdFTP1WorkBegin(qint64 AWorkCountMax) {
    m_olcek = 1;
    // The bar holds int values, so the size is divided by powers of 1024 until it fits.
    // 5,000,000,000 bytes exceed INT_MAX and give steps of 1024 bytes and a maximum of 4,882,812.
    while (AWorkCountMax / m_olcek > INT_MAX)
        m_olcek *= 1024;
    G->setMaximum(static_cast<int>(AWorkCountMax / m_olcek));
    G->setValue(0);
    G->show();
    Label2->show();
    Label3->setText(QStringLiteral("0.00 MB / ") +
                    megabaytMetni(WorkCountMax, QLocale().decimalPoint().at(0)));
    Label3->show();
    repaint();
}

void TFormUpdate::IdFTP1Work(qint64 AWorkCount) {
    const QChar ayirici = QLocale().decimalPoint().at(0);
    const QString metin = megabaytMetni(AWorkCount, ayirici) + QStringLiteral(" / ") +
                          megabaytMetni(WorkCountMax, ayirici);
    // In the Turkish locale, 6,000,000 of 12,345,678 bytes reads "6,00 MB / 12,35 MB" and, with a
    // step of 1, sets the bar to 6,000,000.
    const int konum = static_cast<int>(AWorkCount / m_olcek);
    // Painted only when something visible changed.
    if (metin == Label3->text() && konum == G->value())
        return;
    G->setValue(konum);
    Label3->setText(metin);
    repaint();
}

QString baslangicGuncellemesi(const QString &programYolu, const QString &sablonKlasoru,
                              FtpAyarlari ayarlar) {
    // An empty host means no update server, so no window is made.
    if (ayarlar.host.isEmpty())
        return {};
    auto form = std::make_unique<TFormUpdate>(std::move(ayarlar));
    // Every error of this step is ignored: start-up goes on with the files it has.
    try {
        const QFileInfo program(programYolu);
        form->Klasor = program.absolutePath();
        // Only the program file is fetched with Calistir, so BaslatilacakDosya can name nothing
        // else.
        form->Aktar(program.fileName(), true, true);
        form->Klasor = sablonKlasoru;
        form->Aktar(QStringLiteral("OlcuRapor.fr3"), false, true);
        form->Aktar(QStringLiteral("CamRapor.fr3"), false, true);
        form->Aktar(QStringLiteral("Maliyet.fr3"), false, true);
    } catch (...) {
    }
    return form->BaslatilacakDosya;
}

void programiBaslat(const QString &yol) {
    // Execute bits are added because the fetched file may lack them. The process starts in the
    // file's own folder.
    QFile::setPermissions(yol, QFile::permissions(yol) | QFile::ExeOwner | QFile::ExeUser);
    if (!QProcess::startDetached(yol, {}, QFileInfo(yol).absolutePath()))
        throw vc::Error(QStringLiteral("Programın yeni sürümü indirildi ama başlatılamadı. "
                                       "Programı yeniden açın."),
                        yol);
}

} // namespace vc::update
