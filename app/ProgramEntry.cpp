/*
 * Brackets the event loop between the start and the stop of two libraries, which arrive as four
 * callables, so a caller can pass its own in place of the standard set.
 */
#include "ProgramEntry.h"

#include "expressions/indicators/TALibStartup.h"
#include "foundation/Log.h"
#include "platform/fidal/fidal.h"

namespace qv::app {

void startFIDALDataLayer()
{
    const FD_InitializeParam parameters{0, 0};
    if (const FD_RetCode code = FD_Initialize(&parameters); code != FD_SUCCESS)
        Log::write(QStringLiteral("FD_Initialize failed with return code %1.").arg(code));
}

void shutdownFIDALDataLayer()
{
    if (const FD_RetCode code = FD_Shutdown(); code != FD_SUCCESS)
        Log::write(QStringLiteral("FD_Shutdown failed with return code %1.").arg(code));
}

ProgramLibraries ProgramLibraries::standard()
{
    return {startFIDALDataLayer, [] { expr::startTALib(); }, [] { expr::shutdownTALib(); }, shutdownFIDALDataLayer};
}

int runProgramEntry(const std::function<int()>& eventLoop, const ProgramLibraries& libraries)
{
    libraries.startDataLayer();
    libraries.startTALib();
    // The result is held until both libraries are down, which happens in reverse order of their
    // start.
    const int result = eventLoop();
    libraries.shutdownTALib();
    libraries.shutdownDataLayer();
    return result;
}

}  // namespace qv::app
