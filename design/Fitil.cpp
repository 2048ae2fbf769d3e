/*
 * Counts the seal and profile pieces of one system into a name=value list by walking its facades'
 * panels. GetFitilBilgileri picks the system's facades and counts the start pieces of the run. It
 * then checks the panel counts and derives each panel's effective type from the group types and
 * SABIT codes. Last it counts the joints inside each facade, a corner after each facade but the
 * last, and the end pieces after the last. The series' FITILHESAPTIPI picks the codes at every
 * step. fitilDegeri and FitilMetni read the finished list back for the report.
 */
#include "design/Fitil.h"

#include "core/Numbers.h"
#include "design/KanatTipi.h"

#include <cstdlib>

namespace vc::design {

namespace {

// name=value list with "count one more" semantics.
class Sayac {
public:
    // Holds a reference: counts go straight into the caller's list, which must outlive the
    // counter.
    explicit Sayac(QStringList &list) : list_(list) {}

    // An empty second code counts nothing, so one call adds one or two pieces; the same code twice
    // adds two.
    void say(const QString &c1, const QString &c2 = QString()) {
        bir(c1);
        if (!c2.isEmpty())
            bir(c2);
    }

private:
    void bir(const QString &code) {
        // The '=' in the prefix keeps codes that start alike apart: counting "KP" never matches a
        // "KPK=" entry.
        const QString prefix = code + u'=';
        for (QString &entry : list_) {
            if (entry.startsWith(prefix)) {
                // A value that does not parse counts as 0, so the entry restarts at 1; only the
                // first matching entry is raised.
                const long long v = toIntDef(entry.mid(prefix.size()), 0);
                entry = prefix + intText(v + 1);
                return;
            }
        }
        // A new code goes to the end, which keeps the list in the order codes were first counted.
        list_.append(prefix + intText(1));
    }

    QStringList &list_;
};

// Start-and-end pieces of the run.
void basSon(Sayac &f, int t, int h) {
    // Called before the joints and again after the last facade, so each piece here is counted
    // twice per run; e.g. type 3 gives KP=4 from the ends alone. Types outside 1..7 add nothing.
    switch (t) {
    case 1:
        f.say(QStringLiteral("D"), QStringLiteral("T"));
        break;
    case 2:
        f.say(QStringLiteral("D"));
        break;
    case 3:
        f.say(QStringLiteral("KP"), QStringLiteral("KP"));
        break;
    case 4:
    case 7:
        f.say(QStringLiteral("KP"), QStringLiteral("KPK"));
        break;
    case 5:
        f.say(QStringLiteral("D"), QStringLiteral("U"));
        break;
    case 6:
        f.say(QStringLiteral("KP"));
        // Only type 6 uses the handle type: h == 1 adds a third KP per end.
        if (h == 1)
            f.say(QStringLiteral("KP"));
        break;
    default:
        break;
    }
}

bool in12(int x) {
    return x == 1 || x == 2;
}
bool in34(int x) {
    return x == 3 || x == 4;
}
bool surmeTipi(int t) {
    return t == 3 || t == 4 || t == 6 || t == 7;
}

// Joint pieces between adjacent panels a (left) and b (right) of one facade.
void birlesim(Sayac &f, int t, bool katlanir, int a, int b) {
    if (katlanir) {
        // A panel of group 1/2 next to one of 3/4 is a transition; two panels of 1 or 2 meet at a
        // plain joint. Types 9 and 0 take part in neither.
        if ((in12(a) && in34(b)) || (in34(a) && in12(b))) {
            if (t == 1)
                f.say(QStringLiteral("T"), QStringLiteral("KP"));
            else if (t == 2 || t == 5)
                f.say(QStringLiteral("T"), QStringLiteral("T"));
        }
        if (in12(a) && in12(b)) {
            if (t == 1 || t == 5)
                f.say(QStringLiteral("U"), QStringLiteral("BH"));
            else if (t == 2)
                f.say(QStringLiteral("BH"));
        }
    } else if (surmeTipi(t)) {
        // Sliding types count by direction: same way gives SF pieces, opposite ways KP; any other
        // pair adds nothing.
        if ((a == 1 && b == 1) || (a == 2 && b == 2))
            f.say(QStringLiteral("SF"), QStringLiteral("SF"));
        if ((a == 1 && b == 2) || (a == 2 && b == 1))
            f.say(QStringLiteral("KP"), QStringLiteral("KP"));
    }
}

// Corner pieces at the end of a facade that is not the system's last.
void kose(Sayac &f, int t, int aci) {
    // The sign is dropped, so -100 and 100 both fall in the 90-degree band, where type 1 counts
    // "90" and "U". Angles 156..204, below 75 or above 285 add no corner pieces.
    const long long a = std::llabs(static_cast<long long>(aci));
    const bool doksan = (a >= 75 && a <= 115) || (a >= 245 && a <= 285);
    const bool yuzOtuzBes = (a >= 116 && a <= 155) || (a >= 205 && a <= 244);
    if (doksan) {
        if (t == 1)
            f.say(QStringLiteral("90"), QStringLiteral("U"));
        else if (t == 2)
            f.say(QStringLiteral("90"));
        else if (surmeTipi(t))
            f.say(QStringLiteral("KP"), QStringLiteral("90"));
        else if (t == 5)
            f.say(QStringLiteral("90"), QStringLiteral("T"));
    } else if (yuzOtuzBes && t == 2) {
        f.say(QStringLiteral("135"), QStringLiteral("135"));
    }
}

} // namespace

// Digits are searched anywhere in the text, highest first: "12" gives 2.
int kulpTipi(const QString &kulp) {
    if (kulp.contains(u'3'))
        return 3;
    if (kulp.contains(u'2'))
        return 2;
    if (kulp.contains(u'1'))
        return 1;
    return 0;
}

FitilResult GetFitilBilgileri(const FitilInput &in) {
    FitilResult result;
    std::vector<const CepheRow *> facades;
    for (const CepheRow &f : in.cepheler) {
        if (f.SISTEMNO == in.sistemNo)
            facades.push_back(&f);
    }
    // A system without facades has no joints and no ends.
    if (facades.empty()) {
        // Fitil stays empty and hata unset, so this counts as success.
        result.Kulp = QStringLiteral("''");
        return result;
    }

    const int t = in.seri.FITILHESAPTIPI;
    const bool katlanir = in.seri.katlanir();
    // The handle type is read only for type 6 and only from the first facade; other types get 0.
    const int h = t == 6 ? kulpTipi(facades.front()->KULP) : 0;
    Sayac sayac(result.Fitil);

    // Counted before the panel counts are checked, so a failure below leaves these start pieces in
    // Fitil.
    basSon(sayac, t, h);

    // Effective panel types.
    if (const auto sayiHatasi = kanatSayisiHatasi(facades)) {
        result.hata = Error(*sayiHatasi);
        return result;
    }
    const KanatPozisyonlari grup = grupTipleri(facades);
    KanatPozisyonlari tip(grup.size());
    int q = 0;
    int sira = 0;
    for (const CepheRow *f : facades) {
        ++sira;
        for (int i = 1; i <= f->kanatSayisi(); ++i) {
            const int pos = q + i;
            // A panel has its own code when SABIT has a character there other than '0'; a shorter
            // SABIT leaves the rest to their group.
            const bool own = i <= f->SABIT.size() && f->SABIT.at(i - 1) != u'0';
            const int g = grup.at(pos);
            int type = 0;
            if (katlanir) {
                if (own) {
                    type = g;
                } else if (g == 1) {
                    // Folding panels without their own code follow the arm rule of kolTipleri.
                    // E.g. two left and two right panels with empty SABIT give groups 1,1,2,2 and
                    // types 3,1,2,4; positions past either end read as 0.
                    const int before = grup.at(pos - 1);
                    type = (before != 1 && before != 3) ? 3 : 1;
                } else if (g == 2) {
                    const int after = grup.at(pos + 1);
                    type = (after != 2 && after != 4) ? 4 : 2;
                } else if (g == 3) {
                    type = 9;
                }
            } else if (own) {
                const QChar c = f->SABIT.at(i - 1);
                // Non-folding series take the code itself as the type, so it must be a digit;
                // anything else fails with the facade's order and SIRANO.
                if (c < u'0' || c > u'9') {
                    result.hata = Error(
                        QStringLiteral("%1. cephe (sıra %2), %3. kanat: kanat tipi listesinde "
                                       "(SABIT) '%4' geçerli bir kanat tipi değil. Kanadı "
                                       "çizim üzerinden yeniden seçin.")
                            .arg(sira)
                            .arg(f->SIRANO)
                            .arg(i)
                            .arg(c));
                    return result;
                }
                type = c.unicode() - u'0';
            } else if (g == 1 || g == 2) {
                type = g;
            } else if (g == 3) {
                type = 9;
            }
            tip.set(pos, type);
        }
        // q counts the panels before the next facade, so positions run on across facades.
        q += f->kanatSayisi();
    }

    // Joints inside each facade, then the corner or the end of the run.
    int s = 1;
    // s is the current facade's first position: with facades of 3 and 2 panels the second starts
    // at s = 4 and its one joint is between 4 and 5. Joints never span two facades.
    for (size_t fi = 0; fi < facades.size(); ++fi) {
        const CepheRow *f = facades[fi];
        const int n = f->kanatSayisi();
        for (int i = 2; i <= n; ++i)
            birlesim(sayac, t, katlanir, tip.at(s + i - 2), tip.at(s + i - 1));
        if (fi + 1 == facades.size())
            basSon(sayac, t, h);
        else
            kose(sayac, t, f->ACISI);
        s += n;
    }

    // h is 0 unless the type is 6, so other types take the empty literal.
    switch (h) {
    case 1:
        result.Kulp = QStringLiteral("'(HOROZ KULP)'");
        break;
    case 2:
        result.Kulp = QStringLiteral("'(MARTI KULP)'");
        break;
    case 3:
        result.Kulp = QStringLiteral("'(ŞIKŞIK KULP)'");
        break;
    default:
        result.Kulp = QStringLiteral("''");
        break;
    }
    return result;
}

QString fitilDegeri(const QStringList &fitil, const QString &name) {
    const QString prefix = name + u'=';
    for (const QString &entry : fitil) {
        if (entry.startsWith(prefix))
            return entry.mid(prefix.size());
    }
    return QString();
}

QString FitilMetni(const QStringList &fitil, const QString &kod, int uzunluk) {
    // An entry with an empty value reads like a missing one and gives "''".
    const QString value = fitilDegeri(fitil, kod);
    if (value.isEmpty())
        return QStringLiteral("''");
    // E.g. length 2000 and KP=6 give "2000mm", CR LF, "6 Adet".
    return intText(uzunluk) + QStringLiteral("mm\r\n") + value + QStringLiteral(" Adet");
}

} // namespace vc::design
