/*
 * Reads single values out of a shared table by bounds-checked position. Lookups by name first
 * become a position, and the number getters parse the stored text on each call. An unknown name
 * becomes -1, which the position check then turns into nothing, so the named getters need no test
 * of their own.
 */
#include "SQLRow.h"

#include <QStringList>
#include <charconv>

namespace qv::marketdata {

SQLRow::SQLRow(std::shared_ptr<const SQLTable> table, int row) : table_(std::move(table)), row_(row) {}

bool SQLRow::valid() const
{
    // A table without columns makes the row invalid too. The other methods rely on this test
    // before they touch the table, which is null in a default-made row.
    return table_ != nullptr && row_ >= 0 && row_ < table_->rows && !table_->columnNames.isEmpty();
}

int SQLRow::columnCount() const
{
    return valid() ? static_cast<int>(table_->columnNames.size()) : 0;
}

const std::optional<QByteArray>* SQLRow::valueAt(int i) const
{
    if (!valid() || i < 0 || i >= columnCount()) return nullptr;
    // Values lie row after row: with 3 columns, column 1 of row 2 is element 2 * 3 + 1 = 7. The
    // factors are widened first so that a large table does not overflow int.
    return &table_->values[static_cast<size_t>(row_) * static_cast<size_t>(columnCount()) + static_cast<size_t>(i)];
}

int SQLRow::indexOfColumn(const QString& name) const
{
    if (!valid()) return -1;
    const QByteArray wanted = name.toUtf8();
    return static_cast<int>(table_->columnNames.indexOf(wanted));
}

std::optional<QString> SQLRow::nameOfColumnAtIndex(int i) const
{
    if (!valid() || i < 0 || i >= columnCount()) return std::nullopt;
    return QString::fromUtf8(table_->columnNames.at(i));
}

std::optional<QUtf8StringView> SQLRow::nameOfColumnAtIndexNoCopy(int i) const
{
    if (!valid() || i < 0 || i >= columnCount()) return std::nullopt;
    return QUtf8StringView(table_->columnNames.at(i));
}

std::optional<QString> SQLRow::stringForColumnAtIndex(int i) const
{
    const std::optional<QByteArray>* v = valueAt(i);
    if (v == nullptr || !*v) return std::nullopt;
    return QString::fromUtf8(**v);
}

std::optional<QUtf8StringView> SQLRow::stringForColumnAtIndexNoCopy(int i) const
{
    const std::optional<QByteArray>* v = valueAt(i);
    if (v == nullptr || !*v) return std::nullopt;
    return QUtf8StringView(**v);
}

std::optional<QString> SQLRow::stringForColumn(const QString& name) const
{
    return stringForColumnAtIndex(indexOfColumn(name));
}

std::optional<QUtf8StringView> SQLRow::stringForColumnNoCopy(const QString& name) const
{
    return stringForColumnAtIndexNoCopy(indexOfColumn(name));
}

namespace {
// The whole text must be the number. For qint64, "42" gives 42, while "4.5" stops at the point and
// gives nothing, as do an empty text, leading white space and a value out of range.
template <class Number>
std::optional<Number> readNumber(const std::optional<QByteArray>* v)
{
    if (v == nullptr || !*v) return std::nullopt;
    const QByteArray& text = **v;
    Number n{};
    const char* end = text.constData() + text.size();
    const auto [ptr, ec] = std::from_chars(text.constData(), end, n);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}
}  // namespace

std::optional<qint64> SQLRow::int64ForColumn(const QString& name) const
{
    return readNumber<qint64>(valueAt(indexOfColumn(name)));
}

std::optional<qint64> SQLRow::int64ForColumnAtIndex(int i) const
{
    return readNumber<qint64>(valueAt(i));
}

std::optional<double> SQLRow::doubleForColumn(const QString& name) const
{
    return readNumber<double>(valueAt(indexOfColumn(name)));
}

QString SQLRow::description() const
{
    QStringList parts;
    for (int i = 0; i < columnCount(); ++i) {
        const std::optional<QByteArray>* v = valueAt(i);
        // The index is in range here, so the pointer is not null; only the value may be. An
        // invalid row has 0 columns and gives an empty text.
        parts << (*v ? QString::fromUtf8(**v) : QStringLiteral("(null)"));
    }
    return parts.join(QStringLiteral(" | "));
}

}  // namespace qv::marketdata
