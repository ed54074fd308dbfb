/*
 * Keeps test programs, and the programs they start, away from the user's own folders, time zone
 * and settings. One map of folder entries is either written into this process's environment or
 * laid over the environment a child inherits. The scoped classes save a process-wide value and put
 * it back on destruction, so nested objects must end in reverse order.
 */
#include "TestSupport.h"

#include "foundation/CalendarDate.h"
#include "foundation/UserDefaults.h"

#include <QFile>
#include <QProcess>
#include <clocale>

namespace qv::test {

QMap<QString, QString> privateHomeEnvironment(const QString& home)
{
    return {{QStringLiteral("HOME"), home},
            {QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share")},
            {QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config")},
            {QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache")}};
}

void preparePrivateEnvironment(const QString& home)
{
    const QMap<QString, QString> entries = privateHomeEnvironment(home);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) qputenv(it.key().toUtf8().constData(), it.value().toUtf8());
}

ProgramOutcome runProgram(const QString& program, const QStringList& args, int milliseconds,
                          const QMap<QString, QString>& environment)
{
    QProcess p;
    if (!environment.isEmpty()) {
        QProcessEnvironment entries = QProcessEnvironment::systemEnvironment();
        for (auto it = environment.cbegin(); it != environment.cend(); ++it) entries.insert(it.key(), it.value());
        p.setProcessEnvironment(entries);
    }
    p.start(program, args);
    const bool finished = p.waitForFinished(milliseconds);
    if (!finished) {
        // Waiting again after the kill lets the process end before its output is read and p is
        // destroyed.
        p.kill();
        p.waitForFinished();
    }
    // An exit code has meaning only after a normal exit. A program that cannot be started also
    // counts as not finished and gives -1.
    const bool normal = finished && p.exitStatus() == QProcess::NormalExit;
    return {normal ? p.exitCode() : -1, p.readAllStandardOutput()};
}

void preparePrivateSettings(const QString& home)
{
    setDefaultTimeZone(QTimeZone("America/New_York"));
    UserDefaults::standardUserDefaults().setStorageFile(home + QStringLiteral("/defaults.ini"));
}

QString fixturePath(const QString& name)
{
    // The environment variable takes precedence over the path compiled in.
    QString root = qEnvironmentVariable("QUORVANE_SOURCE_DIR");
    if (root.isEmpty()) root = QStringLiteral(QUORVANE_SOURCE_DIR_FALLBACK);
    return root + QStringLiteral("/tests/fixtures/") + name;
}

QByteArray readFixture(const QString& name)
{
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

ScopedTimeZone::ScopedTimeZone(const QByteArray& ianaId) : previous_(defaultTimeZone())
{
    setDefaultTimeZone(QTimeZone(ianaId));
}

ScopedTimeZone::~ScopedTimeZone()
{
    setDefaultTimeZone(previous_);
}

ScopedNumericLocale::ScopedNumericLocale(const char* name)
{
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once, because the next setlocale call may overwrite the string behind the pointer.
    previous_ = current ? QByteArray(current) : QByteArray("C");
    // A failed call leaves the locale as it was, so restoring it later changes nothing.
    active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
}

ScopedNumericLocale::~ScopedNumericLocale()
{
    std::setlocale(LC_NUMERIC, previous_.constData());
}

}  // namespace qv::test
