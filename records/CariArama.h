// The customer search kept in memory.
//
// A search text that only a few cards hold makes the database read every card (LIKE with a
// leading wildcard cannot use an index), which is too slow for a keystroke on a large card
// file. The program keeps the five searched columns of every card in memory, matches a text
// against them exactly as the database's LIKE '%text%' does, and asks the database only for
// the matching cards by key. The copy is loaded in small steps while the program is idle and
// dropped whenever a card is added, changed or deleted.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>
#include <vector>

namespace vc::store {
class Database;
class Statement;
} // namespace vc::store

namespace vc::records {

// Whether value LIKE '%' + text + '%' holds, with the database's rules: '%' in text matches any
// run of characters, '_' any one character, every other character itself (case-sensitive).
bool likeContains(const QString &value, const QString &text);

class CariArama : public QObject {
    Q_OBJECT
public:
    explicit CariArama(store::Database &db, QObject *parent = nullptr);
    ~CariArama() override;

    // Loads up to `rows` more cards. True when there is nothing more to load for now: every
    // card is in memory (ready()), or the database refused (the database then answers every
    // search itself).
    bool loadStep(int rows = 5000);
    bool ready() const { return m_ready; }
    // Forgets the copy (a card was added, changed or deleted); loading starts again.
    void invalidate();

    // Keys of the cards a search for `text` finds, in ascending order; nothing when the copy is
    // not complete or more than `limit` cards match (the database is then asked directly).
    std::optional<QVector<int>> match(const QString &text, int limit) const;

private:
    // UNVAN, YETKILI, TELEFON, GSM and FAKS of a card, joined by a separator no one types, so a
    // plain text is looked for with one search per card.
    struct Card {
        int id = 0;
        QString joined;
        unsigned char nulls = 0; // bit k: column k has no value (never matches)
    };
    static constexpr QChar kSeparator = u'\x1f';

    store::Database &m_db;
    std::unique_ptr<store::Statement> m_cursor;
    std::vector<Card> m_cards;
    bool m_ready = false;
};

} // namespace vc::records
