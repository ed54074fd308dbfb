// What the importer answers for document files and for everything else a search service may hand
// it: the summary text of a document, and false with the attributes untouched for the rest.
#include "ImporterPlugin.h"
#include "ImporterProbe.h"

#include "foundation/KeyedArchiver.h"
#include "simulation/SignalRuleDescriptor.h"
#include "simulation/TradeStrategyDescriptor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

using namespace qv;
using namespace qv::test;

namespace {

using Text = std::optional<std::string>;

std::string fixture(const std::string& name)
{
    return std::string(QV_TEST_IMPORTER_FIXTURES) + "/" + name;
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened gives an empty string and no error, so a test that depends on
    // the content has to check for that itself.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One importer serves the whole suite, while each test gets a fresh temporary folder, removed with
// its files when the test object goes.
class SummaryImport : public ::testing::Test {
protected:
    static void SetUpTestSuite() { importer_ = ImporterPlugin::shared().createImporter(); }
    static void TearDownTestSuite() { interfaceTable(importer_)->Release(importer_); }

    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    std::string write(const std::string& name, std::string_view data)
    {
        const std::string path = folder_.filePath(QString::fromStdString(name)).toStdString();
        // The stream is a temporary and closes at the end of the statement, so the data is in the
        // file before the path goes to the importer. The length is passed on because the data may
        // hold NUL bytes.
        std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
        return path;
    }

    // Imports the file into attributes that already hold a text content and another attribute,
    // checks that a false answer left both as they were and a true one only replaced the text,
    // and answers the text.
    static Text import(const std::string& path)
    {
        Attributes attributes;
        attributes.set(kMDItemTextContent, {"earlier text"});
        attributes.set("kMDItemTitle", {"title"});
        const bool answer = interfaceTable(importer_)->ImporterImportData(importer_, attributes.get(),
                                                                          "application/x-quorvane-document",
                                                                          path.c_str());
        // Two entries are expected on either answer: a true one replaces the text in place and
        // must not add an attribute, a false one must not remove any.
        EXPECT_EQ(attributes.count(), 2u) << path;
        EXPECT_EQ(attributes.texts("kMDItemTitle"), std::vector<std::string>{"title"}) << path;
        const auto texts = attributes.texts(kMDItemTextContent);
        if (!answer) {
            EXPECT_EQ(texts, std::vector<std::string>{"earlier text"}) << path;
            return std::nullopt;
        }
        EXPECT_TRUE(texts && texts->size() == 1) << path;
        // A true answer without a text has already failed the check above. It comes back as an
        // empty text, since nullopt would pass it off as a refusal.
        return texts && !texts->empty() ? Text(texts->front()) : Text("");
    }

    // Each call overwrites the same file, which works because the import has finished before the
    // next write.
    Text importData(std::string_view data) { return import(write("input.qvdoc", data)); }

    static inline void* importer_ = nullptr;
    QTemporaryDir folder_;
};

TEST_F(SummaryImport, DocumentFilesGiveTheirSummaryText)
{
    const struct {
        const char* file;
        Text text;
    } rows[] = {
        {"empty-strategy-list.qvdoc", "Plot close"},
        {"one-strategy.qvdoc",
         "Dip buyer Buys dips & sells <rallies> Tested on\ntech stocks, 5 \u20ac each LT( close(0), open(0) ) dip "
         "close(-1) Plot close"},
        {"plain-dict.plist", std::nullopt},  // a property list, but no keyed archive
        {"no-metadata.qvdoc", std::nullopt},
        {"no-text-content.qvdoc", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(import(fixture(row.file)), row.text) << row.file;
}

// Documents as the application's archiver writes them, with strategies of classes the importer
// knows nothing of beside the summary.
TEST_F(SummaryImport, ReadsWhatTheApplicationsArchiverWrites)
{
    // Runs of blanks and the blank at the end must survive, as must line breaks, tabs, markup
    // characters and a character outside the 16-bit range. The null QString becomes an empty text,
    // which is still the answer true and not a refusal.
    const QString texts[] = {
        QStringLiteral("Alpha   X   Plot "),
        QStringLiteral("Line one\nline two\tafter a tab & <b>bold</b> \"quoted\" 5 \u20ac \U0001F4C8 "),
        QString(),
    };
    for (const QString& text : texts) {
        // The strategy and its rule put objects of other classes into the same archive, and the
        // importer has to get past them to reach the summary.
        auto strategy = sim::TradeStrategyDescriptor::create();
        strategy->setName(QStringLiteral("Alpha"));
        auto rule = std::make_shared<sim::SignalRuleDescriptor>();
        rule->setExpressionString(QStringLiteral("X"));
        strategy->insertObjectInSignalRuleDescriptorsAtIndex(rule, 0);

        KeyedArchiver archiver;
        archiver.topLevel().encodeInt(QStringLiteral("DocumentVersion"), 2);
        archiver.topLevel().encodeObject(QStringLiteral("MetaDataKey"),
                                         QVariantMap{{QStringLiteral("textContent"), text}});
        archiver.topLevel().encodeObjectArray(QStringLiteral("StrategyDescriptorsKey"), {strategy.get()});
        archiver.topLevel().encodeFloat(QStringLiteral("InitialInvestmentKey"), 10000.0f);
        const QByteArray data = archiver.finishEncoding();
        EXPECT_EQ(importData(std::string_view(data.constData(), static_cast<size_t>(data.size()))),
                  text.toStdString());
    }
}

// Small archives: object 1 is the summary dictionary under "MetaDataKey", 2 its key, 3 its text,
// 4 the dictionary's class record; further objects follow.
std::string uid(int n)
{
    // A reference into the object table. Number 0 is the "$null" entry that archive() puts first,
    // so uid(0) means nil.
    return "<dict><key>CF$UID</key><integer>" + std::to_string(n) + "</integer></dict>";
}

std::string references(std::initializer_list<int> uids)
{
    std::string s = "<array>";
    for (int n : uids) s += uid(n);
    return s + "</array>";
}

// Keys and values are parallel lists of object numbers: dictionary(4, {2}, {3}) maps object 2 to
// object 3 and names object 4 as its class record. The lengths are not compared here, so rows can
// build unpaired lists on purpose.
std::string dictionary(int classRecord, std::initializer_list<int> keys, std::initializer_list<int> values)
{
    return "<dict><key>$class</key>" + uid(classRecord) + "<key>NS.keys</key>" + references(keys) +
           "<key>NS.objects</key>" + references(values) + "</dict>";
}

std::string classRecord(const std::string& name)
{
    return "<dict><key>$classes</key><array><string>" + name + "</string><string>NSObject</string></array>"
           "<key>$classname</key><string>" + name + "</string></dict>";
}

// The text goes in without escaping, so rows can pass entities, raw bytes or broken markup
// straight to the parser.
std::string stringObject(const std::string& xmlText)
{
    return "<string>" + xmlText + "</string>";
}

const std::string summaryTop = "<key>MetaDataKey</key>" + uid(1);

// The vector's first element becomes object 1, because "$null" takes number 0. A row can swap the
// top level or the header for a faulty one while the rest stays valid.
std::string archive(const std::vector<std::string>& objects, const std::string& top = summaryTop,
                    const std::string& head = "<key>$archiver</key><string>NSKeyedArchiver</string>"
                                              "<key>$version</key><integer>100000</integer>")
{
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>" + head +
                    "<key>$objects</key><array><string>$null</string>";
    for (const std::string& o : objects) s += "\n" + o;
    return s + "\n</array><key>$top</key><dict>" + top + "</dict></dict>\n</plist>\n";
}

// The order has to fit the numbers in the references: the dictionary points at 2, 3 and 4, and
// objects that a row adds start at 5.
std::vector<std::string> summary(const std::string& text = stringObject("Plot close"),
                                 const std::string& className = "NSMutableDictionary")
{
    return {dictionary(4, {2}, {3}), stringObject("textContent"), text, classRecord(className)};
}

// The objects with object number index replaced, or added after the last one.
std::vector<std::string> with(std::vector<std::string> objects, size_t index, const std::string& object)
{
    // The number counts from 1, and only the next free one may be added: with the four objects of
    // summary(), 5 appends, but 6 would write past the end. Nested calls therefore add 5 before 6,
    // the innermost call running first.
    if (index == objects.size() + 1) objects.push_back(object);
    else objects[index - 1] = object;
    return objects;
}

// Gives exactly that many levels without recursion: nested(3) is two opened arrays around an empty
// one.
std::string nested(int levels)
{
    std::string s;
    for (int i = 1; i < levels; ++i) s += "<array>";
    s += "<array/>";
    for (int i = 1; i < levels; ++i) s += "</array>";
    return s;
}

// plist_to_bin hands over a buffer and its length. The bytes are copied by that length, as a
// binary list can hold NUL bytes, and the buffer and the tree are freed separately.
std::string binaryForm(const std::string& xml)
{
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(root, &bytes, &length);
    std::string result(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(root);
    return result;
}

TEST_F(SummaryImport, SummaryDictionaryForms)
{
    // The base for rows that change the finished text. The lengths they replace match what is
    // found: "<string>$null</string>" has 22 characters and "<key>$top</key>" has 15, so the
    // markup around them stays whole.
    const std::string valid = archive(summary());
    // The plain archive has table entries 0 to 4, so a reference to 5 is the first one past the
    // end unless the row adds an object.
    const struct {
        const char* name;
        // Nesting counts from the root: plist, the outer dictionary and the "$top" dictionary are
        // three levels, so nested(253) reaches 256 and passes, while nested(254) reaches 257 and
        // is refused.
        std::string data;
        // An empty text and no text are different results: "" is a true answer with an empty
        // attribute. One bad entry spoils the whole dictionary, as where another key refers to
        // object 99 while the text itself is sound. When a key comes twice the later value counts,
        // so {2, 2} with {3, 5} gives object 5.
        Text text;
    } rows[] = {
        {"plain string", valid, "Plot close"},
        {"immutable dictionary", archive(summary(stringObject("Plot close"), "NSDictionary")), "Plot close"},
        {"string object with its text in place",
         archive(with(summary("<dict><key>$class</key>" + uid(5) + "<key>NS.string</key><string>Plot close</string></dict>"),
                      5, classRecord("NSMutableString"))),
         "Plot close"},
        {"string object referring to its text",
         archive(with(with(summary("<dict><key>$class</key>" + uid(5) + "<key>NS.string</key>" + uid(6) + "</dict>"), 5,
                           classRecord("NSString")),
                      6, stringObject("Plot close"))),
         "Plot close"},
        {"references in the text", archive(summary(stringObject("a &amp; b &lt;c&gt; &#x20AC;&#8364; &quot;&apos;"))),
         "a & b <c> \u20ac\u20ac \"'"},
        {"empty text", archive(summary(stringObject(""))), ""},
        {"other entries beside the text",
         archive(with(with(with(summary(), 1, dictionary(4, {5, 2}, {6, 3})), 5, stringObject("title")), 6, stringObject("x"))),
         "Plot close"},
        {"a later key replaces an earlier one",
         archive(with(with(summary(), 1, dictionary(4, {2, 2}, {3, 5})), 5, stringObject("second"))), "second"},
        {"a document type without a subset",
         std::string(valid).insert(valid.find("<plist"), "<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"x.dtd\">\n"),
         "Plot close"},
        {"nested as deeply as allowed", archive(summary(), summaryTop + "<key>Deep</key>" + nested(253)), "Plot close"},

        {"nil text", archive(with(summary(), 1, dictionary(4, {2}, {0}))), std::nullopt},
        {"number for the text", archive(summary("<integer>5</integer>")), std::nullopt},
        {"the dictionary as its own text", archive(with(summary(), 1, dictionary(4, {2}, {1}))), std::nullopt},
        {"string object without text", archive(with(summary("<dict><key>$class</key>" + uid(5) + "</dict>"), 5,
                                                    classRecord("NSString"))),
         std::nullopt},
        {"key that is no string", archive(with(with(summary(), 1, dictionary(4, {5}, {3})), 5, "<integer>1</integer>")),
         std::nullopt},
        {"value that is no reference",
         archive(with(summary(), 1,
                      "<dict><key>$class</key>" + uid(4) + "<key>NS.keys</key>" + references({2}) +
                          "<key>NS.objects</key><array><string>Plot close</string></array></dict>")),
         std::nullopt},
        {"value past the object table", archive(with(with(summary(), 1, dictionary(4, {5, 2}, {99, 3})), 5, stringObject("a"))),
         std::nullopt},
        {"keys and values unpaired", archive(with(summary(), 1, dictionary(4, {2}, {3, 3}))), std::nullopt},
        {"dictionary without keys",
         archive(with(summary(), 1, "<dict><key>$class</key>" + uid(4) + "<key>NS.objects</key>" + references({3}) + "</dict>")),
         std::nullopt},
        {"summary of another class", archive(summary(stringObject("Plot close"), "QVDocumentSummary")), std::nullopt},
        {"summary is an array",
         archive(with(summary(stringObject("Plot close"), "NSMutableArray"), 1,
                      "<dict><key>$class</key>" + uid(4) + "<key>NS.objects</key>" + references({3}) + "</dict>")),
         std::nullopt},
        {"summary is a string", archive(summary(), "<key>MetaDataKey</key>" + uid(3)), std::nullopt},
        {"summary is nil", archive(summary(), "<key>MetaDataKey</key>" + uid(0)), std::nullopt},
        {"summary past the object table", archive(summary(), "<key>MetaDataKey</key>" + uid(5)), std::nullopt},
        {"summary in place instead of a reference",
         archive({}, "<key>MetaDataKey</key><dict><key>textContent</key><string>Plot close</string></dict>"),
         std::nullopt},
        {"class record past the object table", archive(with(summary(), 1, dictionary(77, {2}, {3}))), std::nullopt},
        {"class record without a name", archive(with(summary(), 4, "<dict><key>$classes</key><array/></dict>")),
         std::nullopt},

        {"another archiver", archive(summary(), summaryTop, "<key>$archiver</key><string>NSArchiver</string><key>$version</key><integer>100000</integer>"),
         std::nullopt},
        {"no version", archive(summary(), summaryTop, "<key>$archiver</key><string>NSKeyedArchiver</string>"), std::nullopt},
        {"object table without \"$null\" first",
         std::string(valid).replace(valid.find("<string>$null</string>"), 22, "<string>null</string>"), std::nullopt},
        {"no top level", std::string(valid).replace(valid.find("<key>$top</key>"), 15, "<key>$tip</key>"), std::nullopt},
        {"root that is no dictionary", "<plist version=\"1.0\"><array><string>MetaDataKey</string></array></plist>",
         std::nullopt},
        {"binary property list", binaryForm(valid), std::nullopt},
        {"nested too deeply", archive(summary(), summaryTop + "<key>Deep</key>" + nested(254)), std::nullopt},
        {"document type with a subset of its own",
         std::string(valid).insert(valid.find("<plist"), "<!DOCTYPE plist [<!ENTITY t \"Plot close\">]>\n"),
         std::nullopt},
        {"unknown entity", archive(summary(stringObject("&t;"))), std::nullopt},
        {"reference to no character", archive(summary(stringObject("&#0;"))), std::nullopt},
        {"control character", archive(summary(stringObject("Plot\x01 close"))), "Plot\x01 close"},
        {"malformed UTF-8", archive(summary(stringObject("Plot \xC3\x28 close"))), std::nullopt},
        // The attribute's text is a C string: it ends where the document's text holds a NUL.
        {"NUL byte", archive(summary(stringObject(std::string("Plot\0close", 10)))), "Plot"},
        {"mismatched tags", archive(summary("<string>Plot close</strin>")), std::nullopt},
        {"second root element", valid + "<plist/>", std::nullopt},
        {"truncated", valid.substr(0, valid.size() / 2), std::nullopt},
        {"text that is no XML", "MetaDataKey textContent Plot close", std::nullopt},
        {"empty file", "", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(importData(row.data), row.text) << row.name;
}

TEST_F(SummaryImport, FilesThatCannotBeRead)
{
    // The base for the padded files below, so it must really have been read; otherwise they would
    // hold nothing but blanks.
    const std::string document = readFile(fixture("empty-strategy-list.qvdoc"));
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(import(folder_.filePath("missing.qvdoc").toStdString()), std::nullopt);
    EXPECT_EQ(import(folder_.path().toStdString()), std::nullopt) << "a folder";

    // A named pipe without a writer must not keep the search service waiting.
    const std::string pipe = folder_.filePath("pipe.qvdoc").toStdString();
    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so an
    // importer that opened it in the plain way would hang this test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(import(pipe), std::nullopt) << "a named pipe";

    // The size limit is the application's: 64 MiB.
    std::string padded = document;
    // Blanks after the root element are allowed, so the padded document stays valid and its size
    // alone changes the answer.
    padded.resize(1024 * 1024, ' ');
    EXPECT_EQ(importData(padded), "Plot close") << "1 MiB";
    padded.resize(64 * 1024 * 1024 + 1, ' ');
    EXPECT_EQ(importData(padded), std::nullopt) << "above 64 MiB";
}

TEST_F(SummaryImport, FileWithoutReadAccess)
{
    const std::string path = write("locked.qvdoc", readFile(fixture("empty-strategy-list.qvdoc")));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    // A process with root's rights can read the file in spite of mode 0, and the import would
    // rightly succeed, so there is nothing to test then.
    if (::access(path.c_str(), R_OK) == 0) GTEST_SKIP() << "the tests run with the right to read every file";
    EXPECT_EQ(import(path), std::nullopt);
}

// Random damage to real archives: whatever comes of it, the importer answers without a crash or
// a sanitizer report, leaves the attributes alone when it answers false, and never answers true
// for an archive the application's reader finds no "MetaDataKey" in.
TEST_F(SummaryImport, DamagedArchivesNeverGiveAnUnfoundedAnswer)
{
    // Fragments that change the structure when they land in the wrong place: tags, references
    // inside and outside the object table, openings and ends of sections, and a lone UTF-8 lead
    // byte. The NUL needs the count constructor, since a plain literal would give a string of
    // length zero.
    const std::string pieces[] = {"<dict>", "</dict>", "<array>", "</array>", "<string>", "</string>",
                                  uid(1), uid(0), uid(4), uid(1000000), "<key>MetaDataKey</key>",
                                  "<key>textContent</key>", "<key>CF$UID</key>", "<integer>18446744073709551615</integer>",
                                  "&amp;", "&#", "<![CDATA[", "]]>", "<!--", "-->", "<?x?>", "<!DOCTYPE", "\xC3",
                                  std::string(1, '\0')};
    // The seed is fixed, so the file name and round of a failure lead to the same damage when the
    // test is run again.
    std::mt19937 random(20240601);
    int answeredTrue = 0;
    int inputs = 0;
    // Two of these archives are answered true when whole; the third has no text content and starts
    // out as a refusal.
    for (const char* name : {"empty-strategy-list.qvdoc", "one-strategy.qvdoc", "no-text-content.qvdoc"}) {
        const std::string original = readFile(fixture(name));
        ASSERT_FALSE(original.empty()) << name;
        for (int round = 0; round < 400; ++round) {
            std::string data = original;
            const int damages = 1 + static_cast<int>(random() % 4);
            for (int d = 0; d < damages; ++d) {
                // The position may equal the size, which insert, erase and resize accept; only the
                // direct write to a byte has to rule it out.
                const size_t at = random() % (data.size() + 1);
                switch (random() % 5) {
                case 0: if (at < data.size()) data[at] = static_cast<char>(random()); break;
                case 1: data.erase(at, random() % 64); break;
                case 2: data.insert(at, pieces[random() % std::size(pieces)]); break;
                // Copies a stretch of up to 127 bytes of the data to another place.
                case 3: data.insert(at, data.substr(random() % data.size(), random() % 128)); break;
                default: data.resize(at); break;
                }
                // Cutting or erasing can leave nothing. Starting over from the original keeps the
                // size above zero, which the modulo in case 3 needs.
                if (data.empty()) data = original;
            }
            const ImporterCheck check = checkImporterOnData(importer_, data);
            ASSERT_EQ(check.violation, "") << name << ", round " << round;
            answeredTrue += check.answeredTrue;
            ++inputs;
        }
    }
    // Some damage leaves the summary readable; if none did, the damage would test too little.
    EXPECT_GT(answeredTrue, 0);
    // Of the 1200 inputs some must also be refused, or the damage did nothing.
    EXPECT_LT(answeredTrue, inputs);
}

}  // namespace
