/*
 * Writes the glass order of the open balcony to disk. camSiparisiYaz first builds every byte in
 * memory (the list, the lines, the CSV and each DXF), so any refusal throws before a file is
 * touched. It then writes through QSaveFile, keeping the CSV uncommitted while the DXFs are
 * written and committing it last.
 */
#include "production/glass/db/CamSiparisiDM.h"

#include "core/Error.h"
#include "production/glass/CamDxf.h"
#include "production/glass/CamSiparisi.h"
#include "reports/glass/db/CamRaporuDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vc::production {

namespace {

// The user message shows the native path; the detail keeps the raw path and Qt's reason.
Error yazilamadi(const QString &ne, const QString &yol, const QString &neden) {
    return Error(QStringLiteral("%1 %2 yazılamadı; klasörün var olduğunu, yazılabildiğini ve "
                                "dosyanın başka bir programda açık olmadığını denetleyin.")
                     .arg(ne, QDir::toNativeSeparators(yol)),
                 QStringLiteral("%1: %2").arg(yol, neden));
}

void dosyayaYaz(const QString &yol, const QByteArray &icerik, const QString &ne) {
    QSaveFile f(yol);
    // A short write counts as failure. Without commit() QSaveFile discards its temporary file, so
    // the target keeps its old content.
    if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size() || !f.commit())
        throw yazilamadi(ne, yol, f.errorString());
}

} // namespace

CamSiparisiSonucu camSiparisiYaz(store::TDM &dm, const QString &csvYolu, const QString &dxfKlasoru,
                                 QChar ondalikAyirac) {
    if (csvYolu.trimmed().isEmpty())
        throw Error(QStringLiteral("Cam siparişinin yazılacağı CSV dosyasını seçin."));
    if (!dm.T_Balkon->isActive() || dm.T_Balkon->isEmpty())
        throw Error(QStringLiteral("Açık bir balkon yok; önce bir balkon seçin."));

    // Everything is built before the first file is written.
    const reports::CamRaporuVerisi liste = reports::camRaporuHazirlaDM(dm, ondalikAyirac);
    CamSiparisiBasligi baslik;
    baslik.BalkonID = dm.T_Balkon->asInt(store::col::balkon::ID);
    baslik.Aciklama = dm.T_Balkon->asString(store::col::balkon::ACIKLAMA);
    // Without a current customer row, Müşteri stays empty.
    if (dm.T_Cari->isActive() && !dm.T_Cari->isEmpty())
        baslik.Musteri = dm.T_Cari->asString(store::col::cari::UNVAN);
    const std::vector<CamSiparisSatiri> satirlar = camSiparisSatirlari(liste);
    const QByteArray csv = camSiparisiCsv(baslik, satirlar, ondalikAyirac);
    QList<QPair<QString, QByteArray>> dxfler;
    if (!dxfKlasoru.isEmpty())
        for (const CamSiparisSatiri &s : satirlar)
            if (s.Delik && !s.Kanatlar.empty())
                dxfler.append({QDir(dxfKlasoru).filePath(dxfDosyaAdi(baslik, s.Kanatlar.front())),
                               camDxf(baslik, s)});

    // The CSV is written first under a temporary name and put in place last: a file that
    // cannot be written stops everything before any DXF, and a failed DXF leaves no CSV.
    const QString ne = QStringLiteral("Cam siparişi dosyası");
    QSaveFile csvDosyasi(csvYolu);
    // Opening and writing here stops the export before any DXF when the CSV path cannot be
    // written; the commit is held back.
    if (!csvDosyasi.open(QIODevice::WriteOnly) || csvDosyasi.write(csv) != csv.size())
        throw yazilamadi(ne, csvYolu, csvDosyasi.errorString());
    CamSiparisiSonucu sonuc;
    if (!dxfler.isEmpty() && !QDir().mkpath(dxfKlasoru))
        throw Error(QStringLiteral("DXF klasörü %1 açılamadı; yolu ve yazma iznini denetleyin.")
                        .arg(QDir::toNativeSeparators(dxfKlasoru)));
    for (const auto &[yol, icerik] : dxfler) {
        dosyayaYaz(yol, icerik, QStringLiteral("DXF dosyası"));
        sonuc.DxfDosyalari << yol;
    }
    // When a DXF write throws above, csvDosyasi is destroyed uncommitted and the old CSV remains,
    // while DXFs already written stay.
    if (!csvDosyasi.commit())
        throw yazilamadi(ne, csvYolu, csvDosyasi.errorString());
    sonuc.Csv = csvYolu;
    sonuc.SatirSayisi = int(satirlar.size());
    for (const CamSiparisSatiri &s : satirlar)
        sonuc.CamAdedi += s.adet();
    return sonuc;
}

} // namespace vc::production
