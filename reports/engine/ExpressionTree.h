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
    // Chain: operands joined left to right by operators of one level (a + b - c, a and b),
    // kept flat so that a long sum is no deep tree.
    enum class Kind { Literal, Field, Variable, Page, TotalPages, Unary, Binary, Chain, Call };
    struct ChainOp {
        QString name;
        int pos = 0;
    };
    Kind kind = Kind::Literal;
    int pos = 0;
    QVariant value; // literal
    QString name;   // data set, variable, operator or function name
    QString field;  // field name
    std::vector<std::shared_ptr<const ExprNode>> args;
    std::vector<ChainOp> ops; // Chain: the operator between args[i] and args[i + 1]
};

namespace detail {

// Brackets, function calls, "not" and signs nest at most this deep; deeper texts are refused
// rather than parsed and evaluated by ever deeper recursion.
constexpr int MaxNesting = 256;

using NodePtr = std::shared_ptr<const ExprNode>;

// The tree of `text`; null with `error` set when the text is no expression.
NodePtr parseTree(const QString &text, ExprError *error, bool *usesTotalPages);
// The value of a tree; `error` set (and an invalid value) when it cannot be computed.
QVariant evaluateTree(const ExprNode &root, const EvalContext &ctx, ExprError *error);

} // namespace detail

} // namespace vc::reports
