/*
 * Drives the charts controller directly, without a window, to fix the rules of its model. Plots
 * are known by name in an ordered list with one selected index, and the calls that change or
 * remove a plot act on the selected one, so the tests select before they edit. The same values are
 * then sent through a keyed archive and compared with the original. The last test feeds
 * hand-written archives to the reader to check how stored colours are understood.
 */
#include "app/ArchivedColor.h"
#include "app/ChartsWindowController.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "tests/common/TestSupport.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {
// Archives the controller in memory and reads it back as a new object. The class has to be
// registered before the root is decoded, or the reader could not build it. A root of another type
// gives a null pointer, so callers check the result first.
ChartsWindowControllerPtr roundTrip(const ChartsWindowController& c)
{
    KeyedUnarchiver u(KeyedArchiver::archivedDataWithRootObject(c));
    ChartsWindowController::registerArchiveClass(u);
    return u.decodeRootObject().value<ChartsWindowControllerPtr>();
}
}  // namespace

TEST(ChartsModel, ANewChartsWindowHoldsOnePlotSelected)
{
    const CalendarDate fixed = QDateTime(QDate(2024, 3, 15), QTime(14, 30), defaultTimeZone());
    // The constructor takes its dates from the clock, so the clock is fixed around that one call.
    // The former source is put back at once, so that nothing later in the program sees the fixed
    // time.
    const Clock::Source old = Clock::setSource([fixed] { return fixed; });
    ChartsWindowController c;
    Clock::setSource(old);
    EXPECT_EQ(c.plotNames(), QStringList{QStringLiteral("Plot")});
    EXPECT_EQ(c.plotExpression(QStringLiteral("Plot")), QString());
    EXPECT_EQ(c.plotColor(QStringLiteral("Plot")), QColor(Qt::black));
    EXPECT_FALSE(c.plotIsHidden(QStringLiteral("Plot")));
    EXPECT_EQ(c.selectedPlotIndex(), 0);
    EXPECT_EQ(c.stockString(), QStringLiteral("AAPL"));
    // The time of 14:30 is dropped: the range ends at midnight of the fixed day and starts at
    // midnight one year earlier.
    EXPECT_EQ(c.endDate(), midnight(2024, 3, 15));
    EXPECT_EQ(c.startDate(), midnight(2023, 3, 15));
    // The text holds the plot's name and a blank even while the expression is empty. Without plots
    // it is empty, as the next test shows.
    EXPECT_EQ(c.metadataContentString(), QStringLiteral("Plot "));
}

TEST(ChartsModel, PlotsAreAddedRemovedAndRenamedUnderTheirRules)
{
    ChartsWindowController c;
    QSignalSpy edited(&c, &ChartsWindowController::documentEdited);
    c.addPlot();
    c.addPlot();
    EXPECT_EQ(c.plotNames(), (QStringList{"Plot", "Plot 0", "Plot 1"}));
    EXPECT_EQ(c.selectedPlotIndex(), 2);
    // Removing index 1 of three moves "Plot 1" down into its place, so the selection stays at 1
    // but means another plot. Removing that last one leaves nothing at 1, and the selection falls
    // back to 0.
    c.changeSelectedPlot(1);
    c.removePlot();
    EXPECT_EQ(c.plotNames(), (QStringList{"Plot", "Plot 1"}));
    EXPECT_EQ(c.selectedPlotIndex(), 1);
    c.removePlot();
    EXPECT_EQ(c.selectedPlotIndex(), 0);

    c.addPlot();
    EXPECT_FALSE(c.changePlotName(QStringLiteral("Plot")));  // another plot's name
    EXPECT_FALSE(c.changePlotName(QString()));
    // The refused names come before this count is taken, so the comparison below speaks only for
    // the plot's own name: it is accepted but must not mark the document as edited.
    const qsizetype before = edited.count();
    EXPECT_TRUE(c.changePlotName(c.plotNames()[1]));  // its own name: nothing happens
    EXPECT_EQ(edited.count(), before);
    EXPECT_TRUE(c.changePlotName(QStringLiteral("Mine")));
    EXPECT_EQ(c.plotNames(), (QStringList{"Plot", "Mine"}));
    // The attributes are stored under the plot's name, so renaming has to move them to the new
    // key, or the plot would lose its expression and colour.
    EXPECT_TRUE(c.plotAttributesDict().contains(QStringLiteral("Mine")));

    c.removePlot();
    c.removePlot();
    EXPECT_EQ(c.selectedPlotIndex(), -1);
    EXPECT_EQ(c.metadataContentString(), QString());

    const CalendarDate end = c.endDate();
    // These calls only ask and change nothing. The range may be as short as a single day, so a
    // start equal to the end is valid and one day later is not.
    EXPECT_FALSE(c.isValidStartDate(end.addDays(1)));
    EXPECT_TRUE(c.isValidStartDate(end));
    EXPECT_FALSE(c.isValidEndDate(c.startDate().addDays(-1)));
}

TEST(ChartsModel, TheArchiveRestoresEveryStoredValue)
{
    // The zone is fixed for this test, so the midnights written and read back do not depend on the
    // machine's own zone.
    test::ScopedTimeZone zone("Asia/Tokyo");
    ChartsWindowController c;
    c.changePlotExpression(QStringLiteral("close"));
    c.changePlotColor(QColor::fromRgbF(0.1f, 0.2f, 0.3f, 0.4f));
    c.addPlot();
    c.changePlotExpression(QStringLiteral("sma(close, 20)"));
    c.hideAllPlots();
    // Adding a plot selected index 1. Going back to 0 makes the archive carry a selection that
    // differs from the last plot added.
    c.changeSelectedPlot(0);
    c.changeStock(QStringLiteral("IBM"));
    c.setStartDate(QDateTime(QDate(2001, 2, 3), QTime(15, 0), defaultTimeZone()));
    // The start was given at 15:00 but is held as midnight, so the setter cuts the time off before
    // the value reaches the archive.
    EXPECT_EQ(c.startDate().time(), QTime(0, 0));

    const ChartsWindowControllerPtr r = roundTrip(c);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->plotNames(), c.plotNames());
    // Comparing the whole dictionary covers the expressions, the hidden marks and the colours,
    // including the alpha of 0.4.
    EXPECT_EQ(r->plotAttributesDict(), c.plotAttributesDict());
    EXPECT_TRUE(r->plotIsHidden(QStringLiteral("Plot")));
    EXPECT_TRUE(r->plotIsHidden(QStringLiteral("Plot 0")));
    EXPECT_EQ(r->selectedPlotIndex(), 0);
    EXPECT_EQ(r->stockString(), QStringLiteral("IBM"));
    EXPECT_EQ(r->startDate(), c.startDate());
    EXPECT_EQ(r->endDate(), c.endDate());
}

TEST(ChartsModel, ColoursOfThePlatformsFormsAreRead)
{
    // Each case pairs a colour space number with the key and the text of its components. The text
    // may end in a zero byte, and then the length is given: "1 0.5 0" is 7 characters, 8 with the
    // zero, which a plain C string would drop. A further number is the alpha, as the 0.5 in case
    // 2. Space 9 is not a known one and gives black, although its components say white.
    const struct {
        int space;
        const char* key;
        QByteArray bytes;
        QColor expected;
    } cases[] = {
        {1, "NSRGB", QByteArray("1 0.5 0\0", 8), QColor::fromRgbF(1, 0.5f, 0)},
        {2, "NSRGB", "0 0 1 0.5", QColor::fromRgbF(0, 0, 1, 0.5f)},
        {3, "NSWhite", QByteArray("0\0", 2), QColor(Qt::black)},
        {4, "NSWhite", "1", QColor(Qt::white)},
        {5, "NSCMYK", "0 0 0 1 1", QColor::fromCmykF(0, 0, 0, 1)},
        {9, "NSRGB", "1 1 1", QColor(Qt::black)},
    };
    for (const auto& c : cases) {
        // The smallest archive that holds one colour. The root refers to object 1, the colour,
        // which refers to object 2, its class. Object 0 is the "$null" entry, so the order of the
        // array must match these numbers.
        QByteArray xml =
            "<plist version=\"1.0\"><dict><key>$archiver</key><string>NSKeyedArchiver</string>"
            "<key>$objects</key><array><string>$null</string>"
            "<dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict>"
            "<key>NSColorSpace</key><integer>" + QByteArray::number(c.space) + "</integer><key>" + c.key +
            "</key><data>" + c.bytes.toBase64() + "</data></dict>"
            "<dict><key>$classname</key><string>NSColor</string><key>$classes</key><array><string>NSColor</string>"
            "<string>NSObject</string></array></dict></array>"
            "<key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>"
            "<key>$version</key><integer>100000</integer></dict></plist>";
        KeyedUnarchiver u(xml);
        ChartsWindowController::registerArchiveClass(u);
        // A colour that cannot be read becomes an invalid QColor, which equals none of the
        // expected ones, so the case fails instead of passing as black.
        const QColor read = ArchivedColor::colorOf(u.decodeRootObject()).value_or(QColor());
        // QColor compares the colour model too, so both sides are turned into RGB. Otherwise a
        // CMYK colour would differ from an equal RGB one.
        EXPECT_EQ(read.toRgb(), c.expected.toRgb()) << c.space;
    }
}
