// The parsed form of an expression, shared by the parser (ExpressionParser.cpp), the
// evaluator (ExpressionEval.cpp) and Expression itself. Not for use outside the engine.
#pragma once

#include "reports/engine/Expression.h"

#include <QString>
#include <QVariant>
#include <memory>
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

namespace detail {

using NodePtr = std::shared_ptr<const ExprNode>;

// The tree of `text`; null with `error` set when the text is no expression.
NodePtr parseTree(const QString &text, ExprError *error, bool *usesTotalPages);
// The value of a tree; `error` set (and an invalid value) when it cannot be computed.
QVariant evaluateTree(const ExprNode &root, const EvalContext &ctx, ExprError *error);

} // namespace detail

} // namespace vc::reports
