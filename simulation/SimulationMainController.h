#pragma once

#include <QString>

namespace qv::sim {

class SimulationController;

// The side of a document that a simulation controller reports to. The controller calls every
// operation on the main thread; the names are those the document implements.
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
};

}  // namespace qv::sim
