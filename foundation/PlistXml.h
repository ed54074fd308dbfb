#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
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
    // libplist takes time that grows with the square of a dictionary's size; a keyed archive's
    // dictionaries hold one object's few coded values.
    int maximumDictionaryKeys = 4096;
};

// Parses XML property-list text, always read as UTF-8 whatever its declaration names (as
// libplist reads it). Refuses (qv::Exception "InvalidDocFormat") text that is too large, not
// valid UTF-8, not well-formed XML, nested too deeply, with a dictionary of too many keys, in the
// binary form, or that libplist cannot read. Control characters inside texts are accepted: the
// platform and libplist write them raw. Numbers are always read with "." as the decimal point.
PlistTree parsePlistXml(const QByteArray& xml, const PlistLimits& limits = {});

// Writes a tree as XML property-list text, independent of the process's numeric locale. Texts
// made with newStringNode are written whole, a NUL character as a raw NUL byte.
QByteArray writePlistXml(plist_t root);

// A node that has not been handed to a container yet; freed unless released.
struct PlistNodeDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistNodeDeleter>;

// Nodes for values libplist's own constructors cannot hold: texts with NUL characters, and
// integers above the signed 64-bit range, which are written unsigned as the platform writes them.
plist_t newStringNode(const QString& text);
plist_t newIntegerNode(qint64 value);
plist_t newUnsignedIntegerNode(quint64 value);
// A text node's text, NUL characters included.
QString stringValue(plist_t node);
// The UTF-8 form libplist takes for a key or text, NUL characters kept through the round trip.
QByteArray plistText(const QString& text);
// True for an integer node read or made as an unsigned value above the signed 64-bit range.
bool isUnsignedAboveSignedRange(plist_t node);

}  // namespace qv
