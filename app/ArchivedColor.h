#pragma once

#include "foundation/Archivable.h"

#include <QColor>
#include <memory>
#include <optional>

namespace qv {
class KeyedUnarchiver;
}

namespace qv::app {

// A colour in the platform's archived colour form ("NSColor"): written as calibrated RGB with
// its alpha; read from the RGB, white, CMYK and catalog forms (a form it cannot read is black).
class ArchivedColor : public Archivable {
public:
    explicit ArchivedColor(const QColor& color) : color_(color) {}

    static QVariant archivable(const QColor& color);
    const QColor& color() const { return color_; }
    // The colour a decoded value holds, or nothing for a value that is not a colour.
    static std::optional<QColor> colorOf(const QVariant& value);

    QString archiveClassName() const override { return QStringLiteral("NSColor"); }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    // Decoded colours are std::shared_ptr<ArchivedColor> values, which the archiver writes again.
    static void registerArchiveClass(KeyedUnarchiver& unarchiver);

private:
    QColor color_;
};

using ArchivedColorPtr = std::shared_ptr<ArchivedColor>;

}  // namespace qv::app

Q_DECLARE_METATYPE(qv::app::ArchivedColorPtr)
