#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace qv::fuzz {

// Once per process: a core application, a fixed default time zone, and HOME, the XDG folders and
// the user defaults in a private temporary folder, so a fuzz run never touches the user's files.
void initialize();

// The private temporary folder initialize() made.
QString temporaryHome();

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

}  // namespace qv::fuzz
