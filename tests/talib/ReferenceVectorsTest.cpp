// Every recorded run of every function: lookback, full run and window calls, at unstable
// periods 0 and 20, plus what the library reports about each function.
#include "VectorCheck.h"
#include "VectorFiles.h"

#include <quorvane/talib.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quorvane;

namespace {

std::vector<std::string> functionNames()
{
    std::vector<std::string> names;
    for (const QString &n : talib::test::vectorFunctions())
        names.push_back(n.toStdString());
    return names;
}

class ReferenceVectors : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_EQ(TA_Initialize(), TA_SUCCESS); }
    void TearDown() override { TA_SetUnstablePeriod(TA_FUNC_UNST_ALL, 0); }
};

TEST_P(ReferenceVectors, ReproducesEveryRun)
{
    const qvta::FileOutcome outcome = qvta::checkFile(talib::test::vectorPath(QString::fromStdString(GetParam())));
    EXPECT_TRUE(outcome.problems.isEmpty()) << outcome.problems.join("\n").toStdString();
    EXPECT_FALSE(outcome.runs.isEmpty());
    for (const qvta::RunOutcome &run : outcome.runs)
        EXPECT_TRUE(run.passed()) << run.setting.toStdString() << ", unstable period " << run.unstablePeriod << ":\n"
                                  << run.problems.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllFunctions, ReferenceVectors, ::testing::ValuesIn(functionNames()),
                         [](const ::testing::TestParamInfo<std::string> &info) { return info.param; });

// Behaviour the recorded runs do not reach, such as the first step of a Parabolic SAR that
// starts long or short without reversing at once.
TEST(HandDerivedCases, ReproduceEveryRun)
{
    ASSERT_EQ(TA_Initialize(), TA_SUCCESS);
    const QStringList paths = talib::test::casePaths();
    EXPECT_FALSE(paths.isEmpty());
    for (const QString &path : paths) {
        const qvta::FileOutcome outcome = qvta::checkFile(path);
        EXPECT_TRUE(outcome.passed()) << path.toStdString() << ": " << outcome.problems.join("\n").toStdString();
        for (const qvta::RunOutcome &run : outcome.runs)
            EXPECT_TRUE(run.passed()) << path.toStdString() << ", " << run.setting.toStdString() << ":\n"
                                      << run.problems.join("\n").toStdString();
    }
}

TEST(ReferenceVectorSet, CoversEveryListedFunction)
{
    const qvta::FileOutcome index = qvta::checkFile(talib::test::vectorDirectory() + "/index.json");
    EXPECT_TRUE(index.isIndex);
    EXPECT_TRUE(index.problems.isEmpty()) << index.problems.join("\n").toStdString();
    EXPECT_EQ(functionNames().size(), 49u);
}

} // namespace
