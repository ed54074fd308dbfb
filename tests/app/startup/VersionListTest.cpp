/*
 * Feeds property lists and a program version to evaluateVersionList() and checks whether an offer
 * comes back and with which addresses. The version decides which channel's keys are read, and an
 * offer follows when the listed text differs from it. Faulty addresses leave the offer standing
 * but empty, while a missing or unreadable version cancels it.
 */
#include "app/VersionList.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

using namespace qv::app;

namespace {
// The entries are inserted as raw XML, so a caller must escape special characters itself.
QByteArray versionList(const QByteArray& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
}

const QByteArray BothChannels = versionList(
    "<key>Quorvane</key><string>1.4</string>"
    "<key>QuorvaneDownload</key><string>https://downloads.example/quorvane-1.4.tar.gz</string>"
    "<key>QuorvaneInfo</key><string>https://www.example/news/1.4</string>"
    "<key>QuorvaneBeta</key><string>1.5b1</string>"
    "<key>QuorvaneBetaDownload</key><string>http://downloads.example/beta</string>"
    "<key>QuorvaneBetaInfo</key><string>https://www.example/beta</string>");
}  // namespace

// Versions are tested for equality, not order: 2.0 is offered 1.4, and so is 1.4.0. A program at
// 1.3b2 reads the QuorvaneBeta keys and gets 1.5b1, whereas 1.3 finds nothing in a list that has
// only a beta entry. The value must also be a string, so a real number 1.4 gives no offer.
TEST(VersionList, ChoosesTheChannelAndComparesAsText)
{
    struct Case {
        const char* bundleVersion;
        QByteArray list;
        const char* offered;  // nullptr: no offer
        const char* download;
        const char* info;
    };
    const Case cases[] = {
        {"1.3", BothChannels, "1.4", "https://downloads.example/quorvane-1.4.tar.gz", "https://www.example/news/1.4"},
        {"1.3b2", BothChannels, "1.5b1", "http://downloads.example/beta", "https://www.example/beta"},
        {"1.4", BothChannels, nullptr, "", ""},
        {"1.5b1", BothChannels, nullptr, "", ""},
        {"2.0", BothChannels, "1.4", "https://downloads.example/quorvane-1.4.tar.gz", "https://www.example/news/1.4"},
        {"1.4.0", BothChannels, "1.4", "https://downloads.example/quorvane-1.4.tar.gz", "https://www.example/news/1.4"},
        {"1.3", versionList("<key>QuorvaneBeta</key><string>1.5b1</string>"), nullptr, "", ""},
        {"1.3", versionList("<key>Quorvane</key><real>1.4</real>"), nullptr, "", ""},
        {"1.3", versionList("<key>Quorvane</key><string>1.4</string>"), "1.4", "", ""},
        // Only web addresses reach the browser.
        {"1.3",
         versionList("<key>Quorvane</key><string>1.4</string><key>QuorvaneDownload</key><string>file:///etc/passwd</string>"
                     "<key>QuorvaneInfo</key><string>javascript:alert(1)</string>"),
         "1.4", "", ""},
        {"1.3",
         versionList("<key>Quorvane</key><string>1.4</string><key>QuorvaneDownload</key><string>/relative</string>"
                     "<key>QuorvaneInfo</key><integer>3</integer>"),
         "1.4", "", ""},
        {"1.3", "<plist version=\"1.0\"><array><string>1.4</string></array></plist>", nullptr, "", ""},
        {"1.3", "<html><body>Not found</body></html>", nullptr, "", ""},
        {"1.3", "", nullptr, "", ""},
    };
    for (const Case& c : cases) {
        const std::optional<VersionOffer> offer = evaluateVersionList(QString::fromLatin1(c.bundleVersion), c.list);
        // The trace names the version and list in a failure message, as the checks below would
        // otherwise not tell which case failed.
        SCOPED_TRACE(std::string(c.bundleVersion) + " " + c.list.toStdString());
        if (!c.offered) {
            EXPECT_FALSE(offer);
            // Without an offer there is nothing to dereference, so the remaining checks are
            // skipped.
            continue;
        }
        ASSERT_TRUE(offer);
        EXPECT_EQ(offer->version, QString::fromLatin1(c.offered));
        EXPECT_EQ(offer->downloadAddress.toString(), QString::fromLatin1(c.download));
        EXPECT_EQ(offer->infoAddress.toString(), QString::fromLatin1(c.info));
    }
}
