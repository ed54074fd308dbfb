/*
 * Converts a list of row numbers to an XML property list and back for the drag pasteboard. Reading
 * is all or nothing: malformed data or one unsuitable item gives no list at all, while an empty
 * array gives an empty list.
 */
#include "TableDragAndDrop.h"

#include "foundation/Exception.h"
#include "foundation/PlistXml.h"

#include <limits>

namespace qv::app::RowPasteboard {

QByteArray rowNumbersPropertyList(const QList<int>& rows)
{
    PlistTree array(plist_new_array());
    // The array takes ownership of each appended node, so freeing the tree frees them too.
    for (int r : rows) plist_array_append_item(array.get(), plist_new_uint(static_cast<uint64_t>(r)));
    return writePlistXml(array.get());
}

std::optional<QList<int>> rowNumbers(const QByteArray& propertyList)
{
    try {
        const PlistTree tree = parsePlistXml(propertyList);
        if (plist_get_node_type(tree.get()) != PLIST_ARRAY) return std::nullopt;
        QList<int> rows;
        const uint32_t n = plist_array_get_size(tree.get());
        for (uint32_t i = 0; i < n; ++i) {
            plist_t item = plist_array_get_item(tree.get(), i);
            if (plist_get_node_type(item) != PLIST_UINT) return std::nullopt;
            uint64_t v = 0;
            plist_get_uint_val(item, &v);
            const auto value = static_cast<int64_t>(v);
            // A number above the signed 64-bit range turns negative in the cast, so the first test
            // rejects it.
            if (value < 0 || value > std::numeric_limits<int>::max()) return std::nullopt;
            rows.append(static_cast<int>(value));
        }
        return rows;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace qv::app::RowPasteboard
