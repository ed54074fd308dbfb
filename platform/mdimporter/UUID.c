/*
 * Parses, stores, counts and compares 16-byte identifiers. Text is decoded to bytes first, and
 * both ways of creating an identifier end in the same allocation with a count of 1. Retain and
 * release change that count atomically and leave objects marked constant alone.
 */
#include "UUIDPrivate.h"

#include <stdlib.h>

static int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

QVUUIDRef QVUUIDCreateFromUUIDBytes(QVAllocatorRef allocator, QVUUIDBytes bytes)
{
    (void)allocator;
    struct QVUUID* uuid = malloc(sizeof *uuid);
    if (!uuid) return NULL;
    uuid->bytes = bytes;
    atomic_init(&uuid->retainCount, 1);
    uuid->constant = false;
    return uuid;
}

QVUUIDRef QVUUIDCreateFromString(QVAllocatorRef allocator, const char* text)
{
    if (!text) return NULL;
    QVUUIDBytes bytes;
    size_t count = 0;
    size_t i = 0;
    /* A hyphen advances i by one and a byte by two, once in the body and once in the loop step.
       The 16th byte therefore leaves i at 36, where the text must end. */
    for (; text[i] != '\0' && count < 16; ++i) {
        /* Hyphens stand after the 4th, 6th, 8th and 10th byte, and only there. */
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return NULL;
            continue;
        }
        const int high = hexValue(text[i]);
        const int low = text[i + 1] != '\0' ? hexValue(text[i + 1]) : -1;
        if (high < 0 || low < 0) return NULL;
        /* For the digits A3 this is 10 << 4 | 3, which is 163. */
        bytes.bytes[count++] = (uint8_t)(high << 4 | low);
        ++i;
    }
    if (count != 16 || text[i] != '\0') return NULL;
    return QVUUIDCreateFromUUIDBytes(allocator, bytes);
}

QVUUIDBytes QVUUIDGetUUIDBytes(QVUUIDRef uuid)
{
    /* NULL reads as sixteen zero bytes, so callers that must tell the two apart have to test the
       pointer first. */
    if (!uuid) {
        QVUUIDBytes none = {{0}};
        return none;
    }
    return uuid->bytes;
}

QVUUIDRef QVUUIDRetain(QVUUIDRef uuid)
{
    if (uuid && !uuid->constant)
        atomic_fetch_add_explicit(&((struct QVUUID*)uuid)->retainCount, 1, memory_order_relaxed);
    return uuid;
}

void QVUUIDRelease(QVUUIDRef uuid)
{
    if (!uuid || uuid->constant) return;
    /* The subtraction answers the count before it, so 1 means this was the last reference. The
       acquire-release order makes other threads' earlier use of the object finish before it is
       freed. */
    if (atomic_fetch_sub_explicit(&((struct QVUUID*)uuid)->retainCount, 1, memory_order_acq_rel) == 1)
        free((struct QVUUID*)uuid);
}

bool QVUUIDBytesEqual(QVUUIDBytes a, QVUUIDBytes b)
{
    for (int i = 0; i < 16; ++i)
        if (a.bytes[i] != b.bytes[i]) return false;
    return true;
}

bool QVUUIDEqual(QVUUIDRef a, QVUUIDRef b)
{
    return a && b && QVUUIDBytesEqual(a->bytes, b->bytes);
}

long QVUUIDGetRetainCount(QVUUIDRef uuid)
{
    if (!uuid) return 0;
    if (uuid->constant) return -1;
    return atomic_load_explicit(&((struct QVUUID*)uuid)->retainCount, memory_order_relaxed);
}
