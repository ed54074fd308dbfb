#pragma once

#include <QString>

namespace qv {

// Where the system keeps its own files for the user.
class Folders {
public:
    // The user's application-support folder for Quorvane (normally ~/.local/share/Quorvane).
    // The folder may not exist yet.
    static QString applicationSupportFolder();
};

}  // namespace qv
