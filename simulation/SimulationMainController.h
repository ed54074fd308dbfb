#pragma once

#include <QString>
#include <memory>

namespace qv::sim {

class SimulationController;

// The side of a document that a simulation controller reports to. The controller calls every
// operation on the main thread; the names are those the document implements. A controller that
// outlives its document (closed during a run) calls nothing more: it watches the lifetime token.
class SimulationMainController {
public:
    virtual ~SimulationMainController() = default;

    // A percentage from 0 to 100: the download's, then 0 when the analysis starts, then its own.
    virtual void setSimulationProgress(double percent) = 0;
    // "Retrieving data..." when a run starts, "Running simulation..." when the analysis starts.
    virtual void setProgressIndictorTextField(const QString& text) = 0;
    virtual void resetProgressIndicatorViews() = 0;
    // The document shows an alert sheet; the reason is shown as it stands.
    virtual void reportErrorToUserWithTitle(const QString& title, const QString& reason) = 0;
    // Every run ends with exactly one of these two.
    virtual void simulationControllerDidStopPrematurely(SimulationController* controller) = 0;
    virtual void simulationControllerDidFinishSimulating(SimulationController* controller) = 0;

    // Expires when the document is destroyed.
    std::weak_ptr<const void> lifetimeToken() const { return lifetime_; }

protected:
    SimulationMainController() = default;
    // A copy is another document with a lifetime of its own.
    SimulationMainController(const SimulationMainController&) {}
    SimulationMainController& operator=(const SimulationMainController&) { return *this; }

private:
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

}  // namespace qv::sim
