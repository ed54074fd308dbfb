/* The identifier object, for the files of this layer only. */
#ifndef QV_UUIDPRIVATE_H
#define QV_UUIDPRIVATE_H

#include "UUID.h"

#include <stdatomic.h>

struct QVUUID {
    QVUUIDBytes bytes;
    atomic_long retainCount; /* unused by constants */
    bool constant;
};

#define QV_UUID_CONSTANT(b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15) \
    { {{b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15}}, 0, true }

#endif
