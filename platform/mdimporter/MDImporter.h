/* The desktop-search importer plug-in model: the published identifiers of the importer type and
   its interfaces, the result codes of an interface query, and the importer interface table.
   An instance's first field is the address of its table, so a host calls
   (*instance)->ImporterImportData(instance, ...). */
#ifndef QV_MDIMPORTER_H
#define QV_MDIMPORTER_H

#include "MDAttributes.h"
#include "PlugInInstances.h"
#include "UUID.h"

QV_MD_BEGIN_DECLS

/* 8B08C4BF-415B-11D8-B3F9-0003936726FC: the plug-in type of desktop-search importers. */
QV_MD_EXPORT extern const QVUUIDRef kMDImporterTypeID;
/* 6EBC27C4-899C-11D8-84AE-0003936726FC: the importer interface. */
QV_MD_EXPORT extern const QVUUIDRef kMDImporterInterfaceID;
/* 00000000-0000-0000-C000-000000000046: the base interface every instance answers. */
QV_MD_EXPORT extern const QVUUIDRef IUnknownUUID;

#define QV_S_OK ((int32_t)0)
#define QV_E_NOINTERFACE ((int32_t)0x80000004)

typedef struct QVMDImporterInterfaceStruct {
    void* _reserved;
    /* Answers QV_S_OK and stores the instance, with a reference added, when it has the
       interface; otherwise stores NULL and answers QV_E_NOINTERFACE. */
    int32_t (*QueryInterface)(void* thisInstance, QVUUIDBytes interfaceID, void** interface);
    uint32_t (*AddRef)(void* thisInstance);
    uint32_t (*Release)(void* thisInstance);
    /* Fills the attributes of the file at the path and answers true, or answers false and leaves
       them as they were. */
    bool (*ImporterImportData)(void* thisInstance, QVMDAttributesRef attributes, const char* contentTypeUTI,
                               const char* pathToFile);
} QVMDImporterInterfaceStruct;

QV_MD_END_DECLS

#endif
