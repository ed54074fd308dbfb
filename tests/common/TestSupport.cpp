#include "TestSupport.h"

#include "foundation/CalendarDate.h"
#include "foundation/UserDefaults.h"

#include <QFile>
#include <clocale>

namespace qv::test {

void preparePrivateEnvironment(const QString& home)
{
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
}

void preparePrivateSettings(const QString& home)
{
    setDefaultTimeZone(QTimeZone("America/New_York"));
    UserDefaults::standardUserDefaults().setStorageFile(home + QStringLiteral("/defaults.ini"));
}

QString fixturePath(const QString& name)
{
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
    previous_ = current ? QByteArray(current) : QByteArray("C");
    active_ = std::setlocale(LC_NUMERIC, name) != nullptr;
}

ScopedNumericLocale::~ScopedNumericLocale()
{
    std::setlocale(LC_NUMERIC, previous_.constData());
}

}  // namespace qv::test
