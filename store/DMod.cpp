#include "store/DMod.h"

#include "store/Address.h"
#include "store/Schema.h"

#include <algorithm>
#include <utility>

namespace vc::store {

TDM *DM = nullptr;

namespace {

// Keeps the windows' edit-mode hooks of a data module quiet while it lives: tables read again
// in place do not end an edit mode.
class QuietHooks {
public:
    explicit QuietHooks(TDM &dm)
        : m_dm(dm), m_cari(std::exchange(dm.OnCariMoved, nullptr)),
          m_balkon(std::exchange(dm.OnBalkonMoved, nullptr)),
          m_cephe(std::exchange(dm.OnCepheMoved, nullptr)) {}
    ~QuietHooks() {
        m_dm.OnCariMoved = m_cari;
        m_dm.OnBalkonMoved = m_balkon;
        m_dm.OnCepheMoved = m_cephe;
    }
    QuietHooks(const QuietHooks &) = delete;
    QuietHooks &operator=(const QuietHooks &) = delete;

private:
    TDM &m_dm;
    std::function<void()> m_cari, m_balkon, m_cephe;
};

} // namespace

QStringList TDM::ContaliDefault() {
    return {
        QStringLiteral("4+22+4 TEMP DC +TEMP DC"),
        QStringLiteral("4+22+4 TEMP FÜME + TEMP DC"),
        QStringLiteral("4+22+4 TEMP BRONZ + TEMP DC"),
        QStringLiteral("4+22+4 TEMP KONFOR+ TEMP DC"),
        QStringLiteral("4+22+4 TEMP MAVİ + TEMP DC"),
        QStringLiteral("4+22+4 TEMP YEŞİL + TEMP DC"),
    };
}

TDM::TDM(const QString &path, QObject *parent) : QObject(parent), IBTr(m_db) {
    DM = this;
    auto make = [this](const QString &name) { return new Table(m_db, name, this); };
    T_Cari = make(QStringLiteral("T_Cari"));
    T_Balkon = make(QStringLiteral("T_Balkon"));
    T_Cephe = make(QStringLiteral("T_Cephe"));
    T_Menfez = make(QStringLiteral("T_Menfez"));
    T_Seri = make(QStringLiteral("T_Seri"));
    T_Kapak = make(QStringLiteral("T_Kapak"));
    T_Ayar = make(QStringLiteral("T_Ayar"));
    T_Versiyon = make(QStringLiteral("T_Versiyon"));
    T_Seri2 = make(QStringLiteral("T_Seri2"));
    T_Kapak2 = make(QStringLiteral("T_Kapak2"));
    T_SeriBaslikList = make(QStringLiteral("T_SeriBaslikList"));
    T_SeriList = make(QStringLiteral("T_SeriList"));

    T_Cari->setTableName(QStringLiteral("CARI"));
    T_Cari->setOrderBy(QStringLiteral("T.ID"));
    T_Balkon->setTableName(QStringLiteral("BALKON"));
    T_Balkon->setOrderBy(QStringLiteral("T.CARIID, T.ID"));
    T_Balkon->setMasterLink(T_Cari, QStringLiteral("CARIID"), QStringLiteral("ID"));
    T_Cephe->setTableName(QStringLiteral("CEPHE"));
    T_Cephe->setOrderBy(QStringLiteral("T.BALKONID, T.ID"));
    T_Cephe->setMasterLink(T_Balkon, QStringLiteral("BALKONID"), QStringLiteral("ID"));
    T_Menfez->setTableName(QStringLiteral("MENFEZ"));
    T_Menfez->setOrderBy(QStringLiteral("T.CEPHEID"));
    T_Menfez->setMasterLink(T_Cephe, QStringLiteral("CEPHEID"), QStringLiteral("ID"));
    T_Seri->setTableName(QStringLiteral("SERI"));
    T_Seri->setOrderBy(QStringLiteral("T.SIRANO"));
    T_Kapak->setTableName(QStringLiteral("KAPAK"));
    T_Kapak->setOrderBy(QStringLiteral("T.SERIID, T.ID"));
    T_Kapak->setMasterLink(T_Seri, QStringLiteral("SERIID"), QStringLiteral("ID"));
    T_Ayar->setTableName(QStringLiteral("AYAR"));
    T_Versiyon->setTableName(QStringLiteral("VERSIYON"));
    T_Seri2->setTableName(QStringLiteral("SERI"));
    T_Kapak2->setTableName(QStringLiteral("KAPAK"));
    T_SeriBaslikList->setQuery(QStringLiteral("SELECT DISTINCT BASLIK FROM SERI"));
    T_SeriList->setTableName(QStringLiteral("SERI"));
    T_SeriList->setOrderBy(QStringLiteral("T.BASLIK"));
    T_SeriList->setMasterLink(T_SeriBaslikList, QStringLiteral("BASLIK"), QStringLiteral("BASLIK"));

    // Customers, balconies, facades and vent holes are what the PCs of an office edit at the
    // same time: a write never overwrites another PC's committed change unseen.
    for (Table *t : {T_Cari, T_Balkon, T_Cephe, T_Menfez})
        t->setVersionChecked(true);

    auto ds = [this](Table *t, const QString &name) { return new DataSource(t, name, this); };
    DS_Cari = ds(T_Cari, QStringLiteral("DS_Cari"));
    DS_Balkon = ds(T_Balkon, QStringLiteral("DS_Balkon"));
    DS_Cephe = ds(T_Cephe, QStringLiteral("DS_Cephe"));
    DS_Menfez = ds(T_Menfez, QStringLiteral("DS_Menfez"));
    DS_Seri = ds(T_Seri, QStringLiteral("DS_Seri"));
    DS_Kapak = ds(T_Kapak, QStringLiteral("DS_Kapak"));
    DS_Ayar = ds(T_Ayar, QStringLiteral("DS_Ayar"));
    DS_Versiyon = ds(T_Versiyon, QStringLiteral("DS_Versiyon"));
    DS_SeriBaslikList = ds(T_SeriBaslikList, QStringLiteral("DS_SeriBaslikList"));
    DS_SeriList = ds(T_SeriList, QStringLiteral("DS_SeriList"));

    connect(T_Cari, &Table::newRecord, this, &TDM::T_CariNewRecord);
    connect(T_Balkon, &Table::newRecord, this, &TDM::T_BalkonNewRecord);
    connect(T_Cephe, &Table::newRecord, this, &TDM::T_CepheNewRecord);
    connect(T_Seri, &Table::newRecord, this, &TDM::T_SeriNewRecord);
    connect(T_Kapak, &Table::newRecord, this, &TDM::T_KapakNewRecord);
    // Moving to another row ends the edit mode of the matching dialog or form.
    auto cariMoved = [this] {
        if (OnCariMoved)
            OnCariMoved();
    };
    connect(T_Cari, &Table::afterOpen, this, cariMoved);
    connect(T_Cari, &Table::afterScroll, this, cariMoved);
    connect(T_Balkon, &Table::afterScroll, this, [this] {
        if (OnBalkonMoved)
            OnBalkonMoved();
    });
    connect(T_Cephe, &Table::afterScroll, this, [this] {
        if (OnCepheMoved)
            OnCepheMoved();
    });

    creationSequence(path);
}

void TDM::creationSequence(const QString &path) {
    auto fail = [this](const vc::Error &e) {
        m_openError = e.message();
        for (Table *t : findChildren<Table *>())
            t->setInactiveReason(m_openError);
    };
    try {
        const Login login = loginFor(path);
        m_db.attach(path, login.user, login.password);
        m_db.startTransaction();
    } catch (const vc::Error &e) {
        fail(e);
        try {
            m_db.detach();
        } catch (const vc::Error &e2) {
            qWarning("detach after a failed open: %s", e2.what());
        }
        return;
    }
    try {
        // One look at the system tables, then only the statements the file still lacks.
        const SchemaState state = readSchemaState(m_db);
        runUpgrade(m_db, &state);
        IBTr.CommitRetaining();

        T_Ayar->open();
        if (T_Ayar->asString(QStringLiteral("CONTALI")).isEmpty()) {
            T_Ayar->edit(); // creates the row when the table has none
            T_Ayar->setValue(QStringLiteral("CONTALI"),
                             ContaliDefault().join(QStringLiteral("\r\n")));
            T_Ayar->post();
        }

        for (Table *t : {T_Cari, T_Balkon, T_Cephe, T_Seri, T_Versiyon, T_Kapak, T_Menfez,
                         T_SeriBaslikList, T_SeriList})
            if (!t->isActive())
                t->open();
    } catch (const vc::Error &e) {
        fail(e);
    }
}

TDM::~TDM() {
    // Cursors first, then the transaction ends with a commit and the connection closes.
    m_ds.reset();
    m_q.reset();
    // Details before their masters: a master closing makes its open details read again.
    const auto tables = findChildren<Table *>();
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        try {
            if ((*it)->isEditing())
                (*it)->cancel();
            (*it)->close();
        } catch (const vc::Error &e) {
            qWarning("closing %s failed: %s", qPrintable((*it)->objectName()), e.what());
        }
    }
    try {
        if (m_db.connectionLost())
            m_db.dropConnection();
        if (m_db.inTransaction())
            m_db.commit();
        m_db.detach();
    } catch (const vc::Error &e) {
        // A destructor cannot report; the connection's owner releases what is left.
        qWarning("closing the database failed: %s", e.what());
    }
    if (DM == this)
        DM = nullptr;
}

void TDM::EnsureConnected() {
    // A connection that broke since the last action is found before the action meets it.
    m_db.checkConnection();
    if (!m_db.connectionLost())
        return;
    if (!m_reconnectPending) {
        // Where the user was: the current rows by key, and which tables were open. Kept until
        // a reconnect succeeds, however many attempts it takes.
        m_reopen.clear();
        m_positions.clear();
        for (Table *t : {T_Cari, T_Balkon, T_Cephe, T_Seri, T_Kapak})
            if (t->isActive() && t->recNo() > 0 && t->hasField(QStringLiteral("ID")))
                m_positions.emplace_back(t, t->value(QStringLiteral("ID")));
        for (Table *t : findChildren<Table *>())
            if (t->isActive())
                m_reopen.push_back(t);
        m_reconnectPending = true;
    }
    // The cursors of the lost attachment are dead: every table closes before it goes.
    m_ds.reset();
    m_q.reset();
    // The windows' edit modes stay as they were while the tables close and open again.
    const QuietHooks quiet(*this);
    // Details before their masters: a master closing makes its open details read again.
    const auto tables = findChildren<Table *>();
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        if ((*it)->isEditing())
            (*it)->cancel();
        (*it)->close();
    }
    try {
        m_db.reconnect();
    } catch (const vc::Error &e) {
        for (Table *t : findChildren<Table *>())
            t->setInactiveReason(e.message());
        throw;
    }
    for (Table *t : findChildren<Table *>())
        t->setInactiveReason(QString());
    m_reconnectPending = false;
    // Masters before their details (the order of the creation sequence).
    for (Table *t : {T_Ayar, T_Cari, T_Balkon, T_Cephe, T_Seri, T_Versiyon, T_Kapak, T_Menfez,
                     T_SeriBaslikList, T_SeriList, T_Seri2, T_Kapak2})
        if (std::find(m_reopen.begin(), m_reopen.end(), t) != m_reopen.end() && !t->isActive())
            t->open();
    for (const auto &[t, id] : m_positions)
        if (t->isActive())
            t->locate(QStringLiteral("ID"), id);
    m_reopen.clear();
    m_positions.clear();
    emit Reconnected();
}

bool TDM::Refresh(std::initializer_list<Table *> tables) {
    requireOpen();
    auto currentId = [](Table *t) {
        return t->isActive() && t->recNo() > 0 && t->hasField(QStringLiteral("ID"))
                   ? t->value(QStringLiteral("ID"))
                   : QVariant();
    };
    const QVariant cari = currentId(T_Cari), balkon = currentId(T_Balkon),
                   cephe = currentId(T_Cephe);
    bool changed = false;
    {
        const QuietHooks quiet(*this);
        for (Table *t : tables)
            if (t->isActive() && !t->isEditing())
                changed = t->refresh() || changed;
    }
    auto moved = [&](Table *t, const QVariant &before, const std::function<void()> &hook) {
        if (hook && currentId(t) != before)
            hook();
    };
    moved(T_Cari, cari, OnCariMoved);
    moved(T_Balkon, balkon, OnBalkonMoved);
    moved(T_Cephe, cephe, OnCepheMoved);
    return changed;
}

void TDM::AllOrNothing(const std::function<void()> &writes, std::initializer_list<Table *> reread) {
    requireOpen();
    Savepoint unit(m_db);
    try {
        writes();
        unit.release();
    } catch (...) {
        for (Table *t : reread)
            if (t->isEditing())
                t->cancel();
        unit.rollback();
        if (!m_db.connectionLost())
            for (Table *t : reread)
                if (t->isActive())
                    t->refresh();
        throw;
    }
}

void TDM::requireOpen() const {
    if (!m_db.isAttached())
        throw vc::Error(m_openError.isEmpty() ? QStringLiteral("Veritabanı açık değil.")
                                              : m_openError);
}

QString TDM::ExecSQL(const QString &sql) {
    m_ds.reset();
    requireOpen();
    auto ds = std::make_unique<Statement>(m_db, sql);
    ds->open();
    m_ds = std::move(ds); // kept only when it opened
    if (!m_ds->fetch())
        return {};
    const QVariant v = m_ds->value(0);
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

int TDM::ExecQuery(const QString &sql) {
    m_q.reset();
    requireOpen();
    m_q = std::make_unique<Statement>(m_db, sql);
    m_q->execute();
    return int(m_q->affectedRows());
}

QString TDM::nextKey(const QString &table) {
    // The generator's next value; should a row with that key or a higher one be stored already
    // (written with its own key by another program or a hand-made statement since the start),
    // the generator first moves past the highest stored key. The table's descending index on
    // ID makes the look at the highest key a single step. Increments stay positive, so every
    // caller, also on another PC, gets a key of its own.
    return ExecSQL(QStringLiteral("EXECUTE BLOCK RETURNS (K BIGINT) AS DECLARE M BIGINT; "
                                  "DECLARE D BIGINT; BEGIN K = GEN_ID(%1, 1); "
                                  "SELECT MAX(ID) FROM %2 INTO :M; "
                                  "IF (M >= K) THEN BEGIN D = M + 1 - GEN_ID(%1, 0); "
                                  "IF (D < 1) THEN D = 1; K = GEN_ID(%1, D); END "
                                  "SUSPEND; END")
                       .arg(keyGenerator(table), table));
}

void TDM::T_CariNewRecord() {
    T_Cari->setValue(QStringLiteral("ID"), nextKey(QStringLiteral("CARI")));
}

void TDM::T_BalkonNewRecord() {
    T_Balkon->setValue(QStringLiteral("ID"), nextKey(QStringLiteral("BALKON")));
    T_Balkon->setValue(QStringLiteral("CARIID"), T_Cari->value(QStringLiteral("ID")));
}

void TDM::T_CepheNewRecord() {
    const int before = T_Cephe->recordCount();
    T_Cephe->setValue(QStringLiteral("ID"), nextKey(QStringLiteral("CEPHE")));
    T_Cephe->setValue(QStringLiteral("BALKONID"), T_Balkon->value(QStringLiteral("ID")));
    T_Cephe->setValue(QStringLiteral("SIRANO"), before + 1);
}

void TDM::T_SeriNewRecord() {
    T_Seri->setValue(QStringLiteral("ID"), nextKey(QStringLiteral("SERI")));
}

void TDM::T_KapakNewRecord() {
    T_Kapak->setValue(QStringLiteral("ID"), nextKey(QStringLiteral("KAPAK")));
    T_Kapak->setValue(QStringLiteral("SERIID"), T_Seri->value(QStringLiteral("ID")));
}

} // namespace vc::store
