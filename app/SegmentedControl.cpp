/*
 * Builds a segmented switch from checkable tool buttons in an exclusive button group. A button's
 * group id equals its position in buttons_, so the group's clicked and checked ids serve directly
 * as segment numbers. Setters ignore a segment number out of range, and getters answer an empty
 * string or 0 for it.
 */
#include "SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>
#include <cmath>

namespace qv::app {

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent), layout_(new QHBoxLayout(this)), group_(new QButtonGroup(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::activated);
}

void SegmentedControl::setSegmentCount(int count)
{
    count = std::max(0, count);
    // Buttons leave from the end only, so the remaining ids still match their positions.
    while (buttons_.size() > count) {
        QToolButton* button = buttons_.takeLast();
        group_->removeButton(button);
        delete button;
    }
    while (buttons_.size() < count) {
        auto* button = new QToolButton(this);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        group_->addButton(button, int(buttons_.size()));
        layout_->addWidget(button);
        buttons_.append(button);
    }
}

void SegmentedControl::setLabel(const QString& label, int segment)
{
    if (QToolButton* button = buttons_.value(segment)) button->setText(label);
}

QString SegmentedControl::labelForSegment(int segment) const
{
    const QToolButton* button = buttons_.value(segment);
    return button ? button->text() : QString();
}

void SegmentedControl::setWidth(double width, int segment)
{
    // A fixed width sets minimum and maximum alike, which lets widthForSegment read it back from
    // the minimum. Fractions are rounded: 72.6 becomes 73.
    if (QToolButton* button = buttons_.value(segment)) button->setFixedWidth(int(std::lround(width)));
}

double SegmentedControl::widthForSegment(int segment) const
{
    const QToolButton* button = buttons_.value(segment);
    return button ? button->minimumWidth() : 0.0;
}

void SegmentedControl::setSelectedSegment(int segment)
{
    // The exclusive group unchecks the previously selected button.
    if (QToolButton* button = buttons_.value(segment)) button->setChecked(true);
}

int SegmentedControl::selectedSegment() const
{
    return group_->checkedId();
}

}  // namespace qv::app
