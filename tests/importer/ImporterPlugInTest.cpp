// The importer as an instance of the plug-in model: its factory, the instance's fields, the
// interface query and the reference count.
#include "ImporterPlugin.h"

#include <gtest/gtest.h>

using namespace qv::test;

namespace {

const ImporterPlugin& plugin()
{
    return ImporterPlugin::shared();
}

// The bytes are copied out before the identifier is released, so the result owns nothing and needs
// no release.
QVUUIDBytes bytesOf(const char* text)
{
    QVUUIDRef id = QVUUIDCreateFromString(nullptr, text);
    const QVUUIDBytes bytes = QVUUIDGetUUIDBytes(id);
    QVUUIDRelease(id);
    return bytes;
}

TEST(ImporterPlugIn, FactoryMakesInstancesOfTheImporterTypeOnly)
{
    EXPECT_EQ(plugin().factory(nullptr, kMDImporterInterfaceID), nullptr);
    EXPECT_EQ(plugin().factory(nullptr, importerFactoryID()), nullptr);
    EXPECT_EQ(plugin().factory(nullptr, nullptr), nullptr);
    // The three refused requests must not leave an instance registered behind them.
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(importerFactoryID()), 0);

    // The type asked for is compared by value, whichever object carries it.
    QVUUIDRef type = QVUUIDCreateFromString(nullptr, "8b08c4bf-415b-11d8-b3f9-0003936726fc");
    void* instance = plugin().factory(nullptr, type);
    QVUUIDRelease(type);
    // The helpers below dereference the instance, so a null one has to end the test here.
    ASSERT_NE(instance, nullptr);

    const ImporterInstanceFields& fields = instanceFields(instance);
    EXPECT_NE(fields.table, nullptr);
    EXPECT_TRUE(QVUUIDEqual(fields.factoryID, importerFactoryID()));
    // The instance holds one reference to its factory identifier. A count of 2 would mean that the
    // factory kept its own reference after allocating, and the identifier would outlive the
    // instance.
    EXPECT_EQ(QVUUIDGetRetainCount(fields.factoryID), 1) << "the factory let go of the identifier it made";
    EXPECT_EQ(fields.refCount, 1);
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(importerFactoryID()), 1);

    EXPECT_EQ(plugin().release(instance), 0u);
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(importerFactoryID()), 0);
}

// Compares the table's slots with the functions found by their exported names. A caller reaches a
// function by its position in the table, so two swapped members would make it call the wrong one.
TEST(ImporterPlugIn, InterfaceTableInItsOrder)
{
    void* instance = plugin().factory(nullptr, kMDImporterTypeID);
    ASSERT_NE(instance, nullptr);
    const QVMDImporterInterfaceStruct* table = interfaceTable(instance);
    EXPECT_EQ(table->_reserved, nullptr);
    EXPECT_EQ(table->QueryInterface, plugin().queryInterface);
    EXPECT_EQ(table->AddRef, plugin().addRef);
    EXPECT_EQ(table->Release, plugin().release);
    EXPECT_EQ(table->ImporterImportData, plugin().getMetadataForFile);

    // One table serves every instance.
    void* other = plugin().factory(nullptr, kMDImporterTypeID);
    EXPECT_EQ(interfaceTable(other), table);
    plugin().release(other);
    plugin().release(instance);
}

TEST(ImporterPlugIn, AllocationRegistersAndRetainsItsFactory)
{
    QVUUIDRef factory = QVUUIDCreateFromString(nullptr, "12345678-9ABC-DEF0-1234-56789ABCDEF0");
    void* instance = plugin().allocate(factory);
    ASSERT_NE(instance, nullptr);
    // Compared as pointers: the instance keeps this very object and not a copy. The count of 2 is
    // the test's own reference plus the instance's.
    EXPECT_EQ(instanceFields(instance).factoryID, factory);
    EXPECT_EQ(QVUUIDGetRetainCount(factory), 2);
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(factory), 1);

    // Frees the instance directly, without going through its reference count, and must undo both
    // the retain and the registration.
    plugin().deallocate(instance);
    EXPECT_EQ(QVUUIDGetRetainCount(factory), 1);
    // The test's own reference keeps the identifier alive, so it can still be used to ask for the
    // count.
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(factory), 0);
    QVUUIDRelease(factory);

    // Without a factory identifier there is nothing to register or release.
    void* anonymous = plugin().allocate(nullptr);
    ASSERT_NE(anonymous, nullptr);
    EXPECT_EQ(instanceFields(anonymous).factoryID, nullptr);
    plugin().deallocate(anonymous);
}

// A query that is answered returns the same instance with one more reference; one that is refused
// returns an error, sets the answer to null and leaves the count alone. The last row differs from
// the importer interface in its final byte, so a comparison that stops early would be caught.
TEST(ImporterPlugIn, InterfaceQuery)
{
    const struct {
        const char* name;
        QVUUIDBytes iid;
        bool answered;
    } rows[] = {
        {"importer interface", QVUUIDGetUUIDBytes(kMDImporterInterfaceID), true},
        {"base interface", bytesOf("00000000-0000-0000-C000-000000000046"), true},
        {"importer type", QVUUIDGetUUIDBytes(kMDImporterTypeID), false},
        {"factory", QVUUIDGetUUIDBytes(importerFactoryID()), false},
        {"importer interface but for its last byte", bytesOf("6EBC27C4-899C-11D8-84AE-0003936726FD"), false},
    };
    for (const auto& row : rows) {
        void* instance = plugin().factory(nullptr, kMDImporterTypeID);
        ASSERT_NE(instance, nullptr);
        // Starting from a value that is not null shows that a refusal really writes null.
        void* answer = &answer;  // anything but null
        const int32_t result = interfaceTable(instance)->QueryInterface(instance, row.iid, &answer);
        if (row.answered) {
            EXPECT_EQ(result, 0) << row.name;
            EXPECT_EQ(answer, instance) << row.name;
            EXPECT_EQ(instanceFields(instance).refCount, 2) << row.name;
            // Gives back the reference the query added, from 2 to 1, so that the release after the
            // branches reaches 0 in both cases.
            plugin().release(answer);
        } else {
            // The constant does not fit a signed 32-bit number; the cast gives the negative value
            // with the same bits, which is what the function returns.
            EXPECT_EQ(result, static_cast<int32_t>(0x80000004u)) << row.name;
            EXPECT_EQ(answer, nullptr) << row.name;
            EXPECT_EQ(instanceFields(instance).refCount, 1) << row.name;
        }
        EXPECT_EQ(plugin().release(instance), 0u) << row.name;
    }
    // A reference left over in any row would keep its instance registered and show up here.
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(importerFactoryID()), 0);
}

// The factory's own reference comes first, so two more make 3 and the releases count down 2, 1, 0.
// The instance stays registered until the last of them.
TEST(ImporterPlugIn, TwoAddedReferencesNeedThreeReleases)
{
    void* instance = plugin().factory(nullptr, kMDImporterTypeID);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(plugin().addRef(instance), 2u);
    EXPECT_EQ(plugin().addRef(instance), 3u);
    EXPECT_EQ(plugin().release(instance), 2u);
    EXPECT_EQ(plugin().release(instance), 1u);
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(importerFactoryID()), 1) << "still alive";
    EXPECT_EQ(plugin().release(instance), 0u);
    EXPECT_EQ(QVPlugInGetInstanceCountForFactory(importerFactoryID()), 0) << "freed";
}

TEST(ImporterPlugIn, NullArgumentsAnswerFalse)
{
    void* importer = plugin().createImporter();
    ASSERT_NE(importer, nullptr);
    Attributes attributes;
    // Each call leaves out one needed argument, first the attributes and then the path, while the
    // other one is valid.
    EXPECT_FALSE(interfaceTable(importer)->ImporterImportData(importer, nullptr, nullptr, "/dev/null"));
    EXPECT_FALSE(interfaceTable(importer)->ImporterImportData(importer, attributes.get(), nullptr, nullptr));
    // The refused call must not have put anything into the dictionary.
    EXPECT_EQ(attributes.count(), 0u);
    interfaceTable(importer)->Release(importer);
}

}  // namespace
