// Keyed archives as a document file holds them: every class the application archives is
// registered, so hostile files reach every decoder. A failure must be a named exception.
#include "FuzzSupport.h"

#include "foundation/Exception.h"
#include "foundation/KeyedUnarchiver.h"
#include "simulation/ArchiveClasses.h"

using namespace qv;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        KeyedUnarchiver unarchiver(fuzz::bytes(data, size));
        sim::registerArchiveClasses(unarchiver);
        unarchiver.decodeRootObject();
    } catch (const Exception&) {
    }
    return 0;
}
