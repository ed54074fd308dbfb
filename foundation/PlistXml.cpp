#include "PlistXml.h"

#include "Exception.h"

#include <QStringDecoder>
#include <QXmlStreamReader>
#include <clocale>
#include <limits>
#include <locale.h>
#include <vector>

namespace qv {

PlistTree& PlistTree::operator=(PlistTree&& other) noexcept
{
    if (this != &other) {
        if (root_) plist_free(root_);
        root_ = other.root_;
        other.root_ = nullptr;
    }
    return *this;
}

PlistTree::~PlistTree()
{
    if (root_) plist_free(root_);
}

plist_t PlistTree::release()
{
    plist_t r = root_;
    root_ = nullptr;
    return r;
}

namespace {

// libplist reads and writes reals with the C library, which follows the thread's numeric
// locale; this switches the calling thread to the C locale for the duration of one call.
class CNumericLocale {
public:
    CNumericLocale()
    {
        static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
        previous_ = uselocale(cLocale);
    }
    ~CNumericLocale() { uselocale(previous_); }

private:
    locale_t previous_;
};

[[noreturn]] void refuse(const QString& reason)
{
    raise(ExceptionName::InvalidDocFormat, reason);
}

// XML 1.0 refuses these characters even as raw text; the platform and libplist write them raw
// inside texts and read them back, so the structure check stands a blank in their place.
bool isOutsideXmlCharacters(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

void checkXml(const QByteArray& xml, const PlistLimits& limits)
{
    // Decoded here exactly as libplist reads the bytes, as UTF-8: a QString source makes the
    // reader ignore the encoding the declaration names, so no character passes the check in one
    // encoding and reaches libplist in another.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(xml);
    if (utf8.hasError()) refuse(QStringLiteral("The property list is not UTF-8 text."));
    for (QChar& c : text)
        if (isOutsideXmlCharacters(c.unicode())) c = u' ';
    QXmlStreamReader reader(text);
    int depth = 0;
    std::vector<int> keys;  // key elements so far in each open element
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limits.maximumDepth)
                refuse(QStringLiteral("The property list is nested too deeply."));
            if (!keys.empty() && reader.name() == u"key" && ++keys.back() > limits.maximumDictionaryKeys)
                refuse(QStringLiteral("The property list holds a dictionary of too many keys."));
            keys.push_back(0);
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            keys.pop_back();
            break;
        case QXmlStreamReader::DTD:
            if (reader.text().contains(u'['))
                refuse(QStringLiteral("The property list declares its own document type."));
            break;
        case QXmlStreamReader::EntityReference:
            refuse(QStringLiteral("The property list refers to an unknown entity."));
        default: break;
        }
    }
    if (reader.hasError())
        refuse(QStringLiteral("The property list is not well-formed XML: %1").arg(reader.errorString()));
}

// libplist copies texts as C strings, so a NUL byte would cut a text short. Texts travel through
// it with 0xFF, a byte no UTF-8 text holds (and the check lets none through), in the place of
// each NUL.
constexpr char NulStandIn = '\xff';

}  // namespace

PlistTree parsePlistXml(const QByteArray& xml, const PlistLimits& limits)
{
    if (xml.size() > limits.maximumBytes) refuse(QStringLiteral("The property list is too large."));
    if (xml.isEmpty()) refuse(QStringLiteral("The property list is empty."));
    if (xml.startsWith("bplist")) refuse(QStringLiteral("Binary property lists are not read."));
    checkXml(xml, limits);
    QByteArray bytes = xml;
    bytes.replace('\0', NulStandIn);
    plist_t root = nullptr;
    {
        CNumericLocale c;
        plist_from_xml(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    }
    if (!root) refuse(QStringLiteral("The text is not a property list."));
    return PlistTree(root);
}

QByteArray writePlistXml(plist_t root)
{
    char* text = nullptr;
    uint32_t length = 0;
    {
        CNumericLocale c;
        plist_to_xml(root, &text, &length);
    }
    if (!text) raiseInternalInconsistency(QStringLiteral("Writing a property list failed"));
    QByteArray result(text, static_cast<qsizetype>(length));
    plist_to_xml_free(text);
    result.replace(NulStandIn, '\0');
    return result;
}

QByteArray plistText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\0', NulStandIn);
    return bytes;
}

plist_t newStringNode(const QString& text)
{
    return plist_new_string(plistText(text).constData());
}

QString stringValue(plist_t node)
{
    uint64_t length = 0;
    const char* s = plist_get_string_ptr(node, &length);
    if (!s) return QString();
    QByteArray bytes(s, static_cast<qsizetype>(length));
    bytes.replace(NulStandIn, '\0');
    return QString::fromUtf8(bytes);
}

plist_t newIntegerNode(qint64 value)
{
    return plist_new_uint(static_cast<uint64_t>(value));
}

plist_t newUnsignedIntegerNode(quint64 value)
{
    if (value <= static_cast<quint64>(std::numeric_limits<qint64>::max())) return plist_new_uint(value);
    // libplist marks an integer as unsigned only when it reads one; its constructor cannot.
    const QByteArray xml = "<plist version=\"1.0\"><integer>" + QByteArray::number(value) + "</integer></plist>";
    plist_t node = nullptr;
    plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &node);
    if (!node) raiseInternalInconsistency(QStringLiteral("An unsigned integer could not be made"));
    return node;
}

bool isUnsignedAboveSignedRange(plist_t node)
{
    if (plist_get_node_type(node) != PLIST_UINT) return false;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    if (value <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    // libplist 2.2 keeps the sign of such a value to itself; its written form shows it.
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &text, &length);
    if (!text) return false;
    const QByteArrayView written(text, length);
    const qsizetype at = written.indexOf("<integer>");
    const bool negative = at >= 0 && at + 9 < written.size() && written[at + 9] == '-';
    plist_to_xml_free(text);
    return !negative;
}

}  // namespace qv
