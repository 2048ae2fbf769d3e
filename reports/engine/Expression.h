// The expression language of memo texts, variables and before-print rules.
//
//   T_Olcu."BAZAOLCU"    field of the current row of a data set (also <T_Olcu."BAZAOLCU">)
//   SistemM2             a report variable (also <SistemM2>)
//   'Ali''nin Evi'       text literal, '' for a quote; #13#10 character codes join literals
//   12, 2.5              numbers
//   + - * / div mod      arithmetic; + joins texts when either side is a text
//   = <> < > <= >=       comparisons; and, or, not
//   IIF(c, a, b), Trim, UpperCase, LowerCase, Length, Copy, FormatFloat
//   Page, Page#, TotalPages, TotalPages#
//
// Names of data sets, fields, variables and functions and the words and, or, not, div, mod
// are matched without regard to case (Turkish-aware, see nameKey()); UpperCase and LowerCase
// follow Turkish rules. Brackets, calls, "not" and signs nest at most 256 deep; whole-number
// arithmetic that leaves the 64-bit range is an error, never a wrapped or crashing result.
//
// An expression is parsed once and evaluated many times; errors never throw, they come back
// as an ExprError (a message and the position in the expression text), which a memo prints
// in place as "[HATA memo, konum n: message]" while the rest of the report still prints.
#pragma once

#include "reports/engine/TurkishText.h"

#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>
#include <memory>

namespace vc::reports {

struct ExprError {
    QString message;
    int position = 0; // 0-based offset into the expression text
    bool isSet() const { return !message.isEmpty(); }
};

class EvalContext {
public:
    virtual ~EvalContext() = default;
    // `found` false when the data set or the field does not exist.
    virtual QVariant field(const QString &dataSet, const QString &field, bool *found) const = 0;
    // `found` false when no such variable; `error` set when its own expression fails.
    virtual QVariant variable(const QString &name, bool *found, ExprError *error) const = 0;
    virtual int pageNumber() const { return 1; }
    virtual int totalPages() const { return 1; }
    virtual QLocale locale() const { return QLocale(); }
};

struct ExprNode;

class Expression {
public:
    Expression() = default;
    static Expression parse(const QString &text);

    bool isValid() const { return root_ != nullptr; }
    const ExprError &parseError() const { return parseError_; }
    const QString &text() const { return text_; }
    bool usesTotalPages() const { return usesTotalPages_; }

    QVariant evaluate(const EvalContext &ctx, ExprError *error) const;

private:
    QString text_;
    std::shared_ptr<const ExprNode> root_;
    ExprError parseError_;
    bool usesTotalPages_ = false;
};

// Text of a value as it prints: numbers without needless decimals, in the locale.
QString valueText(const QVariant &value, const QLocale &locale);
// Boolean value of a condition; false and an error for values that are no condition.
bool valueTruth(const QVariant &value, bool *ok);

// A text as a literal of the expression language: quoteLiteral("Ali'nin") == "'Ali''nin'".
QString quoteLiteral(const QString &text);

// The text of a memo: plain text with [expressions], compiled once.
class MemoText {
public:
    MemoText() = default;
    explicit MemoText(const QString &text);

    bool hasExpressions() const { return hasExpressions_; }
    bool usesTotalPages() const { return usesTotalPages_; }
    // Failing expressions print as an error naming the memo and the 1-based position in its
    // text; the rest of the memo still prints.
    QString evaluate(const EvalContext &ctx, const QString &memoName) const;

private:
    struct Segment {
        QString literal;
        Expression expression;
        int offset = -1; // offset of the expression in the memo text; -1 for a literal
        ExprError error; // set when the bracket could not even be split off
    };
    QList<Segment> segments_;
    bool hasExpressions_ = false;
    bool usesTotalPages_ = false;
};

QString memoErrorText(const QString &memoName, int position, const QString &message);

// Report variables: each one either expression text (a one-line value is evaluated as an
// expression, a value holding a line break prints as it is) or a plain value that prints as
// given. Names are case-insensitive.
class Variables {
public:
    void setExpression(const QString &name, const QString &expressionText);
    void setValue(const QString &name, const QVariant &value);
    void remove(const QString &name);
    void clear() { vars_.clear(); }
    bool contains(const QString &name) const { return vars_.contains(nameKey(name)); }
    QStringList names() const;
    // The expression text the variable holds (a plain value as a quoted literal).
    QString expressionText(const QString &name) const;

    QVariant evaluate(const QString &name, const EvalContext &ctx, bool *found,
                      ExprError *error) const;

private:
    struct Var {
        QString name;
        bool plain = false;
        QVariant value;
        QString text;
        Expression expression;
    };
    QHash<QString, Var> vars_;
    mutable int depth_ = 0;
};

} // namespace vc::reports
