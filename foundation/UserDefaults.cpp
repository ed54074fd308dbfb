#include "UserDefaults.h"

#include <QSettings>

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

int UserDefaults::integerForKey(const QString& key) const
{
    return objectForKey(key).toInt();
}

bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant v = objectForKey(key);
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == u"true" || s == u"yes" || s.toInt() != 0;
    }
    return v.toBool();
}

float UserDefaults::floatForKey(const QString& key) const
{
    return objectForKey(key).toFloat();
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
