// qv-mdimport FILE...
//   Loads the desktop-search importer the way a search service does: reads the bundle's
//   information file, opens its executable, calls the factory it names for the importer type,
//   asks the instance for the importer interface and lets go of the base reference. Then asks the
//   importer for the attributes of each file and prints one line per file:
//     FILE<TAB>TEXT   the importer answered true; TEXT is the text content, line feeds as \n
//     FILE<TAB>-      the importer answered false
//   Exits 0 when every file gave text, 1 otherwise (also when the importer cannot be loaded or
//   the output cannot be written), 64 without files.
//   The bundle is looked for beside this program (the build tree), then in the folder it is
//   installed to.
#include "importer/PlistTree.h"
#include "platform/mdimporter/MDImporter.h"

#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* bundleName = "QuorvaneImporter.mdimporter";
constexpr const char* documentContentType = "application/x-quorvane-document";

std::string executableFolder()
{
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return ".";
    const std::string path(buffer.data(), static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::optional<std::string> findBundle()
{
    const std::string folder = executableFolder();
    for (const std::string& candidate : {folder + "/" + bundleName,
                                         folder + "/" QV_MDIMPORT_INSTALLED_IMPORTERS "/" + bundleName}) {
        if (::access((candidate + "/Info.plist").c_str(), R_OK) == 0) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> stringOf(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    uint64_t length = 0;
    const char* s = plist_get_string_ptr(node, &length);
    return std::string(s, static_cast<size_t>(length));
}

bool sameIdentifier(const char* text, QVUUIDRef identifier)
{
    QVUUIDRef parsed = QVUUIDCreateFromString(nullptr, text);
    const bool same = QVUUIDEqual(parsed, identifier);
    QVUUIDRelease(parsed);
    return same;
}

// The value of the dictionary entry whose key is the identifier, written in either case.
plist_t entryForIdentifier(plist_t dict, QVUUIDRef identifier)
{
    if (!dict || plist_get_node_type(dict) != PLIST_DICT) return nullptr;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    plist_t found = nullptr;
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        if (!key) break;
        const bool match = sameIdentifier(key, identifier);
        std::free(key);
        if (match) {
            found = value;
            break;
        }
    }
    std::free(it);
    return found;
}

// The importer interface of a loaded bundle, holding one reference.
class Importer {
public:
    bool load(const std::string& bundle, std::string& error)
    {
        std::ifstream in(bundle + "/Info.plist", std::ios::binary);
        const std::string info((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        plist_t parsed = nullptr;
        if (!info.empty()) plist_from_xml(info.data(), static_cast<uint32_t>(info.size()), &parsed);
        const qvimporter::PlistTree root(parsed);
        if (!root.get() || plist_get_node_type(root.get()) != PLIST_DICT) {
            error = "cannot read " + bundle + "/Info.plist";
            return false;
        }
        const std::optional<std::string> executable =
            stringOf(plist_dict_get_item(root.get(), "CFBundleExecutable"));
        if (!executable || executable->empty() || executable->find('/') != std::string::npos) {
            error = bundle + "/Info.plist names no executable";
            return false;
        }
        plist_t factories = entryForIdentifier(plist_dict_get_item(root.get(), "CFPlugInTypes"), kMDImporterTypeID);
        if (!factories || plist_get_node_type(factories) != PLIST_ARRAY || plist_array_get_size(factories) == 0) {
            error = bundle + " has no factory for desktop-search importers";
            return false;
        }

        const std::string executablePath = bundle + "/" + *executable;
        // Importers stay loaded for the life of the process, as in the search service.
        void* handle = ::dlopen(executablePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error = std::string("cannot load ") + executablePath + ": " + ::dlerror();
            return false;
        }
        for (uint32_t i = 0; i < plist_array_get_size(factories) && !importer_; ++i) {
            const std::optional<std::string> factoryID = stringOf(plist_array_get_item(factories, i));
            QVUUIDRef factory = factoryID ? QVUUIDCreateFromString(nullptr, factoryID->c_str()) : nullptr;
            const std::optional<std::string> function =
                stringOf(entryForIdentifier(plist_dict_get_item(root.get(), "CFPlugInFactories"), factory));
            QVUUIDRelease(factory);
            if (!function) continue;
            auto create = reinterpret_cast<QVPlugInFactoryFunction>(::dlsym(handle, function->c_str()));
            if (!create) continue;
            void* base = create(nullptr, kMDImporterTypeID);
            if (!base) continue;
            QVMDImporterInterfaceStruct* table = *static_cast<QVMDImporterInterfaceStruct**>(base);
            void* interface = nullptr;
            if (table->QueryInterface(base, QVUUIDGetUUIDBytes(kMDImporterInterfaceID), &interface) == QV_S_OK)
                importer_ = interface;
            table->Release(base);
        }
        if (!importer_) {
            error = executablePath + " gives no desktop-search importer";
            return false;
        }
        return true;
    }

    ~Importer()
    {
        if (importer_) table()->Release(importer_);
    }

    // The text content of the file, or nothing when the importer answers false.
    std::optional<std::string> textContent(const char* path) const
    {
        QVMDAttributesRef attributes = QVMDAttributesCreate(nullptr);
        if (!attributes) return std::nullopt;
        std::optional<std::string> text;
        if (table()->ImporterImportData(importer_, attributes, documentContentType, path)) {
            text.emplace();
            const size_t count = QVMDAttributesGetStringCount(attributes, kMDItemTextContent);
            for (size_t i = 0; i < count; ++i) {
                if (i > 0) text->push_back(' ');
                text->append(QVMDAttributesGetStringAtIndex(attributes, kMDItemTextContent, i));
            }
        }
        QVMDAttributesDestroy(attributes);
        return text;
    }

private:
    QVMDImporterInterfaceStruct* table() const { return *static_cast<QVMDImporterInterfaceStruct**>(importer_); }

    void* importer_ = nullptr;
};

// One line per file, whatever the file name or the text holds.
std::string withEscapedLineFeeds(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else out.push_back(c);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: qv-mdimport FILE...\n", stderr);
        return 64;
    }
    const std::optional<std::string> bundle = findBundle();
    if (!bundle) {
        std::fprintf(stderr, "qv-mdimport: cannot find %s\n", bundleName);
        return 1;
    }
    Importer importer;
    std::string error;
    if (!importer.load(*bundle, error)) {
        std::fprintf(stderr, "qv-mdimport: %s\n", error.c_str());
        return 1;
    }

    bool everyFileGaveText = true;
    for (int i = 1; i < argc; ++i) {
        const std::optional<std::string> text = importer.textContent(argv[i]);
        everyFileGaveText = everyFileGaveText && text.has_value();
        const std::string line = withEscapedLineFeeds(argv[i]) + '\t' + (text ? withEscapedLineFeeds(*text) : "-") + '\n';
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("qv-mdimport: cannot write the output");
        return 1;
    }
    return everyFileGaveText ? 0 : 1;
}
