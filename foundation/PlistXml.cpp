#include "PlistXml.h"

#include "Exception.h"

#include <QXmlStreamReader>
#include <clocale>
#include <locale.h>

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

void checkXml(const QByteArray& xml, const PlistLimits& limits)
{
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > limits.maximumDepth)
                refuse(QStringLiteral("The property list is nested too deeply."));
            break;
        case QXmlStreamReader::EndElement: --depth; break;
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

}  // namespace

PlistTree parsePlistXml(const QByteArray& xml, const PlistLimits& limits)
{
    if (xml.size() > limits.maximumBytes) refuse(QStringLiteral("The property list is too large."));
    if (xml.isEmpty()) refuse(QStringLiteral("The property list is empty."));
    if (xml.startsWith("bplist")) refuse(QStringLiteral("Binary property lists are not read."));
    checkXml(xml, limits);
    plist_t root = nullptr;
    {
        CNumericLocale c;
        plist_from_xml(xml.constData(), static_cast<uint32_t>(xml.size()), &root);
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
    return result;
}

}  // namespace qv
