#include "ExpressionTestSupport.h"
#include "expressions/ExpressionFactory.h"
#include "foundation/Exception.h"

#include <gtest/gtest.h>

#include <random>

using namespace qv;
using namespace qv::expr;
using namespace qv::test;

namespace {

const char* const Seeds[] = {
    "And(GT(Close(0), Open(0)), LT(Volume(0), Volume(-1)))",
    "if(GE(Round(Divide(High(-2), Low(-1))), 1), Max(Close(-3), 2.5), Min(Volume(1), 7))",
    "Or(Not(Eq(BToN(LE(c(0), o(0))), 1)), GT(Mult(Sub(h(0), l(0)), 2), Add(v(-1), 1.5e2)))",
    "Choose(true, Integer(2.9), Float(5))",
    "Close(Add(1, Round(-2.5)))",
    "Not(Not(Not(Bool(1))))",
};

const char* const Pieces[] = {
    "Close", "Open", "High", "Low", "Volume", "Add", "Sub", "Mult", "Div", "Max", "Min", "GT", "GE",
    "LE", "LT", "Eq", "And", "Or", "Not", "Round", "BToN", "if", "Float", "I", "B", "true", "false",
    "(", ")", ",", " ", "\n", "\t", "0", "-1", "2", "2147483647", "-2147483648", "99999999999", "1.5",
    ".5", "-0.0", "1e5", "1.0e30", "Foo", "%1", "%@", "%d", "\xc3\xa9", "\xe2\x80\xa8", "(((", ")))",
};

QString randomText(std::mt19937& rng)
{
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<size_t> piece(0, std::size(Pieces) - 1);
    QString text;
    for (int i = length(rng); i > 0; --i) text += QString::fromUtf8(Pieces[piece(rng)]);
    return text;
}

QString mutatedText(std::mt19937& rng)
{
    std::uniform_int_distribution<size_t> seed(0, std::size(Seeds) - 1);
    QString text = QString::fromLatin1(Seeds[seed(rng)]);
    std::uniform_int_distribution<int> edits(1, 4);
    const QString alphabet = QStringLiteral("(),. -+0123456789eEtrufalsTGcov%\n\x00e9");
    for (int n = edits(rng); n > 0; --n) {
        if (text.isEmpty()) break;
        const qsizetype at = std::uniform_int_distribution<qsizetype>(0, text.size() - 1)(rng);
        const QChar c = alphabet[std::uniform_int_distribution<qsizetype>(0, alphabet.size() - 1)(rng)];
        switch (std::uniform_int_distribution<int>(0, 3)(rng)) {
        case 0: text.remove(at, 1); break;
        case 1: text.insert(at, c); break;
        case 2: text[at] = c; break;
        default: text.insert(at, text.mid(at, 8)); break;
        }
    }
    return text;
}

// A well-formed text over random keywords and arguments, most of them of a wrong type.
QString randomTree(std::mt19937& rng, int depth)
{
    struct Keyword { const char* name; int arguments; };
    static const Keyword keywords[] = {
        {"Close", 1}, {"Open", 1}, {"High", 1}, {"Low", 1}, {"Volume", 1}, {"Add", 2}, {"Sub", 2},
        {"Mult", 2}, {"Divide", 2}, {"Max", 2}, {"Min", 2}, {"GT", 2}, {"GE", 2}, {"LE", 2},
        {"LT", 2}, {"Eq", 2}, {"And", 2}, {"Or", 2}, {"Not", 1}, {"Round", 1}, {"BToN", 1}, {"if", 3},
    };
    static const char* const leaves[] = {"0", "1", "-1", "2", "3", "-2", "0.5", "-0.0", "1.0e30",
                                         "true", "false", "I(7)", "F(2)", "B(1)", "2147483647"};
    if (depth == 0 || std::uniform_int_distribution<int>(0, 3)(rng) == 0)
        return QString::fromLatin1(leaves[std::uniform_int_distribution<size_t>(0, std::size(leaves) - 1)(rng)]);
    const Keyword& k = keywords[std::uniform_int_distribution<size_t>(0, std::size(keywords) - 1)(rng)];
    QStringList arguments;
    for (int i = 0; i < k.arguments; ++i) arguments.append(randomTree(rng, depth - 1));
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(k.name), arguments.join(QStringLiteral(", ")));
}

}  // namespace

// Random and mutated texts through the parser, both passes and evaluation: every failure is a
// row or a named exception, never a crash or a sanitizer report.
TEST(Fuzz, ParserAndPassesSurviveArbitraryText)
{
    std::mt19937 rng(20240611);
    const marketdata::PriceDataSet set = makePriceDataSet(12);
    const ExpressionFactory& factory = ExpressionFactory::sharedExpressionFactory();
    int parsed = 0, checked = 0, evaluated = 0;
    for (int i = 0; i < 10000; ++i) {
        const QString text = i % 3 == 0 ? randomText(rng) : i % 3 == 1 ? mutatedText(rng) : randomTree(rng, 6);
        const std::string label = text.toStdString();
        Table failures = Table::failureTable();
        ExpressionPtr e = factory.createExpressionFromString(text, failures);
        if (!e) {
            ASSERT_GE(failures.numberOfRows(), 1) << label;
            ASSERT_LE(failures.numberOfRows(), 2) << label;
            for (const FailureRow& row : failureRows(failures)) ASSERT_FALSE(row.reason.isEmpty()) << label;
            continue;
        }
        ASSERT_EQ(failures.numberOfRows(), 0) << label;
        ++parsed;
        if (!e->validateExpressionTreeTypesWithFailureTable(failures)) {
            ASSERT_EQ(failures.numberOfRows(), 1) << label;
            continue;
        }
        ++checked;
        try {
            EvaluationDictionary noDay;
            const int32_t first = e->firstDayOfRequiredDataForDictionary(noDay);
            const int32_t last = e->lastDayOfRequiredDataForDictionary(noDay);
            const int64_t from = first == TIME_INDEPENDENT ? 0 : std::max<int64_t>(0, -int64_t(first));
            const int64_t to = last == TIME_INDEPENDENT ? 11 : std::min<int64_t>(11, 11 - int64_t(last));
            for (int64_t day = from; day <= to; ++day) {
                EvaluationDictionary d(&set, int32_t(day));
                if (!e->validateExpressionTreeValuesForDictionary(d, failures)) break;
                e->numberValueForDictionary(d);
                ++evaluated;
            }
        } catch (const Exception& ex) {
            // Only the errors a valid tree may raise.
            ASSERT_TRUE(ex.name() == "DivideByZeroError" || ex.name() == "NSRangeException")
                << label << ": " << ex.what();
        }
    }
    // The generators reach every stage.
    EXPECT_GT(parsed, 2000);
    EXPECT_GT(checked, 500);
    EXPECT_GT(evaluated, 1000);
}
