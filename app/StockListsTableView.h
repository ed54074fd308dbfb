#pragma once

#include "ControllerTableView.h"

#include <functional>

namespace qv::app {

// The document's stock-lists table: Delete removes the selected stock lists while the table has
// rows.
class StockListsTableView : public ControllerTableView {
    Q_OBJECT
public:
    using ControllerTableView::ControllerTableView;
    std::function<void()> removeStockList;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qv::app
