// The program's one error type.
//
// Every layer throws vc::Error: the store for the database client's failures, the adapters for
// refused input, the report engine for bad templates and expressions. It carries the text a
// user reads (Turkish, saying what went wrong and what to do) and, apart from it, a technical
// detail (the engine's own words, a file and line) that helps whoever restores a file or reads
// a log. Windows show it through Messages::error, the command-line tool prints it and exits 1.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace vc {

// What kind of failure an error is, for the callers that act on it beyond showing it.
enum class ErrorKind {
    General,
    // The row being written was changed or deleted by another user after it was read. The
    // store has re-read it; nothing of the write was stored.
    Conflict,
    // Another user's unfinished transaction is writing the row right now; nothing was stored
    // and trying again in a moment may succeed.
    Busy,
    // The connection to the database (server) is gone; the next action reconnects.
    ConnectionLost,
};

class Error : public std::exception {
public:
    explicit Error(QString text, QString detail = {}, ErrorKind kind = ErrorKind::General)
        : m_text(std::move(text)), m_detail(std::move(detail)), m_kind(kind),
          m_what(message().toUtf8()) {}

    // What the user reads.
    const QString &text() const { return m_text; }
    // The technical detail; may be empty.
    const QString &detail() const { return m_detail; }
    // The text, followed by the detail on a line of its own when there is one.
    QString message() const {
        return m_detail.isEmpty() || m_detail == m_text ? m_text
                                                        : m_text + QStringLiteral("\n") + m_detail;
    }
    const char *what() const noexcept override { return m_what.constData(); }
    ErrorKind kind() const { return m_kind; }

private:
    QString m_text;
    QString m_detail;
    ErrorKind m_kind = ErrorKind::General;
    QByteArray m_what;
};

} // namespace vc
