/*
 * Checks that object graphs survive a trip through the keyed XML archive and that malformed input
 * ends in an Exception. Most tests make bytes, either with a KeyedArchiver or by hand from
 * platformArchive, uid and classRecord, then open them with a KeyedUnarchiver and compare what
 * comes out. Application classes have to be registered on the unarchiver before an object of
 * theirs is decoded. sampleArchive and expectSample are a pair: the keys, values and list
 * positions written by the one are asserted by the other, so they must change together.
 */
#include "foundation/CalendarDate.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "tests/common/TestSupport.h"

#include <QPoint>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <limits>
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
        // The label gets no key of its own; the encoder numbers it, and it appears in the file
        // under "$0". The decoder has to ask for unkeyed values in the order they were written.
        c.encodeUnkeyedObject(label);
    }
    static QVariant decode(ArchiveDecoder& c)
    {
        auto p = std::make_shared<Point>();
        // decodeInt returns a 64-bit value, so it is narrowed to the int that was encoded.
        p->x = static_cast<int>(c.decodeInt(QStringLiteral("XKey")));
        p->y = c.decodeFloat(QStringLiteral("YKey"));
        // nextUnkeyedKey supplies the generated key that matches encodeUnkeyedObject. A label that
        // is absent becomes an empty string and not an error.
        p->label = c.decodeString(c.nextUnkeyedKey()).value_or(QString());
        return archivableVariant(p);
    }
};

// Builds the same content at each call, with nothing taken from the clock or the environment, so
// that two results can be compared byte for byte.
QByteArray sampleArchive()
{
    auto shared = std::make_shared<Point>();
    shared->x = -1;
    // 9.95 has no exact binary form, so it comes back equal only if enough digits are written.
    // 10000.25 below is exact as a float.
    shared->y = 9.95f;
    shared->label = QStringLiteral("naïve ü");
    KeyedArchiver archiver;
    ArchiveEncoder& top = archiver.topLevel();
    top.encodeInt(QStringLiteral("VersionKey"), 2);
    top.encodeFloat(QStringLiteral("MoneyKey"), 10000.25f);
    top.encodeBool(QStringLiteral("FlagKey"), true);
    // The positions matter to expectSample: 3 holds the null marker and 4 an invalid QVariant,
    // which must stay distinct, and 5 and 6 hold the same object, which must come back as one.
    top.encodeObject(QStringLiteral("ListKey"),
                     QVariantList{QStringLiteral("a"), 7, 0.1, nullMarker(), QVariant(),
                                  archivableVariant(shared), archivableVariant(shared)});
    top.encodeObject(QStringLiteral("MapKey"), QVariantMap{{QStringLiteral("k"), QStringLiteral("v")}});
    top.encodeObject(QStringLiteral("DateKey"),
                     QDateTime(QDate(2005, 1, 1), QTime(0, 0), QTimeZone("America/New_York")));
    return archiver.finishEncoding();
}

// Decodes an archive made by sampleArchive and checks each value. A failing ASSERT leaves only
// this function, so the calling test goes on after it.
void expectSample(const QByteArray& xml)
{
    KeyedUnarchiver u(xml);
    // Without this the two Point entries of the list could not be decoded; an unregistered class
    // is refused.
    u.registerClass(QStringLiteral("Point"), Point::decode);
    ArchiveDecoder& top = u.topLevel();
    EXPECT_EQ(top.decodeInt(QStringLiteral("VersionKey")), 2);
    EXPECT_EQ(top.decodeFloat(QStringLiteral("MoneyKey")), 10000.25f);
    EXPECT_TRUE(top.decodeBool(QStringLiteral("FlagKey")));
    // An integer that was never written reads as 0 and does not throw.
    EXPECT_EQ(top.decodeInt(QStringLiteral("MissingKey")), 0);
    const QVariantList list = top.decodeList(QStringLiteral("ListKey")).value();
    // Has to be an ASSERT, since the lines below index up to 6.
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
    // Equal QDateTimes only mean equal moments: midnight in New York equals 05:00 UTC. The zone
    // name is therefore checked by itself afterwards.
    const QDateTime date = top.decodeDate(QStringLiteral("DateKey")).value();
    EXPECT_EQ(date, QDateTime(QDate(2005, 1, 1), QTime(0, 0), QTimeZone("America/New_York")));
    EXPECT_EQ(date.timeZone().id(), QByteArray("America/New_York"));
}

}  // namespace

TEST(KeyedArchive, RoundTripAndDeterministicOutput)
{
    const QByteArray xml = sampleArchive();
    expectSample(xml);
    // A second, separate run of the archiver must give the same bytes, so the output may not
    // depend on object addresses or on hash order.
    EXPECT_EQ(xml, sampleArchive());
}

TEST(KeyedArchive, WritesThePlatformKeyedArchiverForm)
{
    // Checked with an XML reader independent of the property-list library.
    const QByteArray xml = sampleArchive();
    QXmlStreamReader r(xml);
    QStringList rootKeys;
    // depth counts open elements: plist is 1, the root dictionary 2, its values 3, and the entries
    // of "$objects" 4. Wherever readElementText is called it also consumes the end tag, so the
    // count is taken back by hand there.
    int depth = 0, maxUid = -1, objectCount = 0;
    bool inObjects = false, nextIsArchiver = false, firstObject = true;
    QString lastKey, archiverName, firstObjectText;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            ++depth;
            if (r.name() == u"key") {
                lastKey = r.readElementText();
                // The key's end tag is already consumed, so depth is now that of the dictionary
                // holding the key; 2 means a key of the root.
                --depth;
                if (depth == 2) rootKeys << lastKey;
                nextIsArchiver = depth == 2 && lastKey == u"$archiver";
                if (lastKey == u"CF$UID") {
                    // Steps from the key to its integer and reads it whole. Both its tags are
                    // consumed here and never reach the counter, so depth needs no change.
                    r.readNextStartElement();
                    maxUid = std::max(maxUid, r.readElementText().toInt());
                }
                continue;
            }
            // The array's start tag comes directly after its key, so lastKey still names it.
            // Arrays nested inside objects lie deeper than 3 and do not match.
            if (depth == 3 && lastKey == u"$objects" && r.name() == u"array") inObjects = true;
            if (inObjects && depth == 4) {
                ++objectCount;
                // Only the first entry is read as text, to compare it with "$null". Its end tag is
                // consumed, hence the decrement; later strings are closed by the end-element
                // branch.
                if (firstObject && r.name() == u"string") firstObjectText = r.readElementText(), --depth;
                firstObject = false;
            }
            if (nextIsArchiver && r.name() == u"string") {
                archiverName = r.readElementText();
                --depth;
                nextIsArchiver = false;
            }
        } else if (r.isEndElement()) {
            // Tested before depth goes down, so the closing tag is seen at the same depth, 3, as
            // the opening one.
            if (depth == 3 && inObjects && r.name() == u"array") inObjects = false;
            --depth;
        }
    }
    ASSERT_FALSE(r.hasError()) << r.errorString().toStdString();
    // The list is compared in order, so the root keys must also be written in this order.
    EXPECT_EQ(rootKeys, QStringList({"$archiver", "$objects", "$top", "$version"}));
    EXPECT_EQ(archiverName, QStringLiteral("NSKeyedArchiver"));
    EXPECT_EQ(firstObjectText, QStringLiteral("$null"));
    // Reference 0 is "$null", so at least one reference must point beyond it. With n entries the
    // highest valid reference is n - 1.
    EXPECT_GT(maxUid, 0);
    EXPECT_LT(maxUid, objectCount);
    // The tabs are part of the expectation: one before a value of the root, two inside "$top",
    // three inside an object of the table.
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
    // The first archive is made before the locale changes, so the comparison at the end sets
    // output from both locales side by side. The locale stays in force while this object lives.
    test::ScopedNumericLocale german("de_DE.UTF-8");
    if (!german.active()) {
        // With this variable set, a missing locale fails the test and does not just skip it, so a
        // machine meant to have it cannot pass unnoticed.
        if (qEnvironmentVariableIsSet("QUORVANE_REQUIRE_LOCALES")) FAIL() << "de_DE.UTF-8 is not available";
        GTEST_SKIP() << "de_DE.UTF-8 is not available";
    }
    ASSERT_EQ(std::snprintf(nullptr, 0, "%.2f", 0.5), 4);  // "0,50": the locale is really in force
    char buffer[16];
    // Shows the decimal comma itself; without it the rest could succeed under a locale that still
    // uses a point.
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    ASSERT_STREQ(buffer, "0,5");
    // Reading comes first and writing second, so a number parsed or printed through the C locale
    // shows up in either direction.
    expectSample(xml);
    EXPECT_EQ(sampleArchive(), xml);
}

TEST(KeyedArchive, RefusesMalformedArchives)
{
    const QByteArray good = sampleArchive();
    // Only references indented by three tabs match, which are those directly in "$top". 999 lies
    // far past the end of the object table.
    QByteArray badReference = good;
    badReference.replace("<key>CF$UID</key>\n\t\t\t<integer>1</integer>",
                         "<key>CF$UID</key>\n\t\t\t<integer>999</integer>");
    // The replacement depends on exact whitespace. If it no longer matched, the archive would stay
    // good and the case would test nothing.
    ASSERT_NE(badReference, good);
    QByteArray unknownClass = good;
    unknownClass.replace("<string>Point</string>", "<string>Launcher</string>");
    // At 7 bytes a tag, 16 MB gives about 2.4 million open arrays, enough to exhaust the stack of
    // a parser that recurses for each level.
    QByteArray deep = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
    while (deep.size() < 16 * 1024 * 1024) deep += "<array>";
    QByteArray notKeyed = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></plist>";

    // The last two byte strings give their length explicitly: one contains a NUL, at which a plain
    // C string would end.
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
    // Refusal may come at different steps. The constructor can turn away bytes that are no
    // archive, but an unknown class can only show once classes are registered and the list is
    // decoded, so all of it sits inside the try. An exception of another type is not caught and
    // fails the test.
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
    // The root is object 1, whose only element refers to object 1 again; following it without a
    // check would never end.
    EXPECT_THROW(u.decodeRootObject(), Exception);
    // The value is the integer 3. Asked for as a string it is refused, not converted, and the
    // unarchiver still answers after the failed root.
    EXPECT_THROW(u.topLevel().decodeString(QStringLiteral("name")), Exception);
}

namespace {

// A hand-written archive in the platform's form: the objects after "$null", then the top level.
QByteArray platformArchive(const QByteArray& objects, const QByteArray& top)
{
    // Position decides the reference number: "$null" is 0, so the first element passed in objects
    // is 1, the next 2, and so on. Adding one in the middle shifts all later numbers used with
    // uid.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>"
           "<key>$archiver</key><string>NSKeyedArchiver</string>"
           "<key>$objects</key><array><string>$null</string>" +
           objects + "</array><key>$top</key><dict>" + top +
           "</dict><key>$version</key><integer>100000</integer></dict></plist>\n";
}

QByteArray uid(int n)
{
    // A reference is a dictionary with this single key. It stands wherever an object is used,
    // while the object itself lies in the table.
    return "<dict><key>CF$UID</key><integer>" + QByteArray::number(n) + "</integer></dict>";
}

QByteArray classRecord(const QByteArray& name, const QByteArray& super = "NSObject")
{
    // "$classes" lists the class first and then its ancestor; the record takes up one place in the
    // object table like any other entry.
    return "<dict><key>$classname</key><string>" + name + "</string><key>$classes</key><array><string>" + name +
           "</string><string>" + super + "</string></array></dict>";
}

// A value-type object whose only content is a dictionary, as a table's rows are held.
struct Cell : Archivable {
    QVariantMap contents;
    QString archiveClassName() const override { return QStringLiteral("Cell"); }
    void encodeWithCoder(ArchiveEncoder& c) const override { c.encodeObject(QStringLiteral("ContentsKey"), contents); }
    // Returns the cell by value, where Point::decode returns a ready QVariant; registerClass is
    // given both forms in these tests.
    static Cell decode(ArchiveDecoder& c)
    {
        Cell cell;
        // Contents that are absent give an empty map, so the cell is still usable.
        cell.contents = c.decodeMap(QStringLiteral("ContentsKey")).value_or(QVariantMap());
        return cell;
    }
};

// A text from a literal, NUL characters included.
template <size_t N> QString wholeText(const char16_t (&s)[N])
{
    // N counts the literal's closing zero, so N - 1 keeps everything else. For "before", a NUL and
    // "after", N is 13 and the text has 12 characters.
    return QString::fromUtf16(s, N - 1);
}

QString readText(const QByteArray& xml, const char* key = "T")
{
    // The unarchiver lives only for this call, so each reading starts afresh from the bytes.
    KeyedUnarchiver u(xml);
    return u.topLevel().decodeText(QString::fromLatin1(key));
}

QByteArray archiveOfText(const QString& text)
{
    // Writes under the key "T", which readText asks for by default; the two are used together for
    // round trips.
    KeyedArchiver a;
    a.topLevel().encodeObject(QStringLiteral("T"), text);
    return a.finishEncoding();
}

}  // namespace

TEST(KeyedArchive, ReadsMutableStringsInlineAndByReference)
{
    // The platform writes a mutable string's text inline under "NS.string".
    const QByteArray inlineForm = platformArchive(
        "<dict><key>$class</key>" + uid(2) + "<key>NS.string</key><string>Kept note</string></dict>" +
            "<dict><key>$classname</key><string>NSMutableString</string><key>$classes</key><array>"
            "<string>NSMutableString</string><string>NSString</string><string>NSObject</string></array></dict>",
        "<key>T</key>" + uid(1));
    EXPECT_EQ(readText(inlineForm), QStringLiteral("Kept note"));

    // Here object 1 holds a reference to object 3, the plain string, in place of the text itself.
    const QByteArray referenceForm = platformArchive(
        "<dict><key>$class</key>" + uid(2) + "<key>NS.string</key>" + uid(3) + "</dict>" +
            classRecord("NSMutableString", "NSString") + "<string>By reference</string>",
        "<key>T</key>" + uid(1));
    EXPECT_EQ(readText(referenceForm), QStringLiteral("By reference"));

    // A number under "NS.string" is neither text nor a reference, and it must be refused and not
    // turned into "4".
    const QByteArray wrongType = platformArchive(
        "<dict><key>$class</key>" + uid(2) + "<key>NS.string</key><integer>4</integer></dict>" +
            classRecord("NSMutableString", "NSString"),
        "<key>T</key>" + uid(1));
    EXPECT_THROW(readText(wrongType), Exception);
}

TEST(KeyedArchive, TextsAreWrittenWholeAndReadBack)
{
    // Each row holds something that careless text handling loses: control characters, NULs at the
    // start, middle and end, markup characters with the CDATA end mark, a carriage return that XML
    // reading would normalise, non-characters, a surrogate pair, and no text at all.
    const QString texts[] = {
        QStringLiteral("bell \u0007 and escape \u001b in a note"),
        wholeText(u"before\u0000after"),
        wholeText(u"\u0000"),
        wholeText(u"ends with a nul\u0000"),
        QStringLiteral("tab\tline\nreturn\r<&>]]>"),
        wholeText(u"non-characters \uFFFE\uFFFF, a surrogate pair \U0001F4C8"),
        QString(),
    };
    for (const QString& text : texts) {
        const QByteArray xml = archiveOfText(text);
        EXPECT_EQ(readText(xml), text) << text.toStdString();
        // The length is checked too, so a text cut at a NUL is reported by its size.
        EXPECT_EQ(readText(xml).size(), text.size());
        EXPECT_EQ(archiveOfText(readText(xml)), xml);  // read and written again, byte for byte
    }
    // Control characters stand raw in the file, as the platform writes them.
    EXPECT_TRUE(archiveOfText(QStringLiteral("a\u0001b")).contains("<string>a\x01" "b</string>"));

    // A file of the platform with raw control characters and a NUL inside texts.
    const QByteArray platform = platformArchive(QByteArray("<string>x\x02y\x00z</string>", 22), "<key>T</key>" + uid(1));
    // The 22 bytes given above are 8 for the opening tag, 5 for the text and 9 for the closing
    // tag. The count is needed because the text contains a NUL.
    EXPECT_EQ(readText(platform), wholeText(u"x\u0002y\u0000z"));
}

TEST(KeyedArchive, ChecksTheBytesAsLibplistReadsThem)
{
    // Read as UTF-7, the two texts open and close a comment around 300 nested arrays, which
    // libplist, reading UTF-8, builds; the check must see them too.
    QByteArray deep;
    // All arrays are opened first and closed afterwards, so the last one lies 300 levels deep and
    // the XML stays well formed.
    for (int i = 0; i < 300; ++i) deep += "<array>";
    for (int i = 0; i < 300; ++i) deep += "</array>";
    QByteArray hidden = platformArchive("<array><string>+ADwAIQAtAC0-</string>" + deep + "<string>+AC0ALQA+-</string></array>",
                                        "<key>T</key>" + uid(1));
    // Only the declaration changes; the bytes stay as they were built.
    hidden.replace("encoding=\"UTF-8\"", "encoding=\"UTF-7\"");
    try {
        KeyedUnarchiver u(hidden);
        ADD_FAILURE() << "the hidden nesting was accepted";
    } catch (const Exception& e) {
        // The exact reason matters: a refusal over the encoding would also be an Exception, but
        // would not show that the nesting was seen.
        EXPECT_EQ(e.reason(), QStringLiteral("The property list is nested too deeply."));
    }

    // Whatever the declaration names, the bytes are UTF-8.
    QByteArray latin = platformArchive("<string>Zürich</string>", "<key>T</key>" + uid(1));
    latin.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
    // Read as ISO-8859-1, the two UTF-8 bytes of the ü would become two characters, so an intact
    // name shows that the declaration was not followed.
    EXPECT_EQ(readText(latin), QStringLiteral("Zürich"));

    // Bytes that are no UTF-8 are refused, also where the declaration names another encoding.
    QByteArray notUtf8 = platformArchive("<string>Z\xfcrich</string>", "<key>T</key>" + uid(1));
    // In ISO-8859-1 the byte 0xFC is a valid ü, so a reader that followed the declaration would
    // accept it. In UTF-8 it can never occur.
    notUtf8.replace("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
    EXPECT_THROW(readText(notUtf8), Exception);
}

TEST(KeyedArchive, WritesEveryValueItReads)
{
    // A cell whose contents hold another cell and a time zone, as a stored table may hold them.
    const QByteArray xml = platformArchive(
        "<dict><key>$class</key>" + uid(2) + "<key>ContentsKey</key>" + uid(3) + "</dict>" + classRecord("Cell") +
            "<dict><key>$class</key>" + uid(4) + "<key>NS.keys</key><array>" + uid(5) + uid(6) +
            "</array><key>NS.objects</key><array>" + uid(7) + uid(9) + "</array></dict>" +
            classRecord("NSDictionary") + "<string>inner</string><string>zone</string>" +
            "<dict><key>$class</key>" + uid(2) + "<key>ContentsKey</key>" + uid(0) + "</dict>" +
            "<string>unused</string>" + "<dict><key>$class</key>" + uid(10) + "<key>NS.name</key>" + uid(11) + "</dict>" +
            classRecord("NSTimeZone") + "<string>Europe/Zurich</string>",
        "<key>root</key>" + uid(1));
    // In the table above, 1 is the outer cell and 3 its dictionary, with the keys at 5 and 6 and
    // the values at 7 and 9. Object 7 is the inner cell, whose contents refer to 0, and 9 is the
    // zone. Nothing refers to 8.
    auto readCell = [](const QByteArray& bytes) {
        KeyedUnarchiver u(bytes);
        u.registerClass(QStringLiteral("Cell"), &Cell::decode);
        return u.decodeRootObject();
    };
    const QVariant root = readCell(xml);
    // The root must hold a Cell itself and not a pointer to one, or value<Cell>() below would give
    // an empty cell.
    ASSERT_EQ(root.metaType(), QMetaType::fromType<Cell>());
    const QByteArray written = KeyedArchiver::archivedDataWithRootObject(root);
    const Cell again = readCell(written).value<Cell>();
    ASSERT_EQ(again.contents.size(), 2);
    EXPECT_EQ(again.contents.value("inner").metaType(), QMetaType::fromType<Cell>());
    EXPECT_EQ(again.contents.value("zone").value<QTimeZone>().id(), QByteArray("Europe/Zurich"));
    // The comparison is with the first rewriting and not with the hand-made XML, whose layout and
    // unused entry the archiver need not reproduce. From then on reading and writing must change
    // nothing.
    EXPECT_EQ(KeyedArchiver::archivedDataWithRootObject(readCell(written)), written);

    // A value of no archivable type is an internal error, and everything built until then goes
    // with the archiver (the sanitizer build checks for leaks).
    QVariantList list;
    // Puts 200 valid values, two for each pass, before the bad one, so that much is already built
    // when the failure comes.
    for (int i = 0; i < 100; ++i) list << QStringLiteral("text %1").arg(i) << QVariantMap{{"k", i}};
    list << QVariant(QPoint(1, 2));
    KeyedArchiver archiver;
    // Both ways in are tried: an archiver that outlives the exception, and the static call, whose
    // own archiver goes away with it.
    EXPECT_THROW(archiver.topLevel().encodeObject(QStringLiteral("L"), list), Exception);
    EXPECT_THROW(KeyedArchiver::archivedDataWithRootObject(list), Exception);
}

TEST(KeyedArchive, AnObjectReferencedTwiceIsWrittenOnce)
{
    auto point = std::make_shared<Point>();
    point->x = 3;
    Point other;
    KeyedArchiver archiver;
    ArchiveEncoder& top = archiver.topLevel();
    // Passed as a plain reference, so the archiver can only recognise the object by its identity.
    // The list below uses raw pointers and the last entry a shared pointer, and all of them must
    // lead to the same stored object.
    top.encodeObject(QStringLiteral("A"), *point);
    top.encodeObject(QStringLiteral("B"), *point);
    top.encodeObjectArray(QStringLiteral("L"), {point.get(), &other, point.get()});
    top.encodeObject(QStringLiteral("W"), QVariantList{archivableVariant(point)});
    const QByteArray xml = archiver.finishEncoding();
    // Five references to the shared point and one to the other give two stored objects, each with
    // one XKey.
    EXPECT_EQ(xml.count("<key>XKey</key>"), 2);  // the shared point and the other one

    KeyedUnarchiver u(xml);
    u.registerClass(QStringLiteral("Point"), Point::decode);
    // Gives the bare address, which owns nothing and is only compared, never followed.
    const auto at = [](const QVariant& v) { return v.value<ArchivablePtr>().get(); };
    const QVariantList list = u.topLevel().decodeList(QStringLiteral("L")).value();
    const Archivable* a = at(u.topLevel().decodeObject(QStringLiteral("A")));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(at(u.topLevel().decodeObject(QStringLiteral("B"))), a);
    EXPECT_EQ(at(list[0]), a);
    EXPECT_EQ(at(list[2]), a);
    // Tells apart real sharing from an unarchiver that gives back one object for everything of the
    // class.
    EXPECT_NE(at(list[1]), a);
    EXPECT_EQ(at(u.topLevel().decodeList(QStringLiteral("W")).value()[0]), a);
}

TEST(KeyedArchive, UnsignedIntegersAboveTheSignedRange)
{
    struct Case {
        QVariant value;
        const char* written;
        // The type counts as well as the number: a value that fits the signed range comes back as
        // qint64 even if it was written from a quint64. So 9223372036854775807 returns signed, and
        // 9223372036854775808, one more, unsigned.
        QVariant read;
    };
    const Case cases[] = {
        {QVariant::fromValue(std::numeric_limits<quint64>::max()), "18446744073709551615",
         QVariant::fromValue(std::numeric_limits<quint64>::max())},
        {QVariant::fromValue(quint64(1) << 63), "9223372036854775808", QVariant::fromValue(quint64(1) << 63)},
        {QVariant::fromValue(quint64(std::numeric_limits<qint64>::max())), "9223372036854775807",
         QVariant::fromValue(std::numeric_limits<qint64>::max())},
        {QVariant::fromValue(qint64(-1)), "-1", QVariant::fromValue(qint64(-1))},
        {QVariant::fromValue(std::numeric_limits<qint64>::min()), "-9223372036854775808",
         QVariant::fromValue(std::numeric_limits<qint64>::min())},
    };
    for (const Case& c : cases) {
        KeyedArchiver a;
        a.topLevel().encodeObject(QStringLiteral("N"), c.value);
        const QByteArray xml = a.finishEncoding();
        EXPECT_TRUE(xml.contains(QByteArray("<integer>") + c.written + "</integer>")) << c.written;
        KeyedUnarchiver u(xml);
        const QVariant back = u.topLevel().decodeObject(QStringLiteral("N"));
        // QVariants of different integer types can compare equal, so the type needs its own check.
        EXPECT_EQ(back.metaType(), c.read.metaType()) << c.written;
        EXPECT_EQ(back, c.read) << c.written;
    }
    // Inline in a scope, as the platform writes a large unsigned number; a signed read saturates.
    const QByteArray inlineValue = platformArchive("", "<key>N</key><integer>18446744073709551615</integer>");
    KeyedUnarchiver u(inlineValue);
    EXPECT_EQ(u.topLevel().decodeObject(QStringLiteral("N")), QVariant::fromValue(std::numeric_limits<quint64>::max()));
    // The stored number does not fit a qint64. A plain cast would give -1; the largest signed
    // value is expected.
    EXPECT_EQ(u.topLevel().decodeInt(QStringLiteral("N")), std::numeric_limits<qint64>::max());
    // A double cannot hold this number exactly; the literal and the decoded value both round to
    // 18446744073709551616.
    EXPECT_EQ(u.topLevel().decodeDouble(QStringLiteral("N")), 18446744073709551615.0);
}

// libplist's dictionary parse takes time that grows with the square of the keys: a file holding
// one huge dictionary is refused before libplist sees it, and one at the limit still opens.
TEST(KeyedArchive, RefusesDictionariesOfTooManyKeys)
{
    // Makes a flat dictionary with the distinct keys k0, k1 and so on, so the number of keys is
    // the only thing that varies.
    const auto dictionary = [](int keys) {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        for (int i = 0; i < keys; ++i) xml += "<key>k" + QByteArray::number(i) + "</key><true/>";
        return xml + "</dict></plist>";
    };
    PlistLimits limits;
    // A low limit keeps the test small; the limit includes its own value, so 50 keys pass and 51
    // do not.
    limits.maximumDictionaryKeys = 50;
    EXPECT_NO_THROW(parsePlistXml(dictionary(50), limits));
    try {
        parsePlistXml(dictionary(51), limits);
        ADD_FAILURE() << "a dictionary over the limit was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.reason(), QStringLiteral("The property list holds a dictionary of too many keys."));
    }
    // Pins the default, since lowering it would refuse files that open today.
    EXPECT_EQ(PlistLimits().maximumDictionaryKeys, 4096);
}

// A date in a zone a fixed offset from UTC keeps its zone through a file: written under the
// platform's name for it, and read back from the platform's and Qt's names alike.
TEST(KeyedArchive, FixedOffsetZonesKeepTheirOffset)
{
    const QDateTime date(QDate(2005, 1, 1), QTime(9, 30), QTimeZone(-5 * 3600));
    KeyedArchiver archiver;
    archiver.topLevel().encodeObject(QStringLiteral("DateKey"), date);
    const QByteArray xml = archiver.finishEncoding();
    // -5 * 3600 seconds becomes a sign, two digits of hours and two of minutes.
    EXPECT_TRUE(xml.contains("<string>GMT-0500</string>")) << xml.constData();
    KeyedUnarchiver u(xml);
    const QDateTime back = u.topLevel().decodeDate(QStringLiteral("DateKey")).value();
    EXPECT_EQ(back, date);
    // Equality above covers only the moment, so a date brought back in UTC would pass it; the
    // offset shows that the zone was kept.
    EXPECT_EQ(back.offsetFromUtc(), -5 * 3600);

    // Hours may stand alone or with minutes, with or without a colon: +0530 is 5 * 3600 + 30 * 60
    // = 19800. Fourteen hours pass and fifteen do not, 60 is no minute count, and a name without
    // an offset gives nullopt, not 0.
    const struct {
        const char* name;
        std::optional<int> seconds;
    } names[] = {
        {"GMT-0500", -18000}, {"GMT+0530", 19800}, {"UTC-05", -18000}, {"UTC+01:00", 3600}, {"GMT+14", 50400},
        {"GMT+15", std::nullopt}, {"GMT+0160", std::nullopt}, {"GMT", std::nullopt}, {"Europe/Zurich", std::nullopt},
    };
    for (const auto& row : names)
        EXPECT_EQ(fixedOffsetOfZoneName(QString::fromLatin1(row.name)), row.seconds) << row.name;
    // The opposite direction, with minutes that are not zero, matches the 19800 row of the table.
    EXPECT_EQ(fixedOffsetZoneName(19800), QStringLiteral("GMT+0530"));
}
