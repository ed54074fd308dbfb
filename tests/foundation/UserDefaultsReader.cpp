// Reads user defaults from a settings file the way a later run of the program does, and prints
// for each key given: "KEY<TAB>integer<TAB>bool<TAB>float".
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty()) return 2;
    qv::UserDefaults& defaults = qv::UserDefaults::standardUserDefaults();
    defaults.setStorageFile(arguments.first());
    for (const QString& key : arguments.mid(1)) {
        const QString line = QStringLiteral("%1\t%2\t%3\t%4")
                                 .arg(key)
                                 .arg(defaults.integerForKey(key))
                                 .arg(defaults.boolForKey(key) ? 1 : 0)
                                 .arg(double(defaults.floatForKey(key)));
        std::printf("%s\n", line.toUtf8().constData());
    }
    return 0;
}
