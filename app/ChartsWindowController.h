#pragma once

#include "foundation/Archivable.h"
#include "foundation/CalendarDate.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <memory>

namespace qv {
class ArchiveDecoder;
class KeyedUnarchiver;
}

namespace qv::app {

// The model of a document's charts window: named plots, each with an expression text, a line
// colour and a hidden flag, the stock text and the two dates of the chart, and the selected
// plot. The document stores it in its file and adds its summary text to the document's. Every
// command that changes the model reports the change (documentEdited) so the document is marked
// as edited.
class ChartsWindowController : public QObject, public Archivable {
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

    // The model side of the window's commands.
    void addPlot();
    void removePlot();
    void changeSelectedPlot(int index);
    // A rename to the empty text or to another plot's name is refused (false); the own name is
    // accepted and changes nothing.
    bool isValidPlotName(const QString& proposed) const;
    bool changePlotName(const QString& name);
    void changePlotExpression(const QString& text);
    void changePlotColor(const QColor& color);
    void changeHidePlotStatus(bool hidden);
    void hideAllPlots();
    void changeStock(const QString& text);
    // A start after the end (or an end before the start) is refused; equal dates are accepted.
    bool isValidStartDate(const CalendarDate& date) const { return !(dailyDate(date) > endDate_); }
    bool isValidEndDate(const CalendarDate& date) const { return !(dailyDate(date) < startDate_); }
    void changeStartDate(const CalendarDate& date);
    void changeEndDate(const CalendarDate& date);

    // Takes over what the window's controls show; nothing while no window is loaded (the window
    // of the charts comes with the charting, which installs the hook).
    void extractDataFromViews();
    void setViewExtractor(std::function<void()> extractor) { viewExtractor_ = std::move(extractor); }

    // The charts window's part of the document's summary text: every plot name in plot order,
    // then every expression text, joined by single blanks.
    QString metadataContentString() const;

    static inline const QString ClassName = QStringLiteral("ChartsWindowController");
    QString archiveClassName() const override { return ClassName; }
    QStringList archiveClassChain() const override;
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    static std::shared_ptr<ChartsWindowController> initWithCoder(ArchiveDecoder& coder);
    static void registerArchiveClass(KeyedUnarchiver& unarchiver);

Q_SIGNALS:
    void documentEdited();
    void modelChanged();

private:
    struct FromArchive {};
    explicit ChartsWindowController(FromArchive);
    void commonInitializations();
    void edited();
    void setAttribute(const QString& name, const QString& key, const QVariant& value);

    QStringList plotNames_;
    QVariantMap plotAttributesDict_;
    QString stockString_;
    CalendarDate startDate_;
    CalendarDate endDate_;
    int selectedPlotIndex_ = -1;
    bool isPlotting_ = false;
    bool plottingIsCancelled_ = false;
    std::function<void()> viewExtractor_;
};

using ChartsWindowControllerPtr = std::shared_ptr<ChartsWindowController>;

}  // namespace qv::app

Q_DECLARE_METATYPE(qv::app::ChartsWindowControllerPtr)
