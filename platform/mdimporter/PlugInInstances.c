/*
 * Counts live instances per factory in one process-wide array that is searched linearly. The
 * public functions copy the factory's bytes before taking the mutex, then find and change the
 * entry while holding it, so no identifier object is kept after a call. An entry whose count falls
 * to 0 stays in the array and is used again by the next add for that factory.
 */
#include "PlugInInstances.h"

#include <pthread.h>
#include <stdlib.h>

typedef struct FactoryEntry {
    QVUUIDBytes factory;
    long instances;
} FactoryEntry;

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static FactoryEntry* entries;
static size_t entryCount;
static size_t entryCapacity;

/* Call with the lock held. */
static FactoryEntry* entryFor(QVUUIDBytes factory)
{
    /* The result points into the array, so it is good only until the array next grows or the lock
       is dropped. */
    for (size_t i = 0; i < entryCount; ++i)
        if (QVUUIDBytesEqual(entries[i].factory, factory)) return &entries[i];
    return NULL;
}

void QVPlugInAddInstanceForFactory(QVUUIDRef factoryID)
{
    if (!factoryID) return;
    const QVUUIDBytes factory = QVUUIDGetUUIDBytes(factoryID);
    pthread_mutex_lock(&lock);
    FactoryEntry* entry = entryFor(factory);
    if (!entry) {
        if (entryCount == entryCapacity) {
            const size_t capacity = entryCapacity ? entryCapacity * 2 : 4;
            /* Kept in a separate pointer because a failed realloc leaves the old array valid; the
               factory then gets no entry and the add changes nothing. */
            FactoryEntry* grown = realloc(entries, capacity * sizeof *grown);
            if (grown) {
                entries = grown;
                entryCapacity = capacity;
            }
        }
        if (entryCount < entryCapacity) {
            entry = &entries[entryCount++];
            entry->factory = factory;
            entry->instances = 0;
        }
    }
    if (entry) ++entry->instances;
    pthread_mutex_unlock(&lock);
}

void QVPlugInRemoveInstanceForFactory(QVUUIDRef factoryID)
{
    if (!factoryID) return;
    const QVUUIDBytes factory = QVUUIDGetUUIDBytes(factoryID);
    pthread_mutex_lock(&lock);
    FactoryEntry* entry = entryFor(factory);
    if (entry && entry->instances > 0) --entry->instances;
    pthread_mutex_unlock(&lock);
}

long QVPlugInGetInstanceCountForFactory(QVUUIDRef factoryID)
{
    if (!factoryID) return 0;
    const QVUUIDBytes factory = QVUUIDGetUUIDBytes(factoryID);
    pthread_mutex_lock(&lock);
    const FactoryEntry* entry = entryFor(factory);
    const long count = entry ? entry->instances : 0;
    pthread_mutex_unlock(&lock);
    return count;
}
