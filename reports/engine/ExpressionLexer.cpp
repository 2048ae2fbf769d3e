/*
 * Splits expression text into tokens on demand. Each next() skips whitespace, records the token's
 * start offset as its position and advances i_ past it. It recognizes numbers, text literals
 * joined with #codes, double-quoted field names, identifiers and operators. Failures come back as
 * an Error token whose text is the message.
 */
#include "reports/engine/ExpressionLexer.h"

namespace vc::reports::detail {

Token Lexer::next() {
    while (i_ < s_.size() && s_[i_].isSpace())
        ++i_;
    Token t;
    t.pos = static_cast<int>(i_);
    // At the end of the text, a default-typed token is returned, positioned at the text length.
    if (i_ >= s_.size())
        return t;
    const QChar c = s_[i_];
    if (c.isDigit())
        return number(t);
    // '#' starts a literal only when a digit follows; otherwise it is reported as an unexpected
    // character.
    if (c == u'\'' || (c == u'#' && i_ + 1 < s_.size() && s_[i_ + 1].isDigit()))
        return string(t);
    if (c == u'"') {
        // Field names have no escape: the next '"' always closes them.
        const qsizetype end = s_.indexOf(u'"', i_ + 1);
        if (end < 0)
            return error(t, QStringLiteral("unterminated field name"));
        t.type = Token::Type::QuotedName;
        t.text = s_.mid(i_ + 1, end - i_ - 1);
        i_ = end + 1;
        return t;
    }
    if (c.isLetter() || c == u'_') {
        qsizetype j = i_;
        while (j < s_.size() && (s_[j].isLetterOrNumber() || s_[j] == u'_'))
            ++j;
        // A single trailing '#' belongs to the identifier, so Page# is one token.
        if (j < s_.size() && s_[j] == u'#') // Page#, TotalPages#
            ++j;
        t.type = Token::Type::Ident;
        t.text = s_.mid(i_, j - i_);
        i_ = j;
        return t;
    }
    static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="),
                                      QStringLiteral(">=")};
    // The two-character operators are tried before the single characters, so "<=" is not split
    // into '<' and '='.
    for (const QString &op : twoChar)
        if (QStringView(s_).mid(i_).startsWith(op)) {
            t.type = Token::Type::Op;
            t.text = op;
            i_ += 2;
            return t;
        }
    if (QStringLiteral("+-*/=<>(),.").contains(c)) {
        t.type = Token::Type::Op;
        t.text = c;
        ++i_;
        return t;
    }
    return error(t, QStringLiteral("unexpected character '%1'").arg(c));
}

Token Lexer::error(Token t, const QString &message) {
    t.type = Token::Type::Error;
    t.text = message;
    return t;
}

Token Lexer::number(Token t) {
    qsizetype j = i_;
    while (j < s_.size() && s_[j].isDigit())
        ++j;
    bool isFloat = false;
    // A '.' is a decimal point only when a digit follows, so in "1.x" the number is 1 and '.' is
    // left for the next token.
    if (j + 1 < s_.size() && s_[j] == u'.' && s_[j + 1].isDigit()) {
        isFloat = true;
        ++j;
        while (j < s_.size() && s_[j].isDigit())
            ++j;
    }
    const QString digits = s_.mid(i_, j - i_);
    bool ok = false;
    t.type = Token::Type::Number;
    if (isFloat)
        t.value = digits.toDouble(&ok);
    else
        t.value = digits.toLongLong(&ok);
    // Digits beyond the qlonglong range fail to convert: 99999999999999999999 is reported here.
    if (!ok)
        return error(t, QStringLiteral("number %1 is too large").arg(digits));
    i_ = j;
    t.text = digits;
    return t;
}

Token Lexer::string(Token t) {
    QString out;
    for (;;) {
        // The loop joins adjacent pieces into one String token: 'a'#13#10'b' gives a, CR, LF, b.
        if (i_ < s_.size() && s_[i_] == u'\'') {
            ++i_;
            for (;;) {
                if (i_ >= s_.size())
                    return error(t, QStringLiteral("unterminated text literal"));
                if (s_[i_] == u'\'') {
                    // A doubled quote inside a literal stands for one quote and does not end it.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == u'\'') {
                        out += u'\'';
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                out += s_[i_++];
            }
        } else if (i_ + 1 < s_.size() && s_[i_] == u'#' && s_[i_ + 1].isDigit()) {
            qsizetype j = i_ + 1;
            while (j < s_.size() && s_[j].isDigit())
                ++j;
            const uint code = s_.mid(i_ + 1, j - i_ - 1).toUInt();
            // Code 0 and codes above 0xFFFF are refused. toUInt yields 0 when the digits overflow,
            // so very long codes are refused too.
            if (code == 0 || code > 0xFFFF)
                return error(t, QStringLiteral("bad character code"));
            out += QChar(static_cast<char16_t>(code));
            i_ = j;
        } else {
            break;
        }
    }
    t.type = Token::Type::String;
    t.value = out;
    // text keeps the raw source span, while value holds the decoded characters.
    t.text = s_.mid(t.pos, i_ - t.pos);
    return t;
}

} // namespace vc::reports::detail
