#pragma once

#include <QString>
#include <exception>

namespace qv {

// The log line of an exception: "NAME: REASON" for the system's own exceptions, "std::exception:
// WHAT" for other standard ones, and a fixed line for anything thrown that is no exception.
QString exceptionLogLine(const std::exception_ptr& exception);

// Writes the log line of the exception being handled; call it only inside a catch block.
void logCurrentException();

}  // namespace qv
