// The data module: the connection to the local database, its one transaction, every table
// object the windows work on and the two ad-hoc query operations.
#pragma once

#include "store/DataSource.h"
#include "store/Firebird.h"
#include "store/Table.h"

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace vc::store {

// The shared transaction (read committed, record version, no wait). Commit points commit and
// go on in a new transaction with the cursors kept open.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) {}
    void CommitRetaining() { m_db.commitRetaining(); }
    void Commit() { m_db.commit(); }
    void RollbackRetaining() { m_db.rollbackRetaining(); }
    bool InTransaction() const { return m_db.inTransaction(); }

private:
    Database &m_db;
};

class TDM : public QObject {
    Q_OBJECT
    Database m_db; // declared first: IBTr refers to it

public:
    // Runs the creation sequence on the database file at path: connect, upgrade, the CONTALI
    // default, open the tables. Never throws: when the database cannot be opened, OpenError()
    // holds what the user is told (in Turkish, with the engine's text as the detail), the
    // tables stay closed and every later data operation reports that text.
    explicit TDM(const QString &path = QStringLiteral("DATA.GDB"), QObject *parent = nullptr);
    ~TDM() override;

    bool IsOpen() const { return m_openError.isEmpty(); }

    // Every action of the windows calls this first. When the connection broke (server
    // stopped, network down; found by an earlier failure or by asking the engine now) it
    // attaches again and re-opens the tables on the rows that were current, keeping the
    // windows' edit modes. Nothing happens while the connection is fine. Throws the lost
    // connection's message when the database still cannot be reached (the next action tries
    // again). What was not committed when the connection went is lost; committed rows stay.
    void EnsureConnected();

    // Re-reads the tables (give masters before their details) so that they show what other
    // users added, changed or deleted, keeping each current row where it still exists. Tables
    // being edited are left alone. The edit-mode hooks (OnCariMoved ...) run only for a table
    // whose current row became another one. True when any table read something new.
    bool Refresh(std::initializer_list<Table *> tables);

    // Runs `writes` as one unit of work: when it throws, every write it made is undone (the
    // writes pending before it stay), the tables in `reread` are read again so that they show
    // what is stored, and the error is passed on. It must not commit.
    void AllOrNothing(const std::function<void()> &writes, std::initializer_list<Table *> reread);
    QString OpenError() const { return m_openError; }

    // First column of the first row as text; "" when there is no row or the value is NULL.
    // DS stays open on the result. A statement the database refuses throws vc::Error.
    QString ExecSQL(const QString &sql);
    // Runs a statement without rows and returns the number of rows it inserted, changed or
    // deleted; a statement the database refuses throws vc::Error. Never commits.
    int ExecQuery(const QString &sql);

    Database &db() { return m_db; }
    Transaction IBTr;

    // The last result of ExecSQL (its first row is current); null before the first call or
    // after a failed one.
    Statement *DS() const { return m_ds.get(); }

    Table *T_Cari, *T_Balkon, *T_Cephe, *T_Menfez, *T_Seri, *T_Kapak, *T_Ayar, *T_Versiyon,
        *T_Seri2, *T_Kapak2, *T_SeriBaslikList, *T_SeriList;
    DataSource *DS_Cari, *DS_Balkon, *DS_Cephe, *DS_Menfez, *DS_Seri, *DS_Kapak, *DS_Ayar,
        *DS_Versiyon, *DS_SeriBaslikList, *DS_SeriList;

    // Set by the main window while it exists; the after-scroll handlers call them to reset the
    // edit modes. Empty: nothing happens.
    std::function<void()> OnCariMoved, OnBalkonMoved, OnCepheMoved;

signals:
    // The tables were opened again on a new connection (EnsureConnected).
    void Reconnected();

public:
    // The six gasketed insulated-glass entries written into an empty AYAR.CONTALI.
    static QStringList ContaliDefault();

    // A new key for a row of table (CARI, BALKON, CEPHE, SERI, KAPAK, ARTIK) from its generator:
    // never handed out twice, also to two PCs on one server, and always above every stored key.
    // Keys of deleted rows are not reused.
    QString nextKey(const QString &table);

private:
    void creationSequence(const QString &path);
    void requireOpen() const;
    void T_CariNewRecord();
    void T_BalkonNewRecord();
    void T_CepheNewRecord();
    void T_SeriNewRecord();
    void T_KapakNewRecord();

    QString m_openError;
    // A reconnect under way: the tables to open again and the rows to make current.
    bool m_reconnectPending = false;
    std::vector<Table *> m_reopen;
    std::vector<std::pair<Table *, QVariant>> m_positions;
    std::unique_ptr<Statement> m_ds;
    std::unique_ptr<Statement> m_q;
};

// The one data module of the program (null while none exists).
extern TDM *DM;

} // namespace vc::store
