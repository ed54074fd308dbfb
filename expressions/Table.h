#pragma once

#include "foundation/Archivable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace qv {
class ArchiveDecoder;
class KeyedUnarchiver;
}

namespace qv::expr {

// A list of rows with named columns. A row maps every column identifier to a value; an empty
// cell holds the null marker, which reads back as nil (an invalid QVariant).
class Table : public Archivable {
public:
    using Row = QVariantMap;

    Table() = default;
    explicit Table(const QStringList& columnIdentifiers);
    static Table tableWithColumnIdentifiers(const QStringList& columnIdentifiers)
    {
        return Table(columnIdentifiers);
    }

    const QStringList& columnIdentifiers() const { return columnIdentifiers_; }
    // Existing rows are left as they are.
    void setColumnIdentifiers(const QStringList& identifiers);

    QList<Row>& rowsArray() { return rows_; }
    const QList<Row>& rowsArray() const { return rows_; }
    void setRowsArray(const QList<Row>& rows) { rows_ = rows; }

    qsizetype numberOfRows() const { return rows_.size(); }
    void addRow();
    // Appends an empty row and fills the columns the dictionary has; other keys are dropped.
    void addRowWithDictionary(const QVariantMap& dictionary);
    void setRowAtIndex(qsizetype index, const QVariantMap& dictionary);
    Row& rowAtIndex(qsizetype index);
    const Row& rowAtIndex(qsizetype index) const;
    // nil for an empty cell.
    QVariant valueForColumnIdentifier(const QString& identifier, qsizetype rowIndex) const;
    void insertRowAtIndex(qsizetype index);
    void removeRowAtIndex(qsizetype index);
    void setValue(const QVariant& value, const QString& identifier, qsizetype rowIndex);
    // Moves the row at from so that it ends before the row now at to; answers true.
    bool moveObjectAtIndex(qsizetype from, qsizetype to);

    bool operator==(const Table& other) const
    {
        return columnIdentifiers_ == other.columnIdentifiers_ && rows_ == other.rows_;
    }

    // Failure tables.
    static Table failureTable();
    // Each row's reason followed by a line feed.
    QString concatenatedFailureReasons() const;

    static inline const QString ClassName = QStringLiteral("Table");
    QString archiveClassName() const override { return ClassName; }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    static Table initWithCoder(ArchiveDecoder& coder);
    // Lets the unarchiver make tables (as Table values).
    static void registerArchiveClass(KeyedUnarchiver& unarchiver);

private:
    Row emptyRow() const;
    void checkIndex(qsizetype index, qsizetype limit) const;

    QStringList columnIdentifiers_;
    QList<QVariant> nullArray_;
    QList<Row> rows_;
};

// Column identifiers of failure tables; each text equals its name.
inline const QString FailureClassString = QStringLiteral("FailureClassString");
inline const QString FailureActionReportString = QStringLiteral("FailureActionReportString");
inline const QString FailureReasonString = QStringLiteral("FailureReasonString");
inline const QString FailureExplanationString = QStringLiteral("FailureExplanationString");
inline const QString FailureRangeString = QStringLiteral("FailureRangeString");

}  // namespace qv::expr

Q_DECLARE_METATYPE(qv::expr::Table)
