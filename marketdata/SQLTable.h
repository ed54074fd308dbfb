#pragma once

#include <QByteArray>
#include <QList>
#include <optional>
#include <vector>

namespace qv::marketdata {

// The complete result of one statement as text values, row after row. Results and rows share it,
// so a row stays valid for as long as anyone holds it.
struct SQLTable {
    QList<QByteArray> columnNames;
    std::vector<std::optional<QByteArray>> values;  // rows x columns; nullopt is SQL NULL
    int rows = 0;
};

}  // namespace qv::marketdata
