/*
 * Turns expression text into an ExprNode tree by recursive descent, with one method per precedence
 * level: or, and, not, comparison, additive, multiplicative, signs and primary. The Parser pulls
 * tokens from the Lexer one at a time into tok_; each method inspects tok_ and calls advance() to
 * consume it. Only the first failure is stored in `error`, and once it is set the methods keep
 * unwinding with null or partial nodes, which parseAll turns into a null result. Nesting is
 * counted by Nested guards against MaxNesting, and a total-pages reference sets usesTotalPages,
 * which parseTree hands back with the error.
 */
#include "reports/engine/ExpressionLexer.h"
#include "reports/engine/ExpressionTree.h"
#include "reports/engine/TurkishText.h"

namespace vc::reports::detail {

namespace {

class Parser {
public:
    // Reading the first token here means tok_ always holds the next unconsumed token before any
    // parse method runs.
    explicit Parser(const QString &s) : lexer_(s) { advance(); }

    NodePtr parseAll() {
        NodePtr n = orExpr();
        // Anything but End after the top level is refused: "a b" parses "a" and then fails at "b".
        if (!failed() && tok_.type != Token::Type::End)
            fail(tok_.pos, QStringLiteral("unexpected '%1'").arg(tokenText()));
        return failed() ? nullptr : n;
    }
    ExprError error;
    bool usesTotalPages = false;

private:
    bool failed() const { return error.isSet(); }
    // Only the first message is kept, so follow-on failures caused by it cannot hide the real
    // cause; returning null lets callers write `return fail(...)`.
    NodePtr fail(int pos, const QString &message) {
        if (!failed())
            error = {message, pos};
        return nullptr;
    }
    void advance() {
        tok_ = lexer_.next();
        // A lexer error becomes the parse failure at that token's position; primary then returns
        // null because failed() is already set.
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
        // Words are compared by nameKey(), so "OR", "Or" and "or" are the same keyword.
        return tok_.type == Token::Type::Ident && nameKey(tok_.text) == QLatin1String(w);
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

    // Nesting of brackets, calls, "not" and signs, counted so that it stays bounded.
    class Nested {
    public:
        // Depth rises on construction and falls on destruction, so it is restored on every return
        // path, including early failures.
        explicit Nested(Parser &p) : p_(p) { ++p_.depth_; }
        ~Nested() { --p_.depth_; }
        Nested(const Nested &) = delete;
        Nested &operator=(const Nested &) = delete;

    private:
        Parser &p_;
    };
    bool tooDeep() {
        // depth_ has already been raised by the caller's Nested guard, so the level MaxNesting + 1
        // is the first refused.
        if (depth_ <= MaxNesting)
            return false;
        fail(tok_.pos, QStringLiteral("ifade çok derin iç içe (en çok %1 düzey); "
                                      "ifadeyi parçalara bölün")
                           .arg(MaxNesting));
        return true;
    }

    // operand (op operand)* as one flat chain; the operand alone when there is no operator.
    template <typename IsOp, typename Operand>
    NodePtr chain(NodePtr first, IsOp isChainOp, Operand operand) {
        // Without an operator no Chain node is made, so a lone operand stays as it is; "a + b - c"
        // gives args [a, b, c] and ops ["+", "-"].
        if (failed() || !isChainOp())
            return first;
        auto n = std::make_shared<ExprNode>();
        n->kind = ExprNode::Kind::Chain;
        n->args.push_back(std::move(first));
        while (!failed() && isChainOp()) {
            // Operator names are stored as nameKey(), so "DIV" and "div" reach the evaluator as
            // one name.
            n->ops.push_back({nameKey(tok_.text), tok_.pos});
            advance();
            n->args.push_back(operand());
        }
        n->pos = n->ops.back().pos; // a failing result is reported at its last operator
        return n;
    }

    NodePtr orExpr() {
        // Every bracket and call argument re-enters here, so this guard is what bounds their
        // nesting.
        Nested nested(*this);
        if (tooDeep())
            return nullptr;
        return chain(
            andExpr(), [this] { return isWord("or"); }, [this] { return andExpr(); });
    }
    NodePtr andExpr() {
        return chain(
            notExpr(), [this] { return isWord("and"); }, [this] { return notExpr(); });
    }
    NodePtr notExpr() {
        if (isWord("not")) {
            Nested nested(*this);
            if (tooDeep())
                return nullptr;
            const int pos = tok_.pos;
            advance();
            // The operand is parsed by notExpr again, so "not not a" nests two Unary nodes, each
            // counted by its own guard.
            return make(ExprNode::Kind::Unary, pos, QStringLiteral("not"), {notExpr()});
        }
        return comparison();
    }
    NodePtr comparison() {
        NodePtr l = additive();
        // At most one comparison is taken, so "a < b < c" leaves the second "<" unparsed and
        // fails; isOp compares whole token text, so "<" never matches a "<=" token.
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
        return chain(
            multiplicative(), [this] { return isOp("+") || isOp("-"); },
            [this] { return multiplicative(); });
    }
    NodePtr multiplicative() {
        return chain(
            unary(), [this] { return isOp("*") || isOp("/") || isWord("div") || isWord("mod"); },
            [this] { return unary(); });
    }
    NodePtr unary() {
        // Signs recurse into unary, so "- -a" is two nested Unary nodes.
        if (isOp("-") || isOp("+")) {
            Nested nested(*this);
            if (tooDeep())
                return nullptr;
            const QString op = tok_.text;
            const int pos = tok_.pos;
            advance();
            return make(ExprNode::Kind::Unary, pos, op, {unary()});
        }
        return primary();
    }

    // Handles a name already known to be an identifier: a data set field, a function call, a page
    // name, a boolean or a variable. Inside <...> (angled) a call is not allowed.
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
        // An empty list "f()" gives no arguments; a trailing comma "f(a,)" fails in orExpr at ")".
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
        const QString lower = nameKey(name); // "IIF", "İİF" and "iif" alike
        // "page" and "page#" both mean the current page.
        if (lower == u"page" || lower == u"page#")
            return make(ExprNode::Kind::Page, pos, name);
        if (lower == u"totalpages" || lower == u"totalpages#") {
            usesTotalPages = true;
            return make(ExprNode::Kind::TotalPages, pos, name);
        }
        if (lower == u"true" || lower == u"false") {
            // The node keeps the default Literal kind, holding a bool.
            auto n = std::make_shared<ExprNode>();
            n->pos = pos;
            n->value = lower == u"true";
            return n;
        }
        // Any other name is a Variable node; nothing here checks that it exists.
        return make(ExprNode::Kind::Variable, pos, name);
    }

    // Only names in this table are accepted, each with its argument range; the node's name is the
    // folded form, so "Copy" and "COPY" give "copy". Example: copy(s, 1) has n = 2 < 3 and fails
    // with "copy takes 3 arguments, not 2".
    NodePtr call(int pos, const QString &name, std::vector<NodePtr> args) {
        struct Fn {
            const char *name;
            int minArgs, maxArgs;
        };
        static const Fn fns[] = {{"iif", 3, 3},        {"trim", 1, 1},   {"uppercase", 1, 1},
                                 {"lowercase", 1, 1},  {"length", 1, 1}, {"copy", 3, 3},
                                 {"formatfloat", 2, 2}};
        const QString lower = nameKey(name); // "IIF", "İİF" and "iif" alike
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
        // After any earlier failure this returns null without recording a second message.
        if (failed())
            return nullptr;
        switch (tok_.type) {
        case Token::Type::Number:
        // Number and String tokens already carry their value from the lexer; it becomes a Literal.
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
                // A missing ")" records the failure but still returns n; parseAll then yields null
                // because failed() is set.
                expectOp(")");
                return n;
            }
            // The angled form reuses reference(true) and then requires the closing ">".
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
    int depth_ = 0;
};

} // namespace

// Both out-pointers are written unconditionally, so callers must pass valid ones; root is null
// whenever error is set.
NodePtr parseTree(const QString &text, ExprError *error, bool *usesTotalPages) {
    Parser p(text);
    NodePtr root = p.parseAll();
    *error = p.error;
    *usesTotalPages = p.usesTotalPages;
    return root;
}

} // namespace vc::reports::detail
