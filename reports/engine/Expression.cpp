/*
 * Parses and evaluates expression texts, memo texts and report variables against an EvalContext.
 * Expression::parse passes non-blank text to detail::parseTree, which fills the tree, the parse
 * error and the TotalPages flag. evaluate passes the tree to detail::evaluateTree and reports a
 * failed parse as its error. MemoText splits its text once into literal and bracketed segments, so
 * each evaluate only walks that list and prints failures in place. Variables keeps each entry
 * under its nameKey, either as a plain value or as expression text, and uses a mutable depth
 * counter to stop a variable that refers to itself.
 */
#include "reports/engine/Expression.h"

#include "reports/engine/ExpressionTree.h"
#include "reports/engine/TurkishText.h"

namespace vc::reports {

Expression Expression::parse(const QString &text) {
    Expression e;
    e.text_ = text;
    // Blank text never reaches the parser: root_ stays null, so isValid() is false and evaluate
    // returns this error at position 0.
    if (text.trimmed().isEmpty()) {
        e.parseError_ = {QStringLiteral("empty expression"), 0};
        return e;
    }
    e.root_ = detail::parseTree(text, &e.parseError_, &e.usesTotalPages_);
    return e;
}

QVariant Expression::evaluate(const EvalContext &ctx, ExprError *error) const {
    ExprError local;
    // A null error pointer is allowed; a local absorbs the result. It is reset first so that a
    // stale error from an earlier call is not taken as this call's failure.
    ExprError &err = error ? *error : local;
    err = ExprError();
    if (!root_) {
        err = parseError_;
        return {};
    }
    const QVariant v = detail::evaluateTree(*root_, ctx, &err);
    // A partial value is dropped once any error is set, so callers get either a value or an error,
    // never both.
    return err.isSet() ? QVariant() : v;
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
        // The literal collected before this '[' is flushed first, which keeps the segments in text
        // order.
        if (!literal.isEmpty()) {
            segments_.append({literal, {}, -1, {}});
            literal.clear();
        }
        Segment s;
        // offset is the 0-based index just after '['. Adding the expression's 0-based error
        // position plus one gives a 1-based position in the memo: in "Toplam [x+]" the '[' is at
        // 7, offset is 8, and an error at position 2 of "x+" prints as position 11.
        s.offset = static_cast<int>(i + 1);
        hasExpressions_ = true;
        // With no closing bracket, the rest of the text is dropped and scanning stops. The error
        // prints at offset, which is the 1-based position of the '['.
        if (j >= text.size()) {
            s.error = {QStringLiteral("']' missing"), 0};
            segments_.append(s);
            return;
        }
        // A parse failure is kept inside the Expression and only surfaces when the memo is
        // evaluated.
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
    // Text containing a line break is never parsed; Variables::evaluate returns it verbatim.
    if (!expressionText.contains(u'\n') && !expressionText.contains(u'\r'))
        v.expression = Expression::parse(expressionText);
    // insert replaces any entry with the same key, so setExpression and setValue overwrite each
    // other, and so do names that differ only in case.
    vars_.insert(nameKey(name), v);
}

void Variables::setValue(const QString &name, const QVariant &value) {
    Var v;
    v.name = name;
    v.plain = true;
    v.value = value;
    vars_.insert(nameKey(name), v);
}

void Variables::remove(const QString &name) {
    vars_.remove(nameKey(name));
}

QStringList Variables::names() const {
    QStringList out;
    for (const Var &v : vars_)
        out << v.name;
    out.sort(Qt::CaseInsensitive);
    return out;
}

QString Variables::expressionText(const QString &name) const {
    const auto it = vars_.constFind(nameKey(name));
    if (it == vars_.constEnd())
        return QString();
    // A plain value is rendered in the default locale and quoted, so the returned text parses back
    // as a text literal.
    if (it->plain)
        return quoteLiteral(valueText(it->value, QLocale()));
    return it->text;
}

QVariant Variables::evaluate(const QString &name, const EvalContext &ctx, bool *found,
                             ExprError *error) const {
    const auto it = vars_.constFind(nameKey(name));
    *found = it != vars_.constEnd();
    if (!*found)
        return {};
    if (it->plain)
        return it->value;
    // An invalid expression means the text has a line break, is blank (parse refuses empty text),
    // or failed to parse; only the last case is an error.
    if (!it->expression.isValid()) {
        if (it->text.contains(u'\n') || it->text.contains(u'\r'))
            return it->text; // a value with a line break prints as it is
        if (it->text.trimmed().isEmpty())
            return QString();
        *error = it->expression.parseError();
        return {};
    }
    // depth_ counts the evaluations that are still in progress. A chain more than 32 deep is
    // treated as a cycle instead of recursing without end.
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
