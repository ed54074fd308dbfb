#pragma once

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <ostream>
#include <QString>
#include <QTemporaryDir>
#include <QTimeZone>

namespace qv::test {

// Before the application object exists: HOME and the XDG folders point into home.
void preparePrivateEnvironment(const QString& home);
// After it exists: the fixed default time zone of the tests and user defaults in home.
void preparePrivateSettings(const QString& home);

// What a program run to its end printed on its standard output; the exit code is -1 when it
// crashed or ran out of time.
struct ProgramOutcome {
    int exitCode;
    QByteArray out;
};
// Runs a program with this process's environment and the given entries on top.
ProgramOutcome runProgram(const QString& program, const QStringList& args, int milliseconds = 60000,
                          const QMap<QString, QString>& environment = {});
// The entries that give a program HOME and the XDG folders of its own, in home.
QMap<QString, QString> privateHomeEnvironment(const QString& home);

// The folder of the repository's test fixtures.
QString fixturePath(const QString& name);
QByteArray readFixture(const QString& name);

// Sets the default time zone for the lifetime of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& ianaId);
    ~ScopedTimeZone();

private:
    QTimeZone previous_;
};

// Switches the process's numeric locale (LC_NUMERIC) for the lifetime of the object. Answers
// whether the locale could be set.
class ScopedNumericLocale {
public:
    explicit ScopedNumericLocale(const char* name);
    ~ScopedNumericLocale();
    bool active() const { return active_; }

private:
    QByteArray previous_;
    bool active_ = false;
};

}  // namespace qv::test

// Readable test failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[';
    for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << ']';
}
