/*
 * Runs the report engine's "render" and "template" subcommands. runReportCommand picks one by its
 * first argument. render reads option pairs, loads the template, turns a JSON data file into
 * in-memory tables and plain variable values, feeds them to a Report, prepares it and exports PDF
 * and/or XLSX. writeDefault saves one of the given built-in layouts as a template file. Exit codes
 * are 0 for success, 2 for bad usage and 1 for a caught vc::Error; the tables stay alive in
 * render's scope because the report only holds pointers to them.
 */
#include "reports/engine/ReportCli.h"

#include "reports/engine/MemTable.h"
#include "reports/engine/PdfExport.h"
#include "reports/engine/Report.h"
#include "reports/engine/TemplateFile.h"
#include "reports/engine/TurkishText.h"
#include "reports/engine/XlsxExport.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>
#include <vector>

namespace vc::reports {

namespace {

// The usage text, with the built-in layouts this tool was given.
QString usage(const QList<NamedLayout> &layouts) {
    // The layout kinds, joined with '|', fill the --default placeholder; layouts of kinds a and b
    // print "--default a|b".
    QStringList kinds;
    for (const NamedLayout &l : layouts)
        kinds << l.kind;
    return QStringLiteral("usage: render --template FILE --data FILE.json [--var NAME=EXPR ...] "
                          "[--value NAME=TEXT ...] --pdf OUT [--xlsx OUT]\n"
                          "       template --default %1 --out FILE\n")
        .arg(kinds.join(u'|'));
}

// Objects are blobs and booleans are integers. A whole double below 9e15 in magnitude is Integer
// (3.0 gives Integer, 3.5 gives Float), which keeps it within the range a double holds exactly.
// Strings, arrays and anything else are String.
FieldType typeOf(const QJsonValue &v) {
    if (v.isObject())
        return FieldType::Blob;
    if (v.isBool())
        return FieldType::Integer;
    if (v.isDouble()) {
        const double d = v.toDouble();
        return d == std::trunc(d) && std::abs(d) < 9e15 ? FieldType::Integer : FieldType::Float;
    }
    return FieldType::String;
}

// Converts by the column's type, not the value's own kind, so a value in a column widened to
// String becomes text, and an integer in a Float column becomes a double.
QVariant valueOf(const QJsonValue &v, FieldType type) {
    if (v.isNull() || v.isUndefined())
        return QVariant();
    switch (type) {
    case FieldType::Blob:
        // A blob is an object whose "base64" member holds the bytes; without that member the
        // result is an empty byte array.
        return QByteArray::fromBase64(
            v.toObject().value(QStringLiteral("base64")).toString().toLatin1());
    case FieldType::Integer:
        return v.isBool() ? qlonglong(v.toBool()) : qlonglong(v.toDouble());
    case FieldType::Float:
    case FieldType::Currency:
        return v.toDouble();
    case FieldType::String:
        return v.isString() ? v.toString() : v.toVariant().toString();
    }
    return QVariant();
}

// Tables from the JSON data file, and the plain variable values of its "variables" object; a
// vc::Error when it cannot be used.
std::vector<std::unique_ptr<MemTable>> loadData(const QString &path,
                                                QList<QPair<QString, QString>> &values) {
    // Each failure is reported through this one builder: a Turkish message naming the file for the
    // user, and an English detail.
    const auto refuse = [&](const QString &text, const QString &detail) {
        return Error(QStringLiteral("Veri dosyası %1 kullanılamıyor: %2").arg(path, text),
                     QStringLiteral("%1: %2").arg(path, detail));
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw refuse(QStringLiteral("dosya okunamadı."), file.errorString());
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    if (parse.error != QJsonParseError::NoError)
        throw refuse(QStringLiteral("geçerli bir JSON metni değil (konum %1).").arg(parse.offset),
                     QStringLiteral("%1 at offset %2").arg(parse.errorString()).arg(parse.offset));
    if (!doc.isObject())
        throw refuse(QStringLiteral("veriler, veri kümelerinden oluşan bir JSON nesnesi olmalı."),
                     QStringLiteral("the data must be a JSON object of data sets"));
    std::vector<std::unique_ptr<MemTable>> tables;
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        // "variables" is read as variables only when it is an object; any other value under that
        // key is handled like a data set and must be an array.
        if (it.key() == QLatin1String("variables") && it.value().isObject()) {
            const QJsonObject vars = it.value().toObject();
            for (auto v = vars.begin(); v != vars.end(); ++v) {
                if (v.value().isObject() || v.value().isArray())
                    throw refuse(
                        QStringLiteral("\"%1\" değişkeninin değeri bir metin ya da "
                                       "sayı olmalı.")
                            .arg(v.key()),
                        QStringLiteral("variable '%1' must be a text or a number").arg(v.key()));
                // Numbers and booleans are stored as their text, so 12 gives "12" and true gives
                // "true".
                values.append({v.key(), v.value().isString() ? v.value().toString()
                                                             : v.value().toVariant().toString()});
            }
            continue;
        }
        if (!it.value().isArray())
            throw refuse(QStringLiteral("%1 veri kümesi bir satır dizisi olmalı.").arg(it.key()),
                         QStringLiteral("data set '%1' must be an array of rows").arg(it.key()));
        const QJsonArray rows = it.value().toArray();
        // Fields in order of first appearance, found by name key; a field of mixed kinds
        // becomes a string.
        QList<FieldDef> fields;
        QHash<QString, qsizetype> columns;
        // First pass over every row fixes the field list and each field's type before any row is
        // stored.
        for (const QJsonValue &row : rows) {
            if (!row.isObject())
                throw refuse(
                    QStringLiteral("%1 veri kümesinin satırları nesne olmalı.").arg(it.key()),
                    QStringLiteral("rows of '%1' must be objects").arg(it.key()));
            const QJsonObject o = row.toObject();
            for (auto f = o.begin(); f != o.end(); ++f) {
                // Nulls are skipped here and in the second pass, so they never change a type, and
                // a key that is only ever null gets no field.
                if (f.value().isNull())
                    continue;
                const FieldType t = typeOf(f.value());
                const QString key = nameKey(f.key());
                const auto col = columns.constFind(key);
                if (col == columns.constEnd()) {
                    columns.insert(key, fields.size());
                    fields.append({f.key(), t, 0});
                    continue;
                }
                FieldDef &def = fields[col.value()];
                // Templates find fields without regard to case, so two keys that differ only
                // by case would be one field and one of them would be lost.
                if (def.name != f.key())
                    throw refuse(
                        QStringLiteral("%1 veri kümesinde \"%2\" ve \"%3\" anahtarları yalnız "
                                       "büyük/küçük harfle ayrılıyor; şablonlar ikisini ayırt "
                                       "edemez. Anahtarlardan birinin adını değiştirin.")
                            .arg(it.key(), def.name, f.key()),
                        QStringLiteral("data set '%1': keys '%2' and '%3' differ only by case")
                            .arg(it.key(), def.name, f.key()));
                // Integer mixed with Float widens to Float (1 then 1.5 gives Float). Any other
                // clash, such as Integer with String or Blob with anything, gives String.
                if (def.type != t)
                    def.type = (def.type == FieldType::Integer && t == FieldType::Float) ||
                                       (def.type == FieldType::Float && t == FieldType::Integer)
                                   ? FieldType::Float
                                   : FieldType::String;
            }
        }
        // Second pass: one record per row through append, setValue and post. Keys a row lacks are
        // left unset in that record.
        auto table = std::make_unique<MemTable>(it.key(), fields);
        try {
            for (const QJsonValue &row : rows) {
                const QJsonObject o = row.toObject();
                table->append();
                for (auto f = o.begin(); f != o.end(); ++f)
                    if (!f.value().isNull())
                        table->setValue(
                            f.key(),
                            valueOf(f.value(), fields[columns.value(nameKey(f.key()))].type));
                table->post();
            }
        } catch (const Error &e) {
            // Table errors are thrown again through refuse, so the message names the data file.
            throw refuse(e.text(), e.detail());
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

int render(const QStringList &args, QTextStream &out, QTextStream &err,
           const QList<NamedLayout> &layouts) {
    const QString Usage = usage(layouts);
    QString templatePath, dataPath, pdfPath, xlsxPath;
    QList<QPair<QString, QString>> vars, values;
    // Options come in pairs after the subcommand. An option in last place has no value, which is a
    // usage error.
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        if (i + 1 >= args.size()) {
            err << "missing value after " << a << "\n" << Usage;
            return 2;
        }
        const QString v = args[++i];
        if (a == QLatin1String("--template"))
            templatePath = v;
        else if (a == QLatin1String("--data"))
            dataPath = v;
        else if (a == QLatin1String("--pdf"))
            pdfPath = v;
        else if (a == QLatin1String("--xlsx"))
            xlsxPath = v;
        else if (a == QLatin1String("--var") || a == QLatin1String("--value")) {
            const qsizetype eq = v.indexOf(u'=');
            // Rejects text with no '=' (index -1) and an empty name such as "=x" (index 0). "A="
            // is accepted with an empty value.
            if (eq <= 0) {
                err << a << " needs NAME=VALUE, not '" << v << "'\n";
                return 2;
            }
            (a == QLatin1String("--var") ? vars : values).append({v.left(eq), v.mid(eq + 1)});
        } else {
            err << "unknown option " << a << "\n" << Usage;
            return 2;
        }
    }
    // A template is required, plus at least one of the two outputs.
    if (templatePath.isEmpty() || (pdfPath.isEmpty() && xlsxPath.isEmpty())) {
        err << Usage;
        return 2;
    }
    try {
        Report report;
        report.loadFromFile(templatePath);
        std::vector<std::unique_ptr<MemTable>> tables;
        if (!dataPath.isEmpty()) {
            QList<QPair<QString, QString>> dataValues;
            tables = loadData(dataPath, dataValues);
            // Data-file values go first and command-line values after, so a name given both ways
            // ends with the command-line text.
            values = dataValues + values; // the command line has the last word
        }
        for (const auto &t : tables)
            report.addDataSet(t.get());
        // Expressions are set before plain values; a name given by both --var and --value is set
        // last by its --value.
        for (const auto &[name, expr] : vars)
            report.setVariable(name, expr);
        for (const auto &[name, text] : values)
            report.setVariableValue(name, text);
        // A single run, so pages from any earlier run are cleared.
        report.prepare();
        for (const QString &w : report.warnings())
            err << "warning: " << w << "\n";
        if (!pdfPath.isEmpty())
            exportPdf(report.prepared(), pdfPath);
        if (!xlsxPath.isEmpty())
            exportXlsx(report.prepared(), xlsxPath);
        // Only reached after every requested export has succeeded; the page count goes to out.
        out << report.prepared().pages.size() << " pages\n";
        return 0;
    } catch (const Error &e) {
        err << e.message() << "\n";
        return 1;
    }
}

int writeDefault(const QStringList &args, QTextStream &out, QTextStream &err,
                 const QList<NamedLayout> &layouts) {
    const QString Usage = usage(layouts);
    QString which, path;
    // Reads arguments in pairs. An odd trailing argument is not read here; the even-count check
    // below rejects it.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--default"))
            which = args[i + 1];
        else if (args[i] == QLatin1String("--out"))
            path = args[i + 1];
        else {
            err << "unknown option " << args[i] << "\n" << Usage;
            return 2;
        }
    }
    const QList<NamedLayout> &kinds = layouts;
    auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const auto &k) { return k.kind == which; });
    // A valid call is the subcommand plus pairs, so an odd count. "template --default x --out" has
    // four arguments and gets the usage text.
    if (kind == kinds.end() || path.isEmpty() || args.size() % 2 == 0) {
        err << Usage;
        return 2;
    }
    try {
        // The chosen layout is built fresh and written out; a write failure surfaces as vc::Error.
        saveTemplateFile(kind->make(), path);
    } catch (const Error &e) {
        err << e.message() << "\n";
        return 1;
    }
    out << "written " << path << "\n";
    return 0;
}

} // namespace

int runReportCommand(const QStringList &args, QTextStream &out, QTextStream &err,
                     const QList<NamedLayout> &layouts) {
    // value(0) gives an empty string for an empty list, so no arguments at all falls through to
    // the usage text.
    if (args.value(0) == QLatin1String("render"))
        return render(args, out, err, layouts);
    if (args.value(0) == QLatin1String("template"))
        return writeDefault(args, out, err, layouts);
    err << usage(layouts);
    return 2;
}

} // namespace vc::reports
