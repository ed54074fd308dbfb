/*
 * Compares the HTML made for an expression kind with text written out by hand. The fixture's
 * page() fills a small marker template, whose marks such as [N] and [P] show where each text went,
 * so a whole page can be checked as one string. The last tests turn to the application's own
 * template, first for its placeholders and then for the kinds the factory lists. A kind that
 * cannot be described, or a template that is not there, has to raise a qv::Exception instead of
 * giving a page.
 */
#include "LibraryTestKinds.h"
#include "app/ExpressionInfoPage.h"

#include "expressions/BooleanConstant.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/ExpressionKindRegistry.h"
#include "expressions/FloatConstant.h"
#include "expressions/IntegerConstant.h"
#include "expressions/SumOperator.h"
#include "foundation/Exception.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::app::ExpressionInfoPage;

namespace {

// Ends without a newline, unlike the rows that follow it. Pages are compared character by
// character, so the difference counts.
const QString ArgumentHeader = QStringLiteral(
    "<tr><td><h5>Index</h5></td><td><h5>Name</h5></td><td><h5>Numeric Type</h5></td><td><h5>Time dependence</h5>"
    "</td><td><h5>Allowed Range</h5></td><td><h5>Description</h5></td></tr>");
const QString RelationshipHeader =
    QStringLiteral("<tr><td><h5>Parameter Indexes</h5></td><td><h5>Description of Relationship</h5></td></tr>");
// Takes the place of both the header and the rows when a kind has no relationships.
const QString NotApplicableRow = QStringLiteral("<tr><td><p>Not Applicable.</p></td></tr>\n");

// The cells go in as they are, so a test with special characters has to pass them already escaped.
// A newline stands between two cells as well as after the row.
QString row(const QStringList& cells)
{
    return QStringLiteral("<tr><td><p>") + cells.join(QStringLiteral("</p></td>\n<td><p>")) +
           QStringLiteral("</p></td></tr>\n");
}

class ExpressionInfoPageTest : public ::testing::Test {
protected:
    // When an ASSERT fails here, gtest skips the test's body, so no test runs with an empty
    // template path.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        markerTemplate = qv::test::writeMarkerTemplate(folder.path());
        ASSERT_FALSE(markerTemplate.isEmpty());
    }
    QString page(const qv::expr::ExpressionKind& kind) const
    {
        return ExpressionInfoPage(&kind, markerTemplate).htmlString();
    }

    // Deletes the folder and the template in it when the fixture goes, so markerTemplate is good
    // for one test only.
    QTemporaryDir folder;
    QString markerTemplate;
};

TEST_F(ExpressionInfoPageTest, BuiltInKindFillsEveryPlaceholder)
{
    // Sum: three arguments, the second constant with a range, no relationship.
    const QString expected =
        QStringLiteral("[N]Sum[L]Adds together the values of the subject expression over the range of days stipulated."
                       "[C]Range Operator.[K]Sum.[P]") +
        ArgumentHeader +
        row({"1", "Subject expression", "Float", "Variable", "All", "Expression that is subject to the operation."}) +
        row({"2", "Range of days", "Integer", "Constant", "2 to 100000", "Range of days used in the evaluation."}) +
        row({"3", "Day index", "Integer", "Constant", "All", "Day index for which the expression is generated."}) +
        QStringLiteral("[R]") + NotApplicableRow + QStringLiteral("[N2]Sum");
    EXPECT_EQ(page(qv::expr::SumOperator::staticKind()), expected);

    // A built-in relationship: the oscillator's slow period (third argument) is at least its fast one.
    const qv::expr::ExpressionKind* oscillator =
        qv::expr::ExpressionKindRegistry::shared().kindNamed(QStringLiteral("AbsolutePriceOscillator"));
    // The pointer is dereferenced next, so a missing kind has to end the test here.
    ASSERT_NE(oscillator, nullptr);
    // Only the tail from [R] on is compared. Indexes are printed from 1 and in the order of the
    // comparison, so "3, 2." names the third argument first because it must not be the smaller.
    EXPECT_TRUE(page(*oscillator).endsWith(
        QStringLiteral("[R]") + RelationshipHeader +
        row({"3, 2.", "The first number must be greater than or equal to the second number."}) +
        QStringLiteral("[N2]Absolute Price Oscillator")));
}

TEST_F(ExpressionInfoPageTest, PluginKindShowsItsRelationshipsAndCategories)
{
    // The kind has two categories and two keywords, which shows that both lists are joined with a
    // comma and a space and closed with a full stop.
    const QString expected =
        QStringLiteral("[N]Test Bandwidth[L]The distance between the upper and the lower line of a test band."
                       "[C]Plug-in Tests, Volatility Indicator.[K]TestBandwidth, TBW.[P]") +
        ArgumentHeader + row({"1", "Upper line", "Float", "Variable", "All", "The band's upper line."}) +
        row({"2", "Period", "Integer", "Constant", "2 to 500", "Days over which the band is made."}) +
        row({"3", "Lower line", "Boolean", "Variable", "All", "The band's lower line."}) + QStringLiteral("[R]") +
        RelationshipHeader +
        row({"1, 2.", "The first number must be greater than or equal to the second number."}) +
        QStringLiteral("[N2]Test Bandwidth");
    EXPECT_EQ(page(qv::test::BandwidthTestKind::staticKind()), expected);
}

TEST_F(ExpressionInfoPageTest, LiteralKindsDescribeTheirSingleValue)
{
    struct Case {
        // Kept by reference, so the page is made for the kind itself and not for a copy.
        const qv::expr::ExpressionKind& kind;
        const char* argumentRow;
    };
    const Case cases[] = {
        {qv::expr::FloatConstant::staticKind(), "<tr><td><p>A single floating point number, e.g. 1.75.</p></td></tr>\n"},
        {qv::expr::IntegerConstant::staticKind(), "<tr><td><p>A single integer number, e.g. 7.</p></td></tr>\n"},
        {qv::expr::BooleanConstant::staticKind(),
         "<tr><td><p>A single boolean value, i.e. true or false.</p></td></tr>\n"},
    };
    for (const Case& c : cases) {
        const QString html = page(c.kind);
        SCOPED_TRACE(c.kind.className().toStdString());
        // The row must follow [P] directly: a literal kind gets one sentence in place of the
        // argument header and rows.
        EXPECT_TRUE(html.contains(QStringLiteral("[P]") + QLatin1String(c.argumentRow) + QStringLiteral("[R]") +
                                  NotApplicableRow + QStringLiteral("[N2]")))
            << html.toStdString();
    }
}

TEST_F(ExpressionInfoPageTest, EveryTextIsEscapedAndNoTextFillsAPlaceholder)
{
    const QString html = page(qv::test::HostileTestKind::staticKind());
    // Some of the kind's texts are spelled like placeholders. They must come out escaped and stay
    // where they are, so filling one placeholder may not open another. A text that already holds
    // an escaped ampersand is escaped once more, which gives the doubled form at the end of the
    // description.
    const QString expected =
        QStringLiteral("[N]&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;Co&quot;"
                       "[L]&lt;script&gt;alert(1)&lt;/script&gt; &lt;&lt;Keywords&gt;&gt; &amp;amp;"
                       "[C]&lt;i&gt;Tests&lt;/i&gt;.[K]Hostile, &lt;&lt;LongDescription&gt;&gt;.[P]") +
        ArgumentHeader +
        row({"1", "&lt;&lt;ParameterRelationships&gt;&gt;", "Float", "Variable", "&lt;1 &amp; &gt;0",
             "&lt;/td&gt;&lt;/tr&gt;&lt;tr&gt;&lt;td&gt;"}) +
        QStringLiteral("[R]") + RelationshipHeader + row({"1.", "a&lt;b&gt;c&lt;/b&gt;"}) +
        QStringLiteral("[N2]&lt;b&gt;Bold&lt;/b&gt; &amp; &quot;Co&quot;");
    EXPECT_EQ(html, expected);
}

TEST_F(ExpressionInfoPageTest, EmptyListsAreAFullStopAndNoArgumentsJustTheHeader)
{
    // Arguments and relationships differ when there are none: the first keep their bare header,
    // the second become the Not Applicable row.
    const QString expected = QStringLiteral("[N]Unlisted[L]No description[C].[K].[P]") + ArgumentHeader +
                             QStringLiteral("[R]") + NotApplicableRow + QStringLiteral("[N2]Unlisted");
    EXPECT_EQ(page(qv::test::UnlistedTestKind::staticKind()), expected);
}

TEST_F(ExpressionInfoPageTest, KindsThePageCannotDescribeRaiseInvalidType)
{
    struct Case {
        const qv::expr::ExpressionKind& kind;
        QString reason;
    };
    // Both kinds raise the same exception name, so the reason is what tells a bad argument type
    // from an unknown literal.
    const Case cases[] = {
        {qv::test::OddTypeTestKind::staticKind(), QStringLiteral("Invalid numeric type in htmlString.")},
        {qv::test::OpaqueTestKind::staticKind(), QStringLiteral("Invalid literal class in htmlString.")},
    };
    for (const Case& c : cases) {
        try {
            page(c.kind);
            // Reached only when page() returns normally. An exception of another type is not
            // caught below and fails the test by itself.
            ADD_FAILURE() << "no exception for " << c.kind.className().toStdString();
        } catch (const qv::Exception& e) {
            EXPECT_EQ(e.name(), QStringLiteral("InvalidType"));
            EXPECT_EQ(e.reason(), c.reason);
        }
    }
}

TEST_F(ExpressionInfoPageTest, AMissingTemplateRaises)
{
    // The constructor stands outside the try block, so a missing template may only show when
    // htmlString() is called.
    ExpressionInfoPage p(&qv::expr::SumOperator::staticKind(), folder.filePath(QStringLiteral("none.html")));
    try {
        p.htmlString();
        ADD_FAILURE() << "no exception";
    } catch (const qv::Exception& e) {
        EXPECT_EQ(e.name(), QStringLiteral("FileSystemException"));
    }
}

TEST(ExpressionInfoPageRows, CellsAreStringValuesInTheRowForm)
{
    struct Case {
        QVariantList cells;
        QString expected;
    };
    // Here the function does the escaping itself. A true becomes 1 and not the word, 2.5f has an
    // exact binary form and so prints without stray digits, and an empty string still keeps its
    // cell.
    const Case cases[] = {
        {{QStringLiteral("x")}, QStringLiteral("<tr><td><p>x</p></td></tr>\n")},
        {{1, 2.5f, true}, QStringLiteral("<tr><td><p>1</p></td>\n<td><p>2.5</p></td>\n<td><p>1</p></td></tr>\n")},
        {{QStringLiteral("a<b"), QStringLiteral("")},
         QStringLiteral("<tr><td><p>a&lt;b</p></td>\n<td><p></p></td></tr>\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(ExpressionInfoPage::htmlForRowOfStrings(c.cells), c.expected);
}

TEST(ExpressionInfoPageTemplate, TheApplicationTemplateHoldsEveryPlaceholderOnce)
{
    QFile file(ExpressionInfoPage::defaultTemplateFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Exactly one of each: with none the text would be missing from the page, and with two it
    // would appear twice.
    for (const QString& placeholder :
         {ExpressionInfoPage::LongDescriptionPlaceholder, ExpressionInfoPage::CategoriesPlaceholder,
          ExpressionInfoPage::KeywordsPlaceholder, ExpressionInfoPage::ParameterDescriptionsPlaceholder,
          ExpressionInfoPage::ParameterRelationshipsPlaceholder})
        EXPECT_EQ(text.count(placeholder), 1) << placeholder.toStdString();
    // The two tables' rows go inside table elements.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("<table[^>]*>\\s*<<ParameterDescriptions>>\\s*</table>"))));
    // Only white space may stand between the table tags and the placeholder, because the page
    // supplies rows but no table element of its own.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("<table[^>]*>\\s*<<ParameterRelationships>>\\s*</table>"))));
}

TEST(ExpressionInfoPageTemplate, EveryRegisteredKindHasAPage)
{
    // Every kind the library can list, built in or not, over the application's own template.
    for (const qv::expr::ExpressionKind* kind :
         qv::expr::ExpressionFactory::sharedExpressionFactory().availableExpressionClasses()) {
        // Names the kind in any failure below, as the checks are the same for the whole list.
        SCOPED_TRACE(kind->className().toStdString());
        QString html;
        // Without a second argument the page uses the application's template. The ASSERT ends the
        // test at the first kind that raises.
        ASSERT_NO_THROW(html = ExpressionInfoPage(kind).htmlString());
        // Texts are escaped before they go in, so a double angle bracket left in the page can only
        // be a placeholder that was not filled.
        EXPECT_FALSE(html.contains(QStringLiteral("<<")));
        // The name is escaped here too, since the page holds it in that form.
        EXPECT_TRUE(html.contains(QStringLiteral("<h2>") + kind->userDescriptionDictionary().name.toHtmlEscaped() +
                                  QStringLiteral("</h2>")));
    }
}

}  // namespace
