/*
 * Keeps a text field's enabled state in step with the checked radio button. Clicks,
 * selectCellWithTag() and enabling the widget all end in updateFieldState(), but clicks do so only
 * once awakeFromNib() has connected them.
 */
#include "RadioedTextField.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv::app {

RadioedTextField::RadioedTextField(QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
}

QRadioButton* RadioedTextField::addCell(const QString& title, int tag)
{
    auto* cell = new QRadioButton(title, this);
    group_->addButton(cell, tag);
    layout_->addWidget(cell);
    return cell;
}

void RadioedTextField::awakeFromNib()
{
    // A second connection would update the field twice per click.
    if (awake_) return;
    awake_ = true;
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { updateFieldState(); });
}

int RadioedTextField::selectedTag() const
{
    return group_->checkedId();
}

void RadioedTextField::updateFieldState()
{
    if (!textField_) return;
    // With no button checked, -1 becomes the largest unsigned number, normally absent from the
    // list.
    textField_->setEnabled(fieldEnabledTags_.contains(static_cast<uint>(selectedTag())));
}

void RadioedTextField::selectCellWithTag(int tag)
{
    if (QAbstractButton* cell = group_->button(tag)) cell->setChecked(true);
    // setChecked() does not emit idClicked, so the field is updated here.
    updateFieldState();
}

void RadioedTextField::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    if (enabled) updateFieldState();
    else if (textField_) textField_->setEnabled(false);
}

}  // namespace qv::app
