#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <mutex>

class QSettings;

namespace qv {

// The user's settings: values the program stores persist in QSettings (organisation and
// application "Quorvane"); beneath them lies a registration domain of defaults held in memory.
// Reading a key gives the stored value, else the registered default, else an invalid QVariant.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    static UserDefaults& standardUserDefaults();

    // Points the defaults at an INI file (tests) or back at the standard location (empty path).
    // The registration domain is kept.
    void setStorageFile(const QString& path);

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const;

    QVariant objectForKey(const QString& key) const;
    QString stringForKey(const QString& key) const;
    // A value reads the same in the run that stored it and in every later one, which finds only
    // the text of the settings file. Integers: a fraction towards zero, a number beyond 32 bits
    // the nearest 32-bit one, true 1, anything that is no number 0.
    int integerForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    float floatForKey(const QString& key) const;

    void setObject(const QVariant& value, const QString& key);
    void setInteger(int value, const QString& key) { setObject(value, key); }
    void setBool(bool value, const QString& key) { setObject(value, key); }
    void removeObjectForKey(const QString& key);
    void synchronize();

Q_SIGNALS:
    // Emitted on the thread that changed the value.
    void valueChanged(const QString& key);

private:
    UserDefaults();
    ~UserDefaults() override;

    mutable std::recursive_mutex mutex_;
    QVariantMap registration_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace qv
