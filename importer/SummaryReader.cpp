#include "SummaryReader.h"

#include "PlistTree.h"
#include "XmlCheck.h"

#include <plist/plist.h>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qvimporter {

namespace {
constexpr char NulStandIn = '\xff';
}

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

std::optional<std::string> readWholeFile(const char* path)
{
    // Without O_NONBLOCK a named pipe would keep the indexer waiting for a writer.
    FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) return std::nullopt;
    struct stat info;
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > maximumArchiveBytes) return std::nullopt;

    // The file may change while it is read: read to its end, but never past the limit.
    std::string data;
    data.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        if (data.size() + static_cast<size_t>(n) > maximumArchiveBytes) return std::nullopt;
        data.append(buffer, static_cast<size_t>(n));
    }
    return data;
}

plist_t entry(plist_t dict, const char* key, plist_type type)
{
    plist_t node = plist_dict_get_item(dict, key);
    return node && plist_get_node_type(node) == type ? node : nullptr;
}

std::string_view stringValue(plist_t node)
{
    uint64_t length = 0;
    const char* s = plist_get_string_ptr(node, &length);
    return s ? std::string_view(s, static_cast<size_t>(length)) : std::string_view();
}

// The object table of a keyed archive and the references into it.
class Archive {
public:
    Archive(plist_t objects) : objects_(objects), count_(plist_array_get_size(objects)) {}

    // Whether the node refers to an object of the table or to nil.
    bool isReference(plist_t node) const
    {
        const std::optional<uint64_t> uid = uidOf(node);
        return uid && *uid < count_;
    }

    // A reference to an object of the table, nothing for nil and for everything else.
    plist_t object(plist_t reference) const
    {
        const std::optional<uint64_t> uid = uidOf(reference);
        if (!uid || *uid == 0 || *uid >= count_) return nullptr;
        return plist_array_get_item(objects_, static_cast<uint32_t>(*uid));
    }

    std::optional<std::string_view> className(plist_t instance) const
    {
        plist_t record = object(plist_dict_get_item(instance, "$class"));
        if (!record || plist_get_node_type(record) != PLIST_DICT) return std::nullopt;
        plist_t name = entry(record, "$classname", PLIST_STRING);
        if (!name) return std::nullopt;
        return stringValue(name);
    }

    // A string object: stored directly, or a string instance whose "NS.string" holds the text
    // in place or refers to it.
    std::optional<std::string_view> string(plist_t reference) const
    {
        plist_t node = object(reference);
        if (!node) return std::nullopt;
        if (plist_get_node_type(node) == PLIST_STRING) return stringValue(node);
        if (plist_get_node_type(node) != PLIST_DICT) return std::nullopt;
        const std::optional<std::string_view> name = className(node);
        if (name != "NSString" && name != "NSMutableString") return std::nullopt;
        plist_t text = plist_dict_get_item(node, "NS.string");
        if (text && plist_get_node_type(text) == PLIST_STRING) return stringValue(text);
        plist_t referred = object(text);
        if (!referred || plist_get_node_type(referred) != PLIST_STRING) return std::nullopt;
        return stringValue(referred);
    }

private:
    static std::optional<uint64_t> uidOf(plist_t node)
    {
        if (!node) return std::nullopt;
        uint64_t value = 0;
        if (plist_get_node_type(node) == PLIST_UID) {
            plist_get_uid_val(node, &value);
            return value;
        }
        // libplist reads references in XML back as dictionaries with the single key "CF$UID".
        if (plist_get_node_type(node) != PLIST_DICT || plist_dict_get_size(node) != 1) return std::nullopt;
        plist_t n = entry(node, "CF$UID", PLIST_UINT);
        if (!n) return std::nullopt;
        plist_get_uint_val(n, &value);
        return value;
    }

    plist_t objects_;
    uint64_t count_;
};

}  // namespace

std::optional<std::string> summaryTextOfArchive(std::string_view data)
{
    if (data.empty() || data.size() > maximumArchiveBytes) return std::nullopt;
    // Binary property lists are refused: their nesting cannot be checked before libplist builds
    // the tree, and documents are always XML.
    if (data.substr(0, 6) == "bplist") return std::nullopt;
    if (!isAcceptableXml(data, maximumXmlDepth, maximumDictionaryKeys)) return std::nullopt;

    // libplist copies texts as C strings, so a NUL would cut a text short: as in the
    // application's reader, each NUL travels through it as 0xFF, a byte no checked text holds.
    std::string bytes(data);
    std::replace(bytes.begin(), bytes.end(), '\0', NulStandIn);
    plist_t parsed = nullptr;
    plist_from_xml(bytes.data(), static_cast<uint32_t>(bytes.size()), &parsed);
    const PlistTree tree(parsed);
    plist_t root = tree.get();
    if (!root || plist_get_node_type(root) != PLIST_DICT) return std::nullopt;

    plist_t archiver = entry(root, "$archiver", PLIST_STRING);
    if (!archiver || stringValue(archiver) != "NSKeyedArchiver") return std::nullopt;
    if (!entry(root, "$version", PLIST_UINT)) return std::nullopt;
    plist_t objects = entry(root, "$objects", PLIST_ARRAY);
    if (!objects || plist_array_get_size(objects) == 0) return std::nullopt;
    plist_t first = plist_array_get_item(objects, 0);
    if (plist_get_node_type(first) != PLIST_STRING || stringValue(first) != "$null") return std::nullopt;
    plist_t top = entry(root, "$top", PLIST_DICT);
    if (!top) return std::nullopt;

    const Archive archive(objects);
    plist_t summary = archive.object(plist_dict_get_item(top, "MetaDataKey"));
    if (!summary || plist_get_node_type(summary) != PLIST_DICT) return std::nullopt;
    const std::optional<std::string_view> summaryClass = archive.className(summary);
    if (summaryClass != "NSDictionary" && summaryClass != "NSMutableDictionary") return std::nullopt;

    plist_t keys = entry(summary, "NS.keys", PLIST_ARRAY);
    plist_t values = entry(summary, "NS.objects", PLIST_ARRAY);
    if (!keys || !values || plist_array_get_size(keys) != plist_array_get_size(values)) return std::nullopt;
    std::optional<std::string_view> text;
    for (uint32_t i = 0; i < plist_array_get_size(keys); ++i) {
        // Every key must be a string and every value a reference, as in any dictionary the
        // application reads; of the values only the text is decoded. A later key replaces an
        // earlier one, as in the dictionary.
        const std::optional<std::string_view> key = archive.string(plist_array_get_item(keys, i));
        if (!key || !archive.isReference(plist_array_get_item(values, i))) return std::nullopt;
        if (*key != "textContent") continue;
        text = archive.string(plist_array_get_item(values, i));
        if (!text) return std::nullopt;
    }
    if (!text) return std::nullopt;
    std::string result(*text);
    std::replace(result.begin(), result.end(), NulStandIn, '\0');
    return result;
}

std::optional<std::string> readSummaryText(const char* path)
{
    if (!path) return std::nullopt;
    const std::optional<std::string> data = readWholeFile(path);
    if (!data) return std::nullopt;
    return summaryTextOfArchive(*data);
}

}  // namespace qvimporter
