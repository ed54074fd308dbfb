/*
 * Prepares the process once for fuzzing: private environment first, then the core application,
 * then private settings.
 */
#include "FuzzSupport.h"

#include "tests/common/TestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace qv::fuzz {

namespace {
QTemporaryDir* home = nullptr;
}

void initialize()
{
    if (home) return;
    home = new QTemporaryDir();
    test::preparePrivateEnvironment(home->path());
    // QCoreApplication keeps references to these, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
    test::preparePrivateSettings(home->path());
}

QString temporaryHome()
{
    return home ? home->path() : QString();
}

}  // namespace qv::fuzz
