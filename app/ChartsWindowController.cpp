/*
 * Holds a charts window's plots in two linked members: plotNames_ gives the order,
 * plotAttributesDict_ the attributes under the same names, and selectedPlotIndex_ points into the
 * first, -1 meaning no plot. Colour and expression edits may sit in the window's controls until
 * extractDataFromViews stores them into the selected plot, so addPlot, changeSelectedPlot and
 * changePlotName call it while the old selection and name still stand. updateViews then refills
 * the controls and edited announces the change. Changing the stock or a date also drops the price
 * data set. encodeWithCoder and initWithCoder carry the model to and from the archive.
 */
#include "ChartsWindowController.h"

#include "ArchivedColor.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/StringExtensions.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"

#include <QDir>
#include <QSet>
#include <QWidget>

namespace qv::app {

namespace {
// These texts are part of the file format. If PlotNamesKey were renamed, initWithCoder would read
// older files as having no plots, without an error, because a missing list counts as empty.
const QString PlotNamesKey = QStringLiteral("PlotNamesKey");
const QString PlotAttributesDictKey = QStringLiteral("PlotAttributesDictKey");
const QString SelectedPlotIndexKey = QStringLiteral("SelectedPlotIndexKey");
const QString EndDateKey = QStringLiteral("EndDateKey");
const QString StartDateKey = QStringLiteral("StartDateKey");
const QString StockKey = QStringLiteral("StockKey");

// The argument completes the sentence: "names a plot twice" gives "The charts window's archive
// names a plot twice." Callers rely on this not returning and carry on without an else.
[[noreturn]] void badArchive(const QString& why)
{
    raise(ExceptionName::InvalidUnarchiveOperation, QStringLiteral("The charts window's archive %1.").arg(why));
}
}  // namespace

ChartsWindowController::ChartsWindowController()
{
    commonInitializations();
    // The clock is read once and the start date derived from the end date, so the two agree even
    // if midnight passes in between.
    endDate_ = dailyDate(Clock::now());
    startDate_ = dailyDate(endDate_.addYears(-1));
    stockString_ = QStringLiteral("AAPL");
    addPlot();
}

// Leaves the plots, dates and stock for initWithCoder to fill. The public constructor would not do
// there: its default "Plot" would clash with an archived plot of that name and be reported as a
// duplicate.
ChartsWindowController::ChartsWindowController(FromArchive)
{
    commonInitializations();
}

ChartsWindowController::~ChartsWindowController()
{
    // A request still under way reports to nobody, and its workers' results are dropped.
    detachFromDataSetFactory();
    // The window goes while the controller's members still exist, since a ChartsWindow keeps a
    // reference to its controller. The QPointer is null if the widget was already destroyed
    // elsewhere, which prevents a second delete.
    if (window_) delete window_.data();
}

// Resets what belongs to a plotting run and is not archived; both constructors start with it.
void ChartsWindowController::commonInitializations()
{
    plotExpressionDictionary_.clear();
    plotValueArraysDict_.clear();
    currentPriceDataSet_.reset();
    isPlotting_ = false;
    plottingIsCancelled_ = false;
    attachFactoryReports();
}

void ChartsWindowController::initializeClass()
{
    UserDefaults::standardUserDefaults().registerDefaults({{LastChartExportDirectory, QDir::homePath()}});
}

ChartsWindowController& ChartsWindowController::sharedInstance()
{
    static ChartsWindowController* shared = new ChartsWindowController;  // lives as long as the program
    return *shared;
}

QVariantMap PlotPoint::dictionary() const
{
    // The index is given twice because a float holds whole numbers exactly only up to 16,777,216;
    // the integer entry stays exact beyond that.
    return {{plotting::NRTXClusterIdentifier, float(dayIndex)},
            {plotting::NRTYClusterIdentifier, value},
            {DayIndexAsInt, dayIndex},
            {Date, date}};
}

// For changes already made in the model. Text still being typed is not in the model yet, so
// textDidChange emits documentEdited alone.
void ChartsWindowController::edited()
{
    Q_EMIT modelChanged();
    Q_EMIT documentEdited();
}

// The nested map comes out of the QVariant as a copy, so it has to be inserted again for the
// change to take effect. The plot must already have its entry.
void ChartsWindowController::setAttribute(const QString& name, const QString& key, const QVariant& value)
{
    QV_ASSERT(plotAttributesDict_.contains(name), QStringLiteral("A plot has no attributes."));
    QVariantMap a = plotAttributesDict_.value(name).toMap();
    a.insert(key, value);
    plotAttributesDict_.insert(name, a);
}

QVariantMap ChartsWindowController::selectedPlotDictionary() const
{
    QV_ASSERT(selectedPlotIndex_ >= 0 && selectedPlotIndex_ < plotNames_.size(), QStringLiteral("No plot is selected."));
    return plotAttributesDict_.value(plotNames_[selectedPlotIndex_]).toMap();
}

// An unknown name is no error in these three readers: it gives an empty text here, an invalid
// colour from plotColor and false from plotIsHidden.
QString ChartsWindowController::plotExpression(const QString& name) const
{
    return plotAttributesDict_.value(name).toMap().value(PlotExpressionKey).toString();
}

QColor ChartsWindowController::plotColor(const QString& name) const
{
    return plotAttributesDict_.value(name).toMap().value(PlotColorKey).value<QColor>();
}

bool ChartsWindowController::plotIsHidden(const QString& name) const
{
    return plotAttributesDict_.value(name).toMap().value(PlotHiddenKey).toBool();
}

void ChartsWindowController::addPlot()
{
    const QSet<QString> existing(plotNames_.begin(), plotNames_.end());
    const QString name = uniqueStringForExistingStrings(QStringLiteral("Plot"), existing);
    plotNames_.append(name);
    plotAttributesDict_.insert(name, QVariantMap{{PlotExpressionKey, QString(QLatin1String(""))},
                                                 {PlotColorKey, QVariant::fromValue(QColor(Qt::black))},
                                                 {PlotHiddenKey, false}});
    // The selection still points at the former plot, so the shown colour and expression go there.
    // After the next line they would land in the new plot.
    extractDataFromViews();
    selectedPlotIndex_ = int(plotNames_.size()) - 1;
    updateViews();
    edited();
}

void ChartsWindowController::removePlot()
{
    // What the controls show is not extracted, as it belongs to the plot being removed.
    if (selectedPlotIndex_ < 0) return;
    plotAttributesDict_.remove(plotNames_[selectedPlotIndex_]);
    plotNames_.removeAt(selectedPlotIndex_);
    // The following plot moves into the freed index; after the last one the selection steps back.
    // With three plots, removing index 2 selects 1, and removing the sole plot gives min(0, -1) =
    // -1, no selection.
    selectedPlotIndex_ = std::min(selectedPlotIndex_, int(plotNames_.size()) - 1);
    updateViews();
    edited();
}

void ChartsWindowController::changeSelectedPlot(int index)
{
    if (index < 0 || index >= plotNames_.size()) return;
    // Must come before the index changes, or the old plot's colour and expression would overwrite
    // those of the newly selected one.
    extractDataFromViews();
    selectedPlotIndex_ = index;
    updateViews();
    Q_EMIT nameFieldSelectionRequested();
    edited();
}

bool ChartsWindowController::isValidPlotName(const QString& proposed) const
{
    if (proposed.isEmpty()) return false;
    const qsizetype at = plotNames_.indexOf(proposed);
    return at < 0 || at == selectedPlotIndex_;
}

bool ChartsWindowController::changePlotName(const QString& name)
{
    if (selectedPlotIndex_ < 0 || !isValidPlotName(name)) return false;
    // Stores pending edits under the old name first, so that they move along with the attributes
    // below. This also happens when the name turns out to be the same.
    extractDataFromViews();
    const QString old = plotNames_[selectedPlotIndex_];
    if (name == old) return true;
    plotAttributesDict_.insert(name, plotAttributesDict_.take(old));
    plotNames_[selectedPlotIndex_] = name;
    updateViews();
    edited();
    return true;
}

void ChartsWindowController::changePlotExpression(const QString& text)
{
    if (selectedPlotIndex_ < 0) return;
    setAttribute(plotNames_[selectedPlotIndex_], PlotExpressionKey, text);
    edited();
}

void ChartsWindowController::changePlotColor()
{
    extractDataFromViews();
    edited();
}

void ChartsWindowController::changePlotColor(const QColor& color)
{
    if (selectedPlotIndex_ < 0) return;
    setAttribute(plotNames_[selectedPlotIndex_], PlotColorKey, QVariant::fromValue(color));
    edited();
}

void ChartsWindowController::changeHidePlotStatus(bool hidden)
{
    if (selectedPlotIndex_ < 0) return;
    setAttribute(plotNames_[selectedPlotIndex_], PlotHiddenKey, hidden);
    // Not updateViews, which would refill every control from the model and replace expression text
    // that has not been extracted yet.
    Q_EMIT viewStateChanged();
    edited();
}

void ChartsWindowController::hideAllPlots()
{
    for (const QString& name : plotNames_) setAttribute(name, PlotHiddenKey, true);
    // The check box shows the selected plot's flag; the other controls keep what they show.
    Q_EMIT viewStateChanged();
    edited();
}

void ChartsWindowController::changeStock(const QString& text)
{
    currentPriceDataSet_.reset();
    setStockString(text);
    edited();
}

void ChartsWindowController::changeStartDate(const CalendarDate& date)
{
    // The comparison is by day, so another time on the same day changes nothing and keeps the
    // loaded prices.
    if (!date.isValid() || dailyDate(date) == startDate_ || !isValidStartDate(date)) return;
    currentPriceDataSet_.reset();
    setStartDate(date);
    edited();
}

void ChartsWindowController::changeEndDate(const CalendarDate& date)
{
    if (!date.isValid() || dailyDate(date) == endDate_ || !isValidEndDate(date)) return;
    currentPriceDataSet_.reset();
    setEndDate(date);
    edited();
}

void ChartsWindowController::textDidChange()
{
    Q_EMIT documentEdited();
}

void ChartsWindowController::extractDataFromViews()
{
    if (!viewExtractor_ || !window_ || selectedPlotIndex_ < 0) return;
    const ViewValues shown = viewExtractor_();
    const QString& name = plotNames_[selectedPlotIndex_];
    setAttribute(name, PlotColorKey, QVariant::fromValue(shown.color));
    setAttribute(name, PlotExpressionKey, QString(shown.expression));
}

void ChartsWindowController::updateViews()
{
    const bool hasPlot = selectedPlotIndex_ >= 0;
    viewState_.plotButtonEnabled = hasPlot;
    viewState_.plotControlsEnabled = hasPlot;
    // Adding stays possible without a plot; it is the way back after the last one was removed.
    // setPlotControlsEnabled, in contrast, switches the add button together with the rest.
    viewState_.addButtonEnabled = true;
    viewState_.plotButtonOn = false;
    Q_EMIT viewsUpdated();
}

void ChartsWindowController::setPlotControlsEnabled(bool enabled)
{
    viewState_.plotControlsEnabled = enabled;
    viewState_.addButtonEnabled = enabled;
    Q_EMIT viewStateChanged();
}

void ChartsWindowController::setProgressAnimating(bool animating)
{
    viewState_.progressAnimating = animating;
    Q_EMIT viewStateChanged();
}

QString ChartsWindowController::metadataContentString() const
{
    QStringList pieces = plotNames_;
    // The map iterates in name order, not plot order: plots B and A with expressions x and y give
    // "B A y x".
    for (const QVariant& attributes : plotAttributesDict_)
        pieces.append(attributes.toMap().value(PlotExpressionKey).toString());
    return pieces.join(u' ');
}

// ---- the window ----

void ChartsWindowController::showWindow()
{
    // The window is made on first use and kept. If the widget is destroyed, window_ becomes null
    // and the next call makes another one.
    if (windowFactory_ && !window_) window_ = windowFactory_(*this);
    if (!window_) return;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void ChartsWindowController::synchronizeWindowTitleWithDocumentName(const QString& displayName, bool edited)
{
    windowTitle_ = windowTitleForDocumentDisplayName(displayName);
    windowEdited_ = edited;
    Q_EMIT windowTitleChanged();
}

void ChartsWindowController::closeWindow()
{
    if (window_) window_->close();
}

void ChartsWindowController::windowWillClose()
{
    // Has to run while window_ is still set, since extractDataFromViews does nothing without a
    // window.
    extractDataFromViews();
}

double ChartsWindowController::splitViewConstrainMinCoordinate(double proposed, int dividerIndex)
{
    return dividerIndex == 0 ? 100.0 : proposed;
}

double ChartsWindowController::splitViewConstrainMaxCoordinate(double proposed, int dividerIndex)
{
    // With a proposed maximum of 600 the first divider stops at 500; other dividers keep the
    // proposed limit.
    return dividerIndex == 0 ? proposed - 100.0 : proposed;
}

// ---- archive ----

QStringList ChartsWindowController::archiveClassChain() const
{
    return {ClassName, QStringLiteral("NSWindowController"), QStringLiteral("NSResponder"), QStringLiteral("NSObject")};
}

// Writes the model as it stands. Edits still in the controls are included only if
// extractDataFromViews ran before. The conversions give each attribute a type that initWithCoder
// accepts.
void ChartsWindowController::encodeWithCoder(ArchiveEncoder& coder) const
{
    QVariantMap attributesDict;
    for (auto it = plotAttributesDict_.begin(); it != plotAttributesDict_.end(); ++it) {
        QVariantMap a = it.value().toMap();
        a.insert(PlotColorKey, ArchivedColor::archivable(a.value(PlotColorKey).value<QColor>()));
        a.insert(PlotExpressionKey, a.value(PlotExpressionKey).toString());
        a.insert(PlotHiddenKey, a.value(PlotHiddenKey).toBool());
        attributesDict.insert(it.key(), a);
    }
    coder.encodeObject(PlotNamesKey, QVariant(plotNames_));
    coder.encodeObject(PlotAttributesDictKey, attributesDict);
    coder.encodeInt(SelectedPlotIndexKey, selectedPlotIndex_);
    coder.encodeObject(EndDateKey, endDate_);
    coder.encodeObject(StartDateKey, startDate_);
    coder.encodeObject(StockKey, archivedText(stockString_));
}

std::shared_ptr<ChartsWindowController> ChartsWindowController::initWithCoder(ArchiveDecoder& coder)
{
    std::shared_ptr<ChartsWindowController> c(new ChartsWindowController(FromArchive{}));
    const QVariantList names = coder.decodeList(PlotNamesKey).value_or(QVariantList());
    const QVariantMap attributesDict = coder.decodeMap(PlotAttributesDictKey).value_or(QVariantMap());
    for (const QVariant& n : names) {
        if (n.metaType().id() != QMetaType::QString) badArchive(QStringLiteral("holds a plot name that is not a text"));
        const QString name = n.toString();
        if (c->plotNames_.contains(name)) badArchive(QStringLiteral("names a plot twice"));
        // Looked up by name, so attributes whose name is not in the list are ignored, while a
        // listed name without a dictionary is refused.
        const QVariant a = attributesDict.value(name);
        if (a.metaType().id() != QMetaType::QVariantMap) badArchive(QStringLiteral("holds a plot without attributes"));
        const QVariantMap stored = a.toMap();
        QVariantMap attributes;
        const QVariant expression = stored.value(PlotExpressionKey);
        if (expression.isValid() && expression.metaType().id() != QMetaType::QString)
            badArchive(QStringLiteral("holds an expression that is not a text"));
        // A missing attribute gets the default of a new plot: empty text, black, visible. Only a
        // present value of the wrong type is an error.
        attributes.insert(PlotExpressionKey, expression.isValid() ? expression.toString() : QString(QLatin1String("")));
        const QVariant color = stored.value(PlotColorKey);
        const std::optional<QColor> plotColor = ArchivedColor::colorOf(color);
        if (color.isValid() && !plotColor) badArchive(QStringLiteral("holds a plot colour that is not a colour"));
        attributes.insert(PlotColorKey, QVariant::fromValue(plotColor.value_or(QColor(Qt::black))));
        const QVariant hidden = stored.value(PlotHiddenKey);
        const int hiddenType = hidden.metaType().id();
        if (hidden.isValid() && hiddenType != QMetaType::Bool && hiddenType != QMetaType::LongLong &&
            hiddenType != QMetaType::Double)
            badArchive(QStringLiteral("holds a hidden flag that is not a number"));
        attributes.insert(PlotHiddenKey, hidden.toBool());
        c->plotNames_.append(name);
        c->plotAttributesDict_.insert(name, attributes);
    }
    const qint64 selected = coder.decodeInt(SelectedPlotIndexKey);
    // Clamped as 64 bits before narrowing, so a huge stored number cannot wrap. With three plots 7
    // becomes 2 and -1 becomes 0. The empty case is separate because clamp needs a lower bound not
    // above the upper one.
    c->selectedPlotIndex_ = c->plotNames_.isEmpty() ? -1 : int(std::clamp<qint64>(selected, 0, c->plotNames_.size() - 1));
    const std::optional<QDateTime> end = coder.decodeDate(EndDateKey);
    const std::optional<QDateTime> start = coder.decodeDate(StartDateKey);
    const CalendarDate today = dailyDate(Clock::now());
    // Plain setters rather than the change commands, so loading does not report the document as
    // edited. Each date has its own fallback, counted from today.
    c->setEndDate(end.value_or(today));
    c->setStartDate(start.value_or(today.addYears(-1)));
    c->setStockString(coder.decodeText(StockKey));
    return c;
}

void ChartsWindowController::registerArchiveClass(KeyedUnarchiver& unarchiver)
{
    // Plot colours are archived through ArchivedColor, so its class has to be known to the same
    // unarchiver.
    ArchivedColor::registerArchiveClass(unarchiver);
    unarchiver.registerClass(ClassName, [](ArchiveDecoder& c) { return initWithCoder(c); });
}

}  // namespace qv::app
