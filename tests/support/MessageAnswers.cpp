/*
 * Installs a handler that records each message's kind and text, answers yes-no kinds from the
 * queue or defaultAnswer, and returns true for all other kinds; the destructor clears the handler.
 */
#include "tests/support/MessageAnswers.h"

namespace vc::test {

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
