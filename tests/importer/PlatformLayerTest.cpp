// The plug-in model's layer: identifiers from text, and the attribute dictionary.
#include "ImporterPlugin.h"

#include <gtest/gtest.h>

using namespace qv::test;

namespace {

TEST(PlatformLayer, IdentifiersFromText)
{
    // The valid rows differ only in letter case and must both equal kMDImporterTypeID. The others
    // break one rule at a time: hyphens left out, a digit too few, a digit too many, a letter
    // beyond F, a hyphen one place early, no text.
    const struct {
        const char* text;
        bool valid;
    } rows[] = {
        {"8B08C4BF-415B-11D8-B3F9-0003936726FC", true},
        {"8b08c4bf-415b-11d8-b3f9-0003936726fc", true},
        {"8B08C4BF415B11D8B3F90003936726FC", false},
        {"8B08C4BF-415B-11D8-B3F9-0003936726F", false},
        {"8B08C4BF-415B-11D8-B3F9-0003936726FC0", false},
        {"8B08C4BF-415B-11D8-B3F9-0003936726FG", false},
        {"8B08C4B-F415B-11D8-B3F9-0003936726FC", false},
        {"", false},
    };
    for (const auto& row : rows) {
        QVUUIDRef id = QVUUIDCreateFromString(nullptr, row.text);
        EXPECT_EQ(id != nullptr, row.valid) << row.text;
        if (row.valid) {
            EXPECT_TRUE(QVUUIDEqual(id, kMDImporterTypeID)) << row.text;
        }
        // Refused rows arrive here with a null id, so releasing null has to be harmless.
        QVUUIDRelease(id);
    }
    EXPECT_EQ(QVUUIDCreateFromString(nullptr, nullptr), nullptr);

    QVUUIDRef fromBytes = QVUUIDCreateFromUUIDBytes(nullptr, QVUUIDGetUUIDBytes(IUnknownUUID));
    EXPECT_TRUE(QVUUIDEqual(fromBytes, IUnknownUUID));
    EXPECT_FALSE(QVUUIDEqual(fromBytes, kMDImporterInterfaceID));
    EXPECT_FALSE(QVUUIDEqual(fromBytes, nullptr));
    EXPECT_EQ(QVUUIDRetain(fromBytes), fromBytes);
    // Made with one reference and retained once, so it takes two releases to let go of it.
    EXPECT_EQ(QVUUIDGetRetainCount(fromBytes), 2);
    QVUUIDRelease(fromBytes);
    QVUUIDRelease(fromBytes);

    // The published identifiers outlive any release.
    QVUUIDRelease(kMDImporterTypeID);
    EXPECT_EQ(QVUUIDGetRetainCount(kMDImporterTypeID), -1);
}

TEST(PlatformLayer, AttributeDictionary)
{
    Attributes attributes;
    EXPECT_EQ(attributes.count(), 0u);
    // An attribute that was never set gives no list, while one set to an empty list, like the
    // title below, gives an empty list. The two must stay distinct.
    EXPECT_EQ(attributes.texts(kMDItemTextContent), std::nullopt);
    EXPECT_EQ(QVMDAttributesGetStringAtIndex(attributes.get(), kMDItemTextContent, 0), nullptr);

    attributes.set(kMDItemTextContent, {"one", "two"});
    attributes.set("kMDItemTitle", {});
    EXPECT_EQ(attributes.count(), 2u);
    EXPECT_EQ(attributes.texts(kMDItemTextContent), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(attributes.texts("kMDItemTitle"), std::vector<std::string>{});
    EXPECT_EQ(QVMDAttributesGetStringAtIndex(attributes.get(), kMDItemTextContent, 2), nullptr);

    // Setting a name again replaces its list and adds no entry, so the count stays at two.
    attributes.set(kMDItemTextContent, {"three"});
    EXPECT_EQ(attributes.count(), 2u);
    EXPECT_EQ(attributes.texts(kMDItemTextContent), std::vector<std::string>{"three"});

    const char* withNull[] = {"four", nullptr};
    // A null among the texts refuses the whole list: "four" must not be stored, and "three" stays.
    EXPECT_FALSE(QVMDAttributesSetStringList(attributes.get(), kMDItemTextContent, withNull, 2));
    EXPECT_FALSE(QVMDAttributesSetStringList(attributes.get(), nullptr, withNull, 1));
    EXPECT_EQ(attributes.texts(kMDItemTextContent), std::vector<std::string>{"three"});
}

}  // namespace
