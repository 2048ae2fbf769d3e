/*
 * Evaluates a parsed ExprNode tree against an EvalContext and defines how values print and which
 * values count as conditions. Evaluator walks the tree recursively and stores the first failure in
 * the caller's ExprError. Every later step checks failed() and returns an invalid QVariant, so
 * only the first error is kept. Results stay qlonglong while both operands are whole and become
 * double otherwise. Whole-number overflow, division by zero and values that are not numbers or
 * conditions are reported as errors.
 */
#include "reports/engine/ExpressionTree.h"
#include "reports/engine/TurkishText.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace vc::reports {

namespace {

using detail::NodePtr;

// Bool, texts and dates are not numbers, so true + 1 joins texts instead of adding.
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
    // Bool is refused even though QVariant could convert it, so true never counts as 1.
    if (v.typeId() == QMetaType::Bool)
        return false;
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) {
        *out = qlonglong(0);
        return true;
    }
    // Whole numbers are tried first, so "12" stays a qlonglong; "2.5" falls through to double.
    bool ok = false;
    const qlonglong i = t.toLongLong(&ok);
    if (ok) {
        *out = i;
        return true;
    }
    double d = t.toDouble(&ok);
    // When the '.' form fails, the locale form is tried, so "2,5" in a Turkish locale reads as
    // 2.5. Infinite and NaN results are rejected.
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
            // A field without a value becomes empty text, which prints blank and, through
            // toNumber, counts as 0 in arithmetic.
            return v.isValid() ? v : QVariant(QString());
        }
        case ExprNode::Kind::Variable: {
            bool found = false;
            ExprError inner;
            const QVariant v = ctx_.variable(n.name, &found, &inner);
            if (!found)
                return fail(n.pos, QStringLiteral("unknown variable '%1'").arg(n.name));
            // The variable's own failure is rewrapped with its name and located at the reference,
            // not inside the variable's text.
            if (inner.isSet())
                return fail(n.pos, QStringLiteral("variable '%1': %2").arg(n.name, inner.message));
            return v.isValid() ? v : QVariant(QString());
        }
        case ExprNode::Kind::Unary:
            return unary(n);
        case ExprNode::Kind::Binary:
            return binary(n);
        case ExprNode::Kind::Chain:
            return chain(n);
        case ExprNode::Kind::Call:
            return call(n);
        }
        return {};
    }

private:
    // error_ is dereferenced without a check; evaluateTree receives it from Expression::evaluate,
    // which always passes storage.
    bool failed() const { return error_->isSet(); }
    QVariant fail(int pos, const QString &message) {
        // Only the first failure is recorded; later calls to fail keep the earlier message and
        // position.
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
        // On failure this returns false with the error set; callers check failed() before trusting
        // the value.
        if (!ok)
            fail(n.pos, QStringLiteral("'%1' is not true or false").arg(v.toString()));
        return b;
    }

    QVariant number(const ExprNode &n) {
        const QVariant v = eval(n);
        if (failed())
            return {};
        return number(v, n.pos);
    }
    QVariant number(const QVariant &v, int pos) {
        QVariant out;
        if (!toNumber(v, ctx_.locale(), &out))
            return fail(pos, QStringLiteral("'%1' is not a number").arg(v.toString()));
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
        if (!isInteger(v))
            return -v.toDouble();
        // The negation of the smallest qlonglong does not fit, so it is reported as overflow
        // instead of wrapping.
        if (v.toLongLong() == std::numeric_limits<qlonglong>::min())
            return overflow(n.pos);
        return -v.toLongLong();
    }

    // Comparisons; every other operator comes as a chain.
    QVariant binary(const ExprNode &n) { return compare(n); }

    // args[0] ops[0] args[1] ops[1] args[2] ... from left to right, as the left-nested
    // ((a op b) op c) would give: "and" and "or" stop at the first operand that decides.
    QVariant chain(const ExprNode &n) {
        const QString &first = n.ops.front().name;
        // The first operator decides the kind of the whole chain. The loop runs only while acc
        // equals isAnd, so "and" stops at the first false operand and "or" at the first true one.
        if (first == u"and" || first == u"or") {
            const bool isAnd = first == u"and";
            bool acc = truth(*n.args[0]);
            for (size_t i = 1; i < n.args.size() && !failed() && acc == isAnd; ++i)
                acc = truth(*n.args[i]);
            return acc;
        }
        QVariant acc = eval(*n.args[0]);
        // accPos follows where the running value came from, so a "not a number" error points at
        // the left operand or at the operator that produced it.
        int accPos = n.args[0]->pos;
        for (size_t i = 0; i < n.ops.size(); ++i) {
            if (failed())
                return {};
            const ExprNode::ChainOp &op = n.ops[i];
            const ExprNode &rhs = *n.args[i + 1];
            if (op.name == u"+") {
                const QVariant b = eval(rhs);
                if (failed())
                    return {};
                // 'A' + 1 gives "A1", and '1' + 2 gives "12" because the text '1' is not a number;
                // only 1 + 2 gives 3.
                if (!isNumber(acc) || !isNumber(b))
                    acc = valueText(acc, ctx_.locale()) + valueText(b, ctx_.locale());
                else
                    acc = arithmetic(op, acc, b);
            } else {
                // Other operators convert texts to numbers: '3' * 2 gives 6, while 'x' * 2 fails
                // at x.
                const QVariant a = number(acc, accPos);
                const QVariant b = number(rhs);
                if (failed())
                    return {};
                acc = arithmetic(op, a, b);
            }
            accPos = op.pos;
        }
        return acc;
    }

    QVariant overflow(int pos) {
        return fail(pos, QStringLiteral("tam sayı taşması: sonuç %1 ile %2 arasında olmalı")
                             .arg(std::numeric_limits<qlonglong>::min())
                             .arg(std::numeric_limits<qlonglong>::max()));
    }

    QVariant arithmetic(const ExprNode::ChainOp &o, const QVariant &a, const QVariant &b) {
        const QString &op = o.name;
        const bool ints = isInteger(a) && isInteger(b);
        // div truncates toward zero and mod takes the sign of x: -7 div 2 is -3, and -7 mod 2 is
        // -1.
        if (op == u"div" || op == u"mod") {
            if (!ints)
                return fail(o.pos, QStringLiteral("%1 needs whole numbers").arg(op));
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            if (y == 0)
                return fail(o.pos, QStringLiteral("division by zero"));
            if (x == std::numeric_limits<qlonglong>::min() && y == -1)
                return overflow(o.pos); // the one quotient that does not fit
            return op == u"div" ? x / y : x % y;
        }
        if (op == u"/") {
            // '/' always gives a double, so 7 / 2 is 3.5, even when both operands are whole.
            if (b.toDouble() == 0)
                return fail(o.pos, QStringLiteral("division by zero"));
            return a.toDouble() / b.toDouble();
        }
        if (ints) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            qlonglong r = 0;
            // The checked builtins catch 64-bit overflow; 9223372036854775807 + 1 becomes an
            // overflow error.
            const bool over = op == u"+"   ? __builtin_add_overflow(x, y, &r)
                              : op == u"-" ? __builtin_sub_overflow(x, y, &r)
                                           : __builtin_mul_overflow(x, y, &r);
            if (over)
                return overflow(o.pos);
            return r;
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
        // Numeric comparison applies only when either side is a number and both convert: '10' > 9
        // is true. Between two texts the comparison is by code units, so '10' < '9' is true.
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
            // The decimals are the characters after the first '.': "0.000" gives 3, and a format
            // without a dot gives 0.
            const qsizetype dot = format.indexOf(u'.');
            const int decimals = dot < 0 ? 0 : static_cast<int>(format.size() - dot - 1);
            QLocale l = ctx_.locale();
            l.setNumberOptions(QLocale::OmitGroupSeparator);
            // Halves away from zero, as a "0.000" format rounds.
            const double scale = std::pow(10.0, decimals);
            // std::round moves halves away from zero: 2.5 with format "0" prints 3, and -2.5
            // prints -3.
            const double r = std::round(v.toDouble() * scale) / scale;
            return l.toString(r, 'f', decimals);
        }
        if (f == u"copy") {
            const QString s = valueText(eval(*n.args[0]), ctx_.locale());
            const QVariant from = number(*n.args[1]);
            const QVariant count = number(*n.args[2]);
            if (failed())
                return {};
            // Copy is 1-based. A start below 1 is clamped to 1 and a negative count gives empty
            // text: Copy('Ankara', 2, 3) is "nka".
            const qlonglong start = std::max<qlonglong>(1, from.toLongLong());
            return s.mid(start - 1, std::max<qlonglong>(0, count.toLongLong()));
        }
        // Trim, UpperCase, LowerCase and Length take a single argument that is printed as text
        // first.
        const QString s = valueText(eval(*n.args[0]), ctx_.locale());
        if (failed())
            return {};
        if (f == u"trim")
            return s.trimmed();
        if (f == u"uppercase")
            return turkishUpper(s);
        if (f == u"lowercase")
            return turkishLower(s);
        // Any other name here counts as Length, which counts UTF-16 code units.
        return qlonglong(s.size()); // length
    }

    const EvalContext &ctx_;
    ExprError *error_;
};

} // namespace

namespace detail {

QVariant evaluateTree(const ExprNode &root, const EvalContext &ctx, ExprError *error) {
    return Evaluator(ctx, error).eval(root);
}

} // namespace detail

QString valueText(const QVariant &value, const QLocale &locale) {
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // A whole double below 1e15 prints without decimals, so 3.0 prints "3". Other doubles use
        // up to 15 significant digits and the locale's separator, so 2.5 prints "2,5" in a Turkish
        // locale.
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
    // Text conditions are matched through nameKey, so "TRUE" and " true " both count as true.
    // Numbers are true when non-zero.
    if (nameKey(t) == u"true")
        return true;
    if (nameKey(t) == u"false")
        return false;
    *ok = false;
    return false;
}

} // namespace vc::reports
