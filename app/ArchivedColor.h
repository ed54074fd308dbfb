#pragma once

#include "foundation/Archivable.h"

#include <QColor>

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

    QString archiveClassName() const override { return QStringLiteral("NSColor"); }
    void encodeWithCoder(ArchiveEncoder& coder) const override;
    // Decoded colours are QColor values.
    static void registerArchiveClass(KeyedUnarchiver& unarchiver);

private:
    QColor color_;
};

}  // namespace qv::app
