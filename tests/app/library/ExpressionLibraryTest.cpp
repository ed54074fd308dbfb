/*
 * Follows the expression library from its two-column browser to the page on view. A controller
 * takes a list of kinds and sorts them under their categories; a chosen name makes it build the
 * page, show it in the window and write it to a file in a private folder. The fixture redirects
 * the temporary and runtime folders and catches the log, so paths and log lines can be compared
 * exactly. Choices go through the browser methods or the window's trees, and a category has to be
 * chosen before the second column has rows.
 */
#include "LibraryTestKinds.h"
#include "app/ExpressionLibraryController.h"
#include "app/ExpressionLibraryWindow.h"
#include "app/PrivateTemporaryFolder.h"

#include "expressions/ExpressionFactory.h"
#include "expressions/FloatConstant.h"
#include "expressions/SumOperator.h"
#include "foundation/Log.h"
#include "tests/app/servicesupport/ServicesTestSupport.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using qv::app::ExpressionLibraryController;

namespace {

// The temporary and runtime folders of the process point into a folder of the test's own.
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Read before they are changed, because the environment belongs to the whole process and
        // TearDown has to put both values back.
        savedTmp = qgetenv("TMPDIR");
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        tmp = root.filePath(QStringLiteral("tmp"));
        ASSERT_TRUE(QDir().mkpath(tmp));
        qputenv("TMPDIR", QFile::encodeName(tmp));
        // Without a runtime folder the page goes to the folder under TMPDIR, which is the one
        // ownTmpFolder() names.
        qunsetenv("XDG_RUNTIME_DIR");
        previousSink = qv::Log::setSink([this](const QString& line) { logLines.append(line); });
    }
    void TearDown() override
    {
        // The sink captured this fixture and writes to its logLines, so it has to be replaced
        // before the fixture is destroyed.
        qv::Log::setSink(previousSink);
        qputenv("TMPDIR", savedTmp);
        // A null value means the variable was not set at all, which is not the same as set but
        // empty, so it is removed again.
        if (savedRuntime.isNull()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", savedRuntime);
    }

    // Only builds the path and creates nothing. For the effective user id 1000 the name is
    // quorvane-1000, so users who share a temporary folder do not meet in one place.
    QString ownTmpFolder() const { return QDir(tmp).filePath(QStringLiteral("quorvane-%1").arg(::geteuid())); }

    // Chosen to cover the sorting: the bandwidth and adaptive kinds have two categories each and
    // share one of them, and the unlisted kind has none.
    static ExpressionLibraryController::KindList testKinds()
    {
        return {&qv::expr::SumOperator::staticKind(), &qv::test::BandwidthTestKind::staticKind(),
                &qv::test::UnlistedTestKind::staticKind(), &qv::test::AdaptiveTestKind::staticKind(),
                &qv::expr::FloatConstant::staticKind()};
    }

    // Reads a column as a browser would, first the number of rows and then each cell, and checks
    // on the way that only expressions are leaves. Column 1 depends on the category selected last.
    static QStringList column(const ExpressionLibraryController& library, int c)
    {
        QStringList cells;
        for (int row = 0; row < library.browserNumberOfRowsInColumn(c); ++row) {
            const auto cell = library.browserCellAtRow(row, c);
            EXPECT_EQ(cell.isLeaf, c == 1);
            cells.append(cell.title);
        }
        return cells;
    }

    QTemporaryDir root;
    QString tmp;
    QByteArray savedTmp, savedRuntime;
    qv::Log::Sink previousSink;
    QStringList logLines;
};

TEST_F(LibraryTest, CategoriesOnceSortedWithoutRegardToCaseAndKindsUnderEachOfTheirs)
{
    ExpressionLibraryController library(testKinds());
    // "data tests" comes first because case is ignored; sorted by character code, its small d
    // would put it last.
    EXPECT_EQ(library.expressionCategories(),
              QStringList({"data tests", "Literal", "Plug-in Tests", "Range Operator", "Volatility Indicator"}));
    // A kind without categories is logged once and left out of the names, so it cannot be chosen
    // at all.
    EXPECT_EQ(logLines, QStringList{"Categories nil for class UnlistedTestKind."});
    EXPECT_FALSE(library.expressionClassForNameDict().contains(QStringLiteral("Unlisted")));

    EXPECT_EQ(ExpressionLibraryController::browserTitleOfColumn(0), QStringLiteral("Expression Category"));
    EXPECT_EQ(ExpressionLibraryController::browserTitleOfColumn(1), QStringLiteral("Expression"));
    EXPECT_EQ(column(library, 0), library.expressionCategories());
    EXPECT_EQ(library.browserNumberOfRowsInColumn(1), 0);  // no category chosen yet

    struct Case {
        const char* category;
        QStringList names;
    };
    const Case cases[] = {
        {"Plug-in Tests", {"adaptive test", "Test Bandwidth"}},
        {"Volatility Indicator", {"Test Bandwidth"}},
        {"data tests", {"adaptive test"}},
        {"Literal", {"Floating Point Number"}},
    };
    for (const Case& c : cases) {
        // The row is looked up by the category's name, so the cases may stand in any order.
        library.browserCellSelected(0, int(library.expressionCategories().indexOf(QLatin1String(c.category))));
        EXPECT_EQ(column(library, 1), c.names) << c.category;
        // The window shows the same two columns.
        QTreeWidget* names = library.window()->column(1);
        EXPECT_EQ(names->headerItem()->text(0), QStringLiteral("Expression"));
        // The loop reads items by row, and topLevelItem() gives null past the end, so a wrong
        // count has to stop the test here.
        ASSERT_EQ(names->topLevelItemCount(), c.names.size());
        for (int row = 0; row < c.names.size(); ++row) EXPECT_EQ(names->topLevelItem(row)->text(0), c.names[row]);
    }
}

TEST_F(LibraryTest, ChoosingAnExpressionInTheWindowShowsItsPageAndWritesItPrivately)
{
    ExpressionLibraryController library(testKinds());
    qv::app::ExpressionLibraryWindow& window = *library.window();
    QTreeWidget* categories = window.column(0);
    ASSERT_EQ(categories->topLevelItemCount(), 5);
    // Has to come before the next line, because choosing the category is what fills column 1. Its
    // rows are then "adaptive test" and "Test Bandwidth", so row 1 is the second of them.
    categories->setCurrentItem(categories->topLevelItem(2));  // Plug-in Tests
    window.column(1)->setCurrentItem(window.column(1)->topLevelItem(1));  // Test Bandwidth

    const QString html = library.currentPageHtml();
    ASSERT_TRUE(html.contains(QStringLiteral("<h2>Test Bandwidth</h2>")));
    EXPECT_TRUE(window.expressionWebView()->toPlainText().contains(QStringLiteral("Days over which the band is made.")));

    const QString path = ExpressionLibraryController::pageFilePath();
    EXPECT_EQ(path, QDir(ownTmpFolder()).filePath(QStringLiteral("QuorvaneExprInfoPage.html")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), html);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(ownTmpFolder()).constData(), &info), 0);
    // The mask keeps the permission bits and drops the file type. 0700 lets the owner read, write
    // and enter, and nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The next page replaces the file.
    ASSERT_TRUE(library.loadInfoForExpressionName(QStringLiteral("Floating Point Number")));
    // Opened afresh so that reading starts at the beginning of whatever file now lies at the path,
    // even if the old one was swapped for a new one.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("<h2>Floating Point Number</h2>")));
}

TEST_F(LibraryTest, ThePageFolderIsTheSessionsPrivateRuntimeFolderWhenThereIsOne)
{
    const QString runtime = root.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    // Once set, this folder comes before the one under TMPDIR, and the page goes into its quorvane
    // subfolder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    // The mode is set outright, since what mkpath gives depends on the process's umask.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    EXPECT_EQ(ExpressionLibraryController::pageFilePath(), runtime + QStringLiteral("/quorvane/QuorvaneExprInfoPage.html"));

    // A runtime folder that others may enter is not the session's private one.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0755), 0);
    // With mode 0755 the choice falls back to the user's folder under TMPDIR.
    EXPECT_EQ(ExpressionLibraryController::pageFilePath(), QDir(ownTmpFolder()).filePath("QuorvaneExprInfoPage.html"));
}

TEST_F(LibraryTest, AFolderOthersCouldChangeIsNotUsedAndThePageIsShownAllTheSame)
{
    const QString elsewhere = root.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    struct Case {
        const char* what;
        std::function<bool()> prepare;
    };
    // Each case puts something unfit where the user's temporary folder would be. prepare returns
    // true only when that is in place, so a case cannot pass because its setup failed.
    const Case cases[] = {
        {"open to others",
         [&] { return QDir().mkpath(ownTmpFolder()) && ::chmod(QFile::encodeName(ownTmpFolder()).constData(), 0777) == 0; }},
        {"a link to another folder", [&] { return QFile::link(elsewhere, ownTmpFolder()); }},
        {"a file", [&] {
             QFile f(ownTmpFolder());
             return f.open(QIODevice::WriteOnly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left behind: a folder needs the first call, a file or a link
        // the second. The results are ignored because there may be nothing to remove.
        QDir(ownTmpFolder()).removeRecursively();
        QFile::remove(ownTmpFolder());
        ASSERT_TRUE(c.prepare());
        EXPECT_EQ(qv::app::privateTemporaryFolder(), std::nullopt);
        EXPECT_TRUE(ExpressionLibraryController::pageFilePath().isEmpty());

        ExpressionLibraryController library(testKinds());
        // Only the writing of the file is given up; loading still succeeds and the page is shown
        // from memory.
        ASSERT_TRUE(library.loadInfoForExpressionName(QStringLiteral("Sum")));
        EXPECT_TRUE(library.window()->expressionWebView()->toPlainText().contains(QStringLiteral("Range of days")));
        // A link must not be followed, so nothing may appear in the folder it points to.
        EXPECT_TRUE(QDir(elsewhere).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(ownTmpFolder() + QStringLiteral("/QuorvaneExprInfoPage.html")));
    }
}

TEST_F(LibraryTest, APageThatCannotBeBuiltLeavesThePageOnView)
{
    // Odd Type has a category and can be chosen, but building its page raises an exception.
    ExpressionLibraryController library({&qv::expr::SumOperator::staticKind(), &qv::test::OddTypeTestKind::staticKind()});
    ASSERT_TRUE(library.loadInfoForExpressionName(QStringLiteral("Sum")));
    const QString shown = library.window()->expressionWebView()->toPlainText();
    // Emptied so that only the lines of the failing load are compared below.
    logLines.clear();
    // The exception stays inside the controller: the caller gets false, and the log gets the
    // exception's name and reason.
    EXPECT_FALSE(library.loadInfoForExpressionName(QStringLiteral("Odd Type")));
    EXPECT_EQ(library.window()->expressionWebView()->toPlainText(), shown);
    EXPECT_TRUE(library.currentPageHtml().contains(QStringLiteral("<h2>Sum</h2>")));
    EXPECT_EQ(logLines, QStringList{"InvalidType: Invalid numeric type in htmlString."});
}

TEST_F(LibraryTest, OnlyWebAndMailLinksLeaveForTheBrowserAndThePageStays)
{
    qv::test::RecordingUrlOpener recorder;
    ExpressionLibraryController library(testKinds());
    ASSERT_TRUE(library.loadInfoForExpressionName(QStringLiteral("Test Bandwidth")));
    const QString shown = library.window()->expressionWebView()->toPlainText();
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme decides, whatever its case, but it is not enough alone: "http:relative" names no
    // host and is refused. The last two have no scheme at all.
    const Case cases[] = {
        {"https://example.org/indicators.html#bands", true},
        {"http://example.org/", true},
        {"mailto:support@example.org", true},
        {"HTTPS://example.org/upper", true},
        {"file:///etc/passwd", false},
        {"ftp://example.org/file", false},
        {"javascript:alert(1)", false},
        {"x-program:run", false},
        {"http:relative", false},
        {"other-page.html", false},
        {"#arguments", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case, so an address opened earlier cannot pass for this one.
        recorder.opened.clear();
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(ExpressionLibraryController::linkOpensInBrowser(url), c.opens);
        // As the page's view reports a click.
        Q_EMIT library.window()->expressionWebView()->anchorClicked(url);
        EXPECT_EQ(recorder.opened, c.opens ? QList<QUrl>{url} : QList<QUrl>{});
        // Checked for opened and refused links alike, since a click must never lead the view
        // itself to another page.
        EXPECT_EQ(library.window()->expressionWebView()->toPlainText(), shown);
    }
}

TEST_F(LibraryTest, APluginKindRegisteredWithTheFactoryIsListedWithItsPage)
{
    qv::expr::ExpressionFactory& factory = qv::expr::ExpressionFactory::sharedExpressionFactory();
    // Nothing here takes the keyword out again, and the factory is shared, so later tests in the
    // same process see this kind too.
    ASSERT_TRUE(factory.addKeyword(QStringLiteral("TestBandwidth"), qv::test::BandwidthTestKind::staticKind()));
    // The list is fetched after the registration, otherwise the new kind would not be in it.
    ExpressionLibraryController library(factory.availableExpressionClasses());

    const QStringList& categories = library.expressionCategories();
    // Checks only that these categories are present, as the factory may list others beside them.
    for (const char* category : {"Arithmetic", "Comparative Operator", "Literal", "Plug-in Tests", "Range Operator"})
        EXPECT_TRUE(categories.contains(QLatin1String(category))) << category;
    library.browserCellSelected(0, int(categories.indexOf(QStringLiteral("Plug-in Tests"))));
    EXPECT_EQ(column(library, 1), QStringList{"Test Bandwidth"});
    // Selecting in column 1 loads the page. Row 0 is the new kind, because the category above
    // holds nothing else.
    library.browserCellSelected(1, 0);
    EXPECT_TRUE(library.currentPageHtml().contains(
        QStringLiteral("<tr><td><p>1, 2.</p></td>\n<td><p>The first number must be greater than or equal to the "
                       "second number.</p></td></tr>\n")));
}

}  // namespace
