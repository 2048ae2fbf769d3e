/*
 * Reads and writes fixed-point numbers held as whole counts of their smallest unit, with a chosen
 * decimal separator. ondalikOku parses typed text and reports through OkumaSonucu why it refused
 * it. The writers share ondalikli, which splits the value by a power of ten and can group the
 * whole part. bolYuvarla does the rounding division used for amounts.
 */
#include "reports/offer/Para.h"

#include <QLocale>

namespace vc::reports::offer {

// Rounds halves away from zero by working on the magnitude: (2|pay| + payda) / (2 payda). With
// payda 100, 250 gives 3, 249 gives 2 and -250 gives -3.
std::int64_t bolYuvarla(__int128 pay, std::int64_t payda) {
    const bool eksi = pay < 0;
    const __int128 mutlak = eksi ? -pay : pay;
    const __int128 bolum = (mutlak * 2 + payda) / (__int128(payda) * 2);
    return std::int64_t(eksi ? -bolum : bolum);
}

// The thousands separator is whichever of '.' and ',' the decimal is not; for any other decimal it
// is '.'.
SayiBicimi SayiBicimi::ile(QChar ondalik) {
    return {ondalik, ondalik == u'.' ? u',' : u'.'};
}

SayiBicimi SayiBicimi::yerel() {
    const QLocale l;
    const QString d = l.decimalPoint();
    const QString g = l.groupSeparator();
    SayiBicimi b = ile(d.isEmpty() ? QChar(u'.') : d[0]);
    // The locale's group separator is used only when it is one character, differs from the decimal
    // and is not a digit.
    if (g.size() == 1 && g[0] != b.ondalik && !g[0].isDigit())
        b.binlik = g[0];
    return b;
}

std::int64_t ondalikOku(const QString &metin, int basamak, QChar ondalik, OkumaSonucu &sonuc,
                        std::int64_t enBuyuk) {
    const QString t = metin.trimmed();
    sonuc = OkumaSonucu::Tamam;
    if (t.isEmpty()) {
        sonuc = OkumaSonucu::Bos;
        return 0;
    }
    // The rest is parsed on its own: "-12,5" gives Eksi, while "-abc" and "--5" give Gecersiz, the
    // latter because its inner "-5" comes back Eksi.
    if (t.startsWith(u'-') || t.startsWith(u'\u2212')) {
        // A minus in front of something that reads as a number is a negative amount;
        // anything else is simply not a number.
        OkumaSonucu geri;
        ondalikOku(t.mid(1), basamak, ondalik, geri, enBuyuk);
        sonuc = geri == OkumaSonucu::Tamam || geri == OkumaSonucu::FazlaBasamak ||
                        geri == OkumaSonucu::CokBuyuk
                    ? OkumaSonucu::Eksi
                    : OkumaSonucu::Gecersiz;
        return 0;
    }
    // The accepted group separator is fixed by the decimal, not taken from the locale.
    const QChar binlik = ondalik == u'.' ? u',' : u'.';
    const qsizetype nokta = t.indexOf(ondalik);
    if (nokta >= 0 && t.indexOf(ondalik, nokta + 1) >= 0) {
        sonuc = OkumaSonucu::Gecersiz;
        return 0;
    }
    const QString tam = nokta >= 0 ? t.left(nokta) : t;
    const QString kesir = nokta >= 0 ? t.mid(nokta + 1) : QString();
    // Either part may be empty alone: ",5" reads as 0,50 and "5," as 5, but a lone separator is
    // refused.
    if (tam.isEmpty() && kesir.isEmpty()) {
        sonuc = OkumaSonucu::Gecersiz;
        return 0;
    }
    // The whole part: digits, thousands separators only between groups of three.
    QString rakamlar;
    if (tam.contains(binlik)) {
        const QStringList gruplar = tam.split(binlik);
        for (qsizetype i = 0; i < gruplar.size(); ++i) {
            const QString &g = gruplar[i];
            // "1.250,5" passes; "12.50" with ',' as decimal fails because a later group has two
            // digits.
            const bool uygun = i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3;
            if (!uygun) {
                sonuc = OkumaSonucu::Gecersiz;
                return 0;
            }
            rakamlar += g;
        }
    } else {
        rakamlar = tam;
    }
    for (QChar c : rakamlar + kesir)
        if (c < u'0' || c > u'9') {
            sonuc = OkumaSonucu::Gecersiz;
            return 0;
        }
    if (kesir.size() > basamak) {
        // Trailing zeros beyond the places change nothing ("12,500" is 12,50).
        for (qsizetype i = basamak; i < kesir.size(); ++i)
            if (kesir[i] != u'0') {
                sonuc = OkumaSonucu::FazlaBasamak;
                return 0;
            }
    }
    __int128 deger = 0;
    for (QChar c : rakamlar) {
        deger = deger * 10 + (c.unicode() - u'0');
        // Stops once the whole part alone must exceed the limit, keeping a long digit string from
        // overflowing the 128-bit value.
        if (deger > __int128(enBuyuk) * 10) {
            sonuc = OkumaSonucu::CokBuyuk;
            return 0;
        }
    }
    // Pads the fraction to basamak digits, so "12,5" with two places becomes 1250; enBuyuk is
    // compared in these smallest units.
    for (int i = 0; i < basamak; ++i)
        deger = deger * 10 + (i < kesir.size() ? kesir[i].unicode() - u'0' : 0);
    if (deger > enBuyuk) {
        sonuc = OkumaSonucu::CokBuyuk;
        return 0;
    }
    return std::int64_t(deger);
}

namespace {

// The digits of a non-negative whole number in groups of three.
QString gruplu(std::uint64_t v, QChar binlik) {
    const QString d = QString::number(v);
    QString out;
    for (qsizetype i = 0; i < d.size(); ++i) {
        // A separator goes before each digit with a multiple of three digits after it: 1234567
        // gives 1.234.567.
        if (i > 0 && (d.size() - i) % 3 == 0)
            out += binlik;
        out += d[i];
    }
    return out;
}

QString ondalikli(std::int64_t deger, int basamak, QChar ondalik, QChar binlik, bool grup) {
    const bool eksi = deger < 0;
    // Negating in unsigned arithmetic keeps the most negative int64 representable; -5 with two
    // places prints as -0,05.
    const std::uint64_t m = eksi ? 0 - std::uint64_t(deger) : std::uint64_t(deger);
    std::uint64_t bolen = 1;
    for (int i = 0; i < basamak; ++i)
        bolen *= 10;
    const std::uint64_t tam = m / bolen, kesir = m % bolen;
    QString s = grup ? gruplu(tam, binlik) : QString::number(tam);
    if (basamak > 0)
        s += ondalik + QStringLiteral("%1").arg(kesir, basamak, 10, QLatin1Char('0'));
    return eksi ? u'-' + s : s;
}

} // namespace

QString paraYazisi(Kurus kurus, const SayiBicimi &b) {
    return ondalikli(kurus, 2, b.ondalik, b.binlik, true);
}

QString tutarYazisi(Kurus kurus, const SayiBicimi &b, const QString &paraBirimi) {
    const QString s = paraYazisi(kurus, b);
    return paraBirimi.isEmpty() ? s : s + u' ' + paraBirimi;
}

QString duzenlemeYazisi(std::int64_t deger, int basamak, QChar ondalik) {
    return ondalikli(deger, basamak, ondalik, QChar(), false);
}

QString oranYazisi(int yuzdeYuzde, QChar ondalik) {
    QString s = ondalikli(yuzdeYuzde, 2, ondalik, QChar(), false);
    // Trailing zeros, then a bare separator, are dropped: 2000 gives 20,00 and then 20; 0 gives 0.
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(ondalik))
        s.chop(1);
    return s;
}

// Thousandths of a m²: 14968 prints as 14,968.
QString alanYazisi(std::int64_t miliM2, QChar ondalik) {
    return ondalikli(miliM2, 3, ondalik, QChar(), false);
}

} // namespace vc::reports::offer
