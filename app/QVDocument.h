#pragma once

#include "ArrayController.h"
#include "AttachedWindowController.h"
#include "ChartsWindowController.h"
#include "ObservableStockList.h"
#include "TableDragAndDrop.h"
#include "ToolbarItem.h"
#include "foundation/CalendarDate.h"
#include "foundation/KeyValueObserving.h"
#include "foundation/UndoManager.h"
#include "simulation/SimulationMainController.h"
#include "simulation/TradeStrategyDescriptor.h"
#include "simulation/TradingSpecs.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace qv::marketdata {
class DataSetFactory;
}

namespace qv::app {

class ResultsWindowController;
class StrategyWindowController;

// The application's document: strategies, stock lists, trading specifications, the simulation
// period, the initial investment and the charts window. It runs without widgets: its window and
// the strategy editor's window show its state and forward the user's commands to it.
class QVDocument : public QObject, public sim::SimulationMainController, public ToolbarDelegate {
    Q_OBJECT
public:
    using StrategyList = std::vector<sim::TradeStrategyDescriptorPtr>;
    using StockListList = std::vector<ObservableStockListPtr>;

    // A new document: no strategies or stock lists, default trading specifications, the
    // finishing date now and the start date one year earlier, no investment, a new charts window.
    explicit QVDocument(QObject* parent = nullptr);
    ~QVDocument() override;

    // ---- document architecture ----
    static inline const QString DocumentTypeName = QStringLiteral("Quorvane Document");
    static inline const QString FileExtension = QStringLiteral("qvdoc");
    static inline const QString MimeType = QStringLiteral("application/x-quorvane-document");

    const QString& filePath() const { return filePath_; }
    void setFilePath(const QString& path);
    // The file's name, or the untitled name the document controller gave.
    QString displayName() const;
    void setUntitledName(const QString& name);
    bool isDocumentEdited() const { return changeCount_ != 0; }
    enum class Change { Done, Undone, Redone, Cleared };
    void updateChangeCount(Change change);
    UndoManager& undoManager() { return *undoManager_; }

    // ---- file format ----
    // Takes over what the charts window shows, then writes the archive atomically. On failure
    // the old file stays as it was and the reason is given.
    bool writeToFile(const QString& path, QString* error = nullptr);
    // Reads a file; false (and nothing changed) when it is not a document.
    bool readFromFile(const QString& path);
    QByteArray dataRepresentationOfType(const QString& type = {}) const;
    bool loadDataRepresentation(const QByteArray& data, const QString& type = {});
    bool loadKeyedQVDocumentData(const QByteArray& data);
    // {"textContent": the summary text}.
    QVariantMap metadataDictionary() const;
    QString summaryText() const;
    // What a file held when it was read: its "DocumentVersion".
    int versionRead() const { return versionRead_; }
    static void registerArchiveClasses(KeyedUnarchiver& unarchiver);

    // ---- accessors ----
    const StrategyList& strategyDescriptors() const { return strategyDescriptors_; }
    void setStrategyDescriptors(const StrategyList& list);
    int countOfStrategyDescriptors() const { return int(strategyDescriptors_.size()); }
    sim::TradeStrategyDescriptorPtr objectInStrategyDescriptorsAtIndex(int index) const;
    void insertObjectInStrategyDescriptorsAtIndex(sim::TradeStrategyDescriptorPtr strategy, int index);
    void removeObjectFromStrategyDescriptorsAtIndex(int index);

    const StockListList& stockLists() const { return stockLists_; }
    void setStockLists(const StockListList& list);
    int countOfStockLists() const { return int(stockLists_.size()); }
    ObservableStockListPtr objectInStockListsAtIndex(int index) const;
    void insertObjectInStockListsAtIndex(ObservableStockListPtr list, int index);
    void removeObjectFromStockListsAtIndex(int index);

    const sim::TradingSpecs& tradingSpecs() const { return tradingSpecs_; }
    void setTradingSpecs(const sim::TradingSpecs& specs) { tradingSpecs_ = specs; }
    const CalendarDate& startDate() const { return startDate_; }
    void setStartDate(const CalendarDate& date) { startDate_ = date; }
    // The earlier of the proposed date and the finishing date.
    CalendarDate validateStartDate(const CalendarDate& proposed) const;
    const CalendarDate& finishingDate() const { return finishingDate_; }
    void setFinishingDate(const CalendarDate& date) { finishingDate_ = date; }
    // The later of the proposed date and the start date.
    CalendarDate validateFinishingDate(const CalendarDate& proposed) const;
    float initialInvestment() const { return initialInvestment_; }
    void setInitialInvestment(float value) { initialInvestment_ = value; }
    const ChartsWindowControllerPtr& chartsWindowController() const { return chartsWindowController_; }
    void setChartsWindowController(ChartsWindowControllerPtr controller);
    // Makes the charts window of this document's charts controller, also of one read later.
    void setChartsWindowFactory(ChartsWindowController::WindowFactory factory);
    StrategyWindowController& strategyWindowController() { return *strategyWindowController_; }
    // The application's results window, referenced from the start of the first full run.
    ResultsWindowController* resultsWindowController() const { return resultsWindowController_; }
    void setResultsWindowController(ResultsWindowController* controller) { resultsWindowController_ = controller; }

    // Edits made in the window: validated, stored, and the document marked as edited (these
    // register no undo step).
    void changeStartDate(const CalendarDate& proposed);
    void changeFinishingDate(const CalendarDate& proposed);
    void changeInitialInvestment(float value);
    void changeTradingSpecs(const sim::TradingSpecs& specs);

    // ---- undo ----
    void startObservingStockList(const ObservableStockListPtr& list);
    void stopObservingStockList(const ObservableStockListPtr& list);
    void startObservingStrategyDescriptor(const sim::TradeStrategyDescriptorPtr& strategy);
    void stopObservingStrategyDescriptor(const sim::TradeStrategyDescriptorPtr& strategy);
    void startObservingSignalRule(const sim::SignalRuleDescriptorPtr&) {}
    void stopObservingSignalRule(const sim::SignalRuleDescriptorPtr&) {}
    void handleUndoOfChange(const KeyValueObservable::Change& change, std::shared_ptr<KeyValueObservable> object,
                            const QString& keyPath);
    static void changeKeyPath(const QString& keyPath, KeyValueObservable& object, const QVariant& value);
    void undo();
    void redo();

    // ---- array controllers ----
    ArrayController<sim::TradeStrategyDescriptorPtr>& strategiesController() { return strategiesController_; }
    ArrayController<ObservableStockListPtr>& stockListsController() { return stockListsController_; }
    const ArrayController<sim::TradeStrategyDescriptorPtr>& strategiesController() const { return strategiesController_; }
    const ArrayController<ObservableStockListPtr>& stockListsController() const { return stockListsController_; }

    // ---- commands ----
    void addStrategy();
    void duplicateStrategies();
    void removeStrategies();
    void editStrategy();
    void showStrategyInspector() { editStrategy(); }
    void addStockList();
    void removeStockList();
    void toggleSimulation();
    void updateStockListData();
    void stopStockListDataUpdate();
    void generateSignals();
    void showChartWindow();
    void showSignalsWindow();
    void showResultsWindow();
    void showExpressionLibraryWindow();
    void documentDidChange();

    // Menu items are validated by their titles.
    bool validateMenuItem(const QString& title) const;
    // Titles of commands whose windows are not part of the application yet.
    static bool isCommandAvailable(const QString& title);

    // The compiled selected strategies, or nothing after telling the user why.
    std::optional<std::vector<std::shared_ptr<sim::TradeStrategy>>> createStrategiesForSelection(bool startingRun);
    // The selected stock lists, or nothing after telling the user why.
    std::optional<std::vector<ObservableStockListPtr>> createStockListsForSelection();

    // ---- simulation-controller callbacks ----
    void setSimulationProgress(double percent) override;
    void setProgressIndictorTextField(const QString& text) override;
    void resetProgressIndicatorViews() override;
    void reportErrorToUserWithTitle(const QString& title, const QString& reason) override;
    void simulationControllerDidStopPrematurely(sim::SimulationController* controller) override;
    void simulationControllerDidFinishSimulating(sim::SimulationController* controller) override;

    // Where runs take their price data from; the configured data source unless set (tests).
    void setDataSetFactoryProvider(std::function<std::shared_ptr<marketdata::DataSetFactory>()> provider)
    {
        dataSetFactoryProvider_ = std::move(provider);
    }
    const std::shared_ptr<sim::SimulationController>& simulationController() const { return simulationController_; }

    // ---- what the window shows ----
    bool simulationIsRunning() const { return simulationIsRunning_; }
    bool runButtonOn() const { return runButtonOn_; }
    double simulationProgress() const { return progress_; }
    bool progressIsIndeterminate() const { return progressIndeterminate_; }
    bool progressIsAnimating() const { return progressAnimating_; }
    const QString& progressText() const { return progressText_; }
    // The window the document's alert sheets belong to.
    QWidget* mainWindow() const { return mainWindow_; }
    void setMainWindow(QWidget* window) { mainWindow_ = window; }
    // The main window has loaded: the progress text is cleared and the editor and the charts
    // window are attached.
    void windowControllerDidLoadNib();
    void addWindowController(AttachedWindowController* controller);
    void removeWindowController(AttachedWindowController* controller);
    const std::vector<AttachedWindowController*>& windowControllers() const { return windowControllers_; }
    // Closes every window of the document.
    void close();

    // ---- drag and drop ----
    static inline const QString StrategyMoveType = QStringLiteral("StrategyMoveType");
    static inline const QString StrategyCopyType = QStringLiteral("StrategyCopyType");
    static inline const QString StockListMoveType = QStringLiteral("StockListMoveType");
    static inline const QString StockListCopyType = QStringLiteral("StockListCopyType");
    TableDragAndDrop<sim::TradeStrategyDescriptorPtr>& strategiesDragAndDrop() { return *strategiesDnD_; }
    TableDragAndDrop<ObservableStockListPtr>& stockListsDragAndDrop() { return *stockListsDnD_; }
    // The split view's first divider keeps 50 points from the top.
    static double splitViewConstrainMinCoordinate(double proposed, int dividerIndex);

    // ---- toolbar ----
    static inline const QString ToolbarIdentifier = QStringLiteral("SimulationWindowToolbar");
    ToolbarItem toolbarItemForItemIdentifier(const QString& identifier, bool willBeInsertedIntoToolbar) override;
    QStringList toolbarAllowedItemIdentifiers() const override;
    QStringList toolbarDefaultItemIdentifiers() const override;
    bool validateToolbarItem(const QString& identifier) const override;

Q_SIGNALS:
    void editedChanged(bool edited);
    void displayNameChanged();
    // Strategies or stock lists changed in a way a table shows (an element's property).
    void strategyDescriptorEdited(int row);
    void stockListEdited(int row);
    // The trading specifications, dates, investment or charts window were replaced (reading).
    void documentValuesChanged();
    void runStateChanged();
    void progressChanged();
    // Something a menu item's validation reads has changed.
    void validationStateChanged();
    // The stock list just added wants its name edited.
    void stockListNameEditingRequested();
    void windowsShouldClose();

private:
    struct Observation {
        int count = 0;
        std::vector<KeyValueObservable::ObserverId> ids;
    };
    template <class T> void startObserving(const std::shared_ptr<T>& object, const QStringList& keys,
                                           QHash<const void*, Observation>& table);
    template <class T> void stopObserving(const std::shared_ptr<T>& object, QHash<const void*, Observation>& table);
    void strategiesSelectionDidChange();
    void undoManagerChanged();
    void synchronizeWindowTitles();
    void setRunButtonOn(bool on);
    void setSimulationIsRunning(bool running);
    void startSimulationAndStopAfterDownload(bool downloadOnly);

    QPointer<UndoManager> undoManager_;
    ArrayController<sim::TradeStrategyDescriptorPtr> strategiesController_;
    ArrayController<ObservableStockListPtr> stockListsController_;
    QUuid identity_ = QUuid::createUuid();
    QString filePath_;
    QString untitledName_;
    int changeCount_ = 0;
    int versionRead_ = 2;

    StrategyList strategyDescriptors_;
    sim::TradingSpecs tradingSpecs_;
    StockListList stockLists_;
    CalendarDate startDate_;
    CalendarDate finishingDate_;
    float initialInvestment_ = 0.0f;
    ChartsWindowControllerPtr chartsWindowController_;
    QMetaObject::Connection chartsConnection_;
    ChartsWindowController::WindowFactory chartsWindowFactory_;
    std::unique_ptr<StrategyWindowController> strategyWindowController_;
    ResultsWindowController* resultsWindowController_ = nullptr;
    std::shared_ptr<sim::SimulationController> simulationController_;
    std::function<std::shared_ptr<marketdata::DataSetFactory>()> dataSetFactoryProvider_;
    bool simulationIsRunning_ = false;

    bool runButtonOn_ = false;
    double progress_ = 0.0;
    bool progressIndeterminate_ = false;
    bool progressAnimating_ = false;
    QString progressText_;
    QPointer<QWidget> mainWindow_;
    std::vector<AttachedWindowController*> windowControllers_;

    std::unique_ptr<TableDragAndDrop<sim::TradeStrategyDescriptorPtr>> strategiesDnD_;
    std::unique_ptr<TableDragAndDrop<ObservableStockListPtr>> stockListsDnD_;
    QHash<const void*, Observation> strategyObservations_;
    QHash<const void*, Observation> stockListObservations_;
};

}  // namespace qv::app
