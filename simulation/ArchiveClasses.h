#pragma once

namespace qv {
class KeyedUnarchiver;
}

namespace qv::sim {

// Lets the unarchiver make every class a strategy or a document nests: stock lists, tables,
// trading specifications and the rule and strategy descriptors.
void registerArchiveClasses(KeyedUnarchiver& unarchiver);

}  // namespace qv::sim
