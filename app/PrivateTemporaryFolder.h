#pragma once

#include <QString>
#include <optional>

namespace qv::app {

// A folder for the files the application writes only to show them again, which no other user
// can read, replace or point elsewhere: "quorvane" in the user's runtime folder when the session
// has a private one, else "quorvane-UID" in the temporary folder. The folder is made with mode
// 0700 when missing; an existing one must be a real folder (no link) of the user's own that
// nobody else may enter, or nothing is answered (with a log line).
std::optional<QString> privateTemporaryFolder();

}  // namespace qv::app
