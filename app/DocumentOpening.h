#pragma once

#include <QString>
#include <QStringList>

namespace qv::app {

// What the start of the program needs of the document architecture: the documents opened
// lately, and opening one of them in a window. The document controller implements it.
class DocumentOpening {
public:
    virtual ~DocumentOpening() = default;

    // Absolute paths, the most recently used first.
    virtual QStringList recentDocumentPaths() const = 0;
    // Opens the document and shows its window; false when it could not be opened (the document
    // controller has then told the user why).
    virtual bool openDocumentAndDisplay(const QString& path) = 0;
};

}  // namespace qv::app
