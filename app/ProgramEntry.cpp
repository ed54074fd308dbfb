#include "ProgramEntry.h"

#include "expressions/indicators/TALibStartup.h"

namespace qv::app {

void startFIDALDataLayer()
{
    // FD_Initialize({0, 0}) goes here when the FIDAL layer is built.
}

void shutdownFIDALDataLayer()
{
    // FD_Shutdown() goes here when the FIDAL layer is built.
}

ProgramLibraries ProgramLibraries::standard()
{
    return {startFIDALDataLayer, [] { expr::startTALib(); }, [] { expr::shutdownTALib(); }, shutdownFIDALDataLayer};
}

int runProgramEntry(const std::function<int()>& eventLoop, const ProgramLibraries& libraries)
{
    libraries.startDataLayer();
    libraries.startTALib();
    const int result = eventLoop();
    libraries.shutdownTALib();
    libraries.shutdownDataLayer();
    return result;
}

}  // namespace qv::app
