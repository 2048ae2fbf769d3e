/*
 * Tests the expression language used in memo texts. Single expressions are parsed and evaluated
 * against a fixed context, and the tests check both the results and the error messages and
 * positions. Memo text mixes literal text with bracketed expressions, and variables can be stored
 * either as expression text or as plain values. Context implements EvalContext over one MemTable
 * row and a Variables set, and it reports page 2 of 5 and a Turkish locale. Results are compared
 * as the text valueText produces under that locale, so decimals print with a comma.
 */
#include "reports/engine/Expression.h"
#include "reports/engine/MemTable.h"

#include <QTest>

using namespace vc::reports;

namespace {

class Context : public EvalContext {
public:
    // Builds a single-row T_Olcu and moves to it with first(), so field reads see the posted
    // values.
    Context()
        : olcu("T_Olcu", {{"BAZANO", FieldType::String, 30},
                          {"CAMGENISLIK", FieldType::String, 30},
                          {"CAMYUKSEKLIK", FieldType::String, 20},
                          {"SIRANO", FieldType::Integer},
                          {"TUTAR", FieldType::Currency}}) {
        olcu.append();
        olcu.setValue("BAZANO", "1.");
        olcu.setValue("CAMGENISLIK", "780");
        olcu.setValue("CAMYUKSEKLIK", "2450");
        olcu.setValue("SIRANO", 7);
        olcu.setValue("TUTAR", 12.5);
        olcu.post();
        olcu.first();
    }
    // The data set name is matched without regard to case; an unknown data set or field sets
    // *found to false, which the evaluator reports as an unknown field.
    QVariant field(const QString &ds, const QString &f, bool *found) const override {
        *found = ds.compare(olcu.name(), Qt::CaseInsensitive) == 0 && olcu.hasField(f);
        return *found ? olcu.fieldValue(f) : QVariant();
    }
    // Passes this context on, so a variable's expression can read fields and other variables, as
    // the "other variable" row relies on.
    QVariant variable(const QString &name, bool *found, ExprError *error) const override {
        return vars.evaluate(name, *this, found, error);
    }
    int pageNumber() const override { return 2; }
    int totalPages() const override { return 5; }
    QLocale locale() const override { return QLocale(QLocale::Turkish, QLocale::Turkey); }

    MemTable olcu;
    Variables vars;
};

} // namespace

class TstExpression : public QObject {
    Q_OBJECT
private slots:
    void evaluates_data() {
        QTest::addColumn<QString>("expr");
        // The expected text uses Turkish number formatting from the context's locale.
        QTest::addColumn<QString>("result"); // printed text, or "!" + part of the error
        QTest::newRow("field") << "T_Olcu.\"CAMGENISLIK\""
                               << "780";
        QTest::newRow("field angled") << "<T_Olcu.\"BAZANO\">"
                                      << "1.";
        QTest::newRow("field case") << "t_olcu.\"camgenislik\""
                                    << "780";
        QTest::newRow("glass cell")
            << "IIF(T_Olcu.\"CAMYUKSEKLIK\" <> '', T_Olcu.\"CAMGENISLIK\" + ' x ' + "
               "T_Olcu.\"CAMYUKSEKLIK\", '')"
            << "780 x 2450";
        // A doubled apostrophe inside a literal stands for one apostrophe.
        QTest::newRow("quote in literal") << "'Ali''nin Evi'"
                                          << "Ali'nin Evi";
        // #13#10 adds carriage return and line feed between the two adjacent literals.
        QTest::newRow("char codes") << "'KİLİT'#13#10'(HOROZ)'"
                                    << "KİLİT\r\n(HOROZ)";
        // Multiplication and division bind tighter: 1 + 6 - 2 gives 5.
        QTest::newRow("precedence") << "1 + 2 * 3 - 4 / 2"
                                    << "5";
        // -7 div 2 truncates toward zero to -3 and 7 mod 3 is 1, which gives -2.
        QTest::newRow("integer div mod") << "-7 div 2 + 7 mod 3"
                                         << "-2";
        QTest::newRow("decimal") << "2.5 * 3"
                                 << "7,5";
        // Minus turns the text "780" into a number and gives 760, while + with a text operand
        // joins the operands as text, as the next row and the glass cell show.
        QTest::newRow("text number sum") << "T_Olcu.\"CAMGENISLIK\" - 20"
                                         << "760";
        QTest::newRow("text plus number joins") << "'No ' + T_Olcu.\"SIRANO\""
                                                << "No 7";
        // Comparing text with a number compares them as numbers.
        QTest::newRow("numeric compare of text") << "T_Olcu.\"CAMGENISLIK\" > 99"
                                                 << "True";
        QTest::newRow("text compare") << "'abc' < 'abd'"
                                      << "True";
        QTest::newRow("and or not") << "not (1 = 2) and (1 > 2 or 3 >= 3)"
                                    << "True";
        // 12.5 × 2 prints as 25, without decimals.
        QTest::newRow("currency") << "T_Olcu.\"TUTAR\" * 2"
                                  << "25";
        QTest::newRow("pages") << "'Sayfa ' + Page# + ' / ' + TotalPages#"
                               << "Sayfa 2 / 5";
        // 14.5625 rounded to three places gives 14,563, with the half rounded up and a comma from
        // the locale.
        QTest::newRow("format") << "FormatFloat('0.000', 14.5625)"
                                << "14,563";
        // Trim leaves "ı", which UpperCase turns into "I" under Turkish rules; Length gives 3 and
        // Copy from position 2 for 3 characters gives "bcd", so the joined text is "I3bcd".
        QTest::newRow("functions")
            << "UpperCase(Trim('  ı ')) + Length('abc') + Copy('abcdef', 2, 3)"
            << "I3bcd";
        QTest::newRow("unknown field") << "T_Olcu.\"NOPE\""
                                       << "!unknown field T_Olcu.\"NOPE\"";
        QTest::newRow("unknown data set") << "T_Yok.\"A\""
                                          << "!unknown field";
        QTest::newRow("unknown variable") << "Nope + 1"
                                          << "!unknown variable 'Nope'";
        // The second apostrophe closes the literal after "Ali", so "nin" is an unexpected token.
        QTest::newRow("broken quote") << "'Ali'nin Evi'"
                                      << "!unexpected 'nin'";
        QTest::newRow("unterminated") << "'abc"
                                      << "!unterminated";
        QTest::newRow("division by zero") << "1 / 0"
                                          << "!division by zero";
        QTest::newRow("not a number") << "'abc' * 2"
                                      << "!not a number";
        QTest::newRow("bad condition") << "IIF('x', 1, 2)"
                                       << "!not true or false";
        QTest::newRow("wrong arguments") << "IIF(1 = 1, 2)"
                                         << "!takes 3 arguments";
        QTest::newRow("unknown function") << "Foo(1)"
                                          << "!unknown function";
        QTest::newRow("trailing") << "1 2"
                                  << "!unexpected '2'";
        QTest::newRow("empty") << "  "
                               << "!empty";
    }

    // A result starting with "!" means an error is expected: the message must contain the rest of
    // it, and the position must lie within the expression text; on failure the printed value is
    // shown.
    void evaluates() {
        QFETCH(QString, expr);
        QFETCH(QString, result);
        Context ctx;
        const Expression e = Expression::parse(expr);
        ExprError error;
        const QVariant v = e.evaluate(ctx, &error);
        if (result.startsWith(u'!')) {
            QVERIFY2(error.isSet(), qPrintable(valueText(v, ctx.locale())));
            QVERIFY2(error.message.contains(result.mid(1)), qPrintable(error.message));
            QVERIFY(error.position >= 0 && error.position <= expr.size());
        } else {
            QVERIFY2(!error.isSet(), qPrintable(error.message));
            QCOMPARE(valueText(v, ctx.locale()), result);
        }
    }

    // Expression error positions count from zero: "Nope" starts at 4, and the missing ")" is
    // reported at 6, the end of "(1 + 2".
    void errorPositionPointsAtTheFault() {
        Context ctx;
        ExprError error;
        Expression::parse("1 + Nope").evaluate(ctx, &error);
        QCOMPARE(error.position, 4);
        Expression::parse("(1 + 2").evaluate(ctx, &error);
        QCOMPARE(error.position, 6);
    }

    void memoTextMixesLiteralsExpressionsAndErrors() {
        Context ctx;
        // The "]" inside the quoted literal 'a]b' does not close the bracket.
        const MemoText ok(QStringLiteral("No [T_Olcu.\"SIRANO\"]: [IIF(1 > 0, 'a]b', '')]"));
        QCOMPARE(ok.evaluate(ctx, "Memo1"), QStringLiteral("No 7: a]b"));
        // A failing bracket is replaced by a marker with the memo name and a position, while the
        // text around it is kept. 30 is the one-based column of "]", where the missing operand was
        // expected. "a [b" reports 3, the column of its unclosed "[".
        const MemoText bad(QStringLiteral("Cam: [T_Olcu.\"CAMGENISLIK\" * ] m"));
        const QString text = bad.evaluate(ctx, "Memo7");
        QVERIFY2(text.startsWith("Cam: [HATA Memo7, konum 30:"), qPrintable(text));
        QVERIFY(text.endsWith(" m"));
        const MemoText open(QStringLiteral("a [b"));
        QVERIFY(open.evaluate(ctx, "Memo2").contains("HATA Memo2, konum 3"));
        // usesTotalPages reports whether any bracket refers to TotalPages#.
        QVERIFY(MemoText("[Page#] / [TotalPages#]").usesTotalPages());
        QVERIFY(!MemoText("[Page#]").usesTotalPages());
    }

    void variablesAsExpressionTextAndPlainValues_data() {
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("printed");
        QTest::newRow("quoted literal") << false << "'14,563'"
                                        << "14,563";
        QTest::newRow("empty literal") << false << "''"
                                       << "";
        // This value is not valid expression syntax, yet it prints unchanged, so text with a line
        // break is taken as plain text.
        QTest::newRow("line break prints as text") << false << "2450mm\r\n3 Adet"
                                                   << "2450mm\r\n3 Adet";
        QTest::newRow("expression") << false << "T_Olcu.\"SIRANO\" + 1"
                                    << "8";
        // Kulp is defined by the test method below, so one variable can use another.
        QTest::newRow("other variable") << false << "Kulp + '!'"
                                        << "(HOROZ KULP)!";
        QTest::newRow("plain apostrophe") << true << "Ali'nin Evi"
                                          << "Ali'nin Evi";
        QTest::newRow("plain brackets") << true << "[not an expression]"
                                        << "[not an expression]";
        // quoteLiteral wraps the text so that evaluating it gives the same text back, apostrophe
        // included.
        QTest::newRow("quoteLiteral apostrophe")
            << false << quoteLiteral("Ali'nin Evi") << "Ali'nin Evi";
    }

    void variablesAsExpressionTextAndPlainValues() {
        QFETCH(bool, plain);
        QFETCH(QString, value);
        QFETCH(QString, printed);
        Context ctx;
        ctx.vars.setExpression("Kulp", "'(HOROZ KULP)'");
        if (plain)
            ctx.vars.setValue("Unvani", value);
        else
            ctx.vars.setExpression("Unvani", value);
        QCOMPARE(MemoText("[Unvani]").evaluate(ctx, "Memo1"), printed);
        // Variable names match in any case.
        QCOMPARE(MemoText("[unvani]").evaluate(ctx, "Memo1"), printed); // any case
    }

    // A variable whose expression fails gives a marker at column 2, where the name starts in
    // "[Unvani]". Variables A and B that refer to each other are reported as referring to
    // themselves instead of being evaluated without end.
    void brokenVariablesShowAnErrorNeverCrash() {
        Context ctx;
        ctx.vars.setExpression("Unvani", "'Ali'nin Evi'");
        QVERIFY(MemoText("[Unvani]")
                    .evaluate(ctx, "Memo3")
                    .startsWith("[HATA Memo3, konum 2: "
                                "variable 'Unvani'"));
        ctx.vars.setExpression("A", "B");
        ctx.vars.setExpression("B", "A");
        QVERIFY(MemoText("[A]").evaluate(ctx, "Memo4").contains("refers to itself"));
    }
};

// No GUI objects are used, so no QApplication is created.
QTEST_GUILESS_MAIN(TstExpression)
#include "tst_expression.moc"
