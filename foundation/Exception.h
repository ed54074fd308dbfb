#pragma once

#include <QString>
#include <exception>

namespace qv {

// The system's one exception type: a name (such as "DivideByZeroError") and a reason meant for
// the user or the log. Reasons are plain text and are never used as format strings.
class Exception : public std::exception {
public:
    Exception(QString name, QString reason);
    const QString& name() const noexcept { return name_; }
    const QString& reason() const noexcept { return reason_; }
    const char* what() const noexcept override;

private:
    QString name_;
    QString reason_;
    QByteArray what_;
};

// Raised when an internal invariant is broken: carries the fixed sentence, the operation, the
// source file and the line on top of the text that names what went wrong.
class InternalInconsistency : public Exception {
public:
    InternalInconsistency(const QString& text, const char* operation, const char* file, int line);
    const QString& text() const noexcept { return text_; }
    const QString& operation() const noexcept { return operation_; }
    const QString& file() const noexcept { return file_; }
    int line() const noexcept { return line_; }

    static inline const QString Name = QStringLiteral("NSInternalInconsistencyException");
    static inline const QString Sentence = QStringLiteral("An internal inconsistency was detected.");

private:
    QString text_;
    QString operation_;
    QString file_;
    int line_;
};

// Where a call was written: the compiler fills the defaults at the call site (std::source_location
// is not available to every compiler the fuzz builds use).
struct SourceLocation {
    const char* function = "";
    const char* file = "";
    int line = 0;
    static constexpr SourceLocation current(const char* function = __builtin_FUNCTION(),
                                            const char* file = __builtin_FILE(), int line = __builtin_LINE())
    {
        return {function, file, line};
    }
};

[[noreturn]] void raise(const QString& name, const QString& reason);
[[noreturn]] void raiseInternalInconsistency(const QString& text,
                                             SourceLocation where = SourceLocation::current());

namespace ExceptionName {
inline const QString Range = QStringLiteral("NSRangeException");
inline const QString InvalidArgument = QStringLiteral("NSInvalidArgumentException");
inline const QString InvalidUnarchiveOperation = QStringLiteral("NSInvalidUnarchiveOperationException");
inline const QString InvalidDocFormat = QStringLiteral("InvalidDocFormat");
}  // namespace ExceptionName

}  // namespace qv

// Asserts an internal invariant; on failure raises qv::InternalInconsistency with the text.
#define QV_ASSERT(condition, text)                                                            \
    do {                                                                                      \
        if (!(condition)) ::qv::raiseInternalInconsistency((text));                           \
    } while (false)
