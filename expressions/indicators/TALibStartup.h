#pragma once

#include <QString>

namespace qv::expr {

// The TA library's part of program start: TA_Initialize, then an unstable period of 20 days for
// every function (identifier 23, all functions as TA-Lib 0.4 numbers them). A call that fails is
// logged with the library's return code; answers whether both succeeded. Call it once before any
// indicator is evaluated, and shutdownTALib after the last evaluation.
bool startTALib();
// TA_Shutdown; a failure is logged. Answers whether it succeeded.
bool shutdownTALib();

// "TA-Lib Error CODE(NAME): DESCRIPTION", from the library's own texts for the code.
QString NSStringFromTAReturnCode(int returnCode);

}  // namespace qv::expr
