/*
 * Tests the registered defaults, the controller that keeps the data source and the adjustment
 * option consistent, and the window that edits them. Four made-up sources, one for each
 * combination of split and dividend support, are registered once, and each test then starts from
 * cleared settings. The adjustment option is stored as the index of its menu item: 0 none, 1
 * splits, 2 dividends, 3 both. The standard defaults and the source registry are shared by the
 * process, so a source that one test registers remains for those after it.
 */
#include "app/PreferencesController.h"
#include "app/PreferencesWindow.h"
#include "foundation/Folders.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/OandaForexDataSetFactory.h"
#include "marketdata/YahooDataSetFactory.h"
#include "marketdata/DataSourceClass.h"
#include "tests/common/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using P = PreferencesController;

namespace {

// A source class that answers the adjustment questions as told.
class TestSourceClass : public marketdata::DataSourceClass {
public:
    TestSourceClass(bool splits, bool dividends) : splits_(splits), dividends_(dividends) {}
    QString className() const override { return QStringLiteral("TestSource"); }
    // These sources can be registered and chosen, but they never produce a factory.
    std::shared_ptr<marketdata::SingleSourceDataSetFactory> create() const override { return nullptr; }
    bool canAdjustForSplits() const override { return splits_; }
    bool canAdjustForDividends() const override { return dividends_; }

private:
    bool splits_, dividends_;
};

// Display names, which are also the values stored under SelectedStockDataSourceKey.
const QString Both = QStringLiteral("Test source: splits and dividends");
const QString SplitsOnly = QStringLiteral("Test source: splits");
const QString DividendsOnly = QStringLiteral("Test source: dividends");
const QString Neither = QStringLiteral("Test source: neither");

class Preferences : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Static, because the registry is asked about these objects long after this function
        // returns. Registration happens once for the suite, since a name that already exists is
        // refused.
        static const TestSourceClass both(true, true), splits(true, false), dividends(false, true), neither(false, false);
        marketdata::DataSetFactory::registerDataSourceName(Both, both);
        marketdata::DataSetFactory::registerDataSourceName(SplitsOnly, splits);
        marketdata::DataSetFactory::registerDataSourceName(DividendsOnly, dividends);
        marketdata::DataSetFactory::registerDataSourceName(Neither, neither);
    }
    void SetUp() override
    {
        // A stored value hides a registered default, so leftovers of an earlier test would change
        // the outcome. They have to go before initializeClass(), which works out the adjustment
        // default from the selected source.
        for (const QString& key : {P::SelectedStockDataSourceKey, P::DataAdjustmentOptionKey, P::DataRetrievalBehaviorKey,
                                   P::AddNewDataToDatabaseKey, P::FileDataSetFactoryRootDirectoryKey, P::TableViewFontSize})
            defaults.removeObjectForKey(key);
        P::initializeClass();
    }
    // The same shared object that the controller and the window work on, so a write here reaches
    // them and their writes can be read back.
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
};

// Works out the expected answer from the registry, so the tests hold whatever the default source
// can do. False as well if no class is registered under its name.
bool defaultSourceAdjustsForBoth()
{
    const auto* source = marketdata::DataSetFactory::registeredClassForDataSourceName(
        marketdata::DataSetFactory::defaultDataSourceName());
    return source && source->canAdjustForSplitsAndDividends();
}

}  // namespace

TEST_F(Preferences, RegistersEveryDefaultInOrder)
{
    // The types of the literals count as well as the values: 0 and 1 must be registered as int,
    // the sizes as float.
    const P::Registration expected{
        {"SelectedStockDataSourceKey", marketdata::DataSetFactory::defaultDataSourceName()},
        {"DataRetrievalBehaviorKey", 0},
        {"AddNewDataToDatabaseKey", 1},
        {"FileDataSetFactoryRootDirectoryKey", Folders::applicationSupportFolder() + "/CSV Data"},
        {"QuotesServiceBaseAddressKey", marketdata::YahooDataSetFactory::DefaultQuotesServiceBaseAddress},
        {"ExchangeRateServiceBaseAddressKey", marketdata::OandaForexDataSetFactory::DefaultExchangeRateServiceBaseAddress},
        {"TableViewFontSize", 11.0f},
        {"TableViewFontSizeMinimum", 6.0f},
        {"TableViewFontSizeMaximum", 24.0f},
        {"TableViewRowHeight", 18.0f},
        {"TableViewRowHeightMinimum", 10.0f},
        {"TableViewRowHeightMaximum", 40.0f},
    };
    const P::Registration first = P::firstRegistration();
    // Asserted, because the loop indexes both lists by the same number.
    ASSERT_EQ(first.size(), expected.size());
    for (qsizetype i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].first, expected[i].first);
        EXPECT_EQ(first[i].second, expected[i].second) << expected[i].first.toStdString();
        // QVariant compares numbers across types, so a double 11.0 would equal 11.0f; the type
        // needs a check of its own.
        EXPECT_EQ(first[i].second.metaType(), expected[i].second.metaType()) << expected[i].first.toStdString();
        EXPECT_EQ(defaults.registeredDefaults().value(expected[i].first), expected[i].second);
    }
    EXPECT_TRUE(QDir::isAbsolutePath(defaults.stringForKey(P::FileDataSetFactoryRootDirectoryKey)));

    // The second registration reads the source the first one registered, so it comes second.
    defaults.registerDefaults({{P::SelectedStockDataSourceKey, Both}});
    // Both has just been put in as the registered source. Were the adjustment worked out before
    // the first registration replaced it, the result would be 3 whatever the default source can
    // do.
    P::initializeClass();
    EXPECT_EQ(defaults.stringForKey(P::SelectedStockDataSourceKey), marketdata::DataSetFactory::defaultDataSourceName());
    EXPECT_EQ(defaults.integerForKey(P::DataAdjustmentOptionKey), defaultSourceAdjustsForBoth() ? 3 : 0);
}

TEST_F(Preferences, TheAdjustmentDefaultFollowsTheChosenSource)
{
    struct Case {
        QString chosen;  // empty: no stored choice
        int adjustment;
    };
    // Only a source that adjusts for both gets 3. One that handles splits alone gets 0, not 1, and
    // so does a name that is not registered.
    const Case cases[] = {
        {Both, 3},
        {SplitsOnly, 0},
        {Neither, 0},
        {"A plug-in source not loaded yet", 0},
        {QString(), defaultSourceAdjustsForBoth() ? 3 : 0},
    };
    for (const Case& c : cases) {
        // Without a stored choice the registered default source shows through, hence the computed
        // expectation in the last case.
        if (c.chosen.isEmpty()) defaults.removeObjectForKey(P::SelectedStockDataSourceKey);
        else defaults.setObject(c.chosen, P::SelectedStockDataSourceKey);
        EXPECT_EQ(P::secondRegistration(), P::Registration({{"DataAdjustmentOptionKey", c.adjustment}}))
            << c.chosen.toStdString();
    }
}

TEST_F(Preferences, AdjustmentChoicesTheSourceCannotServeStayDisabled)
{
    struct Case {
        QString source;
        int selectedBefore;
        std::array<bool, 4> enabled;  // none, splits, dividends, both
        int selectedAfter;
    };
    // An option the source cannot serve falls back to 0, not to the nearest one it can: with
    // SplitsOnly, a stored 1 stays, but a stored 2 becomes 0.
    const Case cases[] = {
        {Both, 3, {true, true, true, true}, 3},
        {Neither, 3, {true, false, false, false}, 0},
        {SplitsOnly, 1, {true, true, false, false}, 1},
        {SplitsOnly, 2, {true, true, false, false}, 0},
        {DividendsOnly, 2, {true, false, true, false}, 2},
        {"Not registered", 1, {true, false, false, false}, 0},
    };
    P controller;
    // Called once before the cases, which then rely on the controller following each change of the
    // defaults.
    controller.awakeFromNib();
    for (const Case& c : cases) {
        // Both allows each of the four options, so selectedBefore can be stored unchanged whatever
        // source the previous case left. Any fallback then comes from the switch to c.source.
        defaults.setObject(Both, P::SelectedStockDataSourceKey);
        defaults.setInteger(c.selectedBefore, P::DataAdjustmentOptionKey);
        defaults.setObject(c.source, P::SelectedStockDataSourceKey);  // observed: the items follow
        for (int item = 0; item < 4; ++item)
            EXPECT_EQ(controller.isAdjustmentItemEnabled(item), c.enabled[item]) << c.source.toStdString() << item;
        EXPECT_EQ(defaults.integerForKey(P::DataAdjustmentOptionKey), c.selectedAfter) << c.source.toStdString();
        // The retrieval choices do not depend on the source and stay enabled throughout.
        for (int item = 0; item < 4; ++item) EXPECT_TRUE(controller.isRetrievalItemEnabled(item));
    }
}

TEST_F(Preferences, OffersEveryRegisteredSource)
{
    P controller;
    int changes = 0;
    // Connected before awakeFromNib(), so that signals sent while the list is first filled count
    // too; two are expected by the end.
    QObject::connect(&controller, &P::availableDataSourcesChanged, [&] { ++changes; });
    controller.awakeFromNib();
    EXPECT_EQ(controller.availableDataSources(), marketdata::DataSetFactory::availableDataSourceNames());
    EXPECT_TRUE(controller.availableDataSources().contains(Both));

    // Static, since the registry keeps the source after this test has ended.
    static const TestSourceClass late(false, false);
    marketdata::DataSetFactory::registerDataSourceName("Test source: registered later", late);
    // New names go to the end of the list.
    EXPECT_EQ(controller.availableDataSources().last(), QStringLiteral("Test source: registered later"));
    EXPECT_EQ(changes, 2);
    for (int item = 0; item < controller.availableDataSources().size(); ++item)
        EXPECT_TRUE(controller.isDataSourceItemEnabled(item));
}

TEST_F(Preferences, TheCsvFolderIsChosenInAPanel)
{
    P controller;
    QString started;
    std::function<void(int, const QString&)> finish;
    // Stands in for a panel that stays open: it notes the starting folder and keeps the callback,
    // so the test decides when and how the panel ends.
    controller.setFolderPanel([&](const QString& start, std::function<void(int, const QString&)> didEnd) {
        started = start;
        finish = std::move(didEnd);
    });
    const QString before = defaults.stringForKey(P::FileDataSetFactoryRootDirectoryKey);
    controller.selectDirectoryPath();
    // The panel starts in the home folder, not in the folder currently stored.
    EXPECT_EQ(started, QDir::homePath());
    // A path is passed here too, so the check shows that the result code alone decides whether it
    // is stored.
    finish(0, "/elsewhere");  // cancelled
    EXPECT_EQ(defaults.stringForKey(P::FileDataSetFactoryRootDirectoryKey), before);
    controller.selectDirectoryPath();
    finish(P::OKButton, "/data/prices");
    EXPECT_EQ(defaults.stringForKey(P::FileDataSetFactoryRootDirectoryKey), QStringLiteral("/data/prices"));
}

TEST_F(Preferences, TheWindowShowsAndWritesTheDefaults)
{
    // Set before the window is built, so the first display has to come from the stored value.
    defaults.setObject(Neither, P::SelectedStockDataSourceKey);
    PreferencesWindow window;
    window.show();
    // Asserted, because the key presses and mouse clicks below need a window that is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QComboBox* sources = window.dataSourcePopUpButton();
    EXPECT_EQ(sources->currentText(), Neither);
    auto enabled = [](QComboBox* box, int row) {
        // A QComboBox uses a QStandardItemModel unless given another model; the cast depends on
        // that.
        return static_cast<QStandardItemModel*>(box->model())->item(row)->isEnabled();
    };
    QComboBox* adjustment = window.dataAdjustmentPopUpButton();
    EXPECT_TRUE(enabled(adjustment, 0));
    EXPECT_FALSE(enabled(adjustment, 1));
    EXPECT_FALSE(enabled(adjustment, 3));
    // The keyboard passes over the disabled items.
    adjustment->setFocus();
    QTest::keyClick(adjustment, Qt::Key_Down);
    EXPECT_EQ(adjustment->currentIndex(), 0);

    // Choosing a source in the window enables what it can serve.
    sources->setFocus();
    QTest::keyClick(sources, Qt::Key_End);
    // Compared with the registry and not with a fixed name, because which source is last depends
    // on the tests that ran before.
    ASSERT_EQ(sources->currentText(), marketdata::DataSetFactory::availableDataSourceNames().last());
    sources->setCurrentIndex(sources->findText(Both));
    // Setting the index in code does not emit activated(), which Qt reserves for the user's
    // choice, so the test sends it itself.
    Q_EMIT sources->activated(sources->currentIndex());
    EXPECT_EQ(defaults.stringForKey(P::SelectedStockDataSourceKey), Both);
    EXPECT_TRUE(enabled(adjustment, 3));
    // With Both chosen no item is disabled any more, so End reaches row 3 and the option is
    // stored.
    QTest::keyClick(adjustment, Qt::Key_End);
    EXPECT_EQ(defaults.integerForKey(P::DataAdjustmentOptionKey), 3);

    // SetUp() cleared the stored behaviour, so the box starts at the registered 0 and one step
    // down gives 1.
    QTest::keyClick(window.databasePopUpButton(), Qt::Key_Down);
    EXPECT_EQ(defaults.integerForKey(P::DataRetrievalBehaviorKey), 1);
    EXPECT_TRUE(window.addNewDataCheckBox()->isChecked());
    // The registered value 1 shows as checked; the click clears the box and stores 0.
    QTest::mouseClick(window.addNewDataCheckBox(), Qt::LeftButton);
    EXPECT_EQ(defaults.integerForKey(P::AddNewDataToDatabaseKey), 0);
    // Setting a spin box in code does emit its change signal, unlike activated() above, so no
    // extra step is needed.
    window.fontSizeField()->setValue(14.0);
    EXPECT_EQ(defaults.floatForKey(P::TableViewFontSize), 14.0f);
    // The limits are the registered ones: 6 is the minimum font size, 40 the maximum row height.
    EXPECT_EQ(window.fontSizeField()->minimum(), 6.0);
    EXPECT_EQ(window.rowHeightField()->maximum(), 40.0);

    // The folder panel ends with a choice; the field shows it.
    window.controller().setFolderPanel([](const QString&, std::function<void(int, const QString&)> didEnd) {
        // This panel ends at once, inside the click, so the field can be checked directly
        // afterwards.
        didEnd(P::OKButton, "/data/csv");
    });
    QTest::mouseClick(window.chooseCsvFolderButton(), Qt::LeftButton);
    EXPECT_EQ(window.csvFolderField()->text(), QStringLiteral("/data/csv"));

    // Offscreen, the window still paints: a picture of it shows its controls.
    const QImage picture = window.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // grab() renders in device pixels: on a display with ratio 2, an 400 by 300 window gives an
    // 800 by 600 picture.
    EXPECT_EQ(picture.size(), window.size() * window.devicePixelRatio());
    // Every fourth pixel in each direction is enough to tell a painted window from a blank one,
    // which would yield a single colour.
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); y += 4)
        for (int x = 0; x < picture.width(); x += 4) colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 3);
}
