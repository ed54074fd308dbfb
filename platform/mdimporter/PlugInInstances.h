/* The plug-in model's book of live instances: a plug-in registers every instance it makes for
   the factory that made it, and removes it again when the instance goes, so the host knows
   which factories still have instances. Safe to call from any thread. */
#ifndef QV_PLUGININSTANCES_H
#define QV_PLUGININSTANCES_H

#include "UUID.h"

QV_MD_BEGIN_DECLS

/* The function a plug-in bundle names for each of its factories: answers a new instance of the
   requested type, holding one reference for the caller, or NULL when it makes no such type. */
typedef void* (*QVPlugInFactoryFunction)(QVAllocatorRef allocator, QVUUIDRef typeID);

QV_MD_EXPORT void QVPlugInAddInstanceForFactory(QVUUIDRef factoryID);
/* Does nothing when the factory has no registered instance. */
QV_MD_EXPORT void QVPlugInRemoveInstanceForFactory(QVUUIDRef factoryID);
QV_MD_EXPORT long QVPlugInGetInstanceCountForFactory(QVUUIDRef factoryID);

QV_MD_END_DECLS

#endif
