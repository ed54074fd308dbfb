#include "foundation/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::UserDefaults;

TEST(UserDefaults, StoredValuesLieOverRegisteredDefaultsAndPersist)
{
    QTemporaryDir dir;
    UserDefaults& d = UserDefaults::standardUserDefaults();
    const QString file = dir.filePath(QStringLiteral("d.ini"));
    d.setStorageFile(file);
    d.registerDefaults({{QStringLiteral("DataRetrievalBehaviorKey"), 0},
                        {QStringLiteral("AddNewDataToDatabaseKey"), 1}});
    EXPECT_EQ(d.integerForKey(QStringLiteral("DataRetrievalBehaviorKey")), 0);
    EXPECT_TRUE(d.boolForKey(QStringLiteral("AddNewDataToDatabaseKey")));
    EXPECT_FALSE(d.objectForKey(QStringLiteral("Unknown")).isValid());

    QStringList changed;
    auto c = QObject::connect(&d, &UserDefaults::valueChanged, [&changed](const QString& k) { changed << k; });
    d.setInteger(3, QStringLiteral("DataRetrievalBehaviorKey"));
    EXPECT_EQ(d.integerForKey(QStringLiteral("DataRetrievalBehaviorKey")), 3);
    d.synchronize();

    d.setStorageFile(dir.filePath(QStringLiteral("other.ini")));
    EXPECT_EQ(d.integerForKey(QStringLiteral("DataRetrievalBehaviorKey")), 0);
    d.setStorageFile(file);
    EXPECT_EQ(d.integerForKey(QStringLiteral("DataRetrievalBehaviorKey")), 3);
    d.removeObjectForKey(QStringLiteral("DataRetrievalBehaviorKey"));
    EXPECT_EQ(d.integerForKey(QStringLiteral("DataRetrievalBehaviorKey")), 0);
    QObject::disconnect(c);
    EXPECT_EQ(changed, QStringList({QStringLiteral("DataRetrievalBehaviorKey"),
                                    QStringLiteral("DataRetrievalBehaviorKey")}));
}
