// The local database's schema: the base tables of a new file, the start-up upgrade and the
// demo catalogue.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vc::store {

class Database;

// Fixed connection settings of the local database.
struct LocalDb {
    static QString fileName() { return QStringLiteral("DATA.GDB"); }
    static QString user() { return QStringLiteral("SYSDBA"); }
    static QString password() { return QStringLiteral("masterkey"); }
};

// The statements the start-up upgrade runs, in order. Each one adds a table or a column (or
// widens one, which changes nothing when done already).
QStringList upgradeStatements();

// Index (0-based) of the statement that adds CEPHE.SISTEMNO; only when it succeeds the facades
// stored before systems existed are put into system 1.
int sistemNoUpgradeIndex();

// What of the upgrade a database already has: its tables ("CEPHE") and columns ("CEPHE.KULP"),
// and the type of MENFEZ.CEPHEID.
struct SchemaState {
    QSet<QString> items;
    bool cepheIdIsInteger = false;
    QHash<QString, int> textLengths; // "TABLE.COLUMN" -> characters, for text columns
    // Whether the statement's table or column exists already, so that running it would only
    // fail (or, for the widening, change nothing). Unknown statements count as not applied.
    bool applied(const QString &statement) const;
};
SchemaState readSchemaState(Database &db);

// Runs the upgrade in db's transaction (committed where the sequence needs it; the caller
// commits the rest), then raises the key generators past the stored keys. With a schema state,
// statements already applied are not run at all, which keeps the start of a current file quick. A
// statement whose table or column exists already is passed over; any other failure is thrown as
// vc::Error.
void runUpgrade(Database &db, const SchemaState *state = nullptr);

// The tables whose ID comes from a generator, and that generator's name ("GEN_CEPHE_ID").
QStringList keyedTables();
QString keyGenerator(const QString &table);
// Raises every key generator to the highest ID stored in its table when it is below it (a
// file from a program version that took MAX(ID) + 1, rows written with their own keys). Never
// lowers one. Runs in db's transaction; the generators take the new value at once.
void raiseKeyGenerators(Database &db);

// Splits a script into statements: each ends with ';' at the end of a line; lines starting
// with "--" are comments.
QStringList splitSqlScript(const QString &script);

// Creates a new database file with the base tables (and, with demo, the upgrade and the demo
// catalogue), committed. Refuses to overwrite an existing file. Throws vc::Error.
void createDatabase(const QString &path, bool demo);

} // namespace vc::store
