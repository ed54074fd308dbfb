#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qvimporter {

// The limits the application's own reader sets for property-list text from outside.
constexpr size_t maximumArchiveBytes = 64 * 1024 * 1024;
constexpr int maximumXmlDepth = 256;
// Beyond them: a keyed archive's dictionaries hold the coded values of one object, a handful.
constexpr int maximumDictionaryKeys = 4096;

// The summary text a document file stores for the desktop search: the "textContent" text of the
// dictionary under "MetaDataKey" at the top level of the file's keyed archive. Nothing else of
// the archive is decoded. Answers nothing for a file that cannot be read, is larger than the
// limit or no regular file, for data that is not a keyed archive in XML form, and for an
// archive without that dictionary or text. Never throws but for running out of memory.
std::optional<std::string> readSummaryText(const char* path);
std::optional<std::string> summaryTextOfArchive(std::string_view data);

}  // namespace qvimporter
