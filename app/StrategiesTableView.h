#pragma once

#include "ControllerTableView.h"

#include <functional>

namespace qv::app {

// The document's strategies table: Delete removes the selected strategies and Return edits the
// selected one, while the table has rows; any modifier keys are ignored.
class StrategiesTableView : public ControllerTableView {
    Q_OBJECT
public:
    using ControllerTableView::ControllerTableView;
    std::function<void()> removeStrategies;
    std::function<void()> editStrategy;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qv::app
