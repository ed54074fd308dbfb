#include "UserDefaults.h"

#include <QSettings>
#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

UserDefaults& UserDefaults::standardUserDefaults()
{
    static UserDefaults* defaults = new UserDefaults;  // lives as long as the process
    return *defaults;
}

UserDefaults::UserDefaults()
    : settings_(std::make_unique<QSettings>(QStringLiteral("Quorvane"), QStringLiteral("Quorvane")))
{
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::setStorageFile(const QString& path)
{
    std::lock_guard lock(mutex_);
    settings_->sync();
    if (path.isEmpty())
        settings_ = std::make_unique<QSettings>(QStringLiteral("Quorvane"), QStringLiteral("Quorvane"));
    else
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

void UserDefaults::registerDefaults(const QVariantMap& defaults)
{
    std::lock_guard lock(mutex_);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) registration_.insert(it.key(), it.value());
}

QVariantMap UserDefaults::registeredDefaults() const
{
    std::lock_guard lock(mutex_);
    return registration_;
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard lock(mutex_);
    if (settings_->contains(key)) return settings_->value(key);
    return registration_.value(key);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    return objectForKey(key).toString();
}

namespace {

// What a stored value says as a number. The settings file holds text, so a value reads the same
// whether it is still held as it was written or is the text a later run finds: a boolean and the
// texts "true", "yes", "false" and "no" read as 1 or 0, an integer exactly (beyond 32 bits too),
// any other number as a decimal.
struct Reading {
    bool valid = false;
    bool isInteger = false;
    qint64 integer = 0;
    double real = 0.0;
};

Reading integerReading(qint64 value)
{
    return {true, true, value, 0.0};
}

Reading readingOf(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return integerReading(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return integerReading(value.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        return integerReading(n > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                                 : qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return {true, false, 0, value.toDouble()};
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        const QString text = value.toString().trimmed();
        if (text.compare(u"true", Qt::CaseInsensitive) == 0 || text.compare(u"yes", Qt::CaseInsensitive) == 0)
            return integerReading(1);
        if (text.compare(u"false", Qt::CaseInsensitive) == 0 || text.compare(u"no", Qt::CaseInsensitive) == 0)
            return integerReading(0);
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok) return integerReading(n);
        const double d = text.toDouble(&ok);  // C locale, as the settings file writes numbers
        if (ok) return {true, false, 0, d};
        return {};
    }
    default:
        return {};
    }
}

}  // namespace

int UserDefaults::integerForKey(const QString& key) const
{
    // Out of range stays out of range: a number beyond 32 bits gives the nearest 32-bit one.
    constexpr qint64 lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    const Reading r = readingOf(objectForKey(key));
    if (!r.valid) return 0;
    if (r.isInteger) return static_cast<int>(std::clamp(r.integer, lowest, highest));
    if (std::isnan(r.real)) return 0;
    if (r.real <= double(lowest)) return int(lowest);
    if (r.real >= double(highest)) return int(highest);
    return static_cast<int>(r.real);  // towards zero
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const Reading r = readingOf(objectForKey(key));
    if (!r.valid) return false;
    return r.isInteger ? r.integer != 0 : (r.real != 0.0 && !std::isnan(r.real));
}

float UserDefaults::floatForKey(const QString& key) const
{
    const Reading r = readingOf(objectForKey(key));
    if (!r.valid) return 0.0f;
    return r.isInteger ? static_cast<float>(r.integer) : static_cast<float>(r.real);
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    {
        std::lock_guard lock(mutex_);
        if (!value.isValid()) settings_->remove(key);
        else settings_->setValue(key, value);
    }
    Q_EMIT valueChanged(key);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    setObject(QVariant(), key);
}

void UserDefaults::synchronize()
{
    std::lock_guard lock(mutex_);
    settings_->sync();
}

}  // namespace qv
