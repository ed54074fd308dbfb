/*
 * Checks how a table cell fits its text: shortening to a prefix with dots, centring in the cell's
 * height, and placing the editor. The first tests call the cell's calculations directly, while the
 * last edits a real table view and also checks that a text view ignores a colour change.
 */
#include "app/ColorlessTextView.h"
#include "app/RSVerticallyCenteredTextFieldCell.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using qv::app::RSVerticallyCenteredTextFieldCell;

TEST(CenteredCell, ShortensToTheLongestFittingPrefix)
{
    struct Case {
        const char* text;
        qsizetype fitting;  // the longest prefix that fits
        const char* shortened;
    };
    // The result keeps four characters fewer than the longest fitting prefix and adds three dots:
    // with 10 fitting, 6 stay. With 9, the 5 kept are "abcd " and the trailing blank is dropped.
    // At 4 or fewer nothing is kept and the dots stand alone, even where only 2 characters fit.
    const Case cases[] = {
        {"abcdefghijklmnop", 10, "abcdef..."},
        {"abcd efghijklmnop", 9, "abcd..."},  // the blank before the cut goes too
        {"abc\tdefghijk", 8, "abc..."},
        {"abcdefgh", 4, "..."},
        {"abcdefgh", 2, "..."},
    };
    for (const Case& c : cases) {
        const auto fits = [&](const QString& prefix) { return prefix.size() <= c.fitting; };
        EXPECT_EQ(RSVerticallyCenteredTextFieldCell::shortenedTextToFit(c.text, fits), QString::fromLatin1(c.shortened))
            << c.text;
    }
}

TEST(CenteredCell, CentresTheTextAndShortensAWrappingTextThatDoesNotFit)
{
    // A text 10 high in a cell of 30 leaves 20, half of it above. One of 40 is taller than the
    // cell, which is then used unchanged.
    EXPECT_EQ(RSVerticallyCenteredTextFieldCell::centeredRect(QRect(0, 0, 100, 30), 10), QRect(0, 10, 100, 10));
    EXPECT_EQ(RSVerticallyCenteredTextFieldCell::centeredRect(QRect(0, 0, 100, 30), 40), QRect(0, 0, 100, 30));

    RSVerticallyCenteredTextFieldCell cell;
    QStyleOptionViewItem option;
    option.font = QFont();
    option.text = QStringLiteral("Short");
    option.rect = QRect(0, 0, 200, 60);
    const QFontMetrics metrics(option.font);
    QString drawn;
    QRect rect = cell.drawingRectForBounds(option, &drawn);
    EXPECT_EQ(drawn, QStringLiteral("Short"));  // a one-line text that fits is only centred
    EXPECT_EQ(rect.height(), metrics.height());
    EXPECT_NEAR(rect.center().y(), option.rect.center().y(), 2);

    // A wrapping text that needs three lines where two fit.
    option.features |= QStyleOptionViewItem::WrapText;
    // Room for three words and a few pixels, so twelve words run past the two lines the height
    // allows.
    const int lineWidth = metrics.horizontalAdvance(QStringLiteral("word word word")) + 8;
    option.text = QStringLiteral("word word word word word word word word word word word word");
    option.rect = QRect(0, 0, lineWidth, 2 * metrics.lineSpacing() + 4);
    rect = cell.drawingRectForBounds(option, &drawn);
    EXPECT_TRUE(drawn.endsWith(QStringLiteral("..."))) << drawn.toStdString();
    EXPECT_LT(drawn.size(), option.text.size());
    EXPECT_LE(rect.height(), option.rect.height());
    // Shortening must not cut too much: what is left still fills both lines.
    EXPECT_GE(rect.height(), 2 * metrics.lineSpacing() - 2);
}

TEST(CenteredCell, TheEditorSitsOnTheWholeText)
{
    QStandardItemModel model(1, 1);
    model.setItem(0, 0, new QStandardItem(QStringLiteral("Expression text")));
    QTableView view;
    // The view does not own its delegate; the parent passed here deletes it.
    auto* cell = new RSVerticallyCenteredTextFieldCell(&view);
    view.setItemDelegate(cell);
    view.setModel(&model);
    // Rows of 48 are taller than a line editor, so centring can be told from filling the cell.
    view.verticalHeader()->setDefaultSectionSize(48);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.edit(model.index(0, 0));
    // Item views create their editors as children of the viewport.
    auto* editor = view.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Expression text"));
    const QRect cellRect = view.visualRect(model.index(0, 0));
    EXPECT_LT(editor->height(), cellRect.height());
    EXPECT_NEAR(editor->geometry().center().y(), cellRect.center().y(), 3);

    qv::app::ColorlessTextView text;
    text.setPlainText(QStringLiteral("kept"));
    const QColor before = text.textColor();
    text.changeColor(Qt::red);
    EXPECT_EQ(text.textColor(), before);
}
