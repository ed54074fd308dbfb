#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace qv::app {

// All configuration lives in the user defaults; this class registers every default the program
// relies on and holds the behaviour of the preferences window: which data sources it offers, and
// which adjustment choices the selected source can serve. The window binds its controls to the
// defaults and mirrors the enabled states kept here. Main thread only.
class PreferencesController : public QObject {
    Q_OBJECT
public:
    // The adjustment choice's items, in their order; each item's value is its place.
    enum AdjustmentItem { NoAdjustmentItem = 0, AdjustForSplitsItem, AdjustForDividendsItem, AdjustForSplitsAndDividendsItem };
    static constexpr int NumberOfAdjustmentItems = 4;
    // The retrieval-order choice's items: the values of "DataRetrievalBehaviorKey".
    static constexpr int NumberOfRetrievalItems = 4;

    static inline const QString SelectedStockDataSourceKey = QStringLiteral("SelectedStockDataSourceKey");
    static inline const QString DataRetrievalBehaviorKey = QStringLiteral("DataRetrievalBehaviorKey");
    static inline const QString AddNewDataToDatabaseKey = QStringLiteral("AddNewDataToDatabaseKey");
    static inline const QString FileDataSetFactoryRootDirectoryKey = QStringLiteral("FileDataSetFactoryRootDirectoryKey");
    static inline const QString TableViewFontSize = QStringLiteral("TableViewFontSize");
    static inline const QString TableViewFontSizeMinimum = QStringLiteral("TableViewFontSizeMinimum");
    static inline const QString TableViewFontSizeMaximum = QStringLiteral("TableViewFontSizeMaximum");
    static inline const QString TableViewRowHeight = QStringLiteral("TableViewRowHeight");
    static inline const QString TableViewRowHeightMinimum = QStringLiteral("TableViewRowHeightMinimum");
    static inline const QString TableViewRowHeightMaximum = QStringLiteral("TableViewRowHeightMaximum");
    static inline const QString DataAdjustmentOptionKey = QStringLiteral("DataAdjustmentOptionKey");

    using Registration = QList<QPair<QString, QVariant>>;
    // Class set-up, at launch before any default is read: the first registration, then the
    // second, which depends on the data source the first one (or the user) chose.
    static void initializeClass();
    static Registration firstRegistration();
    static Registration secondRegistration();

    // The CSV folder panel: starts in a folder and ends with the platform's return code (1 for
    // OK) and the chosen folder.
    using FolderPanel = std::function<void(const QString& startFolder, std::function<void(int, const QString&)> didEnd)>;
    static constexpr int OKButton = 1;

    explicit PreferencesController(QObject* parent = nullptr);
    ~PreferencesController() override;

    // Once the window is built: the sources offered, and from then on the registry's and the
    // selected source's changes observed.
    void awakeFromNib();

    const QStringList& availableDataSources() const { return availableDataSources_; }
    void setAvailableDataSources(const QStringList& names);
    void availableDataSourcesDidChange();
    // Every item of the data-source and the retrieval-order choices enabled.
    void updateDataSourceDependentUI();
    // The adjustment items the selected source can serve enabled, the others disabled; a disabled
    // selected item makes the choice fall back to no adjustment.
    void updateAdjustmentsUI();

    bool isAdjustmentItemEnabled(int item) const;
    bool isDataSourceItemEnabled(int item) const;
    bool isRetrievalItemEnabled(int item) const;

    void setFolderPanel(FolderPanel panel) { folderPanel_ = std::move(panel); }
    // Lets the user choose the CSV folder, starting in the home folder.
    void selectDirectoryPath();
    // The end of that choice: OK stores the folder, anything else changes nothing.
    void openPanelDidEnd(int returnCode, const QString& folder);

Q_SIGNALS:
    void availableDataSourcesChanged();
    // The enabled state of some items changed.
    void itemStatesChanged();

private:
    void defaultsChanged(const QString& key);

    QStringList availableDataSources_;
    bool adjustmentItemsEnabled_[NumberOfAdjustmentItems] = {true, false, false, false};
    QList<bool> dataSourceItemsEnabled_;
    bool retrievalItemsEnabled_[NumberOfRetrievalItems] = {false, false, false, false};
    FolderPanel folderPanel_;
    quint64 notificationObserver_ = 0;
    QMetaObject::Connection defaultsObservation_;
};

}  // namespace qv::app
