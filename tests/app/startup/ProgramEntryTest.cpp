/*
 * Checks that the program entry starts the libraries, runs the event loop, stops them again and
 * returns the loop's status.
 */
#include "app/ProgramEntry.h"
#include "tests/app/servicesupport/ServicesTestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace qv::app;

TEST(ProgramEntry, BracketsTheEventLoopWithTheLibraries)
{
    QStringList calls;
    // In order: two starts, then two stops. The library started last is stopped first, and both
    // stops run before the status 3 is returned.
    const ProgramLibraries libraries{[&] { calls << "FD_Initialize"; }, [&] { calls << "startTALib"; },
                                     [&] { calls << "shutdownTALib"; }, [&] { calls << "FD_Shutdown"; }};
    const int status = runProgramEntry(
        [&] {
            calls << "event loop";
            return 3;
        },
        libraries);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(calls, QStringList({"FD_Initialize", "startTALib", "event loop", "shutdownTALib", "FD_Shutdown"}));
}

TEST(ProgramEntry, TheStandardLibrariesStartAndStop)
{
    // The TA library logs a call that fails; its own tests show the unstable period it sets.
    qv::test::LogCapture log;
    // Without a second argument the real libraries are used.
    EXPECT_EQ(runProgramEntry([] { return 7; }), 7);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(u'\n').toStdString();
}
