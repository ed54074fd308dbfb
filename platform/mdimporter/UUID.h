/* Identifiers of plug-in types, factories and interfaces: 16 bytes, written as text in the
   8-4-4-4-12 hexadecimal form. Identifier objects are reference counted; the published constants
   live for the whole process and ignore retain and release. */
#ifndef QV_UUID_H
#define QV_UUID_H

#include "MDBase.h"

QV_MD_BEGIN_DECLS

typedef struct QVUUIDBytes {
    uint8_t bytes[16];
} QVUUIDBytes;

typedef const struct QVUUID* QVUUIDRef;

/* A new identifier with a retain count of 1, or NULL when the text is not of the form
   XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX (either case) or memory runs out. */
QV_MD_EXPORT QVUUIDRef QVUUIDCreateFromString(QVAllocatorRef allocator, const char* text);
QV_MD_EXPORT QVUUIDRef QVUUIDCreateFromUUIDBytes(QVAllocatorRef allocator, QVUUIDBytes bytes);

QV_MD_EXPORT QVUUIDBytes QVUUIDGetUUIDBytes(QVUUIDRef uuid);
QV_MD_EXPORT QVUUIDRef QVUUIDRetain(QVUUIDRef uuid);
QV_MD_EXPORT void QVUUIDRelease(QVUUIDRef uuid);

/* Identifiers compare by their bytes; NULL equals nothing. */
QV_MD_EXPORT bool QVUUIDEqual(QVUUIDRef a, QVUUIDRef b);
QV_MD_EXPORT bool QVUUIDBytesEqual(QVUUIDBytes a, QVUUIDBytes b);

/* The current retain count, -1 for a published constant; for tests and diagnostics. */
QV_MD_EXPORT long QVUUIDGetRetainCount(QVUUIDRef uuid);

QV_MD_END_DECLS

#endif
