/*
 * Builds the built-in order sheet template in code: the data sets and variables it names, a
 * four-column landscape page, and a second page used only as a subreport. The first page has three
 * bands. The title band holds the customer and facade details, the drawing and the column
 * headings. A master-data band prints T_Olcu rows. The page footer holds the seal and lock profile
 * cells. Object names come from a running Memo counter so each stays unique.
 * SiparisRaporu::hazirla looks up Picture2 and Picture3 by name, so those two names must not
 * change.
 */
#include "reports/order/SiparisDuzeni.h"

#include "reports/engine/LayoutBuilder.h"

namespace vc::reports::order {

namespace {

using namespace layout;

const QColor Grey(192, 192, 192);

// The column layout of one "T_Olcu" column (71.75 mm): offset, width.
struct Col {
    double left, width;
};
// Offsets are in mm within one column. The widths add up to 71.75 (63.75 + 8), so the seven cells
// fill ColumnWidth exactly and line up between the headings and the data band.
constexpr Col OlcuCols[] = {{0, 7}, {7, 8}, {15, 9}, {24, 13}, {37, 9}, {46, 17.75}, {63.75, 8}};
constexpr double ColumnWidth = 71.75;

} // namespace

ReportTemplate siparisDuzeni() {
    ReportTemplate r;
    r.dataSets = QStringList{"T_Olcu", "T_KasaOlcu", "T_Cari", "T_Balkon", "T_Cephe", "T_Seri"};
    // Each variable starts as the expression '' so the template prints blanks for any the
    // preparation leaves unset; Kulp, for one, is set only when the seal allocation succeeds.
    for (const char *v : {"SistemM2", "CamM2", "YanDikme", "TekTarafliFitil", "KilitProfili",
                          "KilitProfiliKarsiligi", "SurmeAraFitil", "UFitil", "CiftTarafliFitil",
                          "_90DereceFitil", "_135DereceFitil", "UsttenGorunus", "Kulp"})
        r.variables.append({QString::fromLatin1(v), QStringLiteral("''")});

    Page p1 = page("Page1", true, 5);
    p1.columns = 4;
    p1.columnWidth = ColumnWidth;

    Band title = band(BandKind::ReportTitle, "ReportTitle1", 99);
    auto &t = title.objects;
    t << text("Memo1", 0, 0, 207, 7,
              field("T_Olcu", "SERIADI") + QString::fromUtf8(" İMALAT FORMU"), true,
              HAlign::Center);
    t << picture("Picture1", 222.3, 0, 64.7, 32.4, PictureFit::Center);

    const QList<QPair<const char *, QString>> left = {
        {"Ünvanı:", field("T_Cari", "UNVAN")},    {"Açıklama:", field("T_Balkon", "ACIKLAMA")},
        {"Yetkili:", field("T_Cari", "YETKILI")}, {"Telefon:", field("T_Cari", "TELEFON")},
        {"GSM:", field("T_Cari", "GSM")},         {"Adres:", field("T_Cari", "ADRES")}};
    const QList<QPair<const char *, QString>> middle = {
        {"Cam Tipi:", field("T_Cephe", "CAMCINSI")},
        {"Sistem:", field("T_Cephe", "SISTEM")},
        {"Aksesuar Tipi:", field("T_Cephe", "AKSESUAR")},
        {"Tekerlek Tipi:", field("T_Cephe", "TEKERLEK")},
        {"Sipariş Tarihi:", field("T_Balkon", "TEKLIFTARIHI")},
        {"Montaj Tarihi:", field("T_Balkon", "MONTAJTARIHI")}};
    // Memo1 is the title, so the counter starts at 2. It ends at 78, below the fixed Memo200 to
    // Memo202 names of Page2.
    int n = 2;
    for (int i = 0; i < left.size(); ++i) {
        const double y = 8 + i * 5;
        // The address is the last label row and gets a 15 mm value box (three 5 mm lines) wrapped
        // from the top; every other value is one line.
        const bool address = i == left.size() - 1;
        t << text(QStringLiteral("Memo%1").arg(n++), 0, y, 25, 5, QString::fromUtf8(left[i].first),
                  true);
        ReportObject value =
            text(QStringLiteral("Memo%1").arg(n++), 25, y, 65, address ? 15 : 5, left[i].second);
        if (address) { // three lines high
            value.wordWrap = true;
            value.vAlign = VAlign::Top;
        }
        t << value;
    }
    for (int i = 0; i < middle.size(); ++i) {
        const double y = 8 + i * 5;
        t << text(QStringLiteral("Memo%1").arg(n++), 92, y, 30, 5,
                  QString::fromUtf8(middle[i].first), true);
        t << text(QStringLiteral("Memo%1").arg(n++), 122, y, 55, 5, middle[i].second);
    }
    t << text(QStringLiteral("Memo%1").arg(n++), 178, 8, 22, 5, "Sistem m2:", true);
    t << text(QStringLiteral("Memo%1").arg(n++), 200, 8, 20, 5, "[SistemM2]");
    t << text(QStringLiteral("Memo%1").arg(n++), 178, 13, 22, 5, "Cam m2:", true);
    t << text(QStringLiteral("Memo%1").arg(n++), 200, 13, 20, 5, "[CamM2]");

    t << line("Line1", 0, 49, 287, 0);
    // Picture2 and Picture3 both start at x 0.5, y 50 and end at 87, just above the headings at
    // 88. Picture3 stays hidden unless the preparation fills it, and then Picture2 is moved to its
    // right.
    ReportObject drawing = picture("Picture2", 0.5, 50, 286, 37, PictureFit::Stretch);
    drawing.highQuality = true;
    t << drawing;
    ReportObject top = picture("Picture3", 0.5, 50, 54, 37, PictureFit::KeepAspect);
    top.visible = false;
    t << top;

    const char *const headings[] = {"No", "Sol°", "SLK", "Bazalar", "SĞK", "Camlar", "Sağ°"};
    // Headings of the three cut list columns, each shifted by one column width; Bazalar and Camlar
    // are bold like their data cells.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 7; ++i)
            t << text(QStringLiteral("Memo%1").arg(n++), c * ColumnWidth + OlcuCols[i].left, 88,
                      OlcuCols[i].width, 5, QString::fromUtf8(headings[i]), i == 3 || i == 5,
                      HAlign::Center);
    // The fourth column heads the frame cut list. Its 15 + 41.75 + 15 widths match the Page2 band
    // cells and add up to ColumnWidth.
    const double c4 = 3 * ColumnWidth;
    t << text(QStringLiteral("Memo%1").arg(n++), c4, 88, 15, 5, QString::fromUtf8("Sol°"), false,
              HAlign::Center);
    t << text(QStringLiteral("Memo%1").arg(n++), c4 + 15, 88, 41.75, 5, "Kasa Kesim", true,
              HAlign::Center);
    t << text(QStringLiteral("Memo%1").arg(n++), c4 + 56.75, 88, 15, 5, QString::fromUtf8("Sağ°"),
              false, HAlign::Center);
    // Separators between the four columns, 11 mm from the heading top at 88 down to the title
    // band's bottom at 99.
    for (int c = 1; c <= 3; ++c)
        t << line(QStringLiteral("Line%1").arg(c + 1), c * ColumnWidth, 88, 0, 11);
    // Prints Page2 inside the fourth column, directly under its headings at 93.
    ReportObject sub;
    sub.kind = ObjectKind::SubReport;
    sub.name = "SubReport1";
    sub.left = c4;
    sub.top = 93;
    sub.width = ColumnWidth;
    sub.height = 6;
    sub.subPage = "Page2";
    t << sub;
    p1.bands << title;

    // Cells use the first column's offsets; Line5 at the column's right edge separates it from the
    // next.
    Band data = band(BandKind::MasterData, "MasterData1", 5, "T_Olcu");
    const char *const fields[] = {"BAZANO",   "SOLACI", "SOLKAPAK", "BAZAOLCU",
                                  "SAGKAPAK", "",       "SAGACI"};
    for (int i = 0; i < 7; ++i) {
        ReportObject o =
            text(QStringLiteral("Memo%1").arg(n++), OlcuCols[i].left, 0, OlcuCols[i].width, 5,
                 i == 5 ? QString() : field("T_Olcu", QString::fromLatin1(fields[i])),
                 i == 3 || i == 5, i == 0 ? HAlign::Left : HAlign::Center);
        // The glass cell has no field. Its expression prints width x height, e.g. "738 x 2000",
        // and stays blank on facade header rows, which never set CAMYUKSEKLIK.
        if (i == 5) {
            o.name = "MemoCam";
            o.beforePrintText = "IIF(T_Olcu.\"CAMYUKSEKLIK\" <> '', T_Olcu.\"CAMGENISLIK\" + ' x ' "
                                "+ T_Olcu.\"CAMYUKSEKLIK\", '')";
        }
        data.objects << o;
    }
    data.objects << line("Line5", ColumnWidth, 0, 0, 5);
    p1.bands << data;

    Band footer = band(BandKind::PageFooter, "PageFooter1", 35);
    footer.objects << line("Line6", 0, 0.5, 287, 0, 2);
    const QList<QPair<const char *, const char *>> seals = {
        {"YAN DİKME", "YanDikme"},
        {"TEK FİTİL", "TekTarafliFitil"},
        {"ÇİFT FİTİL", "CiftTarafliFitil"},
        {"90 FİTİL", "_90DereceFitil"},
        {"135 FİTİL", "_135DereceFitil"},
        {"U FİTİL", "UFitil"},
        {"KİLİT PROFİLİ", "KilitProfili"},
        {"KİLİT PROFİL\r\nKARŞILIĞI", "KilitProfiliKarsiligi"},
        {"SÜRME ARA\r\nFİTİL", "SurmeAraFitil"}};
    // Nine 28 mm cells (252 mm in all). Each has a grey 9 mm heading over a white 20 mm cell
    // showing the variable named in the same pair.
    for (int i = 0; i < seals.size(); ++i) {
        const QString heading = QString::fromUtf8(seals[i].first);
        // The lock profile heading keeps a fixed name and takes no counter number. Its expression
        // adds T_Cephe.KULP on a second line when it is not empty.
        const bool lock = heading == QString::fromUtf8("KİLİT PROFİLİ");
        ReportObject h =
            cell(lock ? QStringLiteral("MemoKilitProfili") : QStringLiteral("Memo%1").arg(n++),
                 i * 28, 2, 28, 9, heading, true, lock ? HAlign::Left : HAlign::Center);
        h.fill = Grey;
        h.wordWrap = true;
        if (lock)
            h.beforePrintText = QString::fromUtf8(
                "IIF(T_Cephe.\"KULP\" <> '', 'KİLİT PROFİLİ' + #13#10 + T_Cephe.\"KULP\", "
                "'KİLİT PROFİLİ')");
        footer.objects << h;
        ReportObject v = cell(QStringLiteral("Memo%1").arg(n++), i * 28, 11, 28, 20,
                              QStringLiteral("[%1]").arg(QString::fromLatin1(seals[i].second)));
        v.wordWrap = true;
        v.fill = Qt::white;
        footer.objects << v;
    }
    p1.bands << footer;
    r.pages << p1;

    // Page2 is the subreport body: one 6 mm row per frame cut, with the left angle, the bold
    // length and the right angle.
    Page p2 = page("Page2", false, 10);
    Band kasa = band(BandKind::MasterData, "MasterData2", 6, "T_KasaOlcu");
    kasa.objects << text("Memo200", 0, 0, 15, 6, field("T_KasaOlcu", "SOLACI"), false,
                         HAlign::Center);
    kasa.objects << text("Memo201", 15, 0, 41.75, 6, field("T_KasaOlcu", "UZUNLUK"), true,
                         HAlign::Center);
    kasa.objects << text("Memo202", 56.75, 0, 15, 6, field("T_KasaOlcu", "SAGACI"), false,
                         HAlign::Center);
    p2.bands << kasa;
    r.pages << p2;
    return r;
}

} // namespace vc::reports::order
