/*
 * Builds the exception texts once, at construction, and gives callers single functions to throw
 * through.
 */
#include "Exception.h"

namespace qv {

// what_ is built from the members, not from the parameters, which have been moved from by then;
// this relies on what_ being declared last.
Exception::Exception(QString name, QString reason)
    : name_(std::move(name)), reason_(std::move(reason)),
      what_((name_ + QStringLiteral(": ") + reason_).toUtf8())
{
}

const char* Exception::what() const noexcept
{
    return what_.constData();
}

namespace {
QString inconsistencyReason(const QString& text, const char* operation, const char* file, int line)
{
    // All five values go into one arg() call, which substitutes in a single pass, so a "%1" inside
    // the text stays as it is.
    return QStringLiteral("%1 %2 (in %3, %4:%5)")
        .arg(InternalInconsistency::Sentence, text, QString::fromUtf8(operation),
             QString::fromUtf8(file), QString::number(line));
}
}  // namespace

InternalInconsistency::InternalInconsistency(const QString& text, const char* operation,
                                             const char* file, int line)
    : Exception(Name, inconsistencyReason(text, operation, file, line)), text_(text),
      operation_(QString::fromUtf8(operation)), file_(QString::fromUtf8(file)), line_(line)
{
}

void raise(const QString& name, const QString& reason)
{
    throw Exception(name, reason);
}

void raiseInternalInconsistency(const QString& text, SourceLocation where)
{
    throw InternalInconsistency(text, where.function, where.file, where.line);
}

}  // namespace qv
