// Tokens of the expression language.
#pragma once

#include <QString>
#include <QVariant>

namespace vc::reports::detail {

struct Token {
    enum class Type { End, Number, String, Ident, QuotedName, Op, Error } type = Type::End;
    QString text;
    QVariant value;
    int pos = 0;
};

class Lexer {
public:
    explicit Lexer(const QString &s) : s_(s) {}

    Token next();

private:
    Token error(Token t, const QString &message);
    Token number(Token t);
    // 'text' with '' for a quote, joined with #nn character codes: 'a'#13#10'b'.
    Token string(Token t);

    const QString &s_;
    qsizetype i_ = 0;
};

} // namespace vc::reports::detail
