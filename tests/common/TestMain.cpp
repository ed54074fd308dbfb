// One main for every test program: a core application, a fixed default time zone and settings
// in a private temporary folder, so no test depends on or changes the machine's own.
#include "TestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qv::test::preparePrivateEnvironment(home.path());
    QCoreApplication app(argc, argv);
    qv::test::preparePrivateSettings(home.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
