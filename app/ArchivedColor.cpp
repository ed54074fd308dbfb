/*
 * Converts colours to and from their keyed-archive form. Encoding reduces a colour to RGB and
 * writes its components as ASCII text; decoding picks the component text by the stored colour
 * space and fills gaps with defaults, so incomplete input still gives a colour. An unarchiver
 * needs registerArchiveClass before it decodes colours, and colorOf then unwraps the decoded
 * value.
 */
#include "ArchivedColor.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"

#include <cmath>

namespace qv::app {

namespace {
const QString ColorSpaceKey = QStringLiteral("NSColorSpace");
const QString RGBKey = QStringLiteral("NSRGB");
const QString WhiteKey = QStringLiteral("NSWhite");
const QString CMYKKey = QStringLiteral("NSCMYK");
const QString FallbackKey = QStringLiteral("NSColor");

// These numbers are stored in archives, so they cannot be renumbered.
enum Space { CalibratedRGB = 1, DeviceRGB = 2, CalibratedWhite = 3, DeviceWhite = 4, CMYK = 5, Catalog = 6 };

// The components of the ASCII form ("0.5 0.25 1", possibly ending in a NUL), each within 0 to 1.
QList<float> components(const QByteArray& bytes)
{
    QByteArray text = bytes;
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0) text.truncate(nul);
    QList<float> values;
    for (const QByteArray& part : text.simplified().split(' ')) {
        if (part.isEmpty()) continue;
        bool ok = false;
        const double v = part.toDouble(&ok);  // locale-independent
        // A part that is not a finite number becomes 0 but keeps its place, so later components do
        // not shift: "x 2 0.5" gives 0, 1 and 0.5.
        values.append(ok && std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : 0.0f);
    }
    return values;
}

float at(const QList<float>& values, qsizetype i, float fallback)
{
    return i < values.size() ? values[i] : fallback;
}

QColor decodeColor(ArchiveDecoder& coder)
{
    switch (coder.decodeInt(ColorSpaceKey)) {
    case CalibratedRGB:
    case DeviceRGB: {
        const QList<float> c = components(coder.decodeBytes(RGBKey));
        // Missing colour components read as 0 and a missing alpha as 1, so "0.5" alone is an
        // opaque dark red.
        return QColor::fromRgbF(at(c, 0, 0), at(c, 1, 0), at(c, 2, 0), at(c, 3, 1));
    }
    case CalibratedWhite:
    case DeviceWhite: {
        const QList<float> c = components(coder.decodeBytes(WhiteKey));
        const float w = at(c, 0, 0);
        return QColor::fromRgbF(w, w, w, at(c, 1, 1));
    }
    case CMYK: {
        const QList<float> c = components(coder.decodeBytes(CMYKKey));
        return QColor::fromCmykF(at(c, 0, 0), at(c, 1, 0), at(c, 2, 0), at(c, 3, 0), at(c, 4, 1));
    }
    // A catalog colour carries a nested colour object, which is used in its place.
    case Catalog: return ArchivedColor::colorOf(coder.decodeObject(FallbackKey)).value_or(QColor(Qt::black));
    default: return QColor(Qt::black);
    }
}
}  // namespace

QVariant ArchivedColor::archivable(const QColor& color)
{
    return archivableVariant(std::make_shared<ArchivedColor>(color));
}

std::optional<QColor> ArchivedColor::colorOf(const QVariant& value)
{
    // Without this test a value of another type would look like a null colour pointer.
    if (value.metaType() != QMetaType::fromType<ArchivedColorPtr>()) return std::nullopt;
    const ArchivedColorPtr color = value.value<ArchivedColorPtr>();
    if (!color) return std::nullopt;
    return color->color();
}

void ArchivedColor::encodeWithCoder(ArchiveEncoder& coder) const
{
    const QColor rgb = color_.toRgb();
    QByteArray text;
    for (const float c : {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()}) {
        if (!text.isEmpty()) text += ' ';
        // Nine significant digits bring a float back unchanged.
        text += QByteArray::number(static_cast<double>(c), 'g', 9);
    }
    // components() cuts this NUL off again when reading.
    text += '\0';
    coder.encodeInt(ColorSpaceKey, CalibratedRGB);
    coder.encodeBytes(RGBKey, text);
}

void ArchivedColor::registerArchiveClass(KeyedUnarchiver& unarchiver)
{
    unarchiver.registerClass(QStringLiteral("NSColor"),
                             [](ArchiveDecoder& c) { return std::make_shared<ArchivedColor>(decodeColor(c)); });
}

}  // namespace qv::app
