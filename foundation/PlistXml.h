#pragma once

#include <QByteArray>
#include <plist/plist.h>

namespace qv {

// Owns one libplist tree.
class PlistTree {
public:
    PlistTree() = default;
    explicit PlistTree(plist_t root) : root_(root) {}
    PlistTree(const PlistTree&) = delete;
    PlistTree& operator=(const PlistTree&) = delete;
    PlistTree(PlistTree&& other) noexcept : root_(other.root_) { other.root_ = nullptr; }
    PlistTree& operator=(PlistTree&& other) noexcept;
    ~PlistTree();

    plist_t get() const { return root_; }
    plist_t release();

private:
    plist_t root_ = nullptr;
};

// Limits applied to property-list text from outside before libplist sees it.
struct PlistLimits {
    qsizetype maximumBytes = 64 * 1024 * 1024;
    int maximumDepth = 256;
};

// Parses XML property-list text. Refuses (qv::Exception "InvalidDocFormat") text that is too large,
// not well-formed XML, nested too deeply, in the binary form, or that libplist cannot read.
// Numbers are always read with "." as the decimal point.
PlistTree parsePlistXml(const QByteArray& xml, const PlistLimits& limits = {});

// Writes a tree as XML property-list text, independent of the process's numeric locale.
QByteArray writePlistXml(plist_t root);

}  // namespace qv
