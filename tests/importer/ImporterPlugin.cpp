/*
 * Loads the importer plug-in as a shared library and gives the tests its exported functions as
 * typed pointers. The first call of shared() opens the library and looks up each name, and later
 * calls return the same table. createImporter() goes through that table to get an interface the
 * caller must release. Attributes owns one attribute dictionary and frees it when it goes.
 */
#include "ImporterPlugin.h"

#include "importer/QuorvaneImporter.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace qv::test {

namespace {

// F is deduced from the field passed in, so the address takes on that field's signature. The
// lookup goes by name alone: a changed signature in the plug-in must be changed in ImporterPlugin
// too.
template <class F> void resolve(void* handle, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(handle, name));
    if (!function) {
        std::fprintf(stderr, "The importer plug-in exports no %s\n", name);
        std::abort();
    }
}

ImporterPlugin load()
{
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test. The handle is
    // not closed, so the pointers stay valid until the process ends.
    void* handle = ::dlopen(QV_TEST_IMPORTER_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "Cannot load the importer plug-in: %s\n", ::dlerror());
        std::abort();
    }
    ImporterPlugin p;
    resolve(handle, "MetadataImporterPluginFactory", p.factory);
    resolve(handle, "AllocMetadataImporterPluginType", p.allocate);
    resolve(handle, "DeallocMetadataImporterPluginType", p.deallocate);
    resolve(handle, "MetadataImporterQueryInterface", p.queryInterface);
    resolve(handle, "MetadataImporterPluginAddRef", p.addRef);
    resolve(handle, "MetadataImporterPluginRelease", p.release);
    resolve(handle, "GetMetadataForFile", p.getMetadataForFile);
    return p;
}

}  // namespace

const ImporterPlugin& ImporterPlugin::shared()
{
    static const ImporterPlugin plugin = load();
    return plugin;
}

void* ImporterPlugin::createImporter() const
{
    void* base = factory(nullptr, kMDImporterTypeID);
    if (!base) return nullptr;
    void* importer = nullptr;
    interfaceTable(base)->QueryInterface(base, QVUUIDGetUUIDBytes(kMDImporterInterfaceID), &importer);
    // The factory's reference and the query's make 2; dropping the first leaves the caller with
    // one. If the query was refused, this frees the instance and the result is null.
    interfaceTable(base)->Release(base);
    return importer;
}

QVUUIDRef importerFactoryID()
{
    // Made once and kept for the whole process, so callers must not release it.
    static QVUUIDRef id = QVUUIDCreateFromString(nullptr, QV_IMPORTER_FACTORY_ID);
    return id;
}

Attributes::Attributes() : attributes_(QVMDAttributesCreate(nullptr)) {}

Attributes::~Attributes()
{
    QVMDAttributesDestroy(attributes_);
}

void Attributes::set(const char* key, const std::vector<std::string>& texts)
{
    std::vector<const char*> items;
    // The pointers lead into the strings of texts and hold only as long as that vector is
    // unchanged.
    for (const std::string& t : texts) items.push_back(t.c_str());
    QVMDAttributesSetStringList(attributes_, key, items.data(), items.size());
}

std::optional<std::vector<std::string>> Attributes::texts(const char* key) const
{
    // Tells a key that is not set, which gives nullopt, from a key with an empty list, which gives
    // an empty vector.
    if (!QVMDAttributesContainsKey(attributes_, key)) return std::nullopt;
    std::vector<std::string> result;
    for (size_t i = 0; i < QVMDAttributesGetStringCount(attributes_, key); ++i)
        result.emplace_back(QVMDAttributesGetStringAtIndex(attributes_, key, i));
    return result;
}

}  // namespace qv::test
