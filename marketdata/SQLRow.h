#pragma once

#include "SQLTable.h"

#include <QString>
#include <QUtf8StringView>
#include <memory>
#include <optional>

namespace qv::marketdata {

// One row of a result: its values by column position or name. Every getter answers nothing for
// an invalid row, an index outside the row, an unknown column or an SQL NULL.
class SQLRow {
public:
    SQLRow() = default;  // an invalid row
    SQLRow(std::shared_ptr<const SQLTable> table, int row);

    bool valid() const;
    int columnCount() const;

    std::optional<QString> nameOfColumnAtIndex(int i) const;
    // Views into the shared result; they stay valid while the row or its result lives.
    std::optional<QUtf8StringView> nameOfColumnAtIndexNoCopy(int i) const;
    std::optional<QString> stringForColumnAtIndex(int i) const;
    std::optional<QUtf8StringView> stringForColumnAtIndexNoCopy(int i) const;
    // The value of the first column whose name equals the given one byte for byte.
    std::optional<QString> stringForColumn(const QString& name) const;
    std::optional<QUtf8StringView> stringForColumnNoCopy(const QString& name) const;

    // The value read as a number in the C locale; nothing when it does not read as one.
    std::optional<qint64> int64ForColumn(const QString& name) const;
    std::optional<qint64> int64ForColumnAtIndex(int i) const;
    std::optional<double> doubleForColumn(const QString& name) const;

    // The values joined by " | ", an SQL NULL written "(null)".
    QString description() const;

private:
    const std::optional<QByteArray>* valueAt(int i) const;
    int indexOfColumn(const QString& name) const;

    std::shared_ptr<const SQLTable> table_;
    int row_ = -1;
};

}  // namespace qv::marketdata
