// Keyed archives as a document file holds them: every class the application archives is
// registered, so hostile files reach every decoder. A failure to read must be a named exception.
// Whatever is read must be written again, and what is written must read back to the same archive.
#include "FuzzSupport.h"

#include "expressions/Table.h"
#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "marketdata/StockList.h"
#include "simulation/ArchiveClasses.h"
#include "simulation/TradeStrategyDescriptor.h"
#include "simulation/TradingSpecs.h"

#include <cstdio>
#include <cstdlib>

using namespace qv;

namespace {
QVariant readRoot(const QByteArray& xml)
{
    KeyedUnarchiver unarchiver(xml);
    sim::registerArchiveClasses(unarchiver);
    return unarchiver.decodeRootObject();
}

[[noreturn]] void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QVariant root;
    try {
        root = readRoot(fuzz::bytes(data, size));
    } catch (const Exception&) {
        return 0;
    }
    QByteArray written;
    try {
        written = KeyedArchiver::archivedDataWithRootObject(root);
    } catch (const Exception& e) {
        fail("what was read could not be written", e.reason());
    }
    try {
        if (KeyedArchiver::archivedDataWithRootObject(readRoot(written)) != written)
            fail("what was written reads back differently", QString::fromUtf8(written));
    } catch (const Exception& e) {
        fail("what was written could not be read", e.reason());
    }
    return 0;
}
