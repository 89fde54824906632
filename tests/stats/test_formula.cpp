/*
 * Checks the formula evaluator through EvaluateFormula: tables of expected values and error flags
 * for the grammar and the functions, the nesting-depth limit, the reset of the error flag, and the
 * texts written to the debug log. FormulaTest builds on test::EngineTest. For logging tests it
 * turns on DebugWindowOn and FormulaErrorLogging before evaluating, then reads DebugLogLines back
 * with their time stamps removed. The log expectations depend on that order: the flags must be set
 * before EvaluateFormula runs.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/FData.h"
#include "stats/FMath.h"
#include "testutil.h"

namespace quorlet {
namespace {

class FormulaTest : public test::EngineTest {
  protected:
    // Debug-log texts without their time stamps, oldest first.
    static std::vector<std::string> LoggedTexts() {
        std::vector<std::string> texts;
        // DebugLogLines is walked from its end so that the result lists the oldest text first.
        // Each line loses everything up to and including its first space; a line without a space
        // is kept whole.
        for (auto it = DebugLogLines.rbegin(); it != DebugLogLines.rend(); ++it) {
            const auto blank = it->find(' ');
            texts.push_back(blank == std::string::npos ? *it : it->substr(blank + 1));
        }
        return texts;
    }
    // Both flags are needed: ErrorsAreSilentWithoutErrorLogging shows that DebugWindowOn alone
    // logs no error text.
    static void LogErrors() {
        DebugWindowOn = 1;
        FormulaErrorLogging = 1;
    }
};

// value is the expected result and error is whether FormulaEvalError must be set afterwards. A
// formula can return a partial value and still set the error, as with "2+=", which gives 2.
struct TFormulaCase {
    const char* formula;
    long double value;
    bool error;
};
// Lets gtest name a failing parameter by its quoted formula instead of dumping the struct's bytes.
void PrintTo(const TFormulaCase& c, std::ostream* os) {
    *os << '"' << c.formula << '"';
}

class FormulaValueTest : public FormulaTest, public ::testing::WithParamInterface<TFormulaCase> {};

TEST_P(FormulaValueTest, YieldsValueAndErrorFlag) {
    const TFormulaCase& c = GetParam();
    const long double value = EvaluateFormula(c.formula);
    // An infinite expectation is compared exactly, because EXPECT_NEAR would subtract infinity
    // from infinity and get NaN.
    if (std::isinf(c.value))
        EXPECT_EQ(value, c.value);
    else
        EXPECT_NEAR(static_cast<double>(value), static_cast<double>(c.value), 1e-12);
    EXPECT_EQ(FormulaEvalError != 0, c.error);
}

const long double kInf = std::numeric_limits<long double>::infinity();

// The "=" ends the formula and anything after it is ignored. "12.5.3=" stops after 12.5, a unary
// "+" or a leading "." is an error, and an error in a later term keeps the value already summed
// ("5+(1/0)=" gives 5).
INSTANTIATE_TEST_SUITE_P(
    Grammar, FormulaValueTest,
    ::testing::Values(
        TFormulaCase{"", 0, false}, TFormulaCase{"=", 0, true}, TFormulaCase{"7=", 7, false},
        TFormulaCase{"2+3*4=", 14, false}, TFormulaCase{"2-3-4=", -5, false},
        TFormulaCase{"8/4/2=", 1, false}, TFormulaCase{"(2+3)*4=", 20, false}, TFormulaCase{"--5=", 5, false},
        TFormulaCase{"---5=", -5, false}, TFormulaCase{"2*-3=", -6, false},
        TFormulaCase{"-(2+3)=", -5, false}, TFormulaCase{"+5=", 0, true}, TFormulaCase{"[-2]=", -3, false},
        TFormulaCase{"[2.9]=", 2, false}, TFormulaCase{"[2.7]=", 2, false},
        TFormulaCase{"[-2.5]=", -3, false}, TFormulaCase{"[0]=", 0, false},
        TFormulaCase{"[-0.5]=", -1, false}, TFormulaCase{"12.5.3=", 12.5L, false},
        TFormulaCase{"1e3=", 1000, false}, TFormulaCase{"2.5e-1=", 0.25L, false},
        TFormulaCase{"2E=", 2, false}, TFormulaCase{"2E+=", 2, false}, TFormulaCase{"3.=", 3, false},
        TFormulaCase{".5=", 0, true},
        // Not a hexadecimal number: "0" and the rest is ignored.
        TFormulaCase{"0x10=", 0, false}, TFormulaCase{"1e99999=", kInf, false},
        TFormulaCase{"1e-99999=", 0, false}, TFormulaCase{"5 =", 5, false}, TFormulaCase{"2+=", 2, true},
        TFormulaCase{"2+#=", 2, true}, TFormulaCase{"(1+2=", 0, true}, TFormulaCase{"[1.5=", 0, true},
        TFormulaCase{"1/0=", 0, true}, TFormulaCase{"5+(1/0)=", 5, true}, TFormulaCase{"1/0+7=", 0, true},
        TFormulaCase{"3*(2-2)=", 0, false}, TFormulaCase{"1/(2-2)=", 0, true}));

// Function names match in any case ("max", "MaX"), and arguments are separated by "," only. FAKT
// truncates its argument (4.9 gives 24), gives 1 for a negative one and overflows to infinity from
// 1755, but an argument of 1e30 is an error. SUM(from, to, term) needs from <= to and at most
// 100000 indices: 1..100000 passes and 1..100001 fails.
INSTANTIATE_TEST_SUITE_P(
    Functions, FormulaValueTest,
    ::testing::Values(
        TFormulaCase{"INC(1)=", 2, false}, TFormulaCase{"DEC(1)=", 0, false},
        TFormulaCase{"SQR(3)=", 9, false}, TFormulaCase{"SQRT(16)=", 4, false},
        TFormulaCase{"COS(0)=", 1, false}, TFormulaCase{"SIN(0)=", 0, false},
        TFormulaCase{"TG(0)=", 0, false}, TFormulaCase{"CTG(1)=", 1 / std::tan(1.0L), false},
        TFormulaCase{"ARCCOS(1)=", 0, false}, TFormulaCase{"ARCSIN(1)=", std::asin(1.0L), false},
        TFormulaCase{"ARCTG(1)=", std::atan(1.0L), false}, TFormulaCase{"EXP(0)=", 1, false},
        TFormulaCase{"LN(E)=", 1, false}, TFormulaCase{"LG(1000)=", 3, false},
        TFormulaCase{"LOG(2,8)=", 3, false}, TFormulaCase{"POWER(2,10)=", 1024, false},
        TFormulaCase{"FAKT(4.9)=", 24, false}, TFormulaCase{"FAKT(-3)=", 1, false},
        TFormulaCase{"FAKT(1)=", 1, false}, TFormulaCase{"FAKT(2000)=", kInf, false},
        TFormulaCase{"FAKT(1e30)=", 0, true}, TFormulaCase{"FAKT(1e99999)=", 0, true},
        TFormulaCase{"FAKT(SQRT(-1))=", 0, true}, TFormulaCase{"FAKT(1754)/FAKT(1753)=", 1754, false},
        TFormulaCase{"FAKT(1755)=", kInf, false}, TFormulaCase{"SGN(-3)=", -1, false},
        TFormulaCase{"SGN(0)=", 0, false}, TFormulaCase{"SGN(2)=", 1, false},
        TFormulaCase{"max(1,7,3)=", 7, false}, TFormulaCase{"MIN(4)=", 4, false},
        TFormulaCase{"MIN(4,-1,2)=", -1, false}, TFormulaCase{"MaX(2)+1=", 3, false},
        TFormulaCase{"MAX()=", 0, true}, TFormulaCase{"SUM(1,3,2)=", 6, false},
        TFormulaCase{"SUM(3,1,2)=", 0, true}, TFormulaCase{"SUM(2.9,3.1,5)=", 10, false},
        TFormulaCase{"SUM(1,100000,1)=", 100000, false}, TFormulaCase{"SUM(1,100001,1)=", 0, true},
        TFormulaCase{"SUM(1,1e300,1)=", 0, true}, TFormulaCase{"SUM(-1e19,1,1)=", 0, true},
        TFormulaCase{"SUM(SQRT(-1),1,1)=", 0, true}, TFormulaCase{"SUM(1,3,1/0)=", 0, true},
        TFormulaCase{"SUM(1,1,1/0)=", 0, true}, TFormulaCase{"LOG(2;8)=", 0, true},
        TFormulaCase{"POWER(2)=", 0, true}, TFormulaCase{"SUM(1,2)=", 0, true},
        TFormulaCase{"INC(1=", 0, true}, TFormulaCase{"FOO=", 0, true}, TFormulaCase{"FOO(1)=", 0, true},
        TFormulaCase{"E(1)=", 0, true}, TFormulaCase{"TIME_X=", 0, false},
        TFormulaCase{"1+FOO+2=", 1, true}));

// Repeated addition, not multiplication: the loop's own rounding is part of the result.
TEST_F(FormulaTest, SumAddsTheTermOnceForEveryIndex) {
    // The expected value is built by ten additions of 0.1L, so an exact comparison holds only if
    // SUM also adds the term repeatedly.
    long double expected = 0;
    for (int i = 0; i < 10; ++i)
        expected += 0.1L;
    EXPECT_EQ(EvaluateFormula("SUM(1,10,0.1)="), expected);
}

// For example, Nested(2, "(", ")") gives "((1))=".
std::string Nested(int levels, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += open;
    text += "1";
    for (int i = 0; i < levels; ++i)
        text += close;
    return text + "=";
}

TEST_F(FormulaTest, DepthErrorAt255NestingLevels) {
    const struct {
        const char* open;
        const char* close;
    } kinds[] = {{"(", ")"}, {"[", "]"}, {"INC(", ")"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.open);
        // With 254 levels the value is nonzero and no error is set; for "INC(" it is 1 plus 254,
        // that is 255.
        EXPECT_NE(EvaluateFormula(Nested(254, k.open, k.close)), 0);
        EXPECT_FALSE(FormulaEvalError);
        // One more level trips the depth limit: the result is 0 and the error flag is set.
        EXPECT_EQ(EvaluateFormula(Nested(255, k.open, k.close)), 0);
        EXPECT_TRUE(FormulaEvalError);
    }
}

TEST_F(FormulaTest, LongRunsOfSignsAndNestingEndWithoutCrash) {
    // Unary minus signs go past the nesting limit: 200000 of them, an even count, leave 4. The
    // same number of "(" hits the depth error instead.
    EXPECT_EQ(EvaluateFormula(std::string(200000, '-') + "4="), 4);
    EXPECT_EQ(EvaluateFormula(std::string(200000, '(') + "4="), 0);
    EXPECT_TRUE(FormulaEvalError);
    // A run of 100000 digits overflows to infinity rather than raising an error.
    EXPECT_EQ(EvaluateFormula(std::string(100000, '1') + "="), kInf);
}

TEST_F(FormulaTest, NextEvaluationClearsTheErrorFlag) {
    // Each call clears FormulaEvalError first, so an error never carries over to the next
    // evaluation.
    EvaluateFormula("1/0=");
    ASSERT_TRUE(FormulaEvalError);
    EXPECT_EQ(EvaluateFormula("2="), 2);
    EXPECT_FALSE(FormulaEvalError);
}

struct TErrorLogCase {
    const char* formula;
    const char* firstLine;
};
void PrintTo(const TErrorLogCase& c, std::ostream* os) {
    *os << '"' << c.formula << '"';
}

class FormulaErrorLogTest : public FormulaTest, public ::testing::WithParamInterface<TErrorLogCase> {};

TEST_P(FormulaErrorLogTest, LogsTheErrorText) {
    LogErrors();
    EvaluateFormula(GetParam().formula);
    const auto texts = LoggedTexts();
    ASSERT_FALSE(texts.empty());
    // Only the oldest logged text is checked. Messages about an unknown name show it in upper case
    // ("foo" becomes FOO), and the FAKT and unknown-function messages carry no position.
    EXPECT_EQ(texts.front(), std::string("#counters_formula_error: ") + GetParam().firstLine);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, FormulaErrorLogTest,
    ::testing::Values(TErrorLogCase{"1/0=", "division by 0. pos=3"},
                      TErrorLogCase{"(1=", "waiting ')'. pos=2"}, TErrorLogCase{"[1=", "waiting ']'. pos=2"},
                      TErrorLogCase{"2+#=", "illegal character \"#\". pos=3"},
                      TErrorLogCase{"LOG(2;8)=", "waiting ','. pos=6"},
                      TErrorLogCase{"SUM(3,1,2)=", "upper bound must be larger than bottom. pos=9"},
                      TErrorLogCase{"SUM(1,1e9,2)=", "bounds out of range. pos=11"},
                      TErrorLogCase{"FAKT(1e30)=", "factorial argument out of range"},
                      TErrorLogCase{"foo(1)=", "unknown function FOO"},
                      TErrorLogCase{"INC(1=", "waiting ')'. pos=6"},
                      TErrorLogCase{"Foo1=", "invalid operator FOO1"}));

TEST_F(FormulaTest, DepthErrorLogsThePosition) {
    LogErrors();
    EvaluateFormula(Nested(255, "(", ")"));
    const auto texts = LoggedTexts();
    ASSERT_FALSE(texts.empty());
    // The text speaks of 1000 iterations even though the limit reached here is 255 levels of
    // nesting. The position reported is 255.
    EXPECT_EQ(texts.front(), "#counters_formula_error: 1000 iterations done. cycle detected. pos=255");
}

TEST_F(FormulaTest, RulesAfterAnErrorReportTheClosingStack) {
    LogErrors();
    // After an error, each enclosing rule that unwinds logs one "handled: closing stack" line;
    // here that is the "+" rule, once.
    EXPECT_EQ(EvaluateFormula("1/0+2="), 0);
    EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"#counters_formula_error: division by 0. pos=3",
                                                       "#counters_formula_error handled: closing stack"}));
}

// Each later parse of the summed term stops at once and reports it; the ")" is then looked for
// where the term began.
TEST_F(FormulaTest, SumAfterAnErrorClosesTheStackOncePerRemainingIndex) {
    LogErrors();
    EXPECT_EQ(EvaluateFormula("SUM(1,3,1/0)="), 0);
    // The indices 1 to 3 give one division error for index 1 and one closing-stack line for each
    // of indices 2 and 3.
    EXPECT_EQ(LoggedTexts(), (std::vector<std::string>{"#counters_formula_error: division by 0. pos=11",
                                                       "#counters_formula_error handled: closing stack",
                                                       "#counters_formula_error handled: closing stack",
                                                       "#counters_formula_error: waiting ')'. pos=9"}));
}

// A bound error left the function before its ")" was looked for: the second line was missing, and
// a ")" that stood there was left for the rules above.
TEST_F(FormulaTest, SumWithABoundErrorStillLooksForItsClosingParenthesis) {
    const std::string e = "#counters_formula_error: ";
    const struct {
        const char* formula;
        std::vector<std::string> lines;
    } cases[] = {
        {"SUM(3,1,2)=", {e + "upper bound must be larger than bottom. pos=9", e + "waiting ')'. pos=9"}},
        {"SUM(1,1e9,2)=", {e + "bounds out of range. pos=11", e + "waiting ')'. pos=11"}},
        {"SUM(3,1,)+5=",
         {e + "upper bound must be larger than bottom. pos=9",
          "#counters_formula_error handled: closing stack"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // All cases share one test, so the log is emptied and logging is switched on again before
        // each evaluation.
        DebugLogLines.clear();
        LogErrors();
        EXPECT_EQ(EvaluateFormula(c.formula), 0);
        EXPECT_TRUE(FormulaEvalError);
        // In the third case the ")" stands right after the bounds and is found. That leaves only
        // the "+" rule to log a closing-stack line, instead of a "waiting ')'" error.
        EXPECT_EQ(LoggedTexts(), c.lines);
    }
}

TEST_F(FormulaTest, ErrorsAreSilentWithoutErrorLogging) {
    DebugWindowOn = 1;
    EvaluateFormula("1/0+FOO=");
    EXPECT_TRUE(FormulaEvalError);
    EXPECT_TRUE(DebugLogLines.empty());
}

TEST_F(FormulaTest, DebugModeLogsEachNewDeepestNesting) {
    DebugWindowOn = 1;
    // DebugModeFlag logs "math_max_deep = n" each time an evaluation reaches a nesting deeper than
    // any seen before. "((1))=" reaches depth 3: the top level plus two parentheses.
    DebugModeFlag = 1;
    EvaluateFormula("((1))=");
    EXPECT_EQ(FormulaMaxDepth, 3);
    EXPECT_EQ(LoggedTexts(),
              (std::vector<std::string>{"math_max_deep = 1", "math_max_deep = 2", "math_max_deep = 3"}));
    EvaluateFormula("(1)=");
    // FormulaMaxDepth is kept between evaluations, so the shallower "(1)=" logs nothing new and
    // the log still holds three lines.
    EXPECT_EQ(FormulaMaxDepth, 3);
    EXPECT_EQ(LoggedTexts().size(), 3u);
}

} // namespace
} // namespace quorlet
