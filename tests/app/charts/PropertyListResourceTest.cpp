/*
 * Checks the property-list reader two ways: XML bytes parsed straight into a variant, and a path
 * read into a dictionary. The path reader answers bad input with an empty map and a log line,
 * while the direct parser throws. The second test swaps the log sink to count those lines and puts
 * the former one back before it ends.
 */
#include "app/PropertyListResource.h"
#include "foundation/Exception.h"
#include "foundation/Log.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

TEST(PropertyListResource, ReadsEveryValueKind)
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>text</key><string>Close &amp; volume</string>
  <key>count</key><integer>-7</integer>
  <key>factor</key><real>1.5</real>
  <key>on</key><true/>
  <key>list</key><array><real>1</real><string>a</string><dict/></array>
  <key>when</key><date>2001-01-02T00:00:00Z</date>
  <key>bytes</key><data>AQI=</data>
</dict></plist>)";
    const QVariantMap map = propertyListFromXml(xml).toMap();
    EXPECT_EQ(map.value("text"), "Close & volume");
    EXPECT_EQ(map.value("count").toLongLong(), -7);
    EXPECT_EQ(map.value("factor").toDouble(), 1.5);
    EXPECT_EQ(map.value("on"), true);
    EXPECT_EQ(map.value("list"), (QVariantList{1.0, "a", QVariantMap()}));
    // QDateTime compares instants, so the Z must be read as UTC for this to hold in every time
    // zone.
    EXPECT_EQ(map.value("when").toDateTime(), QDateTime(QDate(2001, 1, 2), QTime(0, 0), QTimeZone::utc()));
    EXPECT_EQ(map.value("bytes").toByteArray(), QByteArray("\x01\x02"));
}

TEST(PropertyListResource, MissingOrWrongFilesGiveAnEmptyDictionaryAndALogLine)
{
    QStringList lines;
    const auto previous = Log::setSink([&](const QString& line) { lines.append(line); });
    QTemporaryDir folder;
    const QString array = folder.filePath("array.plist");
    const QString broken = folder.filePath("broken.plist");
    {
        // The block ends the QFile's life, which flushes and closes it before the reader opens the
        // path.
        QFile file(array);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0"?><plist version="1.0"><array/></plist>)");
    }
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<plist><dict><key>a</key>");
    }
    EXPECT_TRUE(dictionaryFromPropertyListResource(":/NoSuchResource.plist").isEmpty());
    EXPECT_TRUE(dictionaryFromPropertyListResource(array).isEmpty());
    EXPECT_TRUE(dictionaryFromPropertyListResource(broken).isEmpty());
    Log::setSink(previous);
    // One line for each of the three paths; the throwing parse below comes after the count.
    EXPECT_EQ(lines.size(), 3);
    EXPECT_THROW(propertyListFromXml("not a property list"), Exception);
}

}  // namespace
