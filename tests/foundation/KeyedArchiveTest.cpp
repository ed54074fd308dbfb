#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "tests/common/TestSupport.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// A small archivable class as the application's own classes are written.
struct Point : Archivable {
    int x = 0;
    float y = 0;
    QString label;
    QString archiveClassName() const override { return QStringLiteral("Point"); }
    void encodeWithCoder(ArchiveEncoder& c) const override
    {
        c.encodeInt(QStringLiteral("XKey"), x);
        c.encodeFloat(QStringLiteral("YKey"), y);
        c.encodeUnkeyedObject(label);
    }
    static QVariant decode(ArchiveDecoder& c)
    {
        auto p = std::make_shared<Point>();
        p->x = static_cast<int>(c.decodeInt(QStringLiteral("XKey")));
        p->y = c.decodeFloat(QStringLiteral("YKey"));
        p->label = c.decodeString(c.nextUnkeyedKey()).value_or(QString());
        return archivableVariant(p);
    }
};

QByteArray sampleArchive()
{
    auto shared = std::make_shared<Point>();
    shared->x = -1;
    shared->y = 9.95f;
    shared->label = QStringLiteral("naïve ü");
    KeyedArchiver archiver;
    ArchiveEncoder& top = archiver.topLevel();
    top.encodeInt(QStringLiteral("VersionKey"), 2);
    top.encodeFloat(QStringLiteral("MoneyKey"), 10000.25f);
    top.encodeBool(QStringLiteral("FlagKey"), true);
    top.encodeObject(QStringLiteral("ListKey"),
                     QVariantList{QStringLiteral("a"), 7, 0.1, nullMarker(), QVariant(),
                                  archivableVariant(shared), archivableVariant(shared)});
    top.encodeObject(QStringLiteral("MapKey"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}});
    top.encodeObject(QStringLiteral("DateKey"),
                     QDateTime(QDate(2005, 1, 1), QTime(0, 0), QTimeZone("America/New_York")));
    return archiver.finishEncoding();
}

void expectSample(const QByteArray& xml)
{
    KeyedUnarchiver u(xml);
    u.registerClass(QStringLiteral("Point"), Point::decode);
    ArchiveDecoder& top = u.topLevel();
    EXPECT_EQ(top.decodeInt(QStringLiteral("VersionKey")), 2);
    EXPECT_EQ(top.decodeFloat(QStringLiteral("MoneyKey")), 10000.25f);
    EXPECT_TRUE(top.decodeBool(QStringLiteral("FlagKey")));
    EXPECT_EQ(top.decodeInt(QStringLiteral("MissingKey")), 0);
    const QVariantList list = top.decodeList(QStringLiteral("ListKey")).value();
    ASSERT_EQ(list.size(), 7);
    EXPECT_EQ(list[0].toString(), QStringLiteral("a"));
    EXPECT_EQ(list[1].toLongLong(), 7);
    EXPECT_EQ(list[2].toDouble(), 0.1);
    EXPECT_TRUE(isNullMarker(list[3]));
    EXPECT_FALSE(list[4].isValid());
    const auto p1 = std::dynamic_pointer_cast<const Point>(list[5].value<ArchivablePtr>());
    const auto p2 = std::dynamic_pointer_cast<const Point>(list[6].value<ArchivablePtr>());
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1.get(), p2.get());  // one object written once, read back once
    EXPECT_EQ(p1->x, -1);
    EXPECT_EQ(p1->y, 9.95f);
    EXPECT_EQ(p1->label, QStringLiteral("naïve ü"));
    EXPECT_EQ(top.decodeMap(QStringLiteral("MapKey")).value().value(QStringLiteral("k")).toString(),
              QStringLiteral("v"));
    const QDateTime date = top.decodeDate(QStringLiteral("DateKey")).value();
    EXPECT_EQ(date, QDateTime(QDate(2005, 1, 1), QTime(0, 0), QTimeZone("America/New_York")));
    EXPECT_EQ(date.timeZone().id(), QByteArray("America/New_York"));
}

}  // namespace

TEST(KeyedArchive, RoundTripAndDeterministicOutput)
{
    const QByteArray xml = sampleArchive();
    expectSample(xml);
    EXPECT_EQ(xml, sampleArchive());
}

TEST(KeyedArchive, WritesThePlatformKeyedArchiverForm)
{
    // Checked with an XML reader independent of the property-list library.
    const QByteArray xml = sampleArchive();
    QXmlStreamReader r(xml);
    QStringList rootKeys;
    int depth = 0, maxUid = -1, objectCount = 0;
    bool inObjects = false, nextIsArchiver = false, firstObject = true;
    QString lastKey, archiverName, firstObjectText;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (r.name() == u"key") {
                lastKey = r.readElementText();
                --depth;
                if (depth == 2) rootKeys << lastKey;
                nextIsArchiver = depth == 2 && lastKey == u"$archiver";
                if (lastKey == u"CF$UID") {
                    r.readNextStartElement();
                    maxUid = std::max(maxUid, r.readElementText().toInt());
                }
                continue;
            }
            if (depth == 3 && lastKey == u"$objects" && r.name() == u"array") inObjects = true;
            if (inObjects && depth == 4) {
                ++objectCount;
                if (firstObject && r.name() == u"string") firstObjectText = r.readElementText(), --depth;
                firstObject = false;
            }
            if (nextIsArchiver && r.name() == u"string") {
                archiverName = r.readElementText();
                --depth;
                nextIsArchiver = false;
            }
        } else if (r.isEndElement()) {
            if (depth == 3 && inObjects && r.name() == u"array") inObjects = false;
            --depth;
        }
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    EXPECT_EQ(rootKeys, QStringList({"$archiver", "$objects", "$top", "$version"}));
    EXPECT_EQ(archiverName, QStringLiteral("NSKeyedArchiver"));
    EXPECT_EQ(firstObjectText, QStringLiteral("$null"));
    EXPECT_GT(maxUid, 0);
    EXPECT_LT(maxUid, objectCount);
    EXPECT_TRUE(xml.contains("<key>$version</key>\n\t<integer>100000</integer>"));
    EXPECT_TRUE(xml.contains("<key>VersionKey</key>\n\t\t<integer>2</integer>"));
    EXPECT_TRUE(xml.contains("<string>NSMutableArray</string>"));
    EXPECT_TRUE(xml.contains("<key>$classname</key>\n\t\t\t<string>Point</string>"));
    EXPECT_TRUE(xml.contains("<key>$0</key>"));
    EXPECT_TRUE(xml.contains("<string>America/New_York</string>"));
}

TEST(KeyedArchive, ReadsTheSameUnderACommaDecimalLocale)
{
    const QByteArray xml = sampleArchive();
    test::ScopedNumericLocale german("de_DE.UTF-8");
    if (!german.active()) {
        if (qEnvironmentVariableIsSet("QUORVANE_REQUIRE_LOCALES")) FAIL() << "de_DE.UTF-8 is not available";
        GTEST_SKIP() << "de_DE.UTF-8 is not available";
    }
    ASSERT_EQ(std::snprintf(nullptr, 0, "%.2f", 0.5), 4);  // "0,50": the locale is really in force
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    ASSERT_STREQ(buffer, "0,5");
    expectSample(xml);
    EXPECT_EQ(sampleArchive(), xml);
}

TEST(KeyedArchive, RefusesMalformedArchives)
{
    const QByteArray good = sampleArchive();
    QByteArray badReference = good;
    badReference.replace("<key>CF$UID</key>\n\t\t\t<integer>1</integer>",
                         "<key>CF$UID</key>\n\t\t\t<integer>999</integer>");
    ASSERT_NE(badReference, good);
    QByteArray unknownClass = good;
    unknownClass.replace("<string>Point</string>", "<string>Launcher</string>");
    QByteArray deep = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    while (deep.size() < 16 * 1024 * 1024) deep += "<array>";
    QByteArray notKeyed = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></plist>";

    const std::pair<const char*, QByteArray> cases[] = {
        {"truncated", good.left(good.size() / 2)},
        {"reference past the object table", badReference},
        {"unknown class", unknownClass},
        {"16 MB deeply nested", deep},
        {"not a keyed archive", notKeyed},
        {"empty", QByteArray()},
        {"binary", QByteArray("bplist00\x01\x02", 10)},
        {"garbage", QByteArray("\x00\xff<<>>", 6)},
    };
    for (const auto& [what, xml] : cases) {
        try {
            KeyedUnarchiver u(xml);
            u.registerClass(QStringLiteral("Point"), Point::decode);
            u.topLevel().decodeList(QStringLiteral("ListKey"));
            ADD_FAILURE() << what << " was accepted";
        } catch (const Exception& e) {
            EXPECT_FALSE(e.reason().isEmpty()) << what;
        }
    }
}

TEST(KeyedArchive, RefusesCyclesAndWrongTypes)
{
    // Object 1 is an array holding itself.
    const QByteArray cycle =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>$archiver</key><string>NSKeyedArchiver</string>"
        "<key>$objects</key><array><string>$null</string>"
        "<dict><key>$class</key><dict><key>CF$UID</key><integer>2</integer></dict>"
        "<key>NS.objects</key><array><dict><key>CF$UID</key><integer>1</integer></dict></array></dict>"
        "<dict><key>$classname</key><string>NSArray</string><key>$classes</key><array><string>NSArray</string></array></dict>"
        "</array><key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict>"
        "<key>name</key><integer>3</integer></dict>"
        "<key>$version</key><integer>100000</integer></dict></plist>";
    KeyedUnarchiver u(cycle);
    EXPECT_THROW(u.decodeRootObject(), Exception);
    EXPECT_THROW(u.topLevel().decodeString(QStringLiteral("name")), Exception);
}
