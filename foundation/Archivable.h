#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace qv {

class ArchiveEncoder;

// An object that writes itself into a keyed archive under a class name of its own.
class Archivable {
public:
    virtual ~Archivable() = default;
    virtual QString archiveClassName() const = 0;
    // The class and its ancestors, most specific first, as the archive's class record lists them.
    virtual QStringList archiveClassChain() const
    {
        return {archiveClassName(), QStringLiteral("NSObject")};
    }
    virtual void encodeWithCoder(ArchiveEncoder& coder) const = 0;
};

using ArchivablePtr = std::shared_ptr<const Archivable>;

// The null marker: the value that stands for an absent value inside collections (written to
// archives as an NSNull object). An invalid QVariant stands for nil.
QVariant nullMarker();
bool isNullMarker(const QVariant& value);

// Wraps an object for use inside archived collections; objects wrapped from the same pointer
// are written once and read back as one shared object.
QVariant archivableVariant(ArchivablePtr object);

// A text as an archived value: a null string is nil, any other string (the empty one included)
// a string object.
inline QVariant archivedText(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

}  // namespace qv

Q_DECLARE_METATYPE(qv::ArchivablePtr)
