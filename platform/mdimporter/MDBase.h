/* Declarations shared by the desktop-search plug-in layer: C linkage, the export attribute and
   the allocator argument that the plug-in model passes around. */
#ifndef QV_MDBASE_H
#define QV_MDBASE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define QV_MD_BEGIN_DECLS extern "C" {
#define QV_MD_END_DECLS }
#else
#define QV_MD_BEGIN_DECLS
#define QV_MD_END_DECLS
#endif

#define QV_MD_EXPORT __attribute__((visibility("default")))

/* Allocators are part of the plug-in model's calls; only the default one (NULL) exists here. */
typedef const struct QVAllocator* QVAllocatorRef;

#endif
