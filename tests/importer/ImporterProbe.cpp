/*
 * Runs the importer on a block of bytes and compares its answer with what the application's own
 * reader finds in the same bytes. The bytes go into a file in memory, whose path the importer is
 * given together with a dictionary that already holds two attributes. What is left in the
 * dictionary is checked first, then the application's view, and the first rule that is broken ends
 * up in the result's violation. The input file is shared by all calls, so they must not overlap.
 */
#include "ImporterProbe.h"

#include "ImporterPlugin.h"

#include "foundation/Exception.h"
#include "foundation/KeyedUnarchiver.h"

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace qv::test {

namespace {

// One file in memory per process, rewritten for every input.
const std::string& inputPath(std::string_view data)
{
    static const int fd = ::memfd_create("importer-input", MFD_CLOEXEC);
    // Gives the unnamed memory file a path that can be opened from within this process.
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    // Emptying the file first matters when a 10-byte input follows one of 100 bytes: the old 90
    // would otherwise remain at its end. Writing at offset 0 does not depend on the file position,
    // and a short write counts as a failure.
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data.data(), data.size(), 0) != static_cast<ssize_t>(data.size())) {
        std::perror("cannot write the importer's input file");
        std::abort();
    }
    return path;
}

const char* const sentinelKey = "kMDItemTitle";

// What the application's own reader makes of the archive: whether it opens, whether its top
// level has the key, and the text where it decodes a dictionary with one.
struct ApplicationView {
    bool opens = false;
    bool hasKey = false;
    std::optional<QString> text;
};

// An exception keeps what was found up to then. If the constructor throws, opens stays false; if
// decoding the map throws, opens and hasKey stand and text is empty.
ApplicationView applicationView(std::string_view data)
{
    ApplicationView view;
    try {
        KeyedUnarchiver unarchiver(QByteArray(data.data(), static_cast<qsizetype>(data.size())));
        view.opens = true;
        view.hasKey = unarchiver.topLevel().containsValueForKey(QStringLiteral("MetaDataKey"));
        const std::optional<QVariantMap> summary = unarchiver.topLevel().decodeMap(QStringLiteral("MetaDataKey"));
        if (summary) {
            const QVariant text = summary->value(QStringLiteral("textContent"));
            // The type is checked first because toString() would also turn a number into text.
            if (text.metaType().id() == QMetaType::QString) view.text = text.toString();
        }
    } catch (const Exception&) {
    }
    return view;
}

}  // namespace

ImporterCheck checkImporterOnData(void* importer, std::string_view data)
{
    ImporterCheck check;
    Attributes attributes;
    // A text set beforehand shows whether a false answer left it alone, which an empty dictionary
    // could not show for a removal.
    attributes.set(kMDItemTextContent, {"before"});
    attributes.set(sentinelKey, {"title", "kept"});

    check.answeredTrue = interfaceTable(importer)->ImporterImportData(importer, attributes.get(),
                                                                      "application/x-quorvane-document",
                                                                      inputPath(data).c_str());
    const auto text = attributes.texts(kMDItemTextContent);
    // The count catches an attribute that was added or removed, and the sentinel one that was
    // overwritten.
    if (attributes.count() != 2 || attributes.texts(sentinelKey) != std::vector<std::string>{"title", "kept"}) {
        check.violation = "the importer changed attributes other than the text content";
        return check;
    }
    if (!check.answeredTrue) {
        if (text != std::vector<std::string>{"before"})
            check.violation = "the importer answered false but changed the text content";
        return check;
    }
    if (!text || text->size() != 1) {
        check.violation = "the importer answered true without setting exactly one text";
        return check;
    }
    // Looked at after a true answer only: refusing an archive that the application can open is no
    // violation.
    const ApplicationView view = applicationView(data);
    // Goes from the broadest condition to the narrowest. Where the application decodes no text,
    // the importer's text is accepted without a comparison.
    if (!view.opens) check.violation = "the importer answered true for data the application does not open";
    else if (!view.hasKey) check.violation = "the importer answered true for an archive without \"MetaDataKey\"";
    else if (view.text && view.text->toStdString() != text->front())
        check.violation = "the importer's text differs from the application's: \"" + text->front() + "\"";
    return check;
}

}  // namespace qv::test
