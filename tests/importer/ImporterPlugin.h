#pragma once

#include "platform/mdimporter/MDImporter.h"

#include <optional>
#include <string>
#include <vector>

namespace qv::test {

// The importer plug-in of this build, loaded once with dlopen as a search service loads it, and
// the C functions it exports.
struct ImporterPlugin {
    void* (*factory)(QVAllocatorRef allocator, QVUUIDRef typeID);
    void* (*allocate)(QVUUIDRef factoryID);
    void (*deallocate)(void* instance);
    int32_t (*queryInterface)(void* instance, QVUUIDBytes iid, void** ppv);
    uint32_t (*addRef)(void* instance);
    uint32_t (*release)(void* instance);
    bool (*getMetadataForFile)(void* instance, QVMDAttributesRef attributes, const char* contentType,
                               const char* path);

    // Aborts the test program with the loader's message when the plug-in cannot be loaded.
    static const ImporterPlugin& shared();

    // A new importer interface holding one reference, made through the factory and the query
    // for the importer interface, as the host makes it.
    void* createImporter() const;
};

// The interface table at the start of every instance.
inline QVMDImporterInterfaceStruct* interfaceTable(void* instance)
{
    return *static_cast<QVMDImporterInterfaceStruct**>(instance);
}

// The fields of an instance, in the order the importer model lays them out.
struct ImporterInstanceFields {
    QVMDImporterInterfaceStruct* table;
    QVUUIDRef factoryID;
    int32_t refCount;
};

inline const ImporterInstanceFields& instanceFields(void* instance)
{
    return *static_cast<const ImporterInstanceFields*>(instance);
}

// The factory identifier the plug-in registers its instances for.
QVUUIDRef importerFactoryID();

// A fresh attribute dictionary and the texts it holds under a key (nothing when not set).
class Attributes {
public:
    Attributes();
    ~Attributes();
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    QVMDAttributesRef get() const { return attributes_; }
    void set(const char* key, const std::vector<std::string>& texts);
    std::optional<std::vector<std::string>> texts(const char* key) const;
    size_t count() const { return QVMDAttributesGetCount(attributes_); }

private:
    QVMDAttributesRef attributes_;
};

}  // namespace qv::test
