/*
 * Frees a whole libplist tree when its owner leaves scope; nodes taken from it are borrowed and
 * end with it.
 */
#pragma once

#include <plist/plist.h>

namespace qvimporter {

// Owns one libplist tree.
class PlistTree {
public:
    explicit PlistTree(plist_t root) : root_(root) {}
    // A copy would free the same tree twice.
    PlistTree(const PlistTree&) = delete;
    PlistTree& operator=(const PlistTree&) = delete;
    ~PlistTree()
    {
        if (root_) plist_free(root_);
    }
    plist_t get() const { return root_; }

private:
    plist_t root_;
};

}  // namespace qvimporter
