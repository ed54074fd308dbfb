#pragma once

#include "ControllerTableView.h"

#include <functional>

namespace qv::app {

// A table that deletes its selected rows with the Delete key (no modifier held): it removes the
// objects at the selected indexes through the array controller its content comes from, and beeps
// when no row is selected.
class SignalsTableView : public ControllerTableView {
    Q_OBJECT
public:
    explicit SignalsTableView(QWidget* parent = nullptr);
    // Removes the objects at the given rows from the bound controller.
    std::function<void()> removeSelectedObjects;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qv::app
