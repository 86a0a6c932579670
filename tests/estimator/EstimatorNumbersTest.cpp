/*
 * Runs one table of texts through numberTextOf, which names the kind of a text, and through
 * numberOf in its UTF-16 and Latin-1 forms. The kind and the optional value must agree: a value
 * exists exactly when the kind is Number. A new row is therefore checked against all three calls
 * at once.
 */
#include "estimator/EstimatorNumbers.h"
#include "EstimatorTestSupport.h"

#include <gtest/gtest.h>

using namespace zeph;

// Which texts are a number, and that the number is the one TextToNumber reads: a text that holds
// no number, more than a number, or a number past a single's range is told apart.
TEST(EstimatorNumbers, TextsThatHoldNoNumberAreToldFromZero)
{
    // Range counts only upwards: 1e-50 is below the smallest single and still a Number, while 1e39
    // is past the largest, about 3.4e38, and is TooLarge. Blanks inside a text are allowed, as in
    // "1e 5", but trailing letters are not.
    const struct {
        const char *text;
        NumberText kind;
    } cases[] = {
        {"0.000", NumberText::Number},      {"-0", NumberText::Number},         {"2,5", NumberText::Number},
        {" 1 000 ", NumberText::Number},    {"12abc", NumberText::NotANumber},      {"+.5", NumberText::Number},
        {"1E+09", NumberText::Number},      {"1d3", NumberText::Number},        {"&H1F", NumberText::Number},
        {"&o17", NumberText::Number},       {"1e-99", NumberText::Number},      {"1e-50", NumberText::Number},
        {"3.4e38", NumberText::Number},     {"", NumberText::NotANumber},       {"  ", NumberText::NotANumber},
        {"abc", NumberText::NotANumber},    {"-", NumberText::NotANumber},      {".", NumberText::NotANumber},
        {",", NumberText::NotANumber},      {"&Q1", NumberText::NotANumber},    {"&H", NumberText::NotANumber},
        {"e5", NumberText::NotANumber},     {"1e39", NumberText::TooLarge},     {"-1e99", NumberText::TooLarge},
        {"2OO", NumberText::NotANumber},    {"1,000.5", NumberText::NotANumber}, {"1.5 Ghz", NumberText::NotANumber},
        {"1e", NumberText::NotANumber},     {"&H1FZ", NumberText::NotANumber},  {"1e 5", NumberText::Number},
        {"1e999", NumberText::TooLarge},    {"&HFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", NumberText::TooLarge},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberTextOf(text), c.kind);
        const std::optional<float> n = numberOf(QStringView(text));
        const std::optional<float> latin = numberOf(QLatin1StringView(c.text));
        EXPECT_EQ(n.has_value(), c.kind == NumberText::Number);
        // Two empty optionals compare equal, so this also holds for texts without a number.
        EXPECT_EQ(latin, n);
        if (n)
            EXPECT_EQ(*n, vantrel::TextToNumber(text));
    }
}
