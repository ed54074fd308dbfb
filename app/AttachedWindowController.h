#pragma once

#include <QString>

namespace qv::app {

// A window that belongs to a document: it closes with the document and shows the document's
// name and edited state.
class AttachedWindowController {
public:
    virtual ~AttachedWindowController() = default;
    virtual void synchronizeWindowTitleWithDocumentName(const QString& displayName, bool edited) = 0;
    virtual void closeWindow() = 0;
};

}  // namespace qv::app
