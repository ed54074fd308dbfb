#pragma once

#include <string>
#include <string_view>

namespace qv::test {

struct ImporterCheck {
    bool answeredTrue = false;
    std::string violation;  // empty when everything held
};

// Hands data to an importer interface as a file and checks what must hold whatever the file
// holds: false leaves the attributes exactly as they were, true sets exactly one text and
// nothing else, and true comes only for an archive that the application's own reader opens and
// finds "MetaDataKey" in, with the same text where that reader decodes one.
ImporterCheck checkImporterOnData(void* importer, std::string_view data);

}  // namespace qv::test
