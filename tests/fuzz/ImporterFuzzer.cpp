// Files handed to the desktop-search importer, through its interface as a search service calls
// it: no crash, no sanitizer report, attributes untouched on false, and true only for an archive
// in which the application's own reader finds "MetaDataKey".
#include "FuzzSupport.h"

#include "importer/QuorvaneImporter.h"
#include "tests/importer/ImporterProbe.h"

#include <cstdio>
#include <cstdlib>

namespace {
void* importer = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qv::fuzz::initialize();
    void* base = MetadataImporterPluginFactory(nullptr, kMDImporterTypeID);
    MetadataImporterQueryInterface(base, QVUUIDGetUUIDBytes(kMDImporterInterfaceID), &importer);
    MetadataImporterPluginRelease(base);
    if (!importer) {
        std::fputs("the importer gives no importer interface\n", stderr);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const qv::test::ImporterCheck check =
        qv::test::checkImporterOnData(importer, std::string_view(reinterpret_cast<const char*>(data), size));
    if (!check.violation.empty()) {
        std::fprintf(stderr, "%s\n", check.violation.c_str());
        std::abort();
    }
    return 0;
}
