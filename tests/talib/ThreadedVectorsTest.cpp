// Two threads replay the whole vector suite at once; the unstable period is set between the
// rounds, never while functions run.
#include "VectorCheck.h"
#include "VectorFiles.h"

#include <quorvane/talib.h>

#include <gtest/gtest.h>

#include <thread>

using namespace quorvane;

namespace {

// Loads its own copies of the files so the threads share nothing but the library.
QStringList replayAll(int unstablePeriod)
{
    QStringList failures;
    for (const QString &function : talib::test::vectorFunctions()) {
        QString error;
        const std::optional<qvta::VectorFile> file = qvta::VectorFile::load(talib::test::vectorPath(function), &error);
        if (!file) {
            failures << function + ": " + error;
            continue;
        }
        for (const qvta::RunOutcome &run : qvta::checkRuns(*file, unstablePeriod))
            if (!run.passed())
                failures << QString("%1 %2: %3").arg(function, run.setting, run.problems.join("; "));
    }
    return failures;
}

TEST(ThreadedVectors, TwoThreadsReproduceEveryRun)
{
    ASSERT_EQ(TA_Initialize(), TA_SUCCESS);
    ASSERT_EQ(talib::test::vectorFunctions().size(), 49);
    for (int unstable : {0, 20}) {
        ASSERT_EQ(TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, static_cast<unsigned>(unstable)), TA_SUCCESS);
        QStringList first, second;
        std::thread a([&] { first = replayAll(unstable); });
        std::thread b([&] { second = replayAll(unstable); });
        a.join();
        b.join();
        EXPECT_TRUE(first.isEmpty()) << first.join("\n").toStdString();
        EXPECT_TRUE(second.isEmpty()) << second.join("\n").toStdString();
    }
    TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, 0);
}

} // namespace
