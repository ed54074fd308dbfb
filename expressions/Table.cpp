/*
 * Holds rows of values under named columns, checks access to them and stores them in keyed
 * archives. An empty cell holds a null marker inside the table; setters put it in for invalid
 * values, and valueForColumnIdentifier turns it back into an invalid QVariant. The column list and
 * the array of null markers are set together, because new rows are built from both.
 */
#include "Table.h"

#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"

namespace qv::expr {

namespace {
// These strings are part of the archive format: encoding and decoding must use the same ones, and
// changing them would leave existing archives unreadable by key.
const QString ClassVersionKey = QStringLiteral("ClassVersionKey");
const QString ColumnIdentifiersKey = QStringLiteral("ColumnIdentifiersKey");
const QString RowsArrayKey = QStringLiteral("RowsArrayKey");

[[noreturn]] void rangeError(const QString& reason)
{
    raise(ExceptionName::Range, reason);
}
}  // namespace

Table::Table(const QStringList& columnIdentifiers)
{
    setColumnIdentifiers(columnIdentifiers);
}

void Table::setColumnIdentifiers(const QStringList& identifiers)
{
    // Rows already present are not touched. The null array must get one entry per identifier, as
    // emptyRow reads both lists with the same index.
    columnIdentifiers_ = identifiers;
    nullArray_.clear();
    for (qsizetype i = 0; i < identifiers.size(); ++i) nullArray_.append(nullMarker());
}

Table::Row Table::emptyRow() const
{
    Row row;
    for (qsizetype i = 0; i < columnIdentifiers_.size(); ++i) row.insert(columnIdentifiers_[i], nullArray_[i]);
    return row;
}

void Table::checkIndex(qsizetype index, qsizetype limit) const
{
    if (index < 0 || index >= limit)
        rangeError(QStringLiteral("Index %1 beyond bounds of the table (%2 rows)")
                       .arg(QString::number(index), QString::number(rows_.size())));
}

void Table::addRow()
{
    rows_.append(emptyRow());
}

void Table::addRowWithDictionary(const QVariantMap& dictionary)
{
    addRow();
    setRowAtIndex(rows_.size() - 1, dictionary);
}

// Writes each column of the table: a key that is absent or has an invalid value becomes the null
// marker, even if the cell held a value before. Keys that name no column are ignored. With columns
// A and B, a dictionary of A = 1 and C = 2 gives A = 1 and B null.
void Table::setRowAtIndex(qsizetype index, const QVariantMap& dictionary)
{
    checkIndex(index, rows_.size());
    Row& row = rows_[index];
    for (const QString& id : columnIdentifiers_) {
        auto it = dictionary.find(id);
        row.insert(id, it != dictionary.end() && it.value().isValid() ? it.value() : nullMarker());
    }
}

Table::Row& Table::rowAtIndex(qsizetype index)
{
    checkIndex(index, rows_.size());
    return rows_[index];
}

const Table::Row& Table::rowAtIndex(qsizetype index) const
{
    checkIndex(index, rows_.size());
    return rows_[index];
}

QVariant Table::valueForColumnIdentifier(const QString& identifier, qsizetype rowIndex) const
{
    if (rowIndex < 0 || rowIndex >= rows_.size())
        rangeError(QStringLiteral("Range exception accessing Table row"));
    if (!columnIdentifiers_.contains(identifier))
        raise(QStringLiteral("InvalidIdentifier"), QStringLiteral("Invalid identifier used to access Table object"));
    // A column that the row has no entry for reads as an invalid QVariant, just like a null cell.
    const QVariant v = rows_[rowIndex].value(identifier);
    return isNullMarker(v) ? QVariant() : v;
}

void Table::insertRowAtIndex(qsizetype index)
{
    // An index equal to the number of rows is allowed and appends. Beyond that, checkIndex is
    // called for its error.
    if (index < 0 || index > rows_.size()) checkIndex(index, rows_.size());
    rows_.insert(index, emptyRow());
}

void Table::removeRowAtIndex(qsizetype index)
{
    checkIndex(index, rows_.size());
    rows_.removeAt(index);
}

void Table::setValue(const QVariant& value, const QString& identifier, qsizetype rowIndex)
{
    if (rowIndex < 0 || rowIndex >= rows_.size())
        rangeError(QStringLiteral("Range exception while setting a value in Table"));
    if (!columnIdentifiers_.contains(identifier))
        raise(QStringLiteral("InvalidIdentifier"),
              QStringLiteral("An invalid column identifier was used in an attempt to set a Table"));
    rows_[rowIndex].insert(identifier, value.isValid() ? value : nullMarker());
}

// The target is a position in the list before the move, and the row lands in front of the row that
// was there; the number of rows stands for the end. Moving 0 to 2 in A, B, C gives B, A, C.
bool Table::moveObjectAtIndex(qsizetype from, qsizetype to)
{
    if (from == to) return true;
    checkIndex(from, rows_.size());
    if (to < 0 || to > rows_.size()) checkIndex(to, rows_.size());
    // Copied first, since the insertion changes the list that holds the row.
    const Row row = rows_[from];
    rows_.insert(to, row);
    // Inserting at or before the old position pushes the original one place down. Moving 2 to 0 in
    // A, B, C first gives C, A, B, C, so index 3 is removed.
    rows_.removeAt(from < to ? from : from + 1);
    return true;
}

Table Table::failureTable()
{
    return Table({FailureClassString, FailureActionReportString, FailureReasonString,
                  FailureExplanationString, FailureRangeString});
}

QString Table::concatenatedFailureReasons() const
{
    QString result;
    for (const Row& row : rows_) {
        const QVariant reason = row.value(FailureReasonString);
        if (reason.isValid() && !isNullMarker(reason)) result += reason.toString();
        // Added for a row without a reason too, so that line numbers match row numbers: reasons x,
        // none and y give x, an empty line and y.
        result += u'\n';
    }
    return result;
}

void Table::encodeWithCoder(ArchiveEncoder& coder) const
{
    coder.encodeInt(ClassVersionKey, 1);
    coder.encodeObject(ColumnIdentifiersKey, QVariant(columnIdentifiers_));
    QVariantList rows;
    rows.reserve(rows_.size());
    for (const Row& row : rows_) rows.append(QVariant(row));
    coder.encodeObject(RowsArrayKey, rows);
}

void Table::registerArchiveClass(KeyedUnarchiver& unarchiver)
{
    unarchiver.registerClass(ClassName, [](ArchiveDecoder& c) { return initWithCoder(c); });
}

Table Table::initWithCoder(ArchiveDecoder& coder)
{
    QVariant columnsValue, rowsValue;
    // These track the keys really read, so that wrongType is given the right one in either layout.
    QString columnsKey = ColumnIdentifiersKey, rowsKey = RowsArrayKey;
    if (coder.containsValueForKey(ClassVersionKey)) {
        columnsValue = coder.decodeObject(ColumnIdentifiersKey);
        rowsValue = coder.decodeObject(RowsArrayKey);
    } else {
        // Without a version key the values are taken by position, so the columns must be read
        // before the rows.
        columnsKey = coder.nextUnkeyedKey();
        columnsValue = coder.decodeObject(columnsKey);
        rowsKey = coder.nextUnkeyedKey();
        rowsValue = coder.decodeObject(rowsKey);
    }

    Table table;
    QStringList columns;
    if (columnsValue.isValid()) {
        if (columnsValue.metaType().id() != QMetaType::QVariantList) coder.wrongType(columnsKey);
        for (const QVariant& c : columnsValue.toList()) {
            if (c.metaType().id() != QMetaType::QString) coder.wrongType(columnsKey);
            columns.append(c.toString());
        }
    }
    // Goes through the setter so that the null array matches the decoded columns; a missing column
    // value leaves both empty.
    table.setColumnIdentifiers(columns);
    if (rowsValue.isValid()) {
        if (rowsValue.metaType().id() != QMetaType::QVariantList) coder.wrongType(rowsKey);
        for (const QVariant& r : rowsValue.toList()) {
            if (r.metaType().id() != QMetaType::QVariantMap) coder.wrongType(rowsKey);
            // Rows are taken as stored, without filling in cells for columns they lack.
            table.rows_.append(r.toMap());
        }
    }
    return table;
}

}  // namespace qv::expr
