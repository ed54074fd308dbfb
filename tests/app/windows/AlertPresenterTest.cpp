/*
 * Checks that message boxes show the caller's title and message literally, without rendering
 * markup or filling in placeholders. Each call blocks in the box's own event loop, so a zero timer
 * is queued first, and its callback reads the labels from inside that loop and then closes the
 * box.
 */
#include "app/AlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qv::app;

TEST(AlertPresenter, MessageBoxesShowTitleAndMessageAsTheyStand)
{
    MessageBoxAlertPresenter presenter;
    QStringList texts;
    QList<Qt::TextFormat> formats;
    auto inspect = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        // These are the object names Qt itself gives the two labels.
        for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
            auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_TRUE(label) << name;
            texts.append(label->text());
            formats.append(label->textFormat());
        }
        // Ending the box lets the blocked presenter call return.
        box->done(0);
    };
    QTimer::singleShot(0, inspect);
    presenter.showSheet(nullptr, QStringLiteral("<b>100%</b>"), QStringLiteral("<img src=x> %1"));
    EXPECT_EQ(texts, (QStringList{"<b>100%</b>", "<img src=x> %1"}));
    EXPECT_EQ(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));

    // The callback appends, so the first box's results have to go.
    texts.clear();
    formats.clear();
    QTimer::singleShot(0, inspect);
    presenter.runModal(QStringLiteral("Strategy Errors"), QStringLiteral("<u>name</u>"),
                       {QStringLiteral("OK"), QStringLiteral("View Strategy")});
    EXPECT_EQ(formats, (QList<Qt::TextFormat>{Qt::PlainText, Qt::PlainText}));
}
