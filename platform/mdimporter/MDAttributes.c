/*
 * Stores named lists of texts in a growable array that is searched from the front by key. The
 * dictionary owns copies of all keys and texts, so callers keep their own memory, and texts handed
 * out are borrowed. Setting a list either replaces the one under an existing key or appends a new
 * entry; the getters share the same lookup and treat a missing dictionary or key as nothing found.
 */
#include "MDAttributes.h"

#include <stdlib.h>
#include <string.h>

const char* const kMDItemTextContent = "kMDItemTextContent";

typedef struct Attribute {
    char* key;
    char** strings;
    size_t count;
} Attribute;

/* The first count items are complete, each with a key of its own; slots from count up to capacity
   are uninitialised and must not be read or freed. */
struct QVMDAttributes {
    Attribute* items;
    size_t count;
    size_t capacity;
};

static char* copyText(const char* text)
{
    const size_t length = strlen(text);
    char* copy = malloc(length + 1);
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

static void freeStrings(char** strings, size_t count)
{
    for (size_t i = 0; i < count; ++i) free(strings[i]);
    free(strings);
}

/* The result points into the array, so it must not be kept across an append, which may move the
   items. */
static Attribute* find(QVMDAttributesRef attributes, const char* key)
{
    if (!attributes || !key) return NULL;
    for (size_t i = 0; i < attributes->count; ++i)
        if (strcmp(attributes->items[i].key, key) == 0) return &attributes->items[i];
    return NULL;
}

QVMDAttributesRef QVMDAttributesCreate(QVAllocatorRef allocator)
{
    (void)allocator;
    return calloc(1, sizeof(struct QVMDAttributes));
}

void QVMDAttributesDestroy(QVMDAttributesRef attributes)
{
    if (!attributes) return;
    for (size_t i = 0; i < attributes->count; ++i) {
        free(attributes->items[i].key);
        freeStrings(attributes->items[i].strings, attributes->items[i].count);
    }
    free(attributes->items);
    free(attributes);
}

size_t QVMDAttributesGetCount(QVMDAttributesRef attributes)
{
    return attributes ? attributes->count : 0;
}

bool QVMDAttributesContainsKey(QVMDAttributesRef attributes, const char* key)
{
    return find(attributes, key) != NULL;
}

size_t QVMDAttributesGetStringCount(QVMDAttributesRef attributes, const char* key)
{
    const Attribute* attribute = find(attributes, key);
    return attribute ? attribute->count : 0;
}

const char* QVMDAttributesGetStringAtIndex(QVMDAttributesRef attributes, const char* key, size_t index)
{
    const Attribute* attribute = find(attributes, key);
    return attribute && index < attribute->count ? attribute->strings[index] : NULL;
}

bool QVMDAttributesSetStringList(QVMDAttributesRef attributes, const char* key, const char* const* strings,
                                 size_t count)
{
    if (!attributes || !key || (count > 0 && !strings)) return false;
    for (size_t i = 0; i < count; ++i)
        if (!strings[i]) return false;

    /* Everything new is made first, so running out of memory changes nothing. */
    char** copies = calloc(count ? count : 1, sizeof *copies);
    /* At least one slot is requested even for an empty list, because calloc of zero bytes may
       return NULL and would look like a lack of memory. */
    if (!copies) return false;
    for (size_t i = 0; i < count; ++i) {
        copies[i] = copyText(strings[i]);
        if (!copies[i]) {
            /* Only the first i copies exist, so just those and the array are released. */
            freeStrings(copies, i);
            return false;
        }
    }

    Attribute* attribute = find(attributes, key);
    if (attribute) {
        /* The old texts go only after the new copies are made, so a caller may pass texts obtained
           from this same attribute. */
        freeStrings(attribute->strings, attribute->count);
        attribute->strings = copies;
        attribute->count = count;
        return true;
    }
    char* keyCopy = copyText(key);
    if (!keyCopy) {
        freeStrings(copies, count);
        return false;
    }
    if (attributes->count == attributes->capacity) {
        const size_t capacity = attributes->capacity ? attributes->capacity * 2 : 4;
        Attribute* grown = realloc(attributes->items, capacity * sizeof *grown);
        /* A failed realloc leaves the old block valid and still owned by the dictionary, so only
           the new copies are freed. Capacity grows 4, 8, 16 and so on. */
        if (!grown) {
            free(keyCopy);
            freeStrings(copies, count);
            return false;
        }
        attributes->items = grown;
        attributes->capacity = capacity;
    }
    attributes->items[attributes->count].key = keyCopy;
    attributes->items[attributes->count].strings = copies;
    attributes->items[attributes->count].count = count;
    /* Raised last, once all three fields of the new slot are filled. */
    ++attributes->count;
    return true;
}
