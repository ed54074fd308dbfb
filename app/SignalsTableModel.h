#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace qv::app {

class SignalsWindowController;

// The signals table as the window's table view reads it: a column per identifier of the
// analyzer's table, values through the controller's data source.
class SignalsTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SignalsTableModel(const SignalsWindowController& controller, QObject* parent = nullptr);

    // Identifiers and titles of the columns, in the order they are first shown.
    static const QStringList& columnIdentifiers();
    static QString columnTitle(const QString& identifier);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // After the controller's table has changed.
    void reload();

private:
    const SignalsWindowController& controller_;
};

}  // namespace qv::app
