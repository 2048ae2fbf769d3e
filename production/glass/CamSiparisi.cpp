/*
 * Turns the glass list's rows into order lines and renders them as CSV text and file names.
 * camSiparisSatirlari splits each list row by glass type and colour and refuses lines whose pane
 * or hole cannot be made. The remaining functions format those lines for camSiparisiCsv and the
 * DXF code. Lengths go through mmMetni with the caller's decimal separator, and every CSV field
 * goes through csvAlani.
 */
#include "production/glass/CamSiparisi.h"

#include "core/Error.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace vc::production {

namespace {

// A pane of no width or height cannot be cut: a width eaten up by the arm allowance, a facade
// lower than the series' glass gap.
void olcuDenetle(const CamSiparisSatiri &s) {
    // A line with no panes passes, since there would be no facade or panel to name.
    if ((s.Genislik > 0 && s.Yukseklik > 0) || s.Kanatlar.empty())
        return;
    // The first pane names the line in the message; all panes of a line share the row's size.
    const reports::CamKanadi &k = s.Kanatlar.front();
    throw Error(QStringLiteral("%1. cephenin %2. kanadının cam ölçüsü %3 x %4 mm; bu cam "
                               "kesilemez. Cephenin ölçülerini ve kol paylarını düzeltip balkonu "
                               "yeniden hesaplatın.")
                    .arg(k.CepheNo)
                    .arg(k.KanatNo)
                    .arg(s.Genislik)
                    .arg(s.Yukseklik),
                QStringLiteral("CEPHE.ID %1, panel %2").arg(k.CepheID).arg(k.KanatNo));
}

// The hole must be drillable: a real diameter, the whole circle on the glass.
void delikDenetle(const CamSiparisSatiri &s) {
    if (!s.Delik || s.Kanatlar.empty())
        return;
    const reports::CamKanadi &k = s.Kanatlar.front();
    const reports::CamDeligi &d = *s.Delik;
    const double r = d.Menfez.CAP / 2.0;
    const QString yer =
        QStringLiteral("%1. cephenin %2. kanadındaki delik").arg(k.CepheNo).arg(k.KanatNo);
    const QString detay =
        QStringLiteral("CEPHE.ID %1, KANATID %2: centre %3/%4, CAP %5, pane %6 x %7")
            .arg(k.CepheID)
            .arg(k.KanatNo)
            .arg(d.Merkez.X)
            .arg(d.Merkez.Y)
            .arg(d.Menfez.CAP)
            .arg(s.Genislik)
            .arg(s.Yukseklik);
    if (d.Menfez.CAP <= 0)
        throw Error(
            QStringLiteral("%1 için çap girilmemiş (%2 mm); delik delinemez. Deliği \"Delik "
                           "Aç\" ile düzeltip yeniden dışa aktarın.")
                .arg(yer)
                .arg(d.Menfez.CAP),
            detay);
    // The whole circle must lie inside. A 40 mm hole centred at x 15 fails, since 15 - 20 < 0,
    // while one touching the edge at x 20 passes.
    if (d.Merkez.X - r < 0 || d.Merkez.X + r > s.Genislik || d.Merkez.Y - r < 0 ||
        d.Merkez.Y + r > s.Yukseklik)
        throw Error(QStringLiteral("%1 camın dışına taşıyor (merkez soldan %2, alttan %3 mm, çap "
                                   "%4 mm; cam %5 x %6 mm). Bu cam böyle kesilemez: deliği \"Delik "
                                   "Aç\" ile düzeltip yeniden dışa aktarın.")
                        .arg(yer, mmMetni(d.Merkez.X, u','), mmMetni(d.Merkez.Y, u','))
                        .arg(d.Menfez.CAP)
                        .arg(s.Genislik)
                        .arg(s.Yukseklik),
                    detay);
}

// Turkish letters in ASCII for file names that every machine can read.
QChar asciiHarf(QChar c) {
    // Only the twelve Turkish letters are mapped; every other character is returned unchanged for
    // dosyaAdiParcasi to judge.
    switch (c.unicode()) {
    case u'ç':
        return u'c';
    case u'Ç':
        return u'C';
    case u'ğ':
        return u'g';
    case u'Ğ':
        return u'G';
    case u'ı':
        return u'i';
    case u'İ':
        return u'I';
    case u'ö':
        return u'o';
    case u'Ö':
        return u'O';
    case u'ş':
        return u's';
    case u'Ş':
        return u'S';
    case u'ü':
        return u'u';
    case u'Ü':
        return u'U';
    default:
        return c;
    }
}

} // namespace

std::vector<CamSiparisSatiri> camSiparisSatirlari(const reports::CamRaporuVerisi &liste) {
    std::vector<CamSiparisSatiri> out;
    for (const reports::CamSatiri &satir : liste.Satirlar) {
        // Panes of one glass type and colour stay together, in the order met.
        std::vector<CamSiparisSatiri> parcalar;
        for (const reports::CamKanadi &k : satir.Kanatlar) {
            // A pane joins the first group with its type and colour; otherwise a new group starts
            // with the row's size and hole.
            auto p =
                std::find_if(parcalar.begin(), parcalar.end(), [&k](const CamSiparisSatiri &s) {
                    return s.Cinsi == k.CamCinsi && s.Renk == k.CamRengi;
                });
            if (p == parcalar.end()) {
                parcalar.push_back(
                    {satir.Genislik, satir.Yukseklik, k.CamCinsi, k.CamRengi, {}, satir.Delik});
                // p was end(); it now points at the new group (push_back may also have moved the
                // elements).
                p = parcalar.end() - 1;
            }
            p->Kanatlar.push_back(k);
        }
        // Checks run after grouping, so one bad pane throws before any line of a later row is
        // added.
        for (CamSiparisSatiri &p : parcalar) {
            olcuDenetle(p);
            delikDenetle(p);
            out.push_back(std::move(p));
        }
    }
    return out;
}

QStringList camSiparisiBasliklari() {
    return {QStringLiteral("Sipariş"),   QStringLiteral("Müşteri"),  QStringLiteral("Cephe"),
            QStringLiteral("Kanatlar"),  QStringLiteral("Genişlik"), QStringLiteral("Yükseklik"),
            QStringLiteral("Cam Cinsi"), QStringLiteral("Renk"),     QStringLiteral("Adet"),
            QStringLiteral("m²"),        QStringLiteral("Delikler")};
}

QString csvAlani(const QString &alan) {
    // Fields without ';', '"', CR or LF are written bare; a field a"b is written as "a""b".
    if (!alan.contains(u';') && !alan.contains(u'"') && !alan.contains(u'\r') &&
        !alan.contains(u'\n'))
        return alan;
    QString q = alan;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString mmMetni(double mm, QChar ondalikAyirac) {
    // Rounds to hundredths before printing: 12.346 becomes 1234.6, then 1235, then "12.35". A
    // value of 12 prints "12.00" and is trimmed to "12".
    const double yuzde = std::round(mm * 100);
    QString s = QString::number(yuzde / 100, 'f', 2);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    // A small negative such as -0.004 rounds to -0 and would otherwise print as "-0".
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    // The separator is swapped last, because the trimming above looks for '.'.
    s.replace(u'.', ondalikAyirac);
    return s;
}

QString siparisMetni(const CamSiparisiBasligi &baslik) {
    const QString aciklama = baslik.Aciklama.trimmed();
    return aciklama.isEmpty() ? QString::number(baslik.BalkonID)
                              : QStringLiteral("%1 - %2").arg(baslik.BalkonID).arg(aciklama);
}

QString cepheMetni(const CamSiparisSatiri &satir) {
    QList<int> cepheler;
    // Facade positions are kept once each, then sorted: panes 3/2, 1/1, 3/1 give "1 3".
    for (const reports::CamKanadi &k : satir.Kanatlar)
        if (!cepheler.contains(k.CepheNo))
            cepheler << k.CepheNo;
    std::sort(cepheler.begin(), cepheler.end());
    QStringList out;
    for (int c : cepheler)
        out << QString::number(c);
    return out.join(u' ');
}

QString kanatlarMetni(const CamSiparisSatiri &satir) {
    QStringList out;
    for (const reports::CamKanadi &k : satir.Kanatlar)
        out << QStringLiteral("%1/%2").arg(k.CepheNo).arg(k.KanatNo);
    return out.join(u' ');
}

QString deliklerMetni(const CamSiparisSatiri &satir, QChar ondalikAyirac) {
    if (!satir.Delik)
        return {};
    const reports::CamDeligi &d = *satir.Delik;
    return QStringLiteral("%1/%2/%3")
        .arg(mmMetni(d.Merkez.X, ondalikAyirac), mmMetni(d.Merkez.Y, ondalikAyirac),
             mmMetni(d.Menfez.CAP, ondalikAyirac));
}

QByteArray camSiparisiCsv(const CamSiparisiBasligi &baslik,
                          const std::vector<CamSiparisSatiri> &satirlar, QChar ondalikAyirac) {
    auto satir = [](const QStringList &alanlar) {
        QStringList q;
        for (const QString &a : alanlar)
            q << csvAlani(a);
        return q.join(u';') + QStringLiteral("\r\n");
    };
    QString csv = satir(camSiparisiBasliklari());
    const QString siparis = siparisMetni(baslik);
    for (const CamSiparisSatiri &s : satirlar) {
        // Sizes are in mm, so each is divided by 1000: 3 panes of 600 x 1200 give 3 x 0.6 x 1.2 =
        // 2.16 m².
        const double m2 = s.adet() * (s.Genislik / 1000.0) * (s.Yukseklik / 1000.0);
        csv += satir({siparis, baslik.Musteri, cepheMetni(s), kanatlarMetni(s),
                      QString::number(s.Genislik), QString::number(s.Yukseklik), s.Cinsi, s.Renk,
                      QString::number(s.adet()), reports::camM2Metni(m2, ondalikAyirac),
                      deliklerMetni(s, ondalikAyirac)});
    }
    // The UTF-8 byte order mark goes before the text.
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

QString dosyaAdiParcasi(const QString &metin) {
    QString out;
    for (QChar c : metin) {
        c = asciiHarf(c);
        // Only ASCII letters, digits and '-' pass. Each run of other characters, such as '.', '/'
        // or a space, becomes a single '_'.
        const bool izinli = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                            (c >= u'0' && c <= u'9') || c == u'-';
        if (izinli)
            out += c;
        else if (!out.endsWith(u'_'))
            out += u'_';
    }
    while (out.startsWith(u'_'))
        out.remove(0, 1);
    // Truncation comes before the trailing trim, so a cut that ends on '_' still leaves none at
    // the end.
    out.truncate(40);
    while (out.endsWith(u'_'))
        out.chop(1);
    return out;
}

QString dxfDosyaAdi(const CamSiparisiBasligi &baslik, const reports::CamKanadi &kanat) {
    const QString aciklama = dosyaAdiParcasi(baslik.Aciklama);
    // Balcony 12 with ACIKLAMA "Ön Cephe", facade 1, panel 3 gives "12_On_Cephe_C1_K3.dxf". With
    // no usable ACIKLAMA it gives "12_C1_K3.dxf".
    return QStringLiteral("%1%2_C%3_K%4.dxf")
        .arg(baslik.BalkonID)
        .arg(aciklama.isEmpty() ? QString() : u'_' + aciklama)
        .arg(kanat.CepheNo)
        .arg(kanat.KanatNo);
}

} // namespace vc::production
