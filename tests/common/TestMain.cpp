// One main for every test program: a core application, a fixed default time zone and settings
// in a private temporary folder, so no test depends on or changes the machine's own.
#include "foundation/CalendarDate.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toUtf8());
    QCoreApplication app(argc, argv);
    qv::setDefaultTimeZone(QTimeZone("America/New_York"));
    qv::UserDefaults::standardUserDefaults().setStorageFile(home.path() + QStringLiteral("/defaults.ini"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
