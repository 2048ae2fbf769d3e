/*
 * Produces the DXF bytes of one pane by letting dxflib write a file into a temporary directory and
 * reading that file back. camDxf holds the C numeric locale during the write, opens an R2000
 * writer and hands it to ciz. ciz emits the sections in the fixed order DXF expects: header,
 * tables, blocks, entities, objects. dxfEtiketi builds the label text and dxfMetni escapes it for
 * the file.
 */
#include "production/glass/CamDxf.h"

#include "core/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <dl_dxf.h>

#include <clocale>
#include <memory>
#include <string>

namespace vc::production {

namespace {

// dxflib writes numbers with the C library: a decimal comma in the user's locale would break
// every coordinate. The "C" numeric locale holds while a file is written.
class CSayiYerel {
public:
    // Keeps a copy of the current LC_NUMERIC name, since the string setlocale returns may be
    // overwritten by the next call; a null result restores "C".
    CSayiYerel() {
        const char *eski = std::setlocale(LC_NUMERIC, nullptr);
        eski_ = eski ? eski : "C";
        std::setlocale(LC_NUMERIC, "C");
    }
    // The locale is process-wide, so it is put back when the scope ends, also when drawing throws.
    ~CSayiYerel() { std::setlocale(LC_NUMERIC, eski_.c_str()); }
    CSayiYerel(const CSayiYerel &) = delete;
    CSayiYerel &operator=(const CSayiYerel &) = delete;

private:
    std::string eski_;
};

DL_Attributes katman(const char *ad) {
    return DL_Attributes(ad, 256, -1, "BYLAYER", 1.0); // colour and line weight by layer
}

// Height of the label's letters, mm, and its gap under the pane.
constexpr double YaziYuksekligi = 20;
constexpr double YaziAraligi = 30;

// The section and table calls must stay in this order, and each table's count must match the
// entries written after it: 3 line types, 4 layers, 1 style, 1 appid.
void ciz(DL_Dxf &dxf, DL_WriterA &dw, const CamSiparisiBasligi &baslik,
         const CamSiparisSatiri &satir) {
    dxf.writeHeader(dw);
    dw.dxfString(9, "$INSUNITS");
    dw.dxfInt(70, 4); // millimetres
    dw.sectionEnd();

    dw.sectionTables();
    dxf.writeVPort(dw);
    dw.tableLinetypes(3);
    dxf.writeLinetype(dw, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    dw.tableEnd();
    const struct {
        const char *ad;
        int renk;
    } katmanlar[] = {{"0", 7}, {DxfCamKatmani, 7}, {DxfDelikKatmani, 1}, {DxfYaziKatmani, 3}};
    // The count is taken from the array, so adding a layer keeps the table header right.
    dw.tableLayers(int(std::size(katmanlar)));
    for (const auto &k : katmanlar)
        dxf.writeLayer(dw, DL_LayerData(k.ad, 0),
                       DL_Attributes(std::string(), k.renk, -3, "CONTINUOUS", 1.0));
    dw.tableEnd();
    dw.tableStyle(1);
    dxf.writeStyle(dw, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, YaziYuksekligi, "txt", ""));
    dw.tableEnd();
    dxf.writeView(dw);
    dxf.writeUcs(dw);
    dw.tableAppid(1);
    dxf.writeAppid(dw, "ACAD");
    dw.tableEnd();
    dxf.writeDimStyle(dw, 2.5, 1.25, 0.625, 0.625, 2.5);
    dxf.writeBlockRecord(dw);
    dw.tableEnd();
    dw.sectionEnd();

    dw.sectionBlocks();
    // The model and paper space blocks are written empty; the entities go into the ENTITIES
    // section below.
    for (const char *blok : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
        dxf.writeBlock(dw, DL_BlockData(blok, 0, 0.0, 0.0, 0.0));
        dxf.writeEndBlock(dw, blok);
    }
    dw.sectionEnd();

    dw.sectionEntities();
    const double w = satir.Genislik, h = satir.Yukseklik;
    dxf.writePolyline(dw, DL_PolylineData(4, 0, 0, 1), katman(DxfCamKatmani)); // 1: closed
    // Corners run from the lower left: for a 600 x 1200 pane (0,0), (600,0), (600,1200), (0,1200).
    // The closing edge comes from the closed flag.
    for (const auto &[x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {w, h}, {0.0, h}})
        dxf.writeVertex(dw, DL_VertexData(x, y, 0.0, 0.0));
    dxf.writePolylineEnd(dw);
    if (satir.Delik)
        dxf.writeCircle(dw,
                        DL_CircleData(satir.Delik->Merkez.X, satir.Delik->Merkez.Y, 0.0,
                                      satir.Delik->Menfez.CAP / 2.0),
                        katman(DxfDelikKatmani));
    // The baseline sits at y = -(30 + 20) = -50 mm, so the 20 mm letters end 30 mm below the pane.
    dxf.writeText(dw,
                  DL_TextData(0.0, -YaziAraligi - YaziYuksekligi, 0.0, 0.0, 0.0, 0.0,
                              YaziYuksekligi, 1.0, 0, 0, 0, dxfMetni(dxfEtiketi(baslik, satir)),
                              "Standard", 0.0),
                  katman(DxfYaziKatmani));
    dw.sectionEnd();

    dxf.writeObjects(dw);
    dxf.writeObjectsEnd(dw);
    dw.dxfEOF();
}

} // namespace

QString dxfEtiketi(const CamSiparisiBasligi &baslik, const CamSiparisSatiri &satir) {
    // A line without panes still gets a label, built from a default-built CamKanadi.
    const reports::CamKanadi k =
        satir.Kanatlar.empty() ? reports::CamKanadi{} : satir.Kanatlar.front();
    return QStringLiteral("%1 / Cephe %2 / Kanat %3 / %4 x %5")
        .arg(siparisMetni(baslik))
        .arg(k.CepheNo)
        .arg(k.KanatNo)
        .arg(satir.Genislik)
        .arg(satir.Yukseklik);
}

// For example, "Ön" becomes "\U+00D6n". Characters above U+FFFF do not fit four hex digits and
// become '?'.
std::string dxfMetni(const QString &metin) {
    std::string out;
    for (const char32_t c : metin.toUcs4()) {
        if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c < 0x20) {
            out += ' '; // no control characters in a one-line text
        } else if (c <= 0xFFFF) {
            out +=
                QStringLiteral("\\U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper().toStdString();
        } else {
            out += '?';
        }
    }
    return out;
}

QByteArray camDxf(const CamSiparisiBasligi &baslik, const CamSiparisSatiri &satir) {
    // The directory and its file are removed when gecici goes out of scope at return, after the
    // bytes have been read.
    QTemporaryDir gecici;
    const QString yol = gecici.filePath(QStringLiteral("cam.dxf"));
    if (!gecici.isValid())
        throw Error(QStringLiteral("DXF çizimi için geçici klasör açılamadı; diskte yer olduğunu "
                                   "denetleyin."),
                    gecici.errorString());
    {
        // Scoped so the locale is restored and the writer closed and released before the file is
        // read back.
        CSayiYerel cYereli;
        DL_Dxf dxf;
        std::unique_ptr<DL_WriterA> dw(
            dxf.out(QFile::encodeName(yol).constData(), DL_Codes::AC1015));
        if (!dw || dw->openFailed())
            throw Error(QStringLiteral("DXF çizimi için geçici dosya yazılamadı; diskte yer "
                                       "olduğunu denetleyin."),
                        yol);
        ciz(dxf, *dw, baslik, satir);
        dw->close();
    }
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("DXF çizimi okunamadı."), f.errorString());
    return f.readAll();
}

} // namespace vc::production
