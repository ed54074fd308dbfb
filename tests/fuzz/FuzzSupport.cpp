#include "FuzzSupport.h"

#include "foundation/CalendarDate.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

namespace qv::fuzz {

namespace {
QTemporaryDir* home = nullptr;
}

void initialize()
{
    if (home) return;
    home = new QTemporaryDir();
    const QString path = home->path();
    qputenv("HOME", path.toUtf8());
    qputenv("XDG_DATA_HOME", (path + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (path + QStringLiteral("/.cache")).toUtf8());
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    setDefaultTimeZone(QTimeZone("America/New_York"));
    UserDefaults::standardUserDefaults().setStorageFile(path + QStringLiteral("/defaults.ini"));
}

QString temporaryHome()
{
    return home ? home->path() : QString();
}

}  // namespace qv::fuzz
