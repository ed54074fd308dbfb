#pragma once

#include "foundation/CalendarDate.h"
#include "plotting/NRTXYChart.h"

#include <QList>
#include <QString>

namespace qv::app {

// The daily chart's own attributes (each key's text equals its name).
// Factor s >= 1 by which the Y range exceeds the data's span.
inline const QString DailyChartPlotAreaVerticalScaleFactor = QStringLiteral("DailyChartPlotAreaVerticalScaleFactor");
// AdjustsToDataAxisMinimumBehavior, or FixedAtZeroAxisMinimumBehavior (any other text acts as it).
inline const QString DailyChartYAxisMinimumType = QStringLiteral("DailyChartYAxisMinimumType");
inline const QString DailyChartDesiredNumberOfYAxisTicks = QStringLiteral("DailyChartDesiredNumberOfYAxisTicks");
// MixedLabelFormat, ScientificLabelFormat or IntegerLabelFormat.
inline const QString DailyChartYAxisLabelFormat = QStringLiteral("DailyChartYAxisLabelFormat");
// Whether the plot area and the view grow with the number of days.
inline const QString DailyChartAutoAdjustPlotAreaFrameWidth = QStringLiteral("DailyChartAutoAdjustPlotAreaFrameWidth");
inline const QString DailyChartPixelsPerDay = QStringLiteral("DailyChartPixelsPerDay");
inline const QString DailyChartMinimumPlotAreaWidth = QStringLiteral("DailyChartMinimumPlotAreaWidth");
inline const QString DailyChartRightPlotAreaMargin = QStringLiteral("DailyChartRightPlotAreaMargin");

inline const QString AdjustsToDataAxisMinimumBehavior = QStringLiteral("AdjustsToDataAxisMinimumBehavior");
inline const QString FixedAtZeroAxisMinimumBehavior = QStringLiteral("FixedAtZeroAxisMinimumBehavior");
inline const QString MixedLabelFormat = QStringLiteral("MixedLabelFormat");
inline const QString ScientificLabelFormat = QStringLiteral("ScientificLabelFormat");
inline const QString IntegerLabelFormat = QStringLiteral("IntegerLabelFormat");

// The charts window's chart: series indexed by day index, one calendar date per day index. Day i
// is drawn at x = i; the X axis is ticked at each change of month; the Y axis spans the plots'
// values with a margin; the plot area can grow with the number of days, and the title stays
// centred over it. Its attributes' defaults come from the resource "DefaultDailyChartAttributes".
class DailyChart : public plotting::NRTXYChart {
    Q_OBJECT

public:
    explicit DailyChart(const QRectF& frame = QRectF(0, 0, 10, 10), QWidget* parent = nullptr);
    DailyChart(const QRectF& frame, QList<CalendarDate> calendarDates, QWidget* parent = nullptr);

    // The framework chart's defaults with every entry of "DefaultDailyChartAttributes" over them.
    static plotting::NRTAttributes defaultAttributesDictionary();

    const QList<CalendarDate>& calendarDates() const { return calendarDates_; }
    void setCalendarDates(QList<CalendarDate> dates) { calendarDates_ = std::move(dates); }
    // Stores the dates and recomputes everything that depends on the number of days and their
    // months: the X range and ticks, the plot area and the view's width.
    void changeCalendarDates(QList<CalendarDate> dates);

    // "%.2e" for ScientificLabelFormat, "%.2f" for any other format.
    static QString yAxisLabelForPosition(float position, const QString& labelFormat);

    void updateXAxisCoordinateRange();
    void updateXAxisLabels();
    void updatePlotAreaFrame();
    void updateChartFrame();
    void updateYAxisCoordinateRange();
    void updateYAxisLabels();
    void updateTitlePosition();

protected:
    // The Y range, the Y labels and the title first, as they follow the plots' values.
    void layoutChart() override;

private:
    double numberAttribute(const QString& key) const;
    // The number of days the X axis spans: the dates', at least 1.
    int dayCount() const;

    QList<CalendarDate> calendarDates_;
};

}  // namespace qv::app
