/*
 * Starts and stops the TA library for the whole process and turns its return codes into log text.
 * Both entry points pass each library call through one check that logs a failure and yields a
 * bool.
 */
#include "TALibStartup.h"

#include "foundation/Log.h"

#include <quorvane/talib.h>

namespace qv::expr {

namespace {

// The unstable period every function gets at start, and the identifier that names all functions.
constexpr unsigned StartUnstablePeriod = 20;
constexpr TA_FuncUnstId AllFunctions = TA_FUNC_UNST_ALL;
#if !defined(QUORVANE_SYSTEM_TALIB)
static_assert(AllFunctions == 23);
#endif

bool succeeded(TA_RetCode code, const char* call)
{
    if (code == TA_SUCCESS) return true;
    Log::write(QStringLiteral("%1 failed: %2").arg(QString::fromLatin1(call), NSStringFromTAReturnCode(code)));
    return false;
}

}  // namespace

QString NSStringFromTAReturnCode(int returnCode)
{
    TA_RetCodeInfo info{};
    TA_SetRetCodeInfo(static_cast<TA_RetCode>(returnCode), &info);
    // The three texts go in with one arg call, so a percent sign inside a library text is not
    // taken for a placeholder.
    return QStringLiteral("TA-Lib Error %1(%2): %3")
        .arg(QString::number(returnCode), QString::fromLatin1(info.enumStr ? info.enumStr : ""),
             QString::fromLatin1(info.infoStr ? info.infoStr : ""));
}

bool startTALib()
{
    // Both results are stored before they are combined: a failed initialization does not skip the
    // second call, and each failure gets its own log line.
    const bool initialized = succeeded(TA_Initialize(), "TA_Initialize");
    const bool unstable = succeeded(TA_SetUnstablePeriod(AllFunctions, StartUnstablePeriod), "TA_SetUnstablePeriod");
    return initialized && unstable;
}

bool shutdownTALib()
{
    return succeeded(TA_Shutdown(), "TA_Shutdown");
}

}  // namespace qv::expr
