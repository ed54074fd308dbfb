// The XML the importer lets libplist parse. It must never take what the application's reader
// refuses, so every row is also put to Qt's XML reader, which that reader checks with.
#include "importer/XmlCheck.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <string>

namespace {

// As the application's reader checks: raw control characters and U+FFFE/U+FFFF, which it writes
// inside texts, count as blanks.
bool qtAccepts(std::string text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes from 0x80 up would be negative without this, and the bytes
        // of UTF-8 sequences would count as control characters.
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 && b != '\t' && b != '\n' && b != '\r') text[i] = ' ';
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF; masking off the lowest bit matches both.
        // Three blanks take the place of three bytes, so the loop's index stays right.
        if (b == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE)
            text.replace(i, 3, "   ");
    }
    // Reading goes on until the end or the first error. Input that stops early, such as an element
    // left open, also ends in an error.
    QXmlStreamReader reader(QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    while (!reader.atEnd()) reader.readNext();
    return !reader.hasError();
}

TEST(ImporterXml, AcceptsOnlyWhatTheApplicationsReaderAccepts)
{
    // Many refused rows sit one step from an accepted one: U+10FFFF is the last code point and
    // x110000 the next, and "&#X41;" differs from "&#x41;" by a capital. C0 80 is an overlong NUL,
    // ED A0 80 a surrogate, F4 90 80 80 lies above U+10FFFF, and E2 82 lacks its third byte.
    const struct {
        // A std::string can hold the row with a NUL in it: the length 8 covers three bytes before
        // the NUL and four after.
        std::string text;
        bool accepted;
    } rows[] = {
        {"<a/>", true},
        {"\xEF\xBB\xBF<a/>", true},
        {" \r\n<a> text \xC3\xA9 \xF0\x9F\x93\x88 </a>\n", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", true},
        {"<?xml version = '1.0' encoding='utf-8' standalone='no' ?><a/>", true},
        {"<!DOCTYPE plist PUBLIC \"-//X//DTD PLIST 1.0//EN\" \"x.dtd\"><a/>", true},
        {"<!DOCTYPE plist SYSTEM 'x.dtd'><a/>", true},
        {"<!DOCTYPE plist SYSTEM 'x>y \xC3\xA9' ><a/>", true},
        {"<!DOCTYPE plist><!-- a - b --><?pi x?><a/><!-- after -->", true},
        {"<a b='1' c=\"x'y\" d = '&amp;&#65;&#x41;'><b.c-d_e/></a >", true},
        {"<a><![CDATA[<not a tag> & ]]]></a>", true},
        {"<a>&lt;&gt;&amp;&quot;&apos;&#x10FFFF;</a>", true},

        {"", false},
        {"  ", false},
        {"text", false},
        {"<a>", false},
        {"<a></b>", false},
        {"<a/><b/>", false},
        {"<a/>text", false},
        {"text<a/>", false},
        {"< a/>", false},
        {"<1a/>", false},
        {"<a#b/>", false},
        {"<a:b/>", false},
        {"<a b:c='1'/>", false},
        {"<a b='1'c='2'/>", false},
        {"<a b='1' b='2'/>", false},
        {"<a b=1/>", false},
        {"<a b='<'/>", false},
        {"<a b='&#0;'/>", false},
        {" <?xml version='1.0'?><a/>", false},
        {"<?xml?><a/>", false},
        {"<?xml version='1.1'?><a/>", false},
        {"<?xml encoding='UTF-8'?><a/>", false},
        {"<?xml version='1.0' encoding='UTF-16'?><a/>", false},
        {"<?xml version='1.0' standalone='maybe'?><a/>", false},
        {"<?xml version='1.0' foo='x'?><a/>", false},
        {"<?XML version='1.0'?><a/>", false},
        {"<a/><?XmL x?>", false},
        {"<?pi", false},
        {"<!-- a -- b --><a/>", false},
        {"<!-- a ---><a/>", false},
        {"<!---><a/>", false},
        {"<!-- open", false},
        {"<!DOCTYPE><a/>", false},
        {"<!DOCTYPE a SYSTEM><a/>", false},
        {"<!DOCTYPE a junk><a/>", false},
        {"<!DOCTYPE a PUBLIC '<x>' 'y'><a/>", false},
        {"<!DOCTYPE a PUBLIC 'x'><a/>", false},
        {"<!DOCTYPE a SYSTEM 'x<y'><a/>", false},
        {"<!DOCTYPE a SYSTEM 'x&y'><a/>", false},
        {"<!DOCTYPE a SYSTEM 'x[y'><a/>", false},
        {"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", false},
        {"<a/><!DOCTYPE a>", false},
        {"<!ELEMENT a ANY><a/>", false},
        {"<a><![CDATA[x</a>", false},
        {"<![CDATA[x]]><a/>", false},
        {"<a>]]></a>", false},
        {"<a>&e;</a>", false},
        {"<a>&amp</a>", false},
        {"<a>&#x;</a>", false},
        {"<a>&#X41;</a>", false},
        {"<a>&#xD800;</a>", false},
        {"<a>&#x110000;</a>", false},
        {"<a>&#1;</a>", false},
        {"<a>\x01</a>", true},
        {std::string("<a>\0</a>", 8), true},
        {"<a>\xEF\xBF\xBF</a>", true},
        {"<a>\xFF</a>", false},
        {"<a>\xC0\x80</a>", false},
        {"<a>\xED\xA0\x80</a>", false},
        {"<a>\xF4\x90\x80\x80</a>", false},
        {"<a>\xE2\x82</a>", false},
        {"\xFF\xFE<\0a\0/\0>\0", false},
    };
    for (const auto& row : rows) {
        // The two numbers limit the nesting depth and the keys in one dictionary. No row comes
        // near them, so the syntax alone decides.
        const bool accepted = qvimporter::isAcceptableXml(row.text, 256, 4096);
        EXPECT_EQ(accepted, row.accepted) << row.text;
        if (accepted) {
            // The comparison goes one way: what passes here must also pass Qt, while a refusal may
            // be stricter than Qt.
            EXPECT_TRUE(qtAccepts(row.text)) << row.text;
        }
    }
}

TEST(ImporterXml, DepthCountsEveryElement)
{
    // The innermost element is empty and counts as a level too, so nested(256) has 255 pairs
    // around it.
    const auto nested = [](int levels) {
        std::string s;
        for (int i = 1; i < levels; ++i) s += "<a>";
        s += "<a/>";
        for (int i = 1; i < levels; ++i) s += "</a>";
        return s;
    };
    EXPECT_TRUE(qvimporter::isAcceptableXml(nested(256), 256, 4096));
    EXPECT_FALSE(qvimporter::isAcceptableXml(nested(257), 256, 4096));
    // A depth that could exhaust the stack of a recursive checker must still end in a plain
    // refusal.
    EXPECT_FALSE(qvimporter::isAcceptableXml(nested(100000), 256, 4096));
}

TEST(ImporterXml, DictionariesHoldAFewThousandKeysAtMost)
{
    // A second dictionary with one key follows the first. With 4096 keys in the first there are
    // 4097 in all and the text still passes, so the limit applies to each dictionary by itself.
    const auto dictionary = [](int keys) {
        std::string s = "<plist><array><dict>";
        for (int i = 0; i < keys; ++i) s += "<key>k" + std::to_string(i) + "</key><true/>";
        return s + "</dict><dict><key>k</key><true/></dict></array></plist>";
    };
    EXPECT_TRUE(qvimporter::isAcceptableXml(dictionary(4096), 256, 4096));
    EXPECT_FALSE(qvimporter::isAcceptableXml(dictionary(4097), 256, 4096));
    // Keys count per dictionary, and only in dictionaries.
    std::string many = "<plist><array>";
    // Nine thousand keys, 3000 in each outer dictionary. Each value is a dictionary too, so the
    // outer count has to go on where it stood once the inner one closes.
    for (int d = 0; d < 3; ++d) {
        many += "<dict>";
        for (int i = 0; i < 3000; ++i) many += "<key>k" + std::to_string(i) + "</key><dict/>";
        many += "</dict>";
    }
    // Keys directly in the array belong to no dictionary, so these 5000 stay uncounted.
    for (int i = 0; i < 5000; ++i) many += "<key>k</key>";
    many += "</array></plist>";
    EXPECT_TRUE(qvimporter::isAcceptableXml(many, 256, 4096));
}

}  // namespace
