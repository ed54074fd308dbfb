// Bytes opened as a document through the document's own reading path, and as the data another
// program's drag may put on the pasteboard. A file the reader accepts must also be written again.
#include "FuzzSupport.h"

#include "app/DocumentArchive.h"
#include "app/QVDocument.h"
#include "app/TableDragAndDrop.h"
#include "foundation/Exception.h"

#include <cstdio>
#include <cstdlib>

using namespace qv;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    app::QVDocument document;
    if (document.loadDataRepresentation(bytes)) {
        try {
            app::QVDocument again;
            if (!again.loadDataRepresentation(document.dataRepresentationOfType())) {
                std::fputs("a document that was read could not be read back after writing\n", stderr);
                std::abort();
            }
        } catch (const Exception& e) {
            std::fprintf(stderr, "a document that was read could not be written: %s %s\n", e.name().toUtf8().constData(),
                         e.reason().toUtf8().constData());
            std::abort();
        }
        (void)document.summaryText();
    }
    (void)app::unarchiveStrategies(bytes);
    (void)app::unarchiveStockLists(bytes);
    (void)app::unarchiveSignalRules(bytes);
    (void)app::RowPasteboard::rowNumbers(bytes);
    return 0;
}
