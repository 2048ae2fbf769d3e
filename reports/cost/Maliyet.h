// The material list of a balcony ("Maaliyet Hesapla"): profiles in stock bars with their
// weight, seals, and accessories in pieces or sets, summed over every facade of the balcony.
// Pure: the facades, the series name, the series' seal allowance and the opening panels of the
// last drawing go in; the rows of "T_Maliyet" and the variable "SistemAdi" come out.
//
// The list depends on the series name: "SÜRME" in it gives the sliding list, anything else the
// folding list; "EŞİKLİ" (threshold) and "ISICAM" (insulated glass) change sums, names, bar
// lengths and weights. The words are matched case-sensitively, as the catalogue spells them.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <memory>
#include <vector>

namespace vc::reports {
class MemTable;
}

namespace vc::reports::cost {

// One facade row as the list reads it.
struct MaliyetCephesi {
    int UZUNLUK = 0;        // L
    int YUKSEKLIK = 0;      // H
    int SOLKANATSAYISI = 0; // s
    int SAGKANATSAYISI = 0; // r
    int ACISI = 0;          // A
    int ID = 0;             // the facade's ID, named by the pieces of the cut plan
};

struct MaliyetGirdisi {
    QString seriAdi;                      // ACIKLAMA of the balcony's series; "" when unreadable
    std::vector<MaliyetCephesi> cepheler; // every facade of the balcony, in table order
    int fitilPayi = 0;                    // F: FITILPAYI of the current series row
    int acilirKanat = 0;                  // K: opening panels counted by the last elevation drawing
};

// The three switches taken from the series name.
struct SeriAnahtarlari {
    bool surme = false;  // "SÜRME": sliding list
    bool esikli = false; // "EŞİKLİ": threshold frame all round
    bool isicam = false; // "ISICAM": insulated glass
    static SeriAnahtarlari oku(const QString &seriAdi);
};

// How an item is counted: stock bars with weight, pieces, sets, or the pull arm's own text.
enum class Birim { Boy, Adet, Takim, Metin };

// One row of "T_Maliyet" (BIRIMFIYAT and TUTAR are always 0).
struct MalzemeSatiri {
    int SIRANO = 0;
    QString ACIKLAMA;
    QString ADET; // "2 BOY", "12 ADET", "3 TAKIM"; the pull arm's text, "" without facades
    QString KILO; // "17,80 KG" for a bar material, " KG" when it has no weight, else ""
};

// One item of a list: its name and kind (1 to 25).
struct MalzemeKalemi {
    QString ad;
    int tur = 0;
};

// The items in order for the switches: the sliding list (11 items) or the folding list (16,
// 17 with insulated glass).
std::vector<MalzemeKalemi> malzemeKalemleri(const SeriAnahtarlari &anahtar);

// The unit an item kind is counted in.
Birim birimi(int tur);

// The sum of item kind `tur` over the facades, closing rule applied, before it is turned into
// bars; for a bar item, the total of its pieces. For kind 1 `kutuAdi` (when given) takes the box
// name "2 Lİ KUTU" ... "5 Lİ KUTU" of the last facade whose larger side has 2 to 5 panels; for kind
// 4 `cekmeKolMetni` takes the text "N BOY" of the last facade. A sum below zero (more opening
// panels than joints) counts as 0.
int malzemeToplami(int tur, const MaliyetGirdisi &girdi, const SeriAnahtarlari &anahtar,
                   QString *kutuAdi = nullptr, QString *cekmeKolMetni = nullptr);

// One piece of a bar item: a term of its sum as the saw cuts it (L + 2H is the pieces L, H, H;
// (n - 1) x H is n - 1 pieces of H). The facade's ID and the panel it belongs to, 0 when none; a
// piece between two panels (a joint seal) names the panel before it.
struct MalzemeParcasi {
    int uzunluk = 0;
    int cepheId = 0;
    int kanat = 0;
};

struct MalzemeParcalari {
    std::vector<MalzemeParcasi> parcalar;
    // What the sum counts besides the pieces: the terms no piece can stand for, a facade
    // without panels ((0 - 1) x H), a seal allowance above the height (Hs - F below 0), a term
    // of more than EnCokParca pieces (a mistyped panel count). 0 for every balcony that can be
    // built.
    long long duzeltme = 0;
};
inline constexpr long long EnCokParca = 1000;

// The pieces of bar item kind `tur` (those counted in Birim::Boy), one per term of its sum, in
// facade order; empty for the other kinds. Their lengths plus `duzeltme` are the sum
// malzemeToplami gives before its clamp at 0.
MalzemeParcalari malzemeParcalari(int tur, const MaliyetGirdisi &girdi,
                                  const SeriAnahtarlari &anahtar);

// Stock bar length in mm: 6000 for the seals (kinds 6, 13 to 16) with insulated glass,
// otherwise 6500.
int boyUzunlugu(int tur, bool isicam);

// Whole bars for `toplam` mm, rounded up.
int boySayisi(int toplam, int boyUzunlugu);

// Weight of one bar of item `ad` of kind `tur` in kg, 0 when the table gives none. Kind 1
// takes the box size from the first character of the name and leaves it in `OldS`; kind 2
// (the rails) weighs by the box size in `OldS`.
double boyAgirligi(int tur, const QString &ad, bool isicam, QString &OldS);

// The weight text of `boy` bars: "0.00" with `ondalik` as the separator, "" when there is no
// weight for the item.
QString malzemeAgirligi(int tur, const QString &ad, int boy, bool isicam, QString &OldS,
                        QChar ondalik);

struct MalzemeListesi {
    QString sistemAdi; // the series name, printed as typed
    std::vector<MalzemeSatiri> satirlar;
};

// The whole list. `OldS` is the main window's field: it carries the box size from the sliding
// box to the rails.
MalzemeListesi malzemeListesiHazirla(const MaliyetGirdisi &girdi, QChar ondalik, QString &OldS);

// --- the report data set ----------------------------------------------------------------------

inline constexpr const char *VeriKumesi = "T_Maliyet";
inline constexpr const char *SablonDosyasi = "Maliyet.fr3";

// An empty "T_Maliyet" with its fields in order: ACIKLAMA, ADET, BIRIMFIYAT, TUTAR, SIRANO,
// KILO; indexed on SIRANO.
std::unique_ptr<MemTable> maliyetTablosu();
// Empties the table and appends the rows of the list.
void tabloyaYaz(MemTable &T_Maliyet, const MalzemeListesi &liste);

// The prepared data as `verdalcam-cli render --data` reads it:
// {"T_Maliyet": [{field: value, ...}, ...], "variables": {"SistemAdi": "..."}}, values as the
// data set holds them, the variable as it prints.
QByteArray veriJson(MemTable &T_Maliyet, const QString &sistemAdi);

} // namespace vc::reports::cost
