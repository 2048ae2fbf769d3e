#include "store/Firebird.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTime>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace vc::store {

namespace {

IMaster *master() {
    static IMaster *m = fb_get_master_interface();
    return m;
}

QString statusText(IStatus *status) {
    char buf[2048];
    const unsigned n = master()->getUtilInterface()->formatStatus(buf, sizeof buf, status);
    QString text = QString::fromUtf8(buf, int(qMin<unsigned>(n, sizeof buf)));
    return text.trimmed();
}

// Runs a client call; turns the client's exception into a vc::Error with its text.
template <typename F> auto call(F &&f) {
    ThrowStatusWrapper status(master()->getStatus());
    try {
        return f(&status);
    } catch (const FbException &e) {
        const QString text = statusText(e.getStatus());
        status.dispose();
        throw vc::Error(text);
    }
}

struct StatusHolder {
    ThrowStatusWrapper status{master()->getStatus()};
    ~StatusHolder() { status.dispose(); }
};

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;

ColumnType columnTypeOf(unsigned t) {
    switch (t) {
    case SQL_TEXT:
    case SQL_VARYING:
        return ColumnType::Text;
    case SQL_SHORT:
        return ColumnType::SmallInt;
    case SQL_LONG:
        return ColumnType::Integer;
    case SQL_INT64:
        return ColumnType::BigInt;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Float;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_BLOB:
        return ColumnType::Blob;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    default:
        return ColumnType::Other;
    }
}

QVariant scaled(qint64 v, int scale) {
    if (scale >= 0)
        return QVariant::fromValue<qint64>(v);
    double d = double(v);
    for (int i = 0; i < -scale; ++i)
        d /= 10.0;
    return d;
}

QString paramText(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Database

Database::Database() = default;

Database::~Database() {
    try {
        if (m_tra)
            commit();
    } catch (const vc::Error &) {
        try {
            rollback();
        } catch (const vc::Error &) {
        }
    }
    try {
        detach();
    } catch (const vc::Error &) {
    }
}

void Database::prepareEnvironment() {
    if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        return;
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::tempPath() + QStringLiteral("/verdalcam-") + qEnvironmentVariable("USER", "u");
    const QString dir = base + QStringLiteral("/firebird-lock");
    QDir().mkpath(dir);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
}

void Database::connect(const QString &path, const QString &user, const QString &password,
                       bool createIt) {
    if (m_att)
        detach();
    prepareEnvironment();
    StatusHolder h;
    IUtil *util = master()->getUtilInterface();
    IXpbBuilder *dpb = nullptr;
    try {
        dpb = util->getXpbBuilder(&h.status, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&h.status, isc_dpb_user_name, user.toUtf8().constData());
        dpb->insertString(&h.status, isc_dpb_password, password.toUtf8().constData());
        dpb->insertString(&h.status, isc_dpb_lc_ctype, "UTF8");
        if (createIt) {
            dpb->insertString(&h.status, isc_dpb_set_db_charset, "WIN1254");
            dpb->insertInt(&h.status, isc_dpb_page_size, 8192);
            dpb->insertInt(&h.status, isc_dpb_sql_dialect, 3);
        }
        const QByteArray file = QFile::encodeName(path);
        IProvider *prov = master()->getDispatcher();
        if (createIt)
            m_att =
                prov->createDatabase(&h.status, file.constData(), dpb->getBufferLength(&h.status),
                                     dpb->getBuffer(&h.status));
        else
            m_att =
                prov->attachDatabase(&h.status, file.constData(), dpb->getBufferLength(&h.status),
                                     dpb->getBuffer(&h.status));
        prov->release();
        dpb->dispose();
    } catch (const FbException &e) {
        const QString text = statusText(e.getStatus());
        if (dpb)
            dpb->dispose();
        throw vc::Error(text);
    }
}

void Database::attach(const QString &path, const QString &user, const QString &password) {
    connect(path, user, password, false);
}

void Database::create(const QString &path, const QString &user, const QString &password) {
    connect(path, user, password, true);
}

void Database::detach() {
    if (m_tra) {
        m_tra->release();
        m_tra = nullptr;
    }
    if (!m_att)
        return;
    IAttachment *att = m_att;
    m_att = nullptr;
    StatusHolder h;
    try {
        att->detach(&h.status);
    } catch (const FbException &e) {
        const QString text = statusText(e.getStatus());
        att->release();
        throw vc::Error(text);
    }
}

ITransaction *Database::transaction() const {
    if (!m_tra)
        throw vc::Error(QStringLiteral("Veritabanı bağlantısı yok."));
    return m_tra;
}

void Database::startTransaction() {
    if (!m_att)
        throw vc::Error(QStringLiteral("Veritabanı bağlantısı yok."));
    if (m_tra)
        return;
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                        isc_tpb_rec_version, isc_tpb_nowait};
    m_tra =
        call([&](ThrowStatusWrapper *st) { return m_att->startTransaction(st, sizeof tpb, tpb); });
}

void Database::commit() {
    if (!m_tra)
        return;
    call([&](ThrowStatusWrapper *st) { m_tra->commit(st); });
    m_tra = nullptr;
}

void Database::commitRetaining() {
    call([&](ThrowStatusWrapper *st) { transaction()->commitRetaining(st); });
}

void Database::rollback() {
    if (!m_tra)
        return;
    call([&](ThrowStatusWrapper *st) { m_tra->rollback(st); });
    m_tra = nullptr;
}

void Database::rollbackRetaining() {
    call([&](ThrowStatusWrapper *st) { transaction()->rollbackRetaining(st); });
}

void Database::exec(const QString &sql, const QVariantList &params) {
    Statement s(*this, sql);
    s.bindAll(params);
    s.execute();
}

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Database &db, const QString &sql) : m_db(db), m_sql(sql) {
    if (!db.attachment())
        throw vc::Error(QStringLiteral("Veritabanı bağlantısı yok."));
    const QByteArray text = sql.toUtf8();
    call([&](ThrowStatusWrapper *st) {
        m_stmt = db.attachment()->prepare(st, db.transaction(), text.size(), text.constData(), 3,
                                          IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata *in = m_stmt->getInputMetadata(st);
        m_paramCount = int(in->getCount(st));
        in->release();
        IMessageMetadata *out = m_stmt->getOutputMetadata(st);
        const unsigned n = out->getCount(st);
        // Text columns come in the connection's character set (UTF-8); keep everything else
        // in its native form.
        m_outMeta = out;
        m_outBuffer.assign(out->getMessageLength(st), 0);
        m_columns.resize(n);
        m_offsets.resize(n);
        m_nullOffsets.resize(n);
        m_types.resize(n);
        m_charsets.resize(n);
        m_lengths.resize(n);
        m_subTypes.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            const unsigned t = out->getType(st, i) & ~1u;
            m_types[i] = t;
            m_charsets[i] = out->getCharSet(st, i);
            m_offsets[i] = out->getOffset(st, i);
            m_nullOffsets[i] = out->getNullOffset(st, i);
            m_lengths[i] = out->getLength(st, i);
            m_subTypes[i] = out->getSubType(st, i);
            ColumnInfo &c = m_columns[i];
            c.name = QString::fromUtf8(out->getAlias(st, i));
            if (c.name.isEmpty())
                c.name = QString::fromUtf8(out->getField(st, i));
            c.type = columnTypeOf(t);
            if ((t == SQL_TEXT || t == SQL_VARYING) && m_charsets[i] == kCharsetOctets)
                c.type = ColumnType::Octets;
            c.scale = out->getScale(st, i);
            c.length = int(out->getLength(st, i));
            if (c.type == ColumnType::Text && m_charsets[i] == kCharsetUtf8)
                c.length /= 4;
        }
    });
    m_params.resize(m_paramCount);
    m_row.resize(m_columns.size());
}

Statement::~Statement() {
    close();
    StatusHolder h;
    try {
        if (m_stmt)
            m_stmt->free(&h.status);
    } catch (const FbException &) {
        m_stmt->release();
    }
    if (m_outMeta)
        m_outMeta->release();
    if (m_inMeta)
        m_inMeta->release();
}

void Statement::bind(int index, const QVariant &value) {
    if (index < 0 || index >= m_paramCount)
        throw vc::Error(QStringLiteral("Geçersiz parametre sırası: %1").arg(index + 1));
    m_params[index] = value;
}

void Statement::bindAll(const QVariantList &values) {
    if (values.size() != m_paramCount)
        throw vc::Error(QStringLiteral("Parametre sayısı uyuşmuyor (%1 yerine %2).")
                          .arg(m_paramCount)
                          .arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        m_params[i] = values[i];
}

// Every parameter is sent as a UTF-8 VARCHAR of the value's own length.
void Statement::prepareInput() {
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    if (m_paramCount == 0)
        return;
    std::vector<QByteArray> texts(m_paramCount);
    std::vector<bool> nulls(m_paramCount), octets(m_paramCount);
    for (int i = 0; i < m_paramCount; ++i) {
        const QVariant &v = m_params[i];
        if (v.typeId() == QMetaType::QByteArray) { // RDB$DB_KEY and other raw bytes
            octets[i] = true;
            texts[i] = v.toByteArray();
            nulls[i] = texts[i].isEmpty();
            continue;
        }
        const QString s = v.isValid() && !v.isNull() ? paramText(v) : QString();
        nulls[i] = s.isEmpty();
        texts[i] = s.toUtf8();
    }
    call([&](ThrowStatusWrapper *st) {
        IMetadataBuilder *b = master()->getMetadataBuilder(st, unsigned(m_paramCount));
        for (int i = 0; i < m_paramCount; ++i) {
            b->setType(st, i, SQL_VARYING | 1);
            b->setSubType(st, i, 0);
            b->setScale(st, i, 0);
            b->setCharSet(st, i, octets[i] ? kCharsetOctets : kCharsetUtf8);
            b->setLength(st, i, std::max<unsigned>(1, unsigned(texts[i].size())));
        }
        m_inMeta = b->getMetadata(st);
        b->release();
        m_inBuffer.assign(m_inMeta->getMessageLength(st), 0);
        for (int i = 0; i < m_paramCount; ++i) {
            unsigned char *p = m_inBuffer.data() + m_inMeta->getOffset(st, i);
            auto *nullFlag =
                reinterpret_cast<short *>(m_inBuffer.data() + m_inMeta->getNullOffset(st, i));
            *nullFlag = nulls[i] ? -1 : 0;
            const unsigned short len = static_cast<unsigned short>(texts[i].size());
            std::memcpy(p, &len, sizeof len);
            std::memcpy(p + sizeof len, texts[i].constData(), len);
        }
    });
}

void Statement::execute() {
    close();
    prepareInput();
    call([&](ThrowStatusWrapper *st) {
        m_stmt->execute(st, m_db.transaction(), m_inMeta,
                        m_paramCount ? m_inBuffer.data() : nullptr,
                        m_columns.empty() ? nullptr : m_outMeta,
                        m_columns.empty() ? nullptr : m_outBuffer.data());
    });
    if (!m_columns.empty())
        decodeRow();
}

void Statement::open() {
    close();
    prepareInput();
    m_cursor = call([&](ThrowStatusWrapper *st) {
        return m_stmt->openCursor(st, m_db.transaction(), m_inMeta,
                                  m_paramCount ? m_inBuffer.data() : nullptr, m_outMeta, 0);
    });
}

bool Statement::fetch() {
    if (!m_cursor)
        return false;
    const int rc =
        call([&](ThrowStatusWrapper *st) { return m_cursor->fetchNext(st, m_outBuffer.data()); });
    if (rc != IStatus::RESULT_OK)
        return false;
    decodeRow();
    return true;
}

void Statement::close() {
    if (!m_cursor)
        return;
    IResultSet *c = m_cursor;
    m_cursor = nullptr;
    StatusHolder h;
    try {
        c->close(&h.status);
    } catch (const FbException &) {
        c->release();
    }
}

int Statement::columnIndex(const QString &name) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant Statement::value(int column) const {
    if (column < 0 || column >= int(m_row.size()))
        return {};
    return m_row[column];
}

bool Statement::isNull(int column) const {
    return !value(column).isValid();
}

void Statement::decodeRow() {
    IUtil *util = master()->getUtilInterface();
    const unsigned char *buf = m_outBuffer.data();
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const short nullFlag = *reinterpret_cast<const short *>(buf + m_nullOffsets[i]);
        if (nullFlag) {
            m_row[i] = QVariant();
            continue;
        }
        const unsigned char *p = buf + m_offsets[i];
        const ColumnInfo &c = m_columns[i];
        switch (m_types[i]) {
        case SQL_VARYING: {
            unsigned short len;
            std::memcpy(&len, p, sizeof len);
            const char *s = reinterpret_cast<const char *>(p + sizeof len);
            m_row[i] = c.type == ColumnType::Octets ? QVariant(QByteArray(s, len))
                                                    : QVariant(QString::fromUtf8(s, len));
            break;
        }
        case SQL_TEXT: {
            const unsigned len = m_lengths[i];
            const char *s = reinterpret_cast<const char *>(p);
            if (c.type == ColumnType::Octets) {
                m_row[i] = QByteArray(s, int(len));
            } else {
                QString t = QString::fromUtf8(s, int(len));
                while (t.endsWith(u' '))
                    t.chop(1);
                m_row[i] = t;
            }
            break;
        }
        case SQL_SHORT: {
            qint16 v;
            std::memcpy(&v, p, sizeof v);
            m_row[i] = c.scale < 0 ? scaled(v, c.scale) : QVariant(int(v));
            break;
        }
        case SQL_LONG: {
            qint32 v;
            std::memcpy(&v, p, sizeof v);
            m_row[i] = c.scale < 0 ? scaled(v, c.scale) : QVariant(int(v));
            break;
        }
        case SQL_INT64: {
            qint64 v;
            std::memcpy(&v, p, sizeof v);
            m_row[i] = scaled(v, c.scale);
            break;
        }
        case SQL_FLOAT: {
            float v;
            std::memcpy(&v, p, sizeof v);
            m_row[i] = double(v);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double v;
            std::memcpy(&v, p, sizeof v);
            m_row[i] = v;
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE d;
            std::memcpy(&d, p, sizeof d);
            unsigned y, m, dd;
            util->decodeDate(d, &y, &m, &dd);
            m_row[i] = QDate(int(y), int(m), int(dd));
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME t;
            std::memcpy(&t, p, sizeof t);
            unsigned h, mi, s, f;
            util->decodeTime(t, &h, &mi, &s, &f);
            m_row[i] = QTime(int(h), int(mi), int(s), int(f / 10));
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            unsigned y, m, dd, h, mi, s, f;
            util->decodeDate(ts.timestamp_date, &y, &m, &dd);
            util->decodeTime(ts.timestamp_time, &h, &mi, &s, &f);
            m_row[i] = QDateTime(QDate(int(y), int(m), int(dd)),
                                 QTime(int(h), int(mi), int(s), int(f / 10)));
            break;
        }
        case SQL_BOOLEAN:
            m_row[i] = bool(*p);
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            QByteArray data;
            call([&](ThrowStatusWrapper *st) {
                IBlob *blob = m_db.attachment()->openBlob(st, m_db.transaction(), &id, 0, nullptr);
                char chunk[16384];
                for (;;) {
                    unsigned got = 0;
                    const int rc = blob->getSegment(st, sizeof chunk, chunk, &got);
                    if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                        data.append(chunk, int(got));
                    else
                        break;
                }
                blob->close(st);
            });
            m_row[i] = m_subTypes[i] == 1 ? QVariant(QString::fromUtf8(data)) : QVariant(data);
            break;
        }
        default:
            m_row[i] = QVariant();
            break;
        }
    }
}

} // namespace vc::store
