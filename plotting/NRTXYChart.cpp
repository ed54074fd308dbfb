/*
 * Turns the attribute store and the list of plots into a QCustomPlot drawing. Changes made through
 * the setters, or a new size, only mark a layout as pending; the queued layoutIfNeeded() then runs
 * one pass for however many changes came before it. The pass fixes the canvas size and margins
 * first, then sets axes, title and plots, and replots last. Title item and plottables are deleted
 * and rebuilt in each pass, so no pointer to them may be kept between passes. layoutPending_ and
 * inLayout_ keep passes from piling up or nesting.
 */
#include "NRTXYChart.h"

#include "NRTAttributeValues.h"
#include "NRTBarClusterGraphic.h"
#include "NRTOHLCClusterGraphic.h"
#include "NRTSymbolClusterGraphic.h"

#include <QMetaObject>
#include "QCustomPlotInclude.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace qv::plotting {

namespace {

const QColor AxisColor(64, 64, 64);
const QColor LabelColor(48, 48, 48);
const QColor GridColor(225, 225, 232);

// A value that does not read as a colour draws in black.
QColor colorAttribute(const NRTAttributes& attributes, const QString& key)
{
    return NRTColorValue(attributes.value(key)).value_or(QColor(Qt::black));
}

// A negative or non-finite width becomes 1. Zero is let through, which Qt draws as a one-pixel
// line at every scale.
double widthAttribute(const NRTAttributes& attributes, const QString& key)
{
    const double width = NRTNumericValue(attributes.value(key));
    return std::isfinite(width) && width >= 0 ? width : 1.0;
}

QPen penFor(const NRTAttributes& attributes)
{
    QPen pen(colorAttribute(attributes, NRTLineColorAttrib));
    pen.setWidthF(widthAttribute(attributes, NRTLineWidthAttrib));
    // Flat caps end a stroke exactly at its end point; Qt's default square cap would lengthen it
    // by half the pen width.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// An axis always shows an ordered, non-empty range of finite numbers, whatever the attribute holds.
std::pair<double, double> drawableRange(const QVariant& value)
{
    // Beyond what the drawing can scale to, as if no range were given.
    constexpr double Largest = 1e250;
    const auto range = NRTTwoNumbers(value);
    // The comparisons are negated so that NaN, which compares false with everything, also lands in
    // the fallback range.
    if (!range || !(std::abs(range->first) < Largest) || !(std::abs(range->second) < Largest)) return {0.0, 1.0};
    auto [low, high] = *range;
    if (low > high) std::swap(low, high);
    // Widens a range too narrow to scale to. [5, 5] becomes [5, 6], and [1e9, 1e9] becomes [1e9,
    // 1e9 + 1000], because a step of 1 would hardly count beside larger numbers.
    if (!(high - low > std::max(1.0, std::abs(low)) * 1e-12)) high = low + std::max(1.0, std::abs(low) * 1e-6);
    return {low, high};
}

void styleAxis(QCPAxis* axis)
{
    QPen pen(AxisColor);
    pen.setWidthF(1.0);
    axis->setBasePen(pen);
    axis->setTickPen(pen);
    // Ticks reach 4 pixels outward and none into the plot area.
    axis->setTickLength(0, 4);
    axis->setSubTicks(false);
    axis->setTickLabelColor(LabelColor);
    QFont font = axis->tickLabelFont();
    font.setPointSizeF(8.5);
    axis->setTickLabelFont(font);
    axis->setTickLabelPadding(4);
    // Labels are shown as their texts stand, exponents included.
    axis->setNumberFormat(QStringLiteral("g"));
    axis->grid()->setPen(QPen(GridColor, 1.0, Qt::SolidLine));
    axis->grid()->setZeroLinePen(Qt::NoPen);
}

void styleFrameAxis(QCPAxis* axis)
{
    axis->setVisible(true);
    axis->setBasePen(QPen(AxisColor, 1.0));
    axis->setTicks(false);
    axis->setTickLabels(false);
    axis->grid()->setVisible(false);
}

// Pairs positions and labels by index. A non-finite position is dropped together with its label,
// so positions 1, NaN, 3 with labels a, b, c give a at 1 and c at 3. Positions beyond the end of
// the labels get a tick with no text, and surplus labels are ignored.
void applyTicks(QCPAxis* axis, const QVariant& coordinates, const QVariant& labels)
{
    const QList<double> positions = NRTNumberList(coordinates);
    const QList<QString> texts = NRTStringList(labels);
    QVector<double> ticks;
    QVector<QString> tickLabels;
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (!std::isfinite(positions[i])) continue;
        ticks.append(positions[i]);
        tickLabels.append(i < texts.size() ? texts[i] : QString());
    }
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    ticker->setTicks(ticks, tickLabels);
    ticker->setSubTickCount(0);
    axis->setTicker(ticker);
}

}  // namespace

// The canvas is a child of this widget, so Qt deletes it along with the chart.
NRTXYChart::NRTXYChart(const QRectF& frame, QWidget* parent)
    : QWidget(parent), attributes_(defaultAttributesDictionary()), canvas_(new QCustomPlot(this))
{
    setGeometry(frame.toAlignedRect());
    canvas_->setGeometry(rect());
    canvas_->setBackground(Qt::white);
    // With automatic margins QCustomPlot would work out its own from the tick labels and override
    // those that layoutChart() sets from the plot area attributes.
    canvas_->axisRect()->setAutoMargins(QCP::msNone);
    canvas_->setAntialiasedElements(QCP::aePlottables | QCP::aeItems | QCP::aeScatters);
    styleAxis(canvas_->xAxis);
    styleAxis(canvas_->yAxis);
    styleFrameAxis(canvas_->xAxis2);
    styleFrameAxis(canvas_->yAxis2);
}

NRTXYChart::~NRTXYChart() = default;

NRTAttributes NRTXYChart::defaultAttributesDictionary()
{
    NRTAttributes defaults;
    defaults.insert(NRTTitleCA, QString());
    defaults.insert(NRTBottomXAxisCoordinateRangeCA, NRTMakeTwoNumbers(0.0, 1.0));
    defaults.insert(NRTLeftYAxisCoordinateRangeCA, NRTMakeTwoNumbers(0.0, 1.0));
    defaults.insert(NRTBottomXAxisTickCoordinatesCA, QVariantList());
    defaults.insert(NRTBottomXAxisLabelsCA, QVariantList());
    defaults.insert(NRTLeftYAxisTickCoordinatesCA, QVariantList());
    defaults.insert(NRTLeftYAxisLabelsCA, QVariantList());
    // The plot area is 500 by 220, and the title below is centred over it: 320 is the middle of 70
    // to 570, and 265 lies 15 above the top edge at 250.
    defaults.insert(NRTPlotAreaFrameXRangeCA, NRTMakeTwoNumbers(70.0, 570.0));
    defaults.insert(NRTPlotAreaFrameYRangeCA, NRTMakeTwoNumbers(30.0, 250.0));
    defaults.insert(NRTTitlePlotViewVectorCA, NRTMakeTwoNumbers(320.0, 265.0));
    return defaults;
}

void NRTXYChart::setAttribute(const QVariant& value, const QString& key)
{
    attributes_.insert(key, value);
    setNeedsLayout();
}

void NRTXYChart::setAttributesFromDictionary(const NRTAttributes& attributes)
{
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) attributes_.insert(it.key(), it.value());
    setNeedsLayout();
}

// A null plot is ignored. The chart shares ownership, and plots are drawn in the order they were
// added, later ones on top.
void NRTXYChart::addPlot(std::shared_ptr<NRTScatterPlot> plot)
{
    if (!plot) return;
    plots_.append(std::move(plot));
    setNeedsLayout();
}

void NRTXYChart::removeAllPlots()
{
    plots_.clear();
    setNeedsLayout();
}

// Requests made while a pass runs are ignored, so an overriding layoutChart() can set attributes
// before calling the base class without queueing a new pass each time.
void NRTXYChart::setNeedsLayout()
{
    if (inLayout_ || layoutPending_) return;
    layoutPending_ = true;
    // The queued call is bound to this object, so Qt discards it if the chart is destroyed first.
    QMetaObject::invokeMethod(this, &NRTXYChart::layoutIfNeeded, Qt::QueuedConnection);
}

// After a direct call has done the work, the queued call still arrives, finds layoutPending_
// cleared and returns.
void NRTXYChart::layoutIfNeeded()
{
    if (!layoutPending_ || inLayout_) return;
    // Cleared before the pass, so that after a failure the next change can queue a new one.
    layoutPending_ = false;
    inLayout_ = true;
    try {
        layoutChart();
    } catch (const std::exception& failure) {
        // A failing data source leaves the chart as it was drawn last; it must not end the program.
        qWarning("The chart could not be laid out: %s", failure.what());
    }
    inLayout_ = false;
}

// Converts the y-up frame ranges to a y-down rectangle, accepting each range in either order. With
// the default ranges in a 600 by 300 widget, the edges are left 70, right 570, top 300 - 250 = 50
// and bottom 300 - 30 = 270, giving corners (70, 50) and (569, 269).
QRect NRTXYChart::plotAreaRect() const
{
    const auto xRange = NRTTwoNumbers(attributes_.value(NRTPlotAreaFrameXRangeCA)).value_or(std::pair{0.0, double(width())});
    const auto yRange = NRTTwoNumbers(attributes_.value(NRTPlotAreaFrameYRangeCA)).value_or(std::pair{0.0, double(height())});
    // Non-finite values count as 0, and the clamp keeps edges within the widget.
    const auto edge = [](double value, int limit) { return std::clamp(int(std::lround(std::isfinite(value) ? value : 0.0)), 0, limit); };
    const int left = edge(std::min(xRange.first, xRange.second), width());
    const int right = edge(std::max(xRange.first, xRange.second), width());
    // y up: the range's bottom lies that far above the widget's bottom edge.
    const int top = height() - edge(std::max(yRange.first, yRange.second), height());
    const int bottom = height() - edge(std::min(yRange.first, yRange.second), height());
    // QRect's corner points are inclusive, hence the - 1. The max keeps the area at least one
    // pixel wide and high when a range collapses.
    return QRect(QPoint(left, top), QPoint(std::max(left, right - 1), std::max(top, bottom - 1)));
}

void NRTXYChart::layoutChart()
{
    canvas_->setGeometry(rect());
    // A hidden widget gets its resize event only when shown; the drawing needs the size now.
    canvas_->setViewport(rect());
    const QRect area = plotAreaRect();
    // The inclusive right and bottom corners need another - 1 here: in a 600 by 300 widget the
    // default area leaves 600 - 569 - 1 = 30 pixels on the right.
    canvas_->axisRect()->setMargins(QMargins(area.left(), area.top(), width() - area.right() - 1, height() - area.bottom() - 1));
    applyAxes();
    applyTitle();
    applyPlots();
    canvas_->replot();
}

void NRTXYChart::applyAxes()
{
    const auto [xLow, xHigh] = drawableRange(attributes_.value(NRTBottomXAxisCoordinateRangeCA));
    const auto [yLow, yHigh] = drawableRange(attributes_.value(NRTLeftYAxisCoordinateRangeCA));
    canvas_->xAxis->setRange(xLow, xHigh);
    canvas_->yAxis->setRange(yLow, yHigh);
    // The top and right axes serve as the frame and follow the ranges of the axes opposite them.
    canvas_->xAxis2->setRange(xLow, xHigh);
    canvas_->yAxis2->setRange(yLow, yHigh);
    applyTicks(canvas_->xAxis, attributes_.value(NRTBottomXAxisTickCoordinatesCA), attributes_.value(NRTBottomXAxisLabelsCA));
    applyTicks(canvas_->yAxis, attributes_.value(NRTLeftYAxisTickCoordinatesCA), attributes_.value(NRTLeftYAxisLabelsCA));
}

void NRTXYChart::applyTitle()
{
    // Clearing comes before the check for an empty title, so that emptying the title removes the
    // old one. The canvas owns its items and deletes them here.
    canvas_->clearItems();
    const QString title = attributes_.value(NRTTitleCA).toString();
    if (title.isEmpty()) return;
    auto* item = new QCPItemText(canvas_);
    // The title normally lies outside the axis rectangle, where clipping would hide it.
    item->setClipToAxisRect(false);
    item->position->setType(QCPItemPosition::ptAbsolute);
    const QRect area = plotAreaRect();
    // Without a usable position the title is centred over the plot area, halfway between its top
    // and the widget's top edge. The vector is y up, so for an area top of 50 in a height of 300
    // it holds 275, which the next step turns back into pixel 25.
    const auto vector = NRTTwoNumbers(attributes_.value(NRTTitlePlotViewVectorCA))
                            .value_or(std::pair{area.center().x() + 0.5, double(height() - area.top() / 2)});
    item->position->setCoords(vector.first, height() - vector.second);
    item->setPositionAlignment(Qt::AlignCenter);
    QFont font = item->font();
    font.setPointSizeF(10.5);
    font.setBold(true);
    item->setFont(font);
    item->setColor(LabelColor);
    item->setText(title);
}

// Rebuilds the plottables from scratch. Each plot adds its connecting line first and its cluster
// graphic second, so the marks lie over the line.
void NRTXYChart::applyPlots()
{
    canvas_->clearPlottables();
    for (const auto& plot : plots_) {
        // Pulled once per plot, so the line and the marks show the same data.
        const QList<NRTScatterPlot::Cluster> clusters = plot->pullClusters();
        QVector<double> keys, values;
        keys.reserve(clusters.size());
        values.reserve(clusters.size());
        for (const auto& cluster : clusters) {
            // Only x has to be finite here. A NaN y is passed on, and QCPGraph leaves a gap in its
            // line there.
            if (!cluster.shown || !std::isfinite(cluster.x)) continue;
            keys.append(cluster.x);
            values.append(cluster.y);
        }
        if (plot->connectPoints()) {
            auto* line = canvas_->addGraph();
            line->setLineStyle(QCPGraph::lsLine);
            line->setScatterStyle(QCPScatterStyle::ssNone);
            line->setPen(penFor(plot->attributes()));
            // setData() sorts by key, so the line joins points in order of x, not in cluster
            // order.
            line->setData(keys, values);
        }
        NRTClusterGraphic* graphic = plot->clusterGraphic();
        if (!graphic) continue;
        // A graphic without colours or width of its own draws in its plot's.
        NRTAttributes look = graphic->attributes();
        for (const QString& key : {NRTLineColorAttrib, NRTLineWidthAttrib})
            if (!look.contains(key) && plot->attributes().contains(key)) look.insert(key, plot->attributeForKey(key));
        // This runs after the line colour may have come from the plot, so the fill can take the
        // plot's line colour too. The plot's own fill colour is not consulted.
        if (!look.contains(NRTFillColorAttrib) && look.contains(NRTLineColorAttrib))
            look.insert(NRTFillColorAttrib, look.value(NRTLineColorAttrib));
        const QPen pen = penFor(look);
        const QBrush brush(colorAttribute(look, NRTFillColorAttrib));
        // kind() alone justifies the static casts below, so a graphic class must report the kind
        // that matches its type.
        switch (graphic->kind()) {
        case NRTClusterGraphic::Kind::Symbol: {
            const QPainterPath path = static_cast<NRTSymbolClusterGraphic*>(graphic)->drawnPath();
            if (path.isEmpty()) break;
            auto* symbols = canvas_->addGraph();
            symbols->setLineStyle(QCPGraph::lsNone);
            // A custom scatter path is drawn scaled by its size over 6; at 6 it keeps its pixels.
            symbols->setScatterStyle(QCPScatterStyle(path, pen, brush, 6));
            symbols->setData(keys, values);
            break;
        }
        case NRTClusterGraphic::Kind::Bar: {
            const double barWidth = static_cast<NRTBarClusterGraphic*>(graphic)->barWidth();
            // Positive widths are bar widths in pixels that do not change with the axis range.
            // Otherwise each value is drawn as a line from zero, as wide as the pen.
            if (barWidth > 0) {
                // The constructor registers the bars with the axes' plot, which owns them from
                // then on; the next pass deletes them through clearPlottables().
                auto* bars = new QCPBars(canvas_->xAxis, canvas_->yAxis);
                bars->setWidthType(QCPBars::wtAbsolute);
                bars->setWidth(barWidth);
                bars->setBaseValue(0.0);
                bars->setPen(pen);
                bars->setBrush(brush);
                bars->setData(keys, values);
            } else {
                auto* impulses = canvas_->addGraph();
                impulses->setLineStyle(QCPGraph::lsImpulse);
                impulses->setScatterStyle(QCPScatterStyle::ssNone);
                impulses->setPen(pen);
                impulses->setData(keys, values);
            }
            break;
        }
        case NRTClusterGraphic::Kind::OHLC: {
            QVector<double> x, open, high, low, close;
            // Goes back to the clusters because keys and values carry only x and y. A mark needs
            // all four prices, so a cluster lacking one is left out entirely.
            for (const auto& cluster : clusters) {
                if (!cluster.shown || !std::isfinite(cluster.x) || !std::isfinite(cluster.open) ||
                    !std::isfinite(cluster.high) || !std::isfinite(cluster.low) || !std::isfinite(cluster.close))
                    continue;
                x.append(cluster.x);
                open.append(cluster.open);
                high.append(cluster.high);
                low.append(cluster.low);
                close.append(cluster.close);
            }
            auto* marks = new QCPFinancial(canvas_->xAxis, canvas_->yAxis);
            marks->setChartStyle(QCPFinancial::csOhlc);
            marks->setWidthType(QCPFinancial::wtAbsolute);
            marks->setWidth(static_cast<NRTOHLCClusterGraphic*>(graphic)->width());
            // Rising and falling periods share the one pen set below.
            marks->setTwoColored(false);
            marks->setPen(pen);
            marks->setData(x, open, high, low, close);
            break;
        }
        }
    }
}

// The canvas follows the new size at once, while margins and contents wait for the queued pass.
void NRTXYChart::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    canvas_->setGeometry(rect());
    setNeedsLayout();
}

void NRTXYChart::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    setNeedsLayout();
}

}  // namespace qv::plotting
