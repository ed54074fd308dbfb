// qvplot: draws the charts the windows show, over made-up prices, into PNG files, so that their
// look can be judged without the application.
//
//   qvplot OUTPUT-FOLDER
//
// Writes dailychart.png (a daily chart with three plots over a year) and clusters.png (one chart
// per cluster graphic: a line, buy and sell markers, bars and open-high-low-close marks).
#include "app/DailyChart.h"
#include "app/ResultsCharts.h"
#include "plotting/NRTAttributeValues.h"
#include "plotting/NRTBarClusterGraphic.h"
#include "plotting/NRTFloatRangeDiscretizer.h"
#include "plotting/NRTOHLCClusterGraphic.h"
#include "plotting/NRTPlotDataSource.h"
#include "plotting/NRTSymbolClusterGraphic.h"
#include "plotting/NRTXYChart.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <cstdio>

using namespace qv;
using namespace qv::plotting;

namespace {

// Clusters kept per plot identifier.
class StoredDataSource : public NRTPlotDataSource {
public:
    // The key must equal the identifier given to the plot; a name without an entry yields no
    // clusters and so an empty plot, without an error.
    QHash<QString, QList<QVariantMap>> clusters;

    unsigned numberOfDataClustersForPlot(const NRTScatterPlot& plot) override
    {
        return unsigned(clusters.value(plot.identifier()).size());
    }
    QVariantMap clusterCoordinatesForPlot(const NRTScatterPlot& plot, unsigned index) override
    {
        // QList's value returns an empty map for an index out of range instead of asserting.
        return clusters.value(plot.identifier()).value(qsizetype(index));
    }
};

// An aggregate: madeUpBars fills it by position, so a change in the order of the fields must be
// made there as well.
struct Bar {
    CalendarDate date;
    double open, high, low, close, volume;
};

// A year of weekday bars from a fixed random walk.
QList<Bar> madeUpBars(int days)
{
    QList<Bar> bars;
    // The fixed seed gives the same bars on each run, so two pictures differ only when the drawing
    // does.
    unsigned state = 12345;
    const auto next = [&] {
        // A linear congruential step that relies on unsigned arithmetic wrapping around. The
        // lowest bits of such a generator repeat quickly, so bits 8 to 23 are taken; 0xFFFF /
        // 65535 makes 1.0 a possible result.
        state = state * 1103515245u + 12345u;
        return double((state >> 8) & 0xFFFF) / 65535.0;
    };
    double close = 42.0;
    QDate day(2023, 1, 16);
    while (bars.size() < days) {
        if (day.dayOfWeek() <= 5) {
            // The open lies within 1% of the previous close. The close then moves between -1.92%
            // (-0.48 * 0.04) and +2.08% (0.52 * 0.04) of the open, a slight upward drift. Each bar
            // draws five numbers in a fixed order, so adding or moving a draw changes all that
            // follows.
            const double open = close * (1 + (next() - 0.5) * 0.02);
            close = open * (1 + (next() - 0.48) * 0.04);
            // High and low start from the outer ends of open and close, so low <= open, close <=
            // high holds for each bar.
            const double high = std::max(open, close) * (1 + next() * 0.015);
            const double low = std::min(open, close) * (1 - next() * 0.015);
            bars.append({midnight(day), open, high, low, close, 1e6 * (0.5 + next())});
        }
        // Saturdays and Sundays pass without a bar or a draw. 250 bars are 50 full weeks, from
        // Monday 2023-01-16 to Friday 2023-12-29.
        day = day.addDays(1);
    }
    return bars;
}

QString monthLabel(const CalendarDate& date)
{
    // Month and two-digit year, so March 2023 becomes 03/23.
    return QString::asprintf("%02d/%02d", date.date().month(), date.date().year() % 100);
}

// As the charts window makes its plots: a colour, joined points and a symbol at each.
std::shared_ptr<NRTScatterPlot> linePlot(const QString& id, StoredDataSource& source, const QColor& color)
{
    // The plot is given the bare address of the source, so callers declare the source before the
    // chart and it outlives the plots.
    auto plot = std::make_shared<NRTScatterPlot>(id, &source);
    plot->setAttribute(color, NRTLineColorAttrib);
    plot->setConnectPoints(true);
    plot->setClusterGraphic(std::make_shared<NRTSymbolClusterGraphic>());
    return plot;
}

bool save(QWidget& widget, const QString& path)
{
    // Grabbing renders the widget into a pixmap without its ever being shown.
    if (widget.grab().save(path, "PNG")) return true;
    std::fprintf(stderr, "qvplot: %s could not be written\n", qPrintable(path));
    return false;
}

// The x of each cluster is the bar's index from 0, the same as its place in the dates handed to
// the chart; the two must stay in step.
bool drawDailyChart(const QList<Bar>& bars, const QString& path)
{
    StoredDataSource source;
    QList<CalendarDate> dates;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        dates.append(bars[i].date);
        source.clusters["Close"].append({{NRTXClusterIdentifier, float(i)}, {NRTYClusterIdentifier, float(bars[i].close)}});
        // The average needs 20 closes, so it begins at index 19 with bars 0 to 19 and is shorter
        // than the close.
        if (i >= 19) {
            double sum = 0;
            for (qsizetype k = i - 19; k <= i; ++k) sum += bars[k].close;
            source.clusters["Average"].append({{NRTXClusterIdentifier, float(i)}, {NRTYClusterIdentifier, float(sum / 20)}});
        }
        // The low is drawn five bars late: x = 5 carries the low of bar 0. This gives a third plot
        // with a start of its own.
        if (i >= 5)
            source.clusters["Low"].append({{NRTXClusterIdentifier, float(i)}, {NRTYClusterIdentifier, float(bars[i - 5].low)}});
    }
    app::DailyChart chart(QRectF(0, 0, 600, 372));
    chart.setAttribute(QStringLiteral("Close and its 20-day average"), NRTTitleCA);
    chart.addPlot(linePlot("Close", source, QColor(20, 60, 160)));
    chart.addPlot(linePlot("Average", source, QColor(200, 90, 20)));
    chart.addPlot(linePlot("Low", source, QColor(40, 150, 70)));
    chart.changeCalendarDates(dates);
    // The layout is brought up to date with the plots and dates before the chart is grabbed.
    chart.setNeedsLayout();
    chart.layoutIfNeeded();
    return save(chart, path);
}

// One chart as the results window stacks them: value index v at x = v, a value axis fitted to
// the values, month ticks.
std::unique_ptr<NRTXYChart> resultsChart(const QList<Bar>& bars, const QString& title, double low, double high,
                                         double pixelsPerDay)
{
    auto chart = std::make_unique<NRTXYChart>();
    // With 250 bars at 4 pixels, right is 251 * 4 = 1004, and the widget becomes 1076 wide and 208
    // high. Few bars still get the minimum of 520.
    const double right = std::max(520.0, (bars.size() + 1) * pixelsPerDay);
    chart->setAttribute(title, NRTTitleCA);
    // Values sit at x = 1 to the number of bars, so this range leaves one unit free at either end.
    chart->setAttribute(NRTMakeTwoNumbers(0, bars.size() + 1), NRTBottomXAxisCoordinateRangeCA);
    chart->setAttribute(NRTMakeTwoNumbers(low, high), NRTLeftYAxisCoordinateRangeCA);
    chart->setAttribute(NRTMakeTwoNumbers(72, right), NRTPlotAreaFrameXRangeCA);
    chart->setAttribute(NRTMakeTwoNumbers(28, 178), NRTPlotAreaFrameYRangeCA);
    chart->setAttribute(NRTMakeTwoNumbers((72 + right) / 2, 192), NRTTitlePlotViewVectorCA);
    QList<double> yTicks;
    QVariantList yLabels;
    // The float range takes a start and a length, unlike the pairs above, which take both ends.
    for (float tick : NRTFloatRangeDiscretizer(NRTMakeFloatRange(float(low), float(high - low)), 5, true).discretePoints()) {
        yTicks.append(tick);
        // The top of the axis picks the form for all its labels: prices get two decimals, while
        // volumes, which reach beyond 100000, get an exponent.
        yLabels.append(std::abs(high) >= 1e5 ? QString::asprintf("%.2e", double(tick)) : QString::asprintf("%.2f", double(tick)));
    }
    chart->setAttribute(NRTMakeNumberList(yTicks), NRTLeftYAxisTickCoordinatesCA);
    chart->setAttribute(yLabels, NRTLeftYAxisLabelsCA);
    QList<double> xTicks;
    QVariantList xLabels;
    // A tick stands at the first bar of each new month. The first bar has none before it to
    // compare with, so its month gets no tick. The first bar of February 2023 has index 12, so its
    // tick is at x = 13, labelled 02/23.
    for (qsizetype i = 1; i < bars.size(); ++i) {
        if (bars[i].date.date().month() == bars[i - 1].date.date().month()) continue;
        xTicks.append(double(i + 1));
        xLabels.append(monthLabel(bars[i].date));
    }
    chart->setAttribute(NRTMakeNumberList(xTicks), NRTBottomXAxisTickCoordinatesCA);
    chart->setAttribute(xLabels, NRTBottomXAxisLabelsCA);
    chart->resize(int(72 + right), 178 + 30);
    return chart;
}

bool drawClusterCharts(const QList<Bar>& bars, const QString& path)
{
    constexpr double pixelsPerDay = 4;
    StoredDataSource source;
    // The starting values give way to the first bar, since prices and volumes are positive.
    double lowest = 1e30, highest = 0, volume = 0;
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const float x = float(i + 1);
        const Bar& bar = bars[i];
        lowest = std::min(lowest, bar.low);
        highest = std::max(highest, bar.high);
        volume = std::max(volume, bar.volume);
        source.clusters["close"].append({{NRTXClusterIdentifier, x}, {NRTYClusterIdentifier, float(bar.close)}});
        source.clusters["ohlc"].append({{NRTXClusterIdentifier, x},
                                        {NRTOpenClusterIdentifier, float(bar.open)},
                                        {NRTHighClusterIdentifier, float(bar.high)},
                                        {NRTLowClusterIdentifier, float(bar.low)},
                                        {NRTCloseClusterIdentifier, float(bar.close)}});
        source.clusters["volume"].append({{NRTXClusterIdentifier, x}, {NRTYClusterIdentifier, float(bar.volume)}});
    }
    const double span = highest - lowest;
    // A tenth of the span is left free on both sides, with the lower end rounded down and kept
    // from going below zero: prices from 40 to 50 give an axis from 39 to 51.
    const double low = std::floor(std::max(0.0, lowest - 0.1 * span));
    const double high = highest + 0.1 * span;
    // A second pass, because the markers are placed by the axis limits, which are known only after
    // all bars have been seen.
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const float x = float(i + 1);
        // Each bar gets a cluster, and the display flag picks those that show: indices 4, 27, 50
        // and so on for buy, 15, 38, 61 for sell. On an axis from 39 to 51 the markers lie at
        // 39.72 and 50.28, near the edges.
        source.clusters["buy"].append({{NRTXClusterIdentifier, x},
                                       {NRTYClusterIdentifier, float(low + 0.06 * (high - low))},
                                       {NRTShouldDisplayClusterIdentifier, i % 23 == 4}});
        source.clusters["sell"].append({{NRTXClusterIdentifier, x},
                                        {NRTYClusterIdentifier, float(low + 0.94 * (high - low))},
                                        {NRTShouldDisplayClusterIdentifier, i % 23 == 15}});
    }

    auto prices = resultsChart(bars, QStringLiteral("Close with buy and sell signals"), low, high, pixelsPerDay);
    auto close = std::make_shared<NRTScatterPlot>("close", &source);
    close->setAttribute(QColor(20, 60, 160), NRTLineColorAttrib);
    close->setAttribute(1.0, NRTLineWidthAttrib);
    close->setConnectPoints(true);
    auto none = std::make_shared<NRTSymbolClusterGraphic>();
    // An empty path leaves nothing to draw at the points, so only the joined line remains.
    none->setBezierPath(QPainterPath());
    close->setClusterGraphic(none);
    prices->addPlot(close);
    for (bool buy : {true, false}) {
        // The identifier selects the clusters stored above under the same name.
        auto signal = std::make_shared<NRTScatterPlot>(buy ? "buy" : "sell", &source);
        auto marker = std::make_shared<NRTSymbolClusterGraphic>();
        const QColor color = buy ? QColor(20, 140, 40) : QColor(200, 30, 30);
        marker->setAttribute(color, NRTLineColorAttrib);
        marker->setAttribute(color, NRTFillColorAttrib);
        marker->setAttribute(1.0, NRTLineWidthAttrib);
        marker->setBezierPath(app::signalSymbolPath(buy));
        // One day wide and three times as high, 4 by 12 here.
        marker->setSize(QSizeF(pixelsPerDay, 3 * pixelsPerDay));
        signal->setClusterGraphic(marker);
        prices->addPlot(signal);
    }

    auto ohlcChart = resultsChart(bars, QStringLiteral("Open, high, low and close"), low, high, pixelsPerDay);
    auto ohlc = std::make_shared<NRTScatterPlot>("ohlc", &source);
    auto marks = std::make_shared<NRTOHLCClusterGraphic>();
    marks->setWidth(pixelsPerDay);
    marks->setAttribute(QColor(60, 60, 60), NRTLineColorAttrib);
    ohlc->setClusterGraphic(marks);
    ohlcChart->addPlot(ohlc);

    auto volumeChart = resultsChart(bars, QStringLiteral("Volume"), 0, volume * 1.1, pixelsPerDay);
    auto bar = std::make_shared<NRTScatterPlot>("volume", &source);
    auto bars0 = std::make_shared<NRTBarClusterGraphic>();
    bars0->setBarWidth(0.0);
    bars0->setAttribute(QColor(110, 110, 150), NRTLineColorAttrib);
    bars0->setAttribute(1.5, NRTLineWidthAttrib);
    bar->setClusterGraphic(bars0);
    volumeChart->addPlot(bar);

    // Borrowed pointers in the order of stacking, top to bottom; the unique pointers above keep
    // ownership.
    QList<NRTXYChart*> charts{prices.get(), ohlcChart.get(), volumeChart.get()};
    int width = 0, height = 0;
    for (NRTXYChart* chart : charts) {
        chart->setNeedsLayout();
        chart->layoutIfNeeded();
        // The image is as wide as the widest chart and as high as all together, 1076 by 624 for
        // 250 bars.
        width = std::max(width, chart->width());
        height += chart->height();
    }
    QPixmap image(width, height);
    image.fill(Qt::white);
    QPainter painter(&image);
    int y = 0;
    for (NRTXYChart* chart : charts) {
        painter.drawPixmap(0, y, chart->grab());
        y += chart->height();
    }
    // The painter must let go of the pixmap before it is saved.
    painter.end();
    if (image.save(path, "PNG")) return true;
    std::fprintf(stderr, "qvplot: %s could not be written\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform when the application object is made, so this has to come first. A
    // platform already set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: qvplot OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "qvplot: the folder %s could not be made\n", qPrintable(folder.path()));
        return 1;
    }
    // Set before any bar is made, so that dates built on the default zone do not vary with the
    // machine.
    setDefaultTimeZone(QTimeZone::utc());
    const QList<Bar> bars = madeUpBars(250);
    // Both pictures are attempted before the status is formed, so a failure of the first does not
    // keep the second from being written.
    const bool daily = drawDailyChart(bars, folder.filePath("dailychart.png"));
    const bool clusters = drawClusterCharts(bars, folder.filePath("clusters.png"));
    return daily && clusters ? 0 : 1;
}
