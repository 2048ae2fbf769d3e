/*
 * Searches customer cards in memory in place of the database. likeContains stands in for LIKE
 * '%text%', using a backtracking wildcard matcher when the text holds '%' or '_'. loadStep reads
 * CARI through a cursor kept between calls, so each call adds one slice of cards to m_cards, and
 * it sets m_ready at the end. match answers only after that; otherwise it returns nothing and the
 * caller falls back to SQL. invalidate drops the cursor, the cards and the ready flag, so the next
 * loadStep starts a new SELECT.
 */
#include "records/CariArama.h"

#include "store/Firebird.h"

#include <QStringMatcher>
#include <algorithm>

namespace vc::records {

namespace {

// Matches `pattern` (with '%' and '_') against the whole of `value`.
bool likeMatch(QStringView value, QStringView pattern) {
    // starP/starV remember the last '%' and the value position it began at. On a mismatch the '%'
    // takes one more character and matching resumes after it. Example: "abc" against "%b%": 'a'
    // fails against 'b', so '%' takes 'a'; 'b' matches; the last '%' takes 'c'; p ends at 3, the
    // pattern's length, so the result is true.
    qsizetype v = 0, p = 0, starP = -1, starV = 0;
    while (v < value.size()) {
        if (p < pattern.size() && pattern[p] == u'%') {
            starP = p++;
            starV = v;
        } else if (p < pattern.size() && (pattern[p] == u'_' || pattern[p] == value[v])) {
            ++v;
            ++p;
        } else if (starP >= 0) {
            p = starP + 1;
            v = ++starV;
        } else {
            return false;
        }
    }
    // A trailing '%' may match nothing, so it is skipped before checking that the whole pattern
    // was used.
    while (p < pattern.size() && pattern[p] == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace

bool likeContains(const QString &value, const QString &text) {
    // Without wildcards, LIKE '%text%' is an ordinary substring test, which is cheaper than
    // likeMatch.
    if (!text.contains(u'%') && !text.contains(u'_'))
        return value.contains(text, Qt::CaseSensitive);
    return likeMatch(value, QString(u'%' + text + u'%'));
}

CariArama::CariArama(store::Database &db, QObject *parent) : QObject(parent), m_db(db) {}

CariArama::~CariArama() = default;

void CariArama::invalidate() {
    m_cursor.reset();
    m_cards.clear();
    m_ready = false;
}

bool CariArama::loadStep(int rows) {
    if (m_ready)
        return true;
    try {
        if (!m_cursor) {
            m_cards.clear();
            m_cursor = std::make_unique<store::Statement>(
                m_db, QStringLiteral("SELECT ID, UNVAN, YETKILI, TELEFON, GSM, FAKS FROM CARI"));
            m_cursor->open();
        }
        for (int i = 0; i < rows; ++i) {
            if (!m_cursor->fetch()) {
                m_cursor.reset();
                m_ready = true;
                return true;
            }
            Card c;
            c.id = m_cursor->value(0).toInt();
            for (int k = 0; k < 5; ++k) {
                const QVariant v = m_cursor->value(k + 1);
                if (k > 0)
                    c.joined += kSeparator;
                // The slot stays empty but is flagged, because a NULL column never matches LIKE,
                // while an empty string can match.
                if (!v.isValid() || v.isNull())
                    c.nulls |= 1u << k;
                else
                    c.joined += v.toString();
            }
            m_cards.push_back(std::move(c));
        }
    } catch (const vc::Error &) {
        invalidate(); // the database answers searches itself
        return true;
    }
    return false;
}

std::optional<QVector<int>> CariArama::match(const QString &text, int limit) const {
    if (!m_ready)
        return std::nullopt;
    QVector<int> ids;
    auto found = [&](int id) {
        // Going over the limit makes match give up, so the database serves large result sets.
        if (ids.size() >= limit)
            return false;
        ids << id;
        return true;
    };
    // A wildcard could match across the separator in the joined text, so such texts are tested one
    // column at a time.
    const bool plain = !text.contains(u'%') && !text.contains(u'_') && !text.contains(kSeparator);
    if (plain) {
        // A plain text never spans the separator, and an empty or missing column cannot hold it.
        const QStringMatcher matcher(text, Qt::CaseSensitive);
        for (const Card &c : m_cards)
            if (matcher.indexIn(c.joined) >= 0 && !found(c.id))
                return std::nullopt;
    } else {
        for (const Card &c : m_cards) {
            const auto columns = QStringView(c.joined).split(kSeparator);
            for (int k = 0; k < 5 && k < columns.size(); ++k) {
                if (!(c.nulls & (1u << k)) && likeContains(columns[k].toString(), text)) {
                    if (!found(c.id))
                        return std::nullopt;
                    break;
                }
            }
        }
    }
    // Cards arrive in cursor order, which is unspecified, so the keys are sorted here.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace vc::records
