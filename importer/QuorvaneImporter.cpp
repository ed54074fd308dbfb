// The desktop-search importer of Quorvane document files: a plug-in of the importer model that
// answers the summary text every document stores for the search. It shares no code with the
// application and reads the archive with its own small reader.
#include "QuorvaneImporter.h"

#include "SummaryReader.h"

#include <atomic>
#include <new>

// The table pointer has to stay the first member, because hosts take an instance pointer for a
// pointer to the interface table. The instance holds its own reference to factoryID and starts
// with a count of 1, which belongs to whoever created it.
struct MetadataImporterPluginType {
    QVMDImporterInterfaceStruct* conduitInterface;
    QVUUIDRef factoryID;
    std::atomic<int32_t> refCount;
};

namespace {

// The importer interface, one table for every instance.
QVMDImporterInterfaceStruct testInterfaceFtbl = {
    nullptr,
    MetadataImporterQueryInterface,
    MetadataImporterPluginAddRef,
    MetadataImporterPluginRelease,
    GetMetadataForFile,
};

}  // namespace

void* MetadataImporterPluginFactory(QVAllocatorRef allocator, QVUUIDRef typeID)
{
    if (!QVUUIDEqual(typeID, kMDImporterTypeID)) return nullptr;
    QVUUIDRef factoryID = QVUUIDCreateFromString(allocator, QV_IMPORTER_FACTORY_ID);
    if (!factoryID) return nullptr;
    MetadataImporterPluginType* instance = AllocMetadataImporterPluginType(factoryID);
    // The instance retained the identifier for itself, so the reference created here is given back
    // whether or not an instance came about.
    QVUUIDRelease(factoryID);
    return instance;
}

MetadataImporterPluginType* AllocMetadataImporterPluginType(QVUUIDRef inFactoryID)
{
    auto* instance = new (std::nothrow) MetadataImporterPluginType{&testInterfaceFtbl, QVUUIDRetain(inFactoryID), 1};
    if (!instance) {
        QVUUIDRelease(inFactoryID);
        return nullptr;
    }
    if (inFactoryID) QVPlugInAddInstanceForFactory(inFactoryID);
    return instance;
}

void DeallocMetadataImporterPluginType(MetadataImporterPluginType* thisInstance)
{
    if (!thisInstance) return;
    // The identifier is copied out first: it is still needed to sign the instance off from its
    // factory once the instance is gone.
    QVUUIDRef factoryID = thisInstance->factoryID;
    delete thisInstance;
    if (factoryID) {
        QVPlugInRemoveInstanceForFactory(factoryID);
        QVUUIDRelease(factoryID);
    }
}

int32_t MetadataImporterQueryInterface(void* thisInstance, QVUUIDBytes iid, void** ppv)
{
    if (!ppv) return QV_E_NOINTERFACE;
    auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
    if (instance && (QVUUIDBytesEqual(iid, QVUUIDGetUUIDBytes(kMDImporterInterfaceID)) ||
                     QVUUIDBytesEqual(iid, QVUUIDGetUUIDBytes(IUnknownUUID)))) {
        // The caller receives a counted reference of its own and has to release it. Both accepted
        // identifiers yield the same pointer.
        instance->conduitInterface->AddRef(instance);
        *ppv = instance;
        return QV_S_OK;
    }
    *ppv = nullptr;
    return QV_E_NOINTERFACE;
}

uint32_t MetadataImporterPluginAddRef(void* thisInstance)
{
    auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
    if (!instance) return 0;
    // fetch_add answers the old count, so a count of 1 becomes 2 and 2 is returned.
    return static_cast<uint32_t>(instance->refCount.fetch_add(1, std::memory_order_relaxed) + 1);
}

uint32_t MetadataImporterPluginRelease(void* thisInstance)
{
    auto* instance = static_cast<MetadataImporterPluginType*>(thisInstance);
    if (!instance) return 0;
    // The new count is kept in a local because the instance may be gone afterwards.
    // Acquire-release order makes what other threads did with the instance visible to the one that
    // reaches 0 and deletes it.
    const int32_t count = instance->refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (count == 0) DeallocMetadataImporterPluginType(instance);
    return static_cast<uint32_t>(count);
}

// Answers false for a null argument, for a file without a summary text and for any exception, such
// as running out of memory.
bool GetMetadataForFile(void*, QVMDAttributesRef attributes, const char*, const char* pathToFile)
{
    if (!attributes || !pathToFile) return false;
    // The search service runs importers inside its own process: nothing may leave this call.
    try {
        const std::optional<std::string> text = qvimporter::readSummaryText(pathToFile);
        if (!text) return false;
        // The list borrows the characters of text, which lives until the end of the try block.
        const char* const contents[] = {text->c_str()};
        return QVMDAttributesSetStringList(attributes, kMDItemTextContent, contents, 1);
    } catch (...) {
        return false;
    }
}
