#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QToolButton;

namespace qv::app {

// A row of joined buttons of which exactly one is selected, as a view switch. A user's click
// selects its segment and emits activated; setting the selection from code emits nothing.
class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    void setSegmentCount(int count);
    int segmentCount() const { return int(buttons_.size()); }
    void setLabel(const QString& label, int segment);
    QString labelForSegment(int segment) const;
    // The segment's width in points.
    void setWidth(double width, int segment);
    double widthForSegment(int segment) const;
    void setSelectedSegment(int segment);
    // -1 when none is selected.
    int selectedSegment() const;
    QToolButton* buttonForSegment(int segment) const { return buttons_.value(segment); }

Q_SIGNALS:
    void activated(int segment);

private:
    QHBoxLayout* layout_;
    QButtonGroup* group_;
    QList<QToolButton*> buttons_;
};

}  // namespace qv::app
