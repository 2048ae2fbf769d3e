// Answers for the program's message boxes, so tests of windows run without a person.
#pragma once

#include "core/Messages.h"

#include <QStringList>
#include <deque>
#include <vector>

namespace vc::test {

// Records every message box and answers questions from a queue (Yes when the queue is empty
// unless defaultAnswer says otherwise).
class MessageAnswers {
public:
    MessageAnswers();
    ~MessageAnswers();
    void queue(bool yes) { m_answers.push_back(yes); }
    bool defaultAnswer = true;
    QStringList texts;
    std::vector<MessageKind> kinds;
    int count() const { return int(texts.size()); }
    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }

private:
    std::deque<bool> m_answers;
};

} // namespace vc::test
