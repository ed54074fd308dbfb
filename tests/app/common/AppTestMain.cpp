// One main for the application's test programs: a widgets application (offscreen in the test
// runs), with the same private environment as every other test program.
#include "tests/common/TestSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qv::test::preparePrivateEnvironment(home.path());
    // The build lists each program's tests by running it, with or without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qv::test::preparePrivateSettings(home.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
