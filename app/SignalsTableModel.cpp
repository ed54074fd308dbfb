/*
 * Adapts the controller's signals table to Qt's model interface without keeping a copy. Column
 * numbers are turned into identifiers through one fixed list, and cell values are fetched from the
 * controller at each request. When the controller's table changes, reload must run so that
 * attached views ask again.
 */
#include "SignalsTableModel.h"

#include "SignalsWindowController.h"

namespace qv::app {

SignalsTableModel::SignalsTableModel(const SignalsWindowController& controller, QObject* parent)
    : QAbstractTableModel(parent), controller_(controller)
{
}

const QStringList& SignalsTableModel::columnIdentifiers()
{
    static const QStringList identifiers{QStringLiteral("stock"), QStringLiteral("strategy"),
                                         QStringLiteral("lastTradingDate"), QStringLiteral("signal")};
    return identifiers;
}

QString SignalsTableModel::columnTitle(const QString& identifier)
{
    if (identifier == u"stock") return QStringLiteral("Stock");
    if (identifier == u"strategy") return QStringLiteral("Strategy");
    if (identifier == u"lastTradingDate") return QStringLiteral("Last Trading Date");
    if (identifier == u"signal") return QStringLiteral("Signal for the Next Trading Day");
    return identifier;
}

int SignalsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : controller_.numberOfRowsInTableView();
}

int SignalsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columnIdentifiers().size());
}

QVariant SignalsTableModel::data(const QModelIndex& index, int role) const
{
    // Only the column is checked here, as it indexes the identifier list; the controller checks
    // the row.
    if (!index.isValid() || index.column() >= columnIdentifiers().size()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return controller_.objectValueForTableColumn(columnIdentifiers()[index.column()], index.row());
    return {};
}

QVariant SignalsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnIdentifiers().size()) return {};
    if (role == Qt::DisplayRole) return columnTitle(columnIdentifiers()[section]);
    // The untranslated identifier, which SignalsWindow reads to report the column order.
    if (role == Qt::UserRole) return columnIdentifiers()[section];
    return {};
}

void SignalsTableModel::reload()
{
    // The new table may differ in any row, so the whole model is reset, which also clears the
    // views' selections.
    beginResetModel();
    endResetModel();
}

}  // namespace qv::app
