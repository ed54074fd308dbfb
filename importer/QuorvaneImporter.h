// The C functions the desktop-search importer bundle exports. A host finds the factory through
// the bundle's information file; the others are exported as the plug-in model has them.
#pragma once

#include "platform/mdimporter/MDImporter.h"

QV_MD_BEGIN_DECLS

// One importer instance; opaque to hosts, which only use the interface table at its start.
typedef struct MetadataImporterPluginType MetadataImporterPluginType;

// The factory identifier of this importer, as its information file names it.
#define QV_IMPORTER_FACTORY_ID "48D8C28D-9E27-4E2F-A76A-058EE0BB41C9"

QV_MD_EXPORT void* MetadataImporterPluginFactory(QVAllocatorRef allocator, QVUUIDRef typeID);
QV_MD_EXPORT MetadataImporterPluginType* AllocMetadataImporterPluginType(QVUUIDRef inFactoryID);
QV_MD_EXPORT void DeallocMetadataImporterPluginType(MetadataImporterPluginType* thisInstance);
QV_MD_EXPORT int32_t MetadataImporterQueryInterface(void* thisInstance, QVUUIDBytes iid, void** ppv);
QV_MD_EXPORT uint32_t MetadataImporterPluginAddRef(void* thisInstance);
QV_MD_EXPORT uint32_t MetadataImporterPluginRelease(void* thisInstance);
QV_MD_EXPORT bool GetMetadataForFile(void* thisInterface, QVMDAttributesRef attributes, const char* contentTypeUTI,
                                     const char* pathToFile);

QV_MD_END_DECLS
