/*
 * Drives a radio group and the text field tied to it, checking that the field is enabled exactly
 * when the selected tag is listed and the group itself is enabled. Selection is changed by call
 * and by mouse click.
 */
#include "app/RadioedTextField.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using qv::app::RadioedTextField;

TEST(RadioedTextField, EnablesItsFieldForTheListedTags)
{
    RadioedTextField group;
    EXPECT_TRUE(group.fieldEnabledTags().isEmpty());
    QRadioButton* none = group.addCell("None", 0);
    group.addCell("Custom", 1);
    group.addCell("Other", 7);
    group.updateFieldState();  // no field yet: nothing happens

    QLineEdit field;
    group.setTextField(&field);
    group.setFieldEnabledTags({1, 7});
    group.awakeFromNib();
    group.show();

    struct Case {
        int tag;
        bool enabled;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{7, true}}) {
        group.selectCellWithTag(c.tag);
        EXPECT_EQ(group.selectedTag(), c.tag);
        EXPECT_EQ(field.isEnabled(), c.enabled) << c.tag;
    }
    QTest::mouseClick(none, Qt::LeftButton);
    EXPECT_FALSE(field.isEnabled());
    // Selecting tag 1 enables the field again, so the next check sees the effect of disabling the
    // group, not of the click.
    group.selectCellWithTag(1);

    group.setEnabled(false);
    EXPECT_FALSE(field.isEnabled());
    group.setEnabled(true);
    EXPECT_TRUE(field.isEnabled());

    // Tags compare as unsigned numbers.
    group.setFieldEnabledTags({4294967294u});
    // As a 32-bit unsigned number -2 is 4294967296 - 2 = 4294967294, the listed tag.
    group.addCell("Negative", -2);
    group.selectCellWithTag(-2);
    EXPECT_TRUE(field.isEnabled());
}
