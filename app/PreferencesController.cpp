/*
 * Registers the program's default settings and works out which choices of the preferences window
 * are enabled. The choices themselves stay in the user defaults; only the list of sources and the
 * enabled flags are kept here. After awakeFromNib(), a change of the selected source or of the
 * source registry leads back here, the flags are worked out again and signals tell the window to
 * read them.
 */
#include "PreferencesController.h"

#include "foundation/Folders.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSourceClass.h"
#include "marketdata/FileDataSetFactory.h"
#include "marketdata/OandaForexDataSetFactory.h"
#include "marketdata/YahooDataSetFactory.h"

#include <QDir>

namespace qv::app {

namespace {
// A key listed twice would keep its last value, and the list's order is lost, since the map sorts
// by key.
QVariantMap asMap(const PreferencesController::Registration& registration)
{
    QVariantMap map;
    for (const auto& [key, value] : registration) map.insert(key, value);
    return map;
}
}  // namespace

PreferencesController::Registration PreferencesController::firstRegistration()
{
    // Each starting size must lie between its minimum and maximum, because the window's fields
    // clamp to that range: 11 within 6 to 24, 18 within 10 to 40. The 0 for the retrieval order is
    // the first row of its pop-up.
    return {
        {SelectedStockDataSourceKey, marketdata::DataSetFactory::defaultDataSourceName()},
        {DataRetrievalBehaviorKey, 0},
        {AddNewDataToDatabaseKey, 1},
        {FileDataSetFactoryRootDirectoryKey, marketdata::FileDataSetFactory::defaultRootDirectoryPath()},
        {marketdata::YahooDataSetFactory::QuotesServiceBaseAddressKey,
         marketdata::YahooDataSetFactory::DefaultQuotesServiceBaseAddress},
        {marketdata::OandaForexDataSetFactory::ExchangeRateServiceBaseAddressKey,
         marketdata::OandaForexDataSetFactory::DefaultExchangeRateServiceBaseAddress},
        {TableViewFontSize, 11.0f},
        {TableViewFontSizeMinimum, 6.0f},
        {TableViewFontSizeMaximum, 24.0f},
        {TableViewRowHeight, 18.0f},
        {TableViewRowHeightMinimum, 10.0f},
        {TableViewRowHeightMaximum, 40.0f},
    };
}

PreferencesController::Registration PreferencesController::secondRegistration()
{
    // The source the user chose, else the default the first registration gave.
    const QString selected = UserDefaults::standardUserDefaults().stringForKey(SelectedStockDataSourceKey);
    // No class is found for a name that is not registered, and the default is then no adjustment.
    // Data sources must therefore be registered before this runs if their abilities are to count.
    const marketdata::DataSourceClass* source = marketdata::DataSetFactory::registeredClassForDataSourceName(selected);
    const bool both = source && source->canAdjustForSplitsAndDividends();
    return {{DataAdjustmentOptionKey, both ? int(AdjustForSplitsAndDividendsItem) : int(NoAdjustmentItem)}};
}

void PreferencesController::initializeClass()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.registerDefaults(asMap(firstRegistration()));
    defaults.registerDefaults(asMap(secondRegistration()));
}

PreferencesController::PreferencesController(QObject* parent) : QObject(parent) {}

PreferencesController::~PreferencesController()
{
    // The observer's callback holds this object's address, so it must be removed before the object
    // goes. An id of 0 means that none was added.
    if (notificationObserver_) NotificationCenter::defaultCenter().removeObserver(notificationObserver_);
    QObject::disconnect(defaultsObservation_);
}

void PreferencesController::awakeFromNib()
{
    setAvailableDataSources(marketdata::DataSetFactory::availableDataSourceNames());
    // This test and the next keep a second call from observing twice, which would run each update
    // twice.
    if (!notificationObserver_) {
        notificationObserver_ = NotificationCenter::defaultCenter().addObserver(
            marketdata::DataSetFactory::AvailableDataSourcesDidChangeNotification, nullptr,
            [this](const Notification&) { availableDataSourcesDidChange(); });
    }
    if (!defaultsObservation_) {
        defaultsObservation_ = connect(&UserDefaults::standardUserDefaults(), &UserDefaults::valueChanged, this,
                                       &PreferencesController::defaultsChanged);
    }
    updateAdjustmentsUI();
    updateDataSourceDependentUI();
}

void PreferencesController::setAvailableDataSources(const QStringList& names)
{
    // An unchanged list keeps its enabled flags and sends no signal, so a view that needs a first
    // fill cannot rely on the signal alone.
    if (names == availableDataSources_) return;
    availableDataSources_ = names;
    // The flags are resized before the signal because the window reads them in its slot. They
    // start disabled; both callers in this class go on to updateDataSourceDependentUI(), which
    // enables them.
    dataSourceItemsEnabled_ = QList<bool>(names.size(), false);
    Q_EMIT availableDataSourcesChanged();
}

void PreferencesController::availableDataSourcesDidChange()
{
    setAvailableDataSources(marketdata::DataSetFactory::availableDataSourceNames());
    updateDataSourceDependentUI();
}

void PreferencesController::updateDataSourceDependentUI()
{
    dataSourceItemsEnabled_.fill(true);
    std::fill(std::begin(retrievalItemsEnabled_), std::end(retrievalItemsEnabled_), true);
    Q_EMIT itemStatesChanged();
}

void PreferencesController::updateAdjustmentsUI()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    const marketdata::DataSourceClass* source =
        marketdata::DataSetFactory::registeredClassForDataSourceName(defaults.stringForKey(SelectedStockDataSourceKey));
    // Without a registered source only this item stays enabled. The flags are indexed by the enum,
    // where splits (1) come before dividends (2).
    adjustmentItemsEnabled_[NoAdjustmentItem] = true;
    adjustmentItemsEnabled_[AdjustForDividendsItem] = source && source->canAdjustForDividends();
    adjustmentItemsEnabled_[AdjustForSplitsItem] = source && source->canAdjustForSplits();
    adjustmentItemsEnabled_[AdjustForSplitsAndDividendsItem] = source && source->canAdjustForSplitsAndDividends();
    Q_EMIT itemStatesChanged();
    const int selected = defaults.integerForKey(DataAdjustmentOptionKey);
    // With 3 stored and a source that adjusts for splits only, the flags are true, true, false,
    // false, so the choice falls back to 0. The range test comes first because a stored number may
    // lie outside the array; such a value is left as it is.
    if (selected >= 0 && selected < NumberOfAdjustmentItems && !adjustmentItemsEnabled_[selected])
        defaults.setInteger(NoAdjustmentItem, DataAdjustmentOptionKey);
}

void PreferencesController::defaultsChanged(const QString& key)
{
    // This also ends a round trip: the fallback in updateAdjustmentsUI() writes
    // DataAdjustmentOptionKey, whose change arrives here and is ignored.
    if (key != SelectedStockDataSourceKey) return;
    updateAdjustmentsUI();
    updateDataSourceDependentUI();
}

bool PreferencesController::isAdjustmentItemEnabled(int item) const
{
    // The range is tested before the array is read, so an index such as -1, a combo box's "no
    // selection", simply answers false.
    return item >= 0 && item < NumberOfAdjustmentItems && adjustmentItemsEnabled_[item];
}

bool PreferencesController::isDataSourceItemEnabled(int item) const
{
    return item >= 0 && item < dataSourceItemsEnabled_.size() && dataSourceItemsEnabled_[item];
}

bool PreferencesController::isRetrievalItemEnabled(int item) const
{
    return item >= 0 && item < NumberOfRetrievalItems && retrievalItemsEnabled_[item];
}

void PreferencesController::selectDirectoryPath()
{
    if (!folderPanel_) return;
    // The callback holds this object's address, so the panel may call it only while the controller
    // exists.
    folderPanel_(QDir::homePath(), [this](int returnCode, const QString& folder) { openPanelDidEnd(returnCode, folder); });
}

void PreferencesController::openPanelDidEnd(int returnCode, const QString& folder)
{
    // OK with an empty path is treated like a cancel, which keeps the stored folder.
    if (returnCode != OKButton || folder.isEmpty()) return;
    UserDefaults::standardUserDefaults().setObject(folder, FileDataSetFactoryRootDirectoryKey);
}

}  // namespace qv::app
