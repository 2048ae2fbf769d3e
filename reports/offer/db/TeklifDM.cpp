/*
 * Gathers the offer for the balcony under T_Balkon and runs it as a report. teklifVerisiOku
 * calculates and draws each system number found among the balcony's facades, then commits. It then
 * collects the facade rows with their series' glass allowance, the customer card, the priced
 * material list and the stored price list into a TeklifGirdisi, which teklifHazirla turns into
 * lines and totals. teklifRaporuCalistir chains the steps in the order they need: the first system
 * calculated for its opening panels, the offer read, the tables filled, the template loaded and
 * bound, the report prepared, then the PDF, the JSON data and the printed lines written.
 */
#include "reports/offer/db/TeklifDM.h"

#include "core/Error.h"
#include "design/db/CepheDM.h"
#include "design/db/HesapDM.h"
#include "drawing/db/CizimDM.h"
#include "reports/cost/db/MaliyetDM.h"
#include "reports/engine/MemTable.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/offer/TeklifSablonu.h"
#include "reports/offer/db/FiyatDM.h"
#include "store/Columns.h"
#include "store/DMod.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

namespace vc::reports::offer {

namespace col = store::col;

namespace {

// The system numbers of the open balcony, as the system tabs order them.
QStringList sistemleri(store::TDM &dm) {
    // Gives one entry per distinct system number among the open balcony's facades.
    store::Statement q(dm.db(),
                       QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? ORDER BY %1")
                           .arg(col::cephe::SISTEMNO, col::cephe::TABLO, col::cephe::BALKONID));
    q.bind(0, dm.T_Balkon->value(col::balkon::ID));
    q.open();
    QStringList out;
    while (q.fetch())
        out << (q.isNull(0) ? QString() : q.value(0).toString());
    return out;
}

QHash<int, int> camBosluklari(store::TDM &dm) {
    QHash<int, int> out;
    store::Statement q(dm.db(), QStringLiteral("SELECT %1, %2 FROM %3")
                                    .arg(col::seri::ID, col::seri::CAMBOSLUK, col::seri::TABLO));
    q.open();
    // Keyed by series ID; a NULL allowance counts as 0.
    while (q.fetch())
        out.insert(q.value(0).toInt(), q.isNull(1) ? 0 : q.value(1).toInt());
    return out;
}

} // namespace

TeklifVerisi teklifVerisiOku(store::TDM &dm, int acilirKanat, const SayiBicimi &bicim,
                             const QDate &bugun) {
    if (!dm.T_Balkon->isActive() || dm.T_Balkon->isEmpty())
        throw Error(QStringLiteral("Teklif için önce bir balkon seçin."));
    TeklifGirdisi g;
    g.bicim = bicim;
    // Every system calculated and drawn as the order sheet draws it.
    const drawing::CizimRenkleri renk = drawing::cizimRenkleriOku(*dm.T_Cephe);
    for (const QString &sistem : sistemleri(dm)) {
        try {
            design::BalkonHesaplaDM(dm, sistem, false, bicim.ondalik);
        } catch (const Error &) {
            dm.IBTr.CommitRetaining(); // facades calculated before the failure keep their lists
            throw;
        }
        // Drawn for the report target; only the resulting image is kept, paired with its system
        // number.
        const QImage resim = drawing::CepheleriCiz(drawing::cizimGirdisiOku(
                                                       dm, sistem, renk.CamRengi, renk.ProfilRengi,
                                                       drawing::CizimHedefi::Rapor))
                                 .Resim;
        g.sistemler.push_back({sistem, resim});
    }
    // Commits the lists stored by every system's calculation before anything else is read.
    dm.IBTr.CommitRetaining();

    const QHash<int, int> bosluk = camBosluklari(dm);
    // A series missing from the allowance table gives an allowance of 0.
    for (const design::CepheRow &c : design::cepheleriOku(*dm.T_Cephe))
        g.cepheler.push_back({c.ID, c.SISTEMNO, c.UZUNLUK, c.YUKSEKLIK, c.kanatSayisi(), c.CAMCINSI,
                              c.CAMRENGI, c.CAMUZUNLUK, bosluk.value(c.BALKONSISTEMI, 0)});
    store::Table &cari = *dm.T_Cari;
    g.musteri = {cari.asString(col::cari::UNVAN),   cari.asString(col::cari::YETKILI),
                 cari.asString(col::cari::TELEFON), cari.asString(col::cari::GSM),
                 cari.asString(col::cari::ADRES),   dm.T_Balkon->asString(col::balkon::ACIKLAMA)};
    const QVariant tarih = dm.T_Balkon->value(col::balkon::TEKLIFTARIHI);
    // A missing or invalid offer date falls back to `bugun`.
    g.teklifTarihi = tarih.toDate().isValid() ? tarih.toDate() : bugun;

    QString OldS;
    g.malzemeler = cost::fiyatliMalzemeListesi(dm, acilirKanat, bicim.ondalik, OldS);
    g.seriAdi = g.malzemeler.sistemAdi;
    // The stored prices are read after the material list; teklifHazirla prices the glass and
    // labour lines from them.
    g.fiyatlar = fiyatListesiOku(dm);
    return teklifHazirla(g);
}

void teklifSablonunuYukle(Report &rapor) {
    const ReportTemplate yerlesik = teklifSablonu();
    // The built-in layout is handed over as the fallback for a missing file.
    rapor.loadFromFile(QString::fromLatin1(TeklifSablonDosyasi), &yerlesik);
}

void teklifRaporunaBagla(Report &rapor, TeklifTablolari &t) {
    rapor.addDataSet(t.T_Teklif.get());
    rapor.addDataSet(t.T_TeklifSistem.get());
    rapor.addDataSet(t.T_TeklifOzet.get());
}

int teklifRaporuCalistir(store::TDM &dm, const TeklifCiktilari &ciktilar, const SayiBicimi &bicim,
                         const QDate &bugun, QTextStream &out) {
    const int acilirKanat = cost::ilkSistemiHesaplaCiz(dm, bicim.ondalik);
    const TeklifVerisi veri = teklifVerisiOku(dm, acilirKanat, bicim, bugun);
    // Declared before `rapor`, so the tables the report was given are destroyed after it.
    TeklifTablolari tablolar;
    tablolariDoldur(veri, tablolar);
    Report rapor;
    teklifSablonunuYukle(rapor);
    teklifRaporunaBagla(rapor, tablolar);
    rapor.prepare();
    if (!ciktilar.pdf.isEmpty())
        exportPdf(rapor.prepared(), ciktilar.pdf, QStringLiteral("Teklif"));
    if (!ciktilar.veri.isEmpty()) {
        QFile f(ciktilar.veri);
        const QByteArray json = teklifJson(tablolar);
        // A failed open, a short write and a failed flush all throw, and the file's own error text
        // goes with the message.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(json) != json.size() ||
            !f.flush())
            throw Error(QStringLiteral("Veri dosyası yazılamadı: %1").arg(ciktilar.veri),
                        f.errorString());
    }
    const auto para = [&](Kurus k) { return tutarYazisi(k, bicim, veri.paraBirimi); };
    // Tab-separated: line number, description, quantity, unit price and amount, each amount with
    // the currency.
    for (const TeklifKalemi &k : veri.kalemler)
        out << k.SIRANO << '\t' << k.ACIKLAMA << '\t' << k.MIKTAR << '\t' << para(k.birimFiyat)
            << '\t' << para(k.tutar) << '\n';
    out << "Ara Toplam\t" << para(veri.araToplam) << '\n'
        << "İskonto\t" << para(veri.iskonto) << '\n'
        << "KDV\t" << para(veri.kdv) << '\n'
        << "Genel Toplam\t" << para(veri.genelToplam) << '\n';
    return int(rapor.prepared().pages.size());
}

} // namespace vc::reports::offer
