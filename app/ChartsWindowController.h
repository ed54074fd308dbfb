#pragma once

#include "AttachedWindowController.h"
#include "expressions/ExpressionFwd.h"
#include "foundation/Archivable.h"
#include "foundation/CalendarDate.h"
#include "marketdata/PriceDataSet.h"
#include "plotting/NRTPlotDataSource.h"
#include "plotting/NRTScatterPlot.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>

namespace qv {
class ArchiveDecoder;
class KeyedUnarchiver;
}

namespace qv::marketdata {
class DataSetFactory;
}

namespace qv::app {

// One day of one plot: where the chart draws it and what the export writes.
struct PlotPoint {
    int32_t dayIndex = 0;
    float value = 0.0f;
    CalendarDate date;

    // The point as the chart's data source answers it: the day index as a float under
    // NRTXClusterIdentifier, the value under NRTYClusterIdentifier, the day index as an integer
    // under "DayIndexAsInt" and the day's date under "Date".
    QVariantMap dictionary() const;
    static inline const QString DayIndexAsInt = QStringLiteral("DayIndexAsInt");
    static inline const QString Date = QStringLiteral("Date");
};

// What the charts window's controls show besides the model.
struct ChartsViewState {
    bool plotButtonEnabled = true;
    bool plotButtonOn = false;
    // The name field, the add and remove buttons, the colour well, the expression text, the
    // pop-up menu, the hide check box and the hide-all button.
    bool plotControlsEnabled = true;
    bool addButtonEnabled = true;
    bool progressAnimating = false;
};

// A document's charts window: named plots, each with an expression text, a line colour and a
// hidden flag, the stock text and the two dates of the chart, and the selected plot. Plotting
// checks the visible plots' expressions, asks the configured data source for the stock's prices,
// evaluates every visible expression on every day it has the data for and hands the points to
// the chart; the last plotting's values can be exported as a table. The document stores the
// controller in its file and adds its summary text to the document's.
//
// The controller runs without widgets: its window (made by the factory the document's window
// installs) shows its state and forwards the user's commands. Every command that changes the
// model reports the change (documentEdited) so the document is marked as edited.
class ChartsWindowController : public QObject,
                               public Archivable,
                               public AttachedWindowController,
                               public plotting::NRTPlotDataSource {
    Q_OBJECT
public:
    // One plot "Plot" with an empty black visible expression, selected; stock "AAPL"; the end
    // date today and the start date one calendar year earlier, both at midnight.
    ChartsWindowController();
    ~ChartsWindowController() override;

    // Once at launch: the charts window's own user default ("LastChartExportDirectory").
    static void initializeClass();
    // An application-wide instance made on first use; each document uses its own controller.
    static ChartsWindowController& sharedInstance();
    static QString windowTitleForDocumentDisplayName(const QString& displayName)
    {
        return displayName + QStringLiteral(" Charts");
    }

    static inline const QString PlotExpressionKey = QStringLiteral("PlotExpressionKey");
    static inline const QString PlotColorKey = QStringLiteral("PlotColorKey");
    static inline const QString PlotHiddenKey = QStringLiteral("PlotHiddenKey");
    static inline const QString LastChartExportDirectory = QStringLiteral("LastChartExportDirectory");

    // ---- the model ----
    const QStringList& plotNames() const { return plotNames_; }
    // Plot name to its attribute dictionary (the three keys above; the colour a QColor).
    const QVariantMap& plotAttributesDict() const { return plotAttributesDict_; }
    int selectedPlotIndex() const { return selectedPlotIndex_; }
    // The attributes of the selected plot; only while a plot exists.
    QVariantMap selectedPlotDictionary() const;

    QString plotExpression(const QString& name) const;
    QColor plotColor(const QString& name) const;
    bool plotIsHidden(const QString& name) const;

    const CalendarDate& startDate() const { return startDate_; }
    void setStartDate(const CalendarDate& date) { startDate_ = dailyDate(date); }
    const CalendarDate& endDate() const { return endDate_; }
    void setEndDate(const CalendarDate& date) { endDate_ = dailyDate(date); }
    const QString& stockString() const { return stockString_; }
    void setStockString(const QString& text) { stockString_ = text; }

    // ---- the window's commands ----
    void addPlot();
    void removePlot();
    void changeSelectedPlot(int index);
    // A rename to the empty text or to another plot's name is refused (false); the own name is
    // accepted and changes nothing.
    bool isValidPlotName(const QString& proposed) const;
    bool changePlotName(const QString& name);
    // The colour well's action: takes over what the controls show.
    void changePlotColor();
    // The selected plot's expression or colour set directly (scripts and tests).
    void changePlotExpression(const QString& text);
    void changePlotColor(const QColor& color);
    void changeHidePlotStatus(bool hidden);
    void hideAllPlots();
    // Clears the current price data set; marks the document even for the same text.
    void changeStock(const QString& text);
    // A start after the end (or an end before the start) is refused; equal dates are accepted.
    bool isValidStartDate(const CalendarDate& date) const { return !(dailyDate(date) > endDate_); }
    bool isValidEndDate(const CalendarDate& date) const { return !(dailyDate(date) < startDate_); }
    void changeStartDate(const CalendarDate& date);
    void changeEndDate(const CalendarDate& date);
    // The expression text was typed in: the document is marked at once, the text reaches the
    // model through extractDataFromViews.
    void textDidChange();

    // What the window's colour well and expression text show.
    struct ViewValues {
        QColor color;
        QString expression;
    };
    // Stores the shown colour and expression into the selected plot; nothing while no window is
    // loaded (no extractor installed) or no plot is selected. Marks nothing.
    void extractDataFromViews();
    void setViewExtractor(std::function<ViewValues()> extractor) { viewExtractor_ = std::move(extractor); }

    // Fills the controls from the model (viewsUpdated).
    void updateViews();
    void setPlotControlsEnabled(bool enabled);
    const ChartsViewState& viewState() const { return viewState_; }

    // The charts window's part of the document's summary text: every plot name in plot order,
    // then every expression text, joined by single blanks.
    QString metadataContentString() const;

    // ---- plotting ----
    // The plot button: stops a plotting under way, else starts one.
    void plot();
    void startPlotting();
    void stopPlotting();
    // Parses and type-checks every visible plot; the first failure is shown and answers false,
    // keeping the former expressions.
    bool setupPlotExpressions();
    void downloadData();
    bool checkValidityOfDownloadedData();
    // Evaluates every visible plot on every day it has the data for; any stop is shown (but a
    // cancel) and answers false, keeping the former points.
    bool calculatePlotData();
    void setupChartsForAvailableData();
    QList<std::shared_ptr<plotting::NRTScatterPlot>> createPlots();

    void dataSetFactoryDidFinishCreatingDataSets(marketdata::DataSetFactory& factory);
    void dataSetFactoryDidCancelCreatingDataSets(marketdata::DataSetFactory& factory);
    void dataSetFactoryDidFailCreatingDataSetForStockName(marketdata::DataSetFactory& factory,
                                                          const QString& stockName, const QString& reason);

    // A beep and an alert sheet on the charts window with the single button "OK".
    void reportErrorToUserWithTitle(const QString& title, const QString& reason);

    unsigned numberOfDataClustersForPlot(const plotting::NRTScatterPlot& plot) override;
    QVariantMap clusterCoordinatesForPlot(const plotting::NRTScatterPlot& plot, unsigned index) override;

    bool isPlotting() const { return isPlotting_; }
    bool plottingIsCancelled() const { return plottingIsCancelled_; }
    using PlotValues = QMap<QString, QList<PlotPoint>>;
    const PlotValues& plotValueArraysDict() const { return plotValueArraysDict_; }
    using PlotExpressions = QMap<QString, expr::ExpressionPtr>;
    const PlotExpressions& plotExpressionDictionary() const { return plotExpressionDictionary_; }
    void setPlotExpressionDictionary(const PlotExpressions& expressions) { plotExpressionDictionary_ = expressions; }
    const marketdata::PriceDataSetPtr& currentPriceDataSet() const { return currentPriceDataSet_; }
    void setCurrentPriceDataSet(marketdata::PriceDataSetPtr set) { currentPriceDataSet_ = std::move(set); }
    const std::shared_ptr<marketdata::DataSetFactory>& dataSetFactory() const { return dataSetFactory_; }
    // Where plotting takes its prices from; the configured data source unless set.
    using DataSetFactoryProvider = std::function<std::shared_ptr<marketdata::DataSetFactory>()>;
    void setDataSetFactoryProvider(DataSetFactoryProvider provider) { dataSetFactoryProvider_ = std::move(provider); }

    // What the chart shows since the last successful plotting: its plots and its calendar dates
    // (one per day index of the charted price data set).
    const QList<std::shared_ptr<plotting::NRTScatterPlot>>& chartPlots() const { return chartPlots_; }
    const QList<CalendarDate>& chartCalendarDates() const { return chartCalendarDates_; }

    // ---- export and copy ----
    // The values of the last successful plotting as a table: a header line and one line per
    // calendar date, the visible plots' columns joined by the separator; every line ends with a
    // line feed. Empty when nothing was plotted.
    QString createDataStringWithSeparator(const QString& separator) const;
    // Opens the save sheet in the folder of "LastChartExportDirectory".
    void exportChartData();
    // The save sheet ended: on OK the folder is remembered and the table written with ", ".
    void chartDataSavePanelDidEnd(bool ok, const QString& path);
    // Writes the ", " table to the file atomically; false with the reason when it cannot.
    bool writeChartDataToFile(const QString& path, QString* error = nullptr) const;
    void copy() { copyChartData(); }
    // Puts the tab-separated table on the clipboard as plain text.
    void copyChartData();
    // Opens a save panel in the folder and calls back when it ends (OK or not, and the file).
    using SavePanelRunner = std::function<void(const QString& directory, std::function<void(bool, const QString&)>)>;
    void setSavePanelRunner(SavePanelRunner runner) { savePanelRunner_ = std::move(runner); }

    // ---- the window ----
    using WindowFactory = std::function<QWidget*(ChartsWindowController&)>;
    void setWindowFactory(WindowFactory factory) { windowFactory_ = std::move(factory); }
    const WindowFactory& windowFactory() const { return windowFactory_; }
    void showWindow();
    QWidget* window() const { return window_; }
    bool isWindowLoaded() const { return window_ != nullptr; }
    const QString& windowTitle() const { return windowTitle_; }
    bool windowIsEdited() const { return windowEdited_; }
    void synchronizeWindowTitleWithDocumentName(const QString& displayName, bool edited) override;
    void closeWindow() override;
    // The window closes: what its controls show is taken over.
    void windowWillClose();
    // The split view's first divider keeps 100 points on either side.
    static double splitViewConstrainMinCoordinate(double proposed, int dividerIndex);
    static double splitViewConstrainMaxCoordinate(double proposed, int dividerIndex);

    // ---- archive ----
    static inline const QString ClassName = QStringLiteral("ChartsWindowController");
    QString archiveClassName() const override { return ClassName; }
    QStringList archiveClassChain() const override;
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    static std::shared_ptr<ChartsWindowController> initWithCoder(ArchiveDecoder& coder);
    static void registerArchiveClass(KeyedUnarchiver& unarchiver);

Q_SIGNALS:
    void documentEdited();
    void modelChanged();
    // updateViews ran: every control shows the model again.
    void viewsUpdated();
    // Enabled states, the plot button or the progress indicator changed.
    void viewStateChanged();
    // The chart's plots and dates were replaced.
    void chartChanged();
    // A plotting cycle went back to idle (finished, failed or cancelled).
    void plottingDidEnd();
    // The name field's whole text wants selecting.
    void nameFieldSelectionRequested();
    void windowTitleChanged();

private:
    struct FromArchive {};
    class FactoryReports;
    explicit ChartsWindowController(FromArchive);
    void commonInitializations();
    // The data-set factory reports to a small object of the controller's, which the controller
    // lets go of (and its request cancelled) when it goes.
    void attachFactoryReports();
    void detachFromDataSetFactory();
    void edited();
    void setAttribute(const QString& name, const QString& key, const QVariant& value);
    void setProgressAnimating(bool animating);
    // Back to idle after a report or a refused request: controls refreshed, the spinner stopped.
    void endPlotting();
    bool isOwnFactory(const marketdata::DataSetFactory& factory) const { return dataSetFactory_.get() == &factory; }

    QStringList plotNames_;
    QVariantMap plotAttributesDict_;
    PlotValues plotValueArraysDict_;
    PlotExpressions plotExpressionDictionary_;
    marketdata::PriceDataSetPtr currentPriceDataSet_;
    std::shared_ptr<marketdata::DataSetFactory> dataSetFactory_;
    QString stockString_;
    CalendarDate startDate_;
    CalendarDate endDate_;
    int selectedPlotIndex_ = -1;
    bool isPlotting_ = false;
    bool plottingIsCancelled_ = false;

    std::shared_ptr<FactoryReports> reports_;
    DataSetFactoryProvider dataSetFactoryProvider_;
    QList<std::shared_ptr<plotting::NRTScatterPlot>> chartPlots_;
    QList<CalendarDate> chartCalendarDates_;
    ChartsViewState viewState_;
    std::function<ViewValues()> viewExtractor_;
    SavePanelRunner savePanelRunner_;
    WindowFactory windowFactory_;
    QPointer<QWidget> window_;
    QString windowTitle_;
    bool windowEdited_ = false;
};

using ChartsWindowControllerPtr = std::shared_ptr<ChartsWindowController>;

}  // namespace qv::app

Q_DECLARE_METATYPE(qv::app::ChartsWindowControllerPtr)
