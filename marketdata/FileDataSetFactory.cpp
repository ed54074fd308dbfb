/*
 * Turns a ticker into the path of a local price file and that file's bytes into bars.
 * URLForStartDate builds the address from the folder and fileNameForTicker; addData decodes the
 * bytes, reads them line by line and hands over the collected bars in one step. A line that gives
 * no bar is skipped but remembered, and parseAnswer gets that flag with the set for the final
 * result.
 */
#include "FileDataSetFactory.h"

#include "DataSourceClass.h"
#include "foundation/Folders.h"
#include "foundation/Scanner.h"
#include "foundation/UserDefaults.h"

#include <QDir>

namespace qv::marketdata {

namespace {

// A line ends at a line end or any other control character but the tab, which separates fields.
bool endsLine(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\t');
}

bool betweenLines(QChar c)
{
    // Takes in blanks as well as line ends, so empty lines and the second half of a CR LF pair
    // never count as failed lines.
    return c.isSpace() || c.category() == QChar::Other_Control;
}

}  // namespace

QString FileDataSetFactory::defaultRootDirectoryPath()
{
    return Folders::applicationSupportFolder() + QStringLiteral("/CSV Data");
}

FileDataSetFactory::FileDataSetFactory()
    : FileDataSetFactory(UserDefaults::standardUserDefaults().stringForKey(FileDataSetFactoryRootDirectoryKey))
{
    // The delegated constructor has already stored the user default, so this test also covers a
    // setting that is present but empty.
    if (rootDirectoryPath_.isEmpty()) rootDirectoryPath_ = defaultRootDirectoryPath();
}

FileDataSetFactory::FileDataSetFactory(QString rootDirectoryPath) : rootDirectoryPath_(std::move(rootDirectoryPath)) {}

std::shared_ptr<FileDataSetFactory> FileDataSetFactory::initWithRootDirectoryPath(const QString& rootDirectoryPath)
{
    return std::make_shared<FileDataSetFactory>(rootDirectoryPath);
}

const DataSourceClass& FileDataSetFactory::dataSourceClass()
{
    static const AdjustingDataSourceClass<FileDataSetFactory> cls(QStringLiteral("FileDataSetFactory"));
    return cls;
}

// For brk.b with split adjustment only, the name is BRK.B__SPLITADJ__DIVUNADJ.csv.
QString FileDataSetFactory::fileNameForTicker(const QString& ticker) const
{
    return ticker.toUpper() + (adjustsForSplits() ? QStringLiteral("__SPLITADJ") : QStringLiteral("__SPLITUNADJ"))
        + (adjustsForDividends() ? QStringLiteral("__DIVADJ") : QStringLiteral("__DIVUNADJ")) + QStringLiteral(".csv");
}

std::optional<QUrl> FileDataSetFactory::URLForStartDate(const DateBound&, const DateBound&, const Stock& stock,
                                                        QString& failureReason)
{
    const QString ticker = stock.tickerString();
    // QDir::filePath returns an absolute name as it is, without the folder, so a leading slash has
    // to be caught before the path is built.
    if (ticker.contains(QLatin1Char('/')) || ticker.contains(QStringLiteral("..")) || ticker.contains(QChar(0))) {
        failureReason = notRetrievedText(ticker);
        return std::nullopt;
    }
    return QUrl::fromLocalFile(QDir(rootDirectoryPath_).filePath(fileNameForTicker(ticker)));
}

bool FileDataSetFactory::addData(const QByteArray& data, PriceDataSet& set, const DateBound& startDate,
                                 const DateBound& endDate, const Stock&)
{
    const std::optional<QString> decoded = decodeReply(data);
    if (!decoded) return parseAnswer(set, true);
    const QString& text = *decoded;

    const CharacterSet separators = CharacterSet::whitespace().united(CharacterSet::fromCharacters(QStringLiteral(",\r")));
    // The date ends at its comma; in a file separated by tabs, at its tab.
    const CharacterSet dateEnds = CharacterSet::fromCharacters(QStringLiteral(",\t"));
    const QTimeZone zone = defaultTimeZone();
    bool lineFailed = false;
    std::vector<PriceDataEntry> bars;
    qsizetype i = 0;
    for (;;) {
        while (i < text.size() && betweenLines(text[i])) ++i;
        const qsizetype from = i;
        while (i < text.size() && !endsLine(text[i])) ++i;
        // Only the end of the text gives an empty line here, since the first loop skips every
        // character that endsLine accepts.
        if (i == from) break;

        Scanner scanner(text.mid(from, i - from));
        scanner.setCharactersToBeSkipped(separators);
        QString dateField;
        CalendarDate date;
        double open = 0, high = 0, low = 0, close = 0;
        int64_t volume = 0;
        // The tests run left to right and stop at the first miss, so the date is checked before
        // any number is read. Both bounds are inclusive and a null bound leaves its side open; a
        // day outside them sets lineFailed too. Text after the volume is ignored.
        const bool bar = scanner.scanUpToCharactersFromSet(dateEnds, &dateField)
            && (date = dateFromFreeFormText(dateField, zone)).isValid() && !(startDate && date < *startDate)
            && !(endDate && *endDate < date) && scanner.scanDouble(&open) && scanner.scanDouble(&high)
            && scanner.scanDouble(&low) && scanner.scanDouble(&close) && scanner.scanLongLong(&volume);
        if (!bar) {
            lineFailed = true;
            continue;
        }
        bars.emplace_back(date, static_cast<float>(open), static_cast<float>(high), static_cast<float>(low),
                          static_cast<float>(close), volumeFromDouble(static_cast<double>(volume)));
    }
    appendInDateOrder(set, std::move(bars));
    return parseAnswer(set, lineFailed);
}

}  // namespace qv::marketdata
