/* The mutable attribute dictionary that a desktop-search host hands to an importer for one file:
   attribute names mapped to lists of UTF-8 texts. The host owns it; one dictionary serves one
   call on one thread. */
#ifndef QV_MDATTRIBUTES_H
#define QV_MDATTRIBUTES_H

#include "MDBase.h"

QV_MD_BEGIN_DECLS

typedef struct QVMDAttributes* QVMDAttributesRef;

/* The text content of a file, a list of texts. */
QV_MD_EXPORT extern const char* const kMDItemTextContent;

/* NULL when memory runs out. */
QV_MD_EXPORT QVMDAttributesRef QVMDAttributesCreate(QVAllocatorRef allocator);
QV_MD_EXPORT void QVMDAttributesDestroy(QVMDAttributesRef attributes);

QV_MD_EXPORT size_t QVMDAttributesGetCount(QVMDAttributesRef attributes);
QV_MD_EXPORT bool QVMDAttributesContainsKey(QVMDAttributesRef attributes, const char* key);
/* 0 when the attribute is not set. */
QV_MD_EXPORT size_t QVMDAttributesGetStringCount(QVMDAttributesRef attributes, const char* key);
/* NULL when the attribute is not set or has no text at that index; valid until the attribute
   is set again or the dictionary is destroyed. */
QV_MD_EXPORT const char* QVMDAttributesGetStringAtIndex(QVMDAttributesRef attributes, const char* key,
                                                        size_t index);

/* Sets the attribute to copies of the texts, replacing what it held. Answers false, and leaves
   the dictionary as it was, when an argument is NULL or memory runs out. */
QV_MD_EXPORT bool QVMDAttributesSetStringList(QVMDAttributesRef attributes, const char* key,
                                              const char* const* strings, size_t count);

QV_MD_END_DECLS

#endif
