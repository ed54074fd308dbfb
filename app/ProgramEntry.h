#pragma once

#include <functional>

namespace qv::app {

// The libraries the program starts before its event loop and shuts down after it.
struct ProgramLibraries {
    std::function<void()> startDataLayer;
    std::function<void()> startTALib;
    std::function<void()> shutdownTALib;
    std::function<void()> shutdownDataLayer;

    // The FIDAL data layer's and the TA library's own start and stop.
    static ProgramLibraries standard();
};

// The program's entry: the FIDAL data layer, then the TA library start, the event loop runs,
// then the TA library and the data layer shut down, and the loop's result is the program's exit
// status. The answers of the library calls are not examined here (the TA library logs its own
// failures).
int runProgramEntry(const std::function<int()>& eventLoop,
                    const ProgramLibraries& libraries = ProgramLibraries::standard());

// Where the FIDAL data layer starts and stops: FD_Initialize with a parameter block of two 32-bit
// words, both zero, and FD_Shutdown, once the layer is there; until then there is nothing to do.
void startFIDALDataLayer();
void shutdownFIDALDataLayer();

}  // namespace qv::app
