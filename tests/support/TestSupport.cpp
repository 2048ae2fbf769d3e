#include "tests/support/TestSupport.h"

#include "store/Firebird.h"
#include "store/Schema.h"

namespace vc::test {

TempDb::TempDb(bool demo, bool createFile) {
    m_oldCwd = QDir::currentPath();
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QDir::setCurrent(m_dir.path());
    if (!createFile) {
        m_ok = true;
        return;
    }
    try {
        store::createDatabase(path(), demo);
        m_ok = true;
    } catch (const store::DbError &e) {
        m_error = e.message();
    }
}

TempDb::~TempDb() {
    QDir::setCurrent(m_oldCwd);
}

MessageAnswers::MessageAnswers() {
    Messages::setHandler([this](MessageKind kind, const QString &, const QString &text) {
        texts << text;
        kinds.push_back(kind);
        if (kind != MessageKind::YesNo && kind != MessageKind::YesNoWarning)
            return true;
        if (m_answers.empty())
            return defaultAnswer;
        const bool a = m_answers.front();
        m_answers.pop_front();
        return a;
    });
}

MessageAnswers::~MessageAnswers() {
    Messages::setHandler({});
}

} // namespace vc::test
