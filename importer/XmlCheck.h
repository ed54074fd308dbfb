#pragma once

#include <string_view>

namespace qvimporter {

// Answers whether text is XML that the importer lets libplist parse: UTF-8 with only characters
// XML allows, one root element, matching tags, elements nested at most maximumDepth deep
// (counting empty ones), references only to the five predefined entities and to allowed
// characters, and no document type declaration with a subset of its own. The application's own
// reader refuses the same texts before libplist sees them. A dict element may moreover hold at
// most maximumDictionaryKeys key elements: libplist takes time that grows with the square of a
// dictionary's size, while a keyed archive's dictionaries hold one object's few coded values.
bool isAcceptableXml(std::string_view text, int maximumDepth, int maximumDictionaryKeys);

}  // namespace qvimporter
