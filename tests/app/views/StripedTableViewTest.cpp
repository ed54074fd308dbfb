#include "app/StripedTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <gtest/gtest.h>

using namespace qv::app;

namespace {

const QColor Even(242, 242, 255);
const QColor Odd(247, 247, 255);

TEST(StripedTableView, BandsRepeatEveryRowAndSpacing)
{
    const auto bands = StripedTableView::bandsInRange(0, 60, 17, 2);
    ASSERT_EQ(bands.size(), 4);
    const int tops[] = {0, 19, 38, 57};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(bands[i].y, tops[i]);
        EXPECT_EQ(bands[i].height, 17);
        EXPECT_EQ(bands[i].color, i % 2 == 0 ? Even : Odd);
    }
    // From a clip rectangle inside a band: the band it starts in, with that band's shade.
    const auto inner = StripedTableView::bandsInRange(25, 30, 17, 2);
    ASSERT_EQ(inner.size(), 1);
    EXPECT_EQ(inner[0].y, 19);
    EXPECT_EQ(inner[0].color, Odd);
}

TEST(StripedTableView, ShadesRowsAndTheEmptyPartBelowAndDrawsOnlyVerticalLines)
{
    QStandardItemModel model(2, 2);
    StripedTableView view;
    view.setModel(&model);
    view.setIntercellSpacing(QSize(0, 2));
    view.setRowHeight(17);
    view.setColumnWidth(0, 60);
    view.setColumnWidth(1, 60);
    view.resize(300, 240);
    view.show();
    QApplication::processEvents();
    EXPECT_EQ(view.rowViewportPosition(1), 19);

    // The second column: the first one holds the current cell, which the platform highlights.
    const QImage image = view.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(90, 5), Even);
    EXPECT_EQ(image.pixelColor(90, 18), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(90, 25), Odd);
    // Below the last row the bands go on: 100 lies in the sixth band, an odd one.
    EXPECT_EQ(image.pixelColor(200, 100), Odd);
    EXPECT_EQ(image.pixelColor(200, 120), Even);
    // A light grey line at each column's right edge, also below the rows.
    EXPECT_EQ(image.pixelColor(119, 5), QColor(Qt::lightGray));
    EXPECT_EQ(image.pixelColor(59, 150), QColor(Qt::lightGray));
    EXPECT_EQ(image.pixelColor(118, 5), Even);
}

}  // namespace
