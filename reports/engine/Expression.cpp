#include "reports/engine/Expression.h"

#include <QDateTime>
#include <cmath>
#include <vector>

namespace vc::reports {

struct ExprNode {
    enum class Kind { Literal, Field, Variable, Page, TotalPages, Unary, Binary, Call };
    Kind kind = Kind::Literal;
    int pos = 0;
    QVariant value; // literal
    QString name;   // data set, variable, operator or function name
    QString field;  // field name
    std::vector<std::shared_ptr<const ExprNode>> args;
};

namespace {

using NodePtr = std::shared_ptr<const ExprNode>;

// ---------------------------------------------------------------- lexer

struct Token {
    enum class Type { End, Number, String, Ident, QuotedName, Op, Error } type = Type::End;
    QString text;
    QVariant value;
    int pos = 0;
};

class Lexer {
public:
    explicit Lexer(const QString &s) : s_(s) {}

    Token next() {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
        Token t;
        t.pos = static_cast<int>(i_);
        if (i_ >= s_.size())
            return t;
        const QChar c = s_[i_];
        if (c.isDigit())
            return number(t);
        if (c == u'\'' || (c == u'#' && i_ + 1 < s_.size() && s_[i_ + 1].isDigit()))
            return string(t);
        if (c == u'"') {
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
            if (j < s_.size() && s_[j] == u'#') // Page#, TotalPages#
                ++j;
            t.type = Token::Type::Ident;
            t.text = s_.mid(i_, j - i_);
            i_ = j;
            return t;
        }
        static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="),
                                          QStringLiteral(">=")};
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

private:
    Token error(Token t, const QString &message) {
        t.type = Token::Type::Error;
        t.text = message;
        return t;
    }

    Token number(Token t) {
        qsizetype j = i_;
        while (j < s_.size() && s_[j].isDigit())
            ++j;
        bool isFloat = false;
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
        if (!ok)
            return error(t, QStringLiteral("number %1 is too large").arg(digits));
        i_ = j;
        t.text = digits;
        return t;
    }

    // 'text' with '' for a quote, joined with #nn character codes: 'a'#13#10'b'.
    Token string(Token t) {
        QString out;
        for (;;) {
            if (i_ < s_.size() && s_[i_] == u'\'') {
                ++i_;
                for (;;) {
                    if (i_ >= s_.size())
                        return error(t, QStringLiteral("unterminated text literal"));
                    if (s_[i_] == u'\'') {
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
        t.text = s_.mid(t.pos, i_ - t.pos);
        return t;
    }

    const QString &s_;
    qsizetype i_ = 0;
};

// ---------------------------------------------------------------- parser

class Parser {
public:
    explicit Parser(const QString &s) : lexer_(s) { advance(); }

    NodePtr parseAll() {
        NodePtr n = orExpr();
        if (!failed() && tok_.type != Token::Type::End)
            fail(tok_.pos, QStringLiteral("unexpected '%1'").arg(tokenText()));
        return failed() ? nullptr : n;
    }
    ExprError error;
    bool usesTotalPages = false;

private:
    bool failed() const { return error.isSet(); }
    NodePtr fail(int pos, const QString &message) {
        if (!failed())
            error = {message, pos};
        return nullptr;
    }
    void advance() {
        tok_ = lexer_.next();
        if (tok_.type == Token::Type::Error)
            fail(tok_.pos, tok_.text);
    }
    QString tokenText() const {
        return tok_.type == Token::Type::End ? QStringLiteral("end of expression") : tok_.text;
    }
    bool isOp(const char *op) const {
        return tok_.type == Token::Type::Op && tok_.text == QLatin1String(op);
    }
    bool isWord(const char *w) const {
        return tok_.type == Token::Type::Ident &&
               tok_.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool expectOp(const char *op) {
        if (!isOp(op)) {
            fail(tok_.pos,
                 QStringLiteral("'%1' expected, found '%2'").arg(QLatin1String(op), tokenText()));
            return false;
        }
        advance();
        return true;
    }

    static NodePtr make(ExprNode::Kind kind, int pos, const QString &name,
                        std::vector<NodePtr> args = {}) {
        auto n = std::make_shared<ExprNode>();
        n->kind = kind;
        n->pos = pos;
        n->name = name;
        n->args = std::move(args);
        return n;
    }

    NodePtr orExpr() {
        NodePtr l = andExpr();
        while (!failed() && isWord("or")) {
            const int pos = tok_.pos;
            advance();
            l = make(ExprNode::Kind::Binary, pos, QStringLiteral("or"), {l, andExpr()});
        }
        return l;
    }
    NodePtr andExpr() {
        NodePtr l = notExpr();
        while (!failed() && isWord("and")) {
            const int pos = tok_.pos;
            advance();
            l = make(ExprNode::Kind::Binary, pos, QStringLiteral("and"), {l, notExpr()});
        }
        return l;
    }
    NodePtr notExpr() {
        if (isWord("not")) {
            const int pos = tok_.pos;
            advance();
            return make(ExprNode::Kind::Unary, pos, QStringLiteral("not"), {notExpr()});
        }
        return comparison();
    }
    NodePtr comparison() {
        NodePtr l = additive();
        static const char *const ops[] = {"=", "<>", "<", ">", "<=", ">="};
        for (const char *op : ops)
            if (!failed() && isOp(op)) {
                const int pos = tok_.pos;
                advance();
                return make(ExprNode::Kind::Binary, pos, QLatin1String(op), {l, additive()});
            }
        return l;
    }
    NodePtr additive() {
        NodePtr l = multiplicative();
        while (!failed() && (isOp("+") || isOp("-"))) {
            const QString op = tok_.text;
            const int pos = tok_.pos;
            advance();
            l = make(ExprNode::Kind::Binary, pos, op, {l, multiplicative()});
        }
        return l;
    }
    NodePtr multiplicative() {
        NodePtr l = unary();
        while (!failed() && (isOp("*") || isOp("/") || isWord("div") || isWord("mod"))) {
            const QString op = tok_.text.toLower();
            const int pos = tok_.pos;
            advance();
            l = make(ExprNode::Kind::Binary, pos, op, {l, unary()});
        }
        return l;
    }
    NodePtr unary() {
        if (isOp("-") || isOp("+")) {
            const QString op = tok_.text;
            const int pos = tok_.pos;
            advance();
            return make(ExprNode::Kind::Unary, pos, op, {unary()});
        }
        return primary();
    }

    NodePtr reference(bool angled) {
        const int pos = tok_.pos;
        const QString name = tok_.text;
        advance();
        if (isOp(".")) {
            advance();
            QString field;
            if (tok_.type == Token::Type::QuotedName || tok_.type == Token::Type::Ident)
                field = tok_.text;
            else
                return fail(tok_.pos, QStringLiteral("field name expected after '%1.'").arg(name));
            advance();
            auto n = std::make_shared<ExprNode>();
            n->kind = ExprNode::Kind::Field;
            n->pos = pos;
            n->name = name;
            n->field = field;
            return n;
        }
        if (!angled && isOp("(")) {
            advance();
            std::vector<NodePtr> args;
            if (!isOp(")")) {
                for (;;) {
                    args.push_back(orExpr());
                    if (failed())
                        return nullptr;
                    if (isOp(","))
                        advance();
                    else
                        break;
                }
            }
            if (!expectOp(")"))
                return nullptr;
            return call(pos, name, std::move(args));
        }
        const QString lower = name.toLower();
        if (lower == u"page" || lower == u"page#")
            return make(ExprNode::Kind::Page, pos, name);
        if (lower == u"totalpages" || lower == u"totalpages#") {
            usesTotalPages = true;
            return make(ExprNode::Kind::TotalPages, pos, name);
        }
        if (lower == u"true" || lower == u"false") {
            auto n = std::make_shared<ExprNode>();
            n->pos = pos;
            n->value = lower == u"true";
            return n;
        }
        return make(ExprNode::Kind::Variable, pos, name);
    }

    NodePtr call(int pos, const QString &name, std::vector<NodePtr> args) {
        struct Fn {
            const char *name;
            int minArgs, maxArgs;
        };
        static const Fn fns[] = {{"iif", 3, 3},        {"trim", 1, 1},   {"uppercase", 1, 1},
                                 {"lowercase", 1, 1},  {"length", 1, 1}, {"copy", 3, 3},
                                 {"formatfloat", 2, 2}};
        const QString lower = name.toLower();
        for (const Fn &f : fns)
            if (lower == QLatin1String(f.name)) {
                const int n = static_cast<int>(args.size());
                if (n < f.minArgs || n > f.maxArgs)
                    return fail(pos, QStringLiteral("%1 takes %2 arguments, not %3")
                                         .arg(name)
                                         .arg(f.minArgs)
                                         .arg(n));
                return make(ExprNode::Kind::Call, pos, lower, std::move(args));
            }
        return fail(pos, QStringLiteral("unknown function '%1'").arg(name));
    }

    NodePtr primary() {
        if (failed())
            return nullptr;
        switch (tok_.type) {
        case Token::Type::Number:
        case Token::Type::String: {
            auto n = std::make_shared<ExprNode>();
            n->pos = tok_.pos;
            n->value = tok_.value;
            advance();
            return n;
        }
        case Token::Type::Ident:
            return reference(false);
        case Token::Type::Op:
            if (isOp("(")) {
                advance();
                NodePtr n = orExpr();
                expectOp(")");
                return n;
            }
            if (isOp("<")) { // <DataSet."FIELD"> and <Variable>
                advance();
                if (tok_.type != Token::Type::Ident)
                    return fail(tok_.pos, QStringLiteral("name expected after '<'"));
                NodePtr n = reference(true);
                expectOp(">");
                return n;
            }
            break;
        default:
            break;
        }
        return fail(tok_.pos, QStringLiteral("unexpected '%1'").arg(tokenText()));
    }

    Lexer lexer_;
    Token tok_;
};

// ---------------------------------------------------------------- evaluation

bool isNumber(const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isInteger(const QVariant &v) {
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

// Number from a value; texts convert with '.' or the locale's separator, the empty text is 0.
bool toNumber(const QVariant &v, const QLocale &locale, QVariant *out) {
    if (isNumber(v)) {
        *out = v;
        return true;
    }
    if (v.typeId() == QMetaType::Bool)
        return false;
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) {
        *out = qlonglong(0);
        return true;
    }
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok) {
        *out = i;
        return true;
    }
    double d = t.toDouble(&ok);
    if (!ok)
        d = locale.toDouble(t, &ok);
    if (ok && std::isfinite(d)) {
        *out = d;
        return true;
    }
    return false;
}

class Evaluator {
public:
    Evaluator(const EvalContext &ctx, ExprError *error) : ctx_(ctx), error_(error) {}

    QVariant eval(const ExprNode &n) {
        if (failed())
            return {};
        switch (n.kind) {
        case ExprNode::Kind::Literal:
            return n.value;
        case ExprNode::Kind::Page:
            return qlonglong(ctx_.pageNumber());
        case ExprNode::Kind::TotalPages:
            return qlonglong(ctx_.totalPages());
        case ExprNode::Kind::Field: {
            bool found = false;
            const QVariant v = ctx_.field(n.name, n.field, &found);
            if (!found)
                return fail(n.pos, QStringLiteral("unknown field %1.\"%2\"").arg(n.name, n.field));
            return v.isValid() ? v : QVariant(QString());
        }
        case ExprNode::Kind::Variable: {
            bool found = false;
            ExprError inner;
            const QVariant v = ctx_.variable(n.name, &found, &inner);
            if (!found)
                return fail(n.pos, QStringLiteral("unknown variable '%1'").arg(n.name));
            if (inner.isSet())
                return fail(n.pos, QStringLiteral("variable '%1': %2").arg(n.name, inner.message));
            return v.isValid() ? v : QVariant(QString());
        }
        case ExprNode::Kind::Unary:
            return unary(n);
        case ExprNode::Kind::Binary:
            return binary(n);
        case ExprNode::Kind::Call:
            return call(n);
        }
        return {};
    }

private:
    bool failed() const { return error_->isSet(); }
    QVariant fail(int pos, const QString &message) {
        if (!failed())
            *error_ = {message, pos};
        return {};
    }

    bool truth(const ExprNode &n) {
        const QVariant v = eval(n);
        if (failed())
            return false;
        bool ok = false;
        const bool b = valueTruth(v, &ok);
        if (!ok)
            fail(n.pos, QStringLiteral("'%1' is not true or false").arg(v.toString()));
        return b;
    }

    QVariant number(const ExprNode &n) {
        const QVariant v = eval(n);
        if (failed())
            return {};
        QVariant out;
        if (!toNumber(v, ctx_.locale(), &out))
            return fail(n.pos, QStringLiteral("'%1' is not a number").arg(v.toString()));
        return out;
    }

    QVariant unary(const ExprNode &n) {
        if (n.name == u"not")
            return !truth(*n.args[0]);
        const QVariant v = number(*n.args[0]);
        if (failed())
            return {};
        if (n.name == u"+")
            return v;
        return isInteger(v) ? QVariant(-v.toLongLong()) : QVariant(-v.toDouble());
    }

    QVariant binary(const ExprNode &n) {
        const QString &op = n.name;
        if (op == u"and")
            return truth(*n.args[0]) && truth(*n.args[1]);
        if (op == u"or")
            return truth(*n.args[0]) || truth(*n.args[1]);
        if (op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=")
            return compare(n);
        if (op == u"+") {
            const QVariant a = eval(*n.args[0]);
            const QVariant b = eval(*n.args[1]);
            if (failed())
                return {};
            if (!isNumber(a) || !isNumber(b))
                return valueText(a, ctx_.locale()) + valueText(b, ctx_.locale());
            return arithmetic(n, a, b);
        }
        const QVariant a = number(*n.args[0]);
        const QVariant b = number(*n.args[1]);
        if (failed())
            return {};
        return arithmetic(n, a, b);
    }

    QVariant arithmetic(const ExprNode &n, const QVariant &a, const QVariant &b) {
        const QString &op = n.name;
        const bool ints = isInteger(a) && isInteger(b);
        if (op == u"div" || op == u"mod") {
            if (!ints)
                return fail(n.pos, QStringLiteral("%1 needs whole numbers").arg(op));
            if (b.toLongLong() == 0)
                return fail(n.pos, QStringLiteral("division by zero"));
            return op == u"div" ? a.toLongLong() / b.toLongLong() : a.toLongLong() % b.toLongLong();
        }
        if (op == u"/") {
            if (b.toDouble() == 0)
                return fail(n.pos, QStringLiteral("division by zero"));
            return a.toDouble() / b.toDouble();
        }
        if (ints) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            return op == u"+" ? x + y : op == u"-" ? x - y : x * y;
        }
        const double x = a.toDouble(), y = b.toDouble();
        return op == u"+" ? x + y : op == u"-" ? x - y : x * y;
    }

    QVariant compare(const ExprNode &n) {
        const QVariant a = eval(*n.args[0]);
        const QVariant b = eval(*n.args[1]);
        if (failed())
            return {};
        int c = 0;
        QVariant x, y;
        if ((isNumber(a) || isNumber(b)) && toNumber(a, ctx_.locale(), &x) &&
            toNumber(b, ctx_.locale(), &y)) {
            const double dx = x.toDouble(), dy = y.toDouble();
            c = dx < dy ? -1 : dx > dy ? 1 : 0;
        } else {
            c = valueText(a, ctx_.locale()).compare(valueText(b, ctx_.locale()));
        }
        const QString &op = n.name;
        if (op == u"=")
            return c == 0;
        if (op == u"<>")
            return c != 0;
        if (op == u"<")
            return c < 0;
        if (op == u">")
            return c > 0;
        if (op == u"<=")
            return c <= 0;
        return c >= 0;
    }

    QVariant call(const ExprNode &n) {
        const QString &f = n.name;
        if (f == u"iif")
            return truth(*n.args[0]) ? eval(*n.args[1]) : eval(*n.args[2]);
        if (f == u"formatfloat") {
            const QString format = valueText(eval(*n.args[0]), ctx_.locale());
            const QVariant v = number(*n.args[1]);
            if (failed())
                return {};
            const qsizetype dot = format.indexOf(u'.');
            const int decimals = dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
            QLocale l = ctx_.locale();
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            // Halves away from zero, as a "0.000" format rounds.
            const double scale = std::pow(10.0, decimals);
            const double r = std::round(v.toDouble() * scale) / scale;
            return l.toString(r, 'f', decimals);
        }
        if (f == u"copy") {
            const QString s = valueText(eval(*n.args[0]), ctx_.locale());
            const QVariant from = number(*n.args[1]);
            const QVariant count = number(*n.args[2]);
            if (failed())
                return {};
            const qlonglong start = std::max<qlonglong>(1, from.toLongLong());
            return s.mid(start - 1, std::max<qlonglong>(0, count.toLongLong()));
        }
        const QString s = valueText(eval(*n.args[0]), ctx_.locale());
        if (failed())
            return {};
        if (f == u"trim")
            return s.trimmed();
        if (f == u"uppercase")
            return ctx_.locale().toUpper(s);
        if (f == u"lowercase")
            return ctx_.locale().toLower(s);
        return qlonglong(s.size()); // length
    }

    const EvalContext &ctx_;
    ExprError *error_;
};

} // namespace

Expression Expression::parse(const QString &text) {
    Expression e;
    e.text_ = text;
    Parser p(text);
    if (text.trimmed().isEmpty()) {
        e.parseError_ = {QStringLiteral("empty expression"), 0};
        return e;
    }
    e.root_ = p.parseAll();
    e.parseError_ = p.error;
    e.usesTotalPages_ = p.usesTotalPages;
    return e;
}

QVariant Expression::evaluate(const EvalContext &ctx, ExprError *error) const {
    ExprError local;
    ExprError &err = error ? *error : local;
    err = ExprError();
    if (!root_) {
        err = parseError_;
        return {};
    }
    const QVariant v = Evaluator(ctx, &err).eval(*root_);
    return err.isSet() ? QVariant() : v;
}

QString valueText(const QVariant &value, const QLocale &locale) {
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
        QLocale l = locale;
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(d, 'g', 15);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        return value.toString();
    }
}

bool valueTruth(const QVariant &value, bool *ok) {
    *ok = true;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumber(value))
        return value.toDouble() != 0;
    const QString t = value.toString().trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    *ok = false;
    return false;
}

QString quoteLiteral(const QString &text) {
    QString out = text;
    out.replace(u'\'', QLatin1String("''"));
    return u'\'' + out + u'\'';
}

QString memoErrorText(const QString &memoName, int position, const QString &message) {
    return QStringLiteral("[HATA %1, konum %2: %3]").arg(memoName).arg(position).arg(message);
}

MemoText::MemoText(const QString &text) {
    qsizetype i = 0;
    QString literal;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c != u'[') {
            literal += c;
            ++i;
            continue;
        }
        // Find the closing bracket, skipping quoted texts and field names.
        qsizetype j = i + 1;
        QChar quote;
        while (j < text.size()) {
            const QChar d = text[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == u'\'' || d == u'"') {
                quote = d;
            } else if (d == u']') {
                break;
            }
            ++j;
        }
        if (!literal.isEmpty()) {
            segments_.append({literal, {}, -1, {}});
            literal.clear();
        }
        Segment s;
        s.offset = static_cast<int>(i + 1);
        hasExpressions_ = true;
        if (j >= text.size()) {
            s.error = {QStringLiteral("']' missing"), 0};
            segments_.append(s);
            return;
        }
        s.expression = Expression::parse(text.mid(i + 1, j - i - 1));
        usesTotalPages_ = usesTotalPages_ || s.expression.usesTotalPages();
        segments_.append(s);
        i = j + 1;
    }
    if (!literal.isEmpty())
        segments_.append({literal, {}, -1, {}});
}

QString MemoText::evaluate(const EvalContext &ctx, const QString &memoName) const {
    QString out;
    for (const Segment &s : segments_) {
        if (s.offset < 0) {
            out += s.literal;
            continue;
        }
        if (s.error.isSet()) {
            out += memoErrorText(memoName, s.offset, s.error.message);
            continue;
        }
        ExprError error;
        const QVariant v = s.expression.evaluate(ctx, &error);
        if (error.isSet())
            out += memoErrorText(memoName, s.offset + error.position + 1, error.message);
        else
            out += valueText(v, ctx.locale());
    }
    return out;
}

void Variables::setExpression(const QString &name, const QString &expressionText) {
    Var v;
    v.name = name;
    v.text = expressionText;
    if (!expressionText.contains(u'\n') && !expressionText.contains(u'\r'))
        v.expression = Expression::parse(expressionText);
    vars_.insert(name.toLower(), v);
}

void Variables::setValue(const QString &name, const QVariant &value) {
    Var v;
    v.name = name;
    v.plain = true;
    v.value = value;
    vars_.insert(name.toLower(), v);
}

void Variables::remove(const QString &name) {
    vars_.remove(name.toLower());
}

QStringList Variables::names() const {
    QStringList out;
    for (const Var &v : vars_)
        out << v.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

QString Variables::expressionText(const QString &name) const {
    const auto it = vars_.constFind(name.toLower());
    if (it == vars_.constEnd())
        return QString();
    if (it->plain)
        return quoteLiteral(valueText(it->value, QLocale()));
    return it->text;
}

QVariant Variables::evaluate(const QString &name, const EvalContext &ctx, bool *found,
                             ExprError *error) const {
    const auto it = vars_.constFind(name.toLower());
    *found = it != vars_.constEnd();
    if (!*found)
        return {};
    if (it->plain)
        return it->value;
    if (!it->expression.isValid()) {
        if (it->text.contains(u'\n') || it->text.contains(u'\r'))
            return it->text; // a value with a line break prints as it is
        if (it->text.trimmed().isEmpty())
            return QString();
        *error = it->expression.parseError();
        return {};
    }
    if (depth_ > 32) { // a variable that refers to itself
        *error = {QStringLiteral("variable refers to itself"), 0};
        return {};
    }
    ++depth_;
    const QVariant v = it->expression.evaluate(ctx, error);
    --depth_;
    return v;
}

} // namespace vc::reports
