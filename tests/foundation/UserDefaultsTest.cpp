/*
 * Checks that settings fall back from stored values to registered defaults, and that they survive
 * in a file. Both tests work on the one shared defaults object, so each first points it at a file
 * in its own temporary folder. The second test also starts a separate reader process and compares
 * its printed lines with the values read here.
 */
#include "foundation/UserDefaults.h"
#include "tests/common/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qv::UserDefaults;

TEST(UserDefaults, StoredValuesLieOverRegisteredDefaultsAndPersist)
{
    QTemporaryDir dir;
    UserDefaults& d = UserDefaults::standardUserDefaults();
    const QString file = dir.filePath(QStringLiteral("d.ini"));
    d.setStorageFile(file);
    // These are only fallbacks: a read finds them when the current file holds no value for the
    // key.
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

    // The new file has no entry, so the registered 0 shows again; going back to the first file
    // brings back the stored 3.
    d.setStorageFile(dir.filePath(QStringLiteral("other.ini")));
    EXPECT_EQ(d.integerForKey(QStringLiteral("DataRetrievalBehaviorKey")), 0);
    d.setStorageFile(file);
    EXPECT_EQ(d.integerForKey(QStringLiteral("DataRetrievalBehaviorKey")), 3);
    d.removeObjectForKey(QStringLiteral("DataRetrievalBehaviorKey"));
    EXPECT_EQ(d.integerForKey(QStringLiteral("DataRetrievalBehaviorKey")), 0);
    // The defaults object outlives this test, while the connected lambda refers to the local list.
    QObject::disconnect(c);
    // One signal comes from setting and one from removing. Switching files adds none, although the
    // value read went from 3 to 0 and back.
    EXPECT_EQ(changed, QStringList({QStringLiteral("DataRetrievalBehaviorKey"),
                                    QStringLiteral("DataRetrievalBehaviorKey")}));
}

// What one run stores reads the same in that run and in the next, which finds only the text of
// the settings file; a number beyond 32 bits stays beyond them.
TEST(UserDefaults, AValueReadsTheSameInTheRunThatWroteItAndAfterARestart)
{
    QTemporaryDir dir;
    UserDefaults& d = UserDefaults::standardUserDefaults();
    const QString file = dir.filePath(QStringLiteral("restart.ini"));
    d.setStorageFile(file);
    struct Case {
        const char* key;
        QVariant value;
        int integer;
        bool boolean;
        float number;
    };
    // Integers are cut toward zero and held to the 32-bit range: -2.7 gives -2, and 4294967296
    // gives 2147483647. The bool follows the number before it is cut, so 0.5 is true although its
    // integer is 0. Text that is no number reads as 0 and false.
    const Case cases[] = {
        {"Large", QVariant(qint64(4294967296)), 2147483647, true, 4294967296.0f},
        {"VeryNegative", QVariant(qint64(-4294967296)), -2147483647 - 1, true, -4294967296.0f},
        {"Huge", QVariant(1e20), 2147483647, true, 1e20f},
        {"True", QVariant(true), 1, true, 1.0f},
        {"False", QVariant(false), 0, false, 0.0f},
        {"Fraction", QVariant(2.7), 2, true, 2.7f},
        {"NegativeFraction", QVariant(-2.7), -2, true, -2.7f},
        {"Half", QVariant(0.5), 0, true, 0.5f},
        {"Three", QVariant(3), 3, true, 3.0f},
        {"Text", QVariant(QStringLiteral("12")), 12, true, 12.0f},
        {"Word", QVariant(QStringLiteral("abc")), 0, false, 0.0f},
    };
    for (const Case& c : cases) d.setObject(c.value, QString::fromLatin1(c.key));
    // The reader process sees only the file, so the values must be written before it starts.
    d.synchronize();

    QStringList keys;
    QStringList expected;
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        keys << key;
        // Built with the same format as the reader's output, float widened to double included, so
        // the lines can be compared as text: "Half" expects 0, 1 and 0.5 after its key.
        expected << QStringLiteral("%1\t%2\t%3\t%4").arg(key).arg(c.integer).arg(c.boolean ? 1 : 0).arg(double(c.number));
        EXPECT_EQ(d.integerForKey(key), c.integer) << c.key;
        EXPECT_EQ(d.boolForKey(key), c.boolean) << c.key;
        EXPECT_EQ(d.floatForKey(key), c.number) << c.key;
    }
    QProcess later;
    later.start(QStringLiteral(USERDEFAULTS_READER_PATH), QStringList{file} + keys);
    ASSERT_TRUE(later.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(later.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    // The shared object must let go of this file before the temporary folder is removed.
    d.setStorageFile(QString());
}
