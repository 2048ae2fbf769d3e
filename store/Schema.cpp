#include "store/Schema.h"

#include "store/Address.h"
#include "store/Firebird.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

static void initSchemaResources() {
    Q_INIT_RESOURCE(schema);
}

namespace vc::store {

QStringList upgradeStatements() {
    return {
        QStringLiteral("CREATE TABLE VERSIYON (VERSIYON INTEGER)"),
        QStringLiteral("ALTER TABLE SERI ADD KOLBOSLUK2 INTEGER"),
        QStringLiteral("ALTER TABLE SERI ADD DEGISTI INTEGER"),
        QStringLiteral("ALTER TABLE SERI ADD SIRANO INTEGER"),
        QStringLiteral("ALTER TABLE AYAR ADD CONTALI VARCHAR(1000)"),
        QStringLiteral("ALTER TABLE CEPHE ADD SABITCAM VARCHAR(1000)"),
        QStringLiteral("ALTER TABLE SERI ADD KOLTUMDENDUS INTEGER"),
        QStringLiteral("ALTER TABLE CEPHE ADD KULP VARCHAR(1000)"),
        QStringLiteral("ALTER TABLE CEPHE ADD RAL INTEGER"),
        QStringLiteral("ALTER TABLE SERI ADD HOROZKULP VARCHAR(10)"),
        QStringLiteral("ALTER TABLE SERI ADD MARTIKULP VARCHAR(10)"),
        QStringLiteral("ALTER TABLE SERI ADD SIKSIKKULP VARCHAR(10)"),
        QStringLiteral("ALTER TABLE SERI ADD HOROZKULPKENAR VARCHAR(10)"),
        QStringLiteral("ALTER TABLE SERI ADD MARTIKULPKENAR VARCHAR(10)"),
        QStringLiteral("ALTER TABLE SERI ADD SIKSIKKULPKENAR VARCHAR(10)"),
        QStringLiteral("ALTER TABLE SERI ADD FITILHESAPTIPI INTEGER"),
        QStringLiteral("ALTER TABLE CEPHE ADD SISTEMNO INTEGER"),
        QStringLiteral("ALTER TABLE SERI ADD CAMDANDUS INTEGER"),
        // MENFEZ.CEPHEID was a SMALLINT, so facades with a key above 32767 could never get a
        // vent hole. Widening it changes nothing for the rows already stored.
        QStringLiteral("ALTER TABLE MENFEZ ALTER COLUMN CEPHEID TYPE INTEGER"),
        // The computed glass and base lists of a facade of more than 100 panels did not fit
        // their 500 characters: such a facade could not be calculated and took every later
        // calculation of its balcony with it. 1500 characters hold 250 panels and keep a facade
        // row within one database page (8 KB): a row that can outgrow its page makes every
        // update of a facade a hundred times slower. Widening keeps every stored list.
        QStringLiteral("ALTER TABLE CEPHE ALTER COLUMN CAMUZUNLUK TYPE VARCHAR(1500)"),
        QStringLiteral("ALTER TABLE CEPHE ALTER COLUMN BAZAUZUNLUK TYPE VARCHAR(1500)"),
        // Keys come from one generator per keyed table (raised past the stored keys at every
        // start), so two PCs on one server never hand out the same key.
        QStringLiteral("CREATE SEQUENCE GEN_CARI_ID"),
        QStringLiteral("CREATE SEQUENCE GEN_BALKON_ID"),
        QStringLiteral("CREATE SEQUENCE GEN_CEPHE_ID"),
        QStringLiteral("CREATE SEQUENCE GEN_SERI_ID"),
        QStringLiteral("CREATE SEQUENCE GEN_KAPAK_ID"),
    };
}

QStringList keyedTables() {
    return {QStringLiteral("CARI"), QStringLiteral("BALKON"), QStringLiteral("CEPHE"),
            QStringLiteral("SERI"), QStringLiteral("KAPAK")};
}

QString keyGenerator(const QString &table) {
    return QStringLiteral("GEN_%1_ID").arg(table);
}

void raiseKeyGenerators(Database &db) {
    // Only ever raised: a key another PC has taken but not stored yet stays below the
    // generator. GEN_ID is outside transactions, so the new value holds at once for every PC.
    QString block = QStringLiteral("EXECUTE BLOCK AS DECLARE M BIGINT; BEGIN ");
    for (const QString &table : keyedTables()) {
        const QString g = keyGenerator(table);
        block += QStringLiteral("M = NULL; SELECT MAX(ID) FROM %1 INTO :M; "
                                "IF (M > GEN_ID(%2, 0)) THEN M = GEN_ID(%2, M - GEN_ID(%2, 0)); ")
                     .arg(table, g);
    }
    block += QStringLiteral("END");
    db.exec(block);
}

int sistemNoUpgradeIndex() {
    return 16;
}

bool SchemaState::applied(const QString &statement) const {
    static const QRegularExpression create(QStringLiteral("^CREATE TABLE (\\w+) "));
    static const QRegularExpression add(QStringLiteral("^ALTER TABLE (\\w+) ADD (\\w+) "));
    static const QRegularExpression widen(
        QStringLiteral("^ALTER TABLE MENFEZ ALTER COLUMN CEPHEID TYPE INTEGER$"));
    static const QRegularExpression widenText(
        QStringLiteral("^ALTER TABLE (\\w+) ALTER COLUMN (\\w+) TYPE VARCHAR\\((\\d+)\\)$"));
    if (const auto m = create.match(statement); m.hasMatch())
        return items.contains(m.captured(1));
    if (const auto m = add.match(statement); m.hasMatch())
        return items.contains(m.captured(1) + u'.' + m.captured(2));
    static const QRegularExpression sequence(QStringLiteral("^CREATE SEQUENCE (\\w+)$"));
    if (const auto m = sequence.match(statement); m.hasMatch())
        return items.contains(m.captured(1));
    if (widen.match(statement).hasMatch())
        return cepheIdIsInteger;
    if (const auto m = widenText.match(statement); m.hasMatch())
        return textLengths.value(m.captured(1) + u'.' + m.captured(2), 0) >= m.captured(3).toInt();
    return false;
}

SchemaState readSchemaState(Database &db) {
    SchemaState state;
    Statement s(db,
                QStringLiteral(
                    "SELECT TRIM(R.RDB$RELATION_NAME), TRIM(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
                    "F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON "
                    "F.RDB$FIELD_NAME = "
                    "R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME IN ('VERSIYON', 'SERI', "
                    "'AYAR', 'CEPHE', 'MENFEZ')"));
    s.open();
    while (s.fetch()) {
        const QString table = s.value(0).toString();
        const QString column = s.value(1).toString();
        state.items.insert(table);
        state.items.insert(table + u'.' + column);
        if (!s.isNull(3))
            state.textLengths.insert(table + u'.' + column, s.value(3).toInt());
        if (table == QLatin1String("MENFEZ") && column == QLatin1String("CEPHEID"))
            state.cepheIdIsInteger = s.value(2).toInt() == 8; // blr_long
    }
    Statement g(db, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                   "RDB$GENERATOR_NAME STARTING WITH 'GEN_'"));
    g.open();
    while (g.fetch())
        state.items.insert(g.value(0).toString());
    return state;
}

void runUpgrade(Database &db, const SchemaState *state) {
    const QStringList statements = upgradeStatements();
    bool changed = false;
    for (int i = 0; i < statements.size(); ++i) {
        if (state && state->applied(statements[i]))
            continue;
        const bool ran = db.execSchemaChange(statements[i]);
        changed = changed || ran;
        if (i == sistemNoUpgradeIndex() && ran) {
            // Facades stored before systems existed belong to system 1; the new column can be
            // written once it is committed.
            db.commitRetaining();
            db.exec(QStringLiteral("UPDATE CEPHE SET SISTEMNO = 1 WHERE SISTEMNO IS NULL"));
        }
    }
    // Generators made above can be used once they are committed.
    if (changed)
        db.commitRetaining();
    raiseKeyGenerators(db);
}

QStringList splitSqlScript(const QString &script) {
    QStringList statements;
    QString current;
    const QStringList lines = script.split(u'\n');
    for (QString line : lines) {
        line.remove(u'\r');
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QStringLiteral("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            current = current.trimmed();
            current.chop(1);
            statements << current;
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

static QString resourceText(const QString &name) {
    initSchemaResources();
    QFile f(QStringLiteral(":/schema/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw vc::Error(QStringLiteral("Şema dosyası okunamadı: %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

void createDatabase(const QString &path, bool demo) {
    // A server refuses by itself to make a file that exists.
    const bool onServer = isServerAddress(path);
    if (!onServer && QFileInfo::exists(path))
        throw vc::Error(QStringLiteral("%1 zaten var; üzerine yazılmadı.").arg(path));
    const Login login = loginFor(path);
    Database db;
    db.create(path, login.user, login.password);
    try {
        db.startTransaction();
        for (const QString &sql : splitSqlScript(resourceText(QStringLiteral("base.sql"))))
            db.exec(sql);
        db.commitRetaining();
        if (demo) {
            runUpgrade(db);
            db.commitRetaining();
            for (const QString &sql : splitSqlScript(resourceText(QStringLiteral("demo.sql"))))
                db.exec(sql);
        }
        db.commit();
        db.detach();
    } catch (const vc::Error &) {
        // The half-made file goes; the first failure is the one reported.
        try {
            db.rollback();
            if (onServer)
                db.drop();
            else
                db.detach();
        } catch (const vc::Error &e) {
            qWarning("closing the half-made database failed: %s", e.what());
        }
        if (!onServer)
            QFile::remove(path);
        throw;
    }
}

} // namespace vc::store
