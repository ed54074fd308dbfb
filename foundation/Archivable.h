#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <type_traits>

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

// Values of further types that collections may hold and the archiver writes as the objects they
// stand for: a type deriving from Archivable held by value, or a std::shared_ptr to one. The
// unarchiver registers the type of every class decoder that returns such a value, so whatever it
// reads can be written again.
using ArchivableAccess = ArchivablePtr (*)(const QVariant& value);
void registerArchivableType(QMetaType type, ArchivableAccess access);
// The object a value stands for, or nothing for a value of no registered type.
ArchivablePtr archivableInVariant(const QVariant& value);

namespace detail {
template <class T> struct SharedElement {
    using type = void;
};
template <class U> struct SharedElement<std::shared_ptr<U>> {
    using type = std::remove_const_t<U>;
};
}  // namespace detail

template <class T> void registerArchivableType()
{
    using Element = typename detail::SharedElement<T>::type;
    if constexpr (!std::is_void_v<Element>) {
        static_assert(std::is_base_of_v<Archivable, Element>, "not an archivable object");
        registerArchivableType(QMetaType::fromType<T>(),
                               [](const QVariant& v) -> ArchivablePtr { return v.value<T>(); });
    } else {
        static_assert(std::is_base_of_v<Archivable, T>, "not an archivable value");
        registerArchivableType(QMetaType::fromType<T>(), [](const QVariant& v) -> ArchivablePtr {
            // The object lives inside the value; the pointer keeps a copy of the value alive.
            auto holder = std::make_shared<const QVariant>(v);
            return ArchivablePtr(holder, static_cast<const T*>(holder->constData()));
        });
    }
}

// A text as an archived value: a null string is nil, any other string (the empty one included)
// a string object.
inline QVariant archivedText(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text);
}

}  // namespace qv

Q_DECLARE_METATYPE(qv::ArchivablePtr)
