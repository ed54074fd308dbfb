/*
 * Turns an exception of any type into one line of text by rethrowing it and catching it by type.
 */
#include "ExceptionLog.h"

#include "Exception.h"
#include "Log.h"

namespace qv {

QString exceptionLogLine(const std::exception_ptr& exception)
{
    // Exception derives from std::exception, so its handler must come first; a null pointer throws
    // nothing and reaches the fixed line.
    try {
        if (exception) std::rethrow_exception(exception);
    } catch (const Exception& e) {
        return e.name() + QStringLiteral(": ") + e.reason();
    } catch (const std::exception& e) {
        return QStringLiteral("std::exception: ") + QString::fromUtf8(e.what());
    } catch (...) {
    }
    return QStringLiteral("UnknownException: something that is not an exception was thrown.");
}

void logCurrentException()
{
    Log::write(exceptionLogLine(std::current_exception()));
}

}  // namespace qv
