#pragma once

#include "NRTAttributes.h"
#include "NRTScatterPlot.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>

class QCustomPlot;

namespace qv::plotting {

// A chart view with a bottom X axis and a left Y axis, drawing its scatter plots over a plot area.
// Everything it shows comes from its attribute store (the keys of NRTAttributes.h): the axes'
// coordinate ranges, their ticks and labels, where the plot area and the title lie (in view
// coordinates, y up from the bottom edge) and the title. The chart reads its plots' clusters and
// redraws in a layout pass, which runs on the next turn of the event loop after anything changed
// and which a subclass extends by overriding layoutChart() and calling this class's last.
class NRTXYChart : public QWidget {
    Q_OBJECT

public:
    explicit NRTXYChart(const QRectF& frame = QRectF(0, 0, 10, 10), QWidget* parent = nullptr);
    ~NRTXYChart() override;

    // The framework's defaults: empty title, both axes over [0, 1] without ticks, and a plot area
    // with room for the tick labels.
    static NRTAttributes defaultAttributesDictionary();

    QVariant attributeForKey(const QString& key) const { return attributes_.value(key); }
    void setAttribute(const QVariant& value, const QString& key);
    // Sets the given entries and keeps every other one.
    void setAttributesFromDictionary(const NRTAttributes& attributes);
    const NRTAttributes& attributes() const { return attributes_; }

    void addPlot(std::shared_ptr<NRTScatterPlot> plot);
    void removeAllPlots();
    const QList<std::shared_ptr<NRTScatterPlot>>& plots() const { return plots_; }

    // Asks for a layout pass on the next turn of the event loop (both mean the same here).
    void setNeedsLayout();
    void setNeedsDisplay() { setNeedsLayout(); }
    // Runs an outstanding layout pass now.
    void layoutIfNeeded();

    // The plot area in widget coordinates (y down), as the attributes and the size place it.
    QRect plotAreaRect() const;

    // The object the chart's owner names as its delegate (not owned); the chart asks it nothing.
    QObject* delegate() const { return delegate_; }
    void setDelegate(QObject* delegate) { delegate_ = delegate; }

protected:
    // The layout pass: reads every plot's clusters and draws them with the current attributes.
    virtual void layoutChart();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyAxes();
    void applyTitle();
    void applyPlots();

    NRTAttributes attributes_;
    QList<std::shared_ptr<NRTScatterPlot>> plots_;
    QCustomPlot* canvas_;
    QPointer<QObject> delegate_;
    bool layoutPending_ = false;
    bool inLayout_ = false;
};

}  // namespace qv::plotting
