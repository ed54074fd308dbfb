#pragma once

#include <string_view>

namespace qvimporter {

// Answers whether text is XML that the importer lets libplist parse: UTF-8 with only characters
// XML allows, one root element, matching tags, elements nested at most maximumDepth deep
// (counting empty ones), references only to the five predefined entities and to allowed
// characters, and no document type declaration with a subset of its own. The application's own
// reader refuses the same texts before libplist sees them.
bool isAcceptableXml(std::string_view text, int maximumDepth);

}  // namespace qvimporter
