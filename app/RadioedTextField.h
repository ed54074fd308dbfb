#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QButtonGroup;
#include <QLineEdit>
class QRadioButton;
class QVBoxLayout;

namespace qv::app {

// A group of radio buttons, each with a tag, that enables a companion text field only while the
// selected button's tag is one of a given list.
class RadioedTextField : public QWidget {
    Q_OBJECT
public:
    // Made in code: no tags enable the field until some are set.
    explicit RadioedTextField(QWidget* parent = nullptr);

    // A new radio button at the end of the group.
    QRadioButton* addCell(const QString& title, int tag);

    void setFieldEnabledTags(const QList<uint>& tags) { fieldEnabledTags_ = tags; }
    const QList<uint>& fieldEnabledTags() const { return fieldEnabledTags_; }
    void setTextField(QLineEdit* field) { textField_ = field; }
    QLineEdit* textField() const { return textField_; }

    // Every click on a button updates the field from then on.
    void awakeFromNib();
    // Enables the field exactly when the list holds the selected button's tag (as unsigned
    // numbers); without a field nothing happens.
    void updateFieldState();
    void selectCellWithTag(int tag);
    // The selected button's tag, -1 with none selected.
    int selectedTag() const;
    // Enabling updates the field; disabling disables the field too. (Hides QWidget's own.)
    void setEnabled(bool enabled);

private:
    QButtonGroup* group_;
    QVBoxLayout* layout_;
    QPointer<QLineEdit> textField_;
    QList<uint> fieldEnabledTags_;
    bool awake_ = false;
};

}  // namespace qv::app
