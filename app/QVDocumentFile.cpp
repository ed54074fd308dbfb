// The document file: one keyed archive in XML property-list form, and the summary text every
// file carries for the desktop search.
#include "DocumentArchive.h"
#include "QVDocument.h"

#include "foundation/Exception.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qv::app {

namespace {
// Turns the document into one keyed archive and back, both directions sharing the keys below, so
// changing a key's text cuts off the values already stored under it. Reading decodes the whole
// archive into a FileContents first and hands it to the document's setters only when everything
// decoded, so a bad file changes nothing. Writing lets the charts controller collect what its
// views show, encodes in memory, and only then opens the target. Any archive other than version 1
// is read in the layout that is written now.
const QString DocumentVersion = QStringLiteral("DocumentVersion");
const QString MetaDataKey = QStringLiteral("MetaDataKey");
const QString TextContent = QStringLiteral("textContent");
const QString StrategyDescriptorsKey = QStringLiteral("StrategyDescriptorsKey");
// This key and the next are read from version 1 files only; the strategies are now written as one
// array under StrategyDescriptorsKey.
const QString StrategiesNamesKey = QStringLiteral("StrategiesNamesKey");
const QString StrategiesDictKey = QStringLiteral("StrategiesDictKey");
const QString StockListsKey = QStringLiteral("StockListsKey");
const QString TradingSpecsKey = QStringLiteral("TradingSpecsKey");
const QString StartDateKey = QStringLiteral("StartDateKey");
const QString FinishingDateKey = QStringLiteral("FinishingDateKey");
const QString InitialInvestmentKey = QStringLiteral("InitialInvestmentKey");
const QString ChartsWindowControllerKey = QStringLiteral("ChartsWindowControllerKey");

// The exception ends in loadKeyedQVDocumentData, which turns it into a false result.
[[noreturn]] void invalidFormat()
{
    raise(ExceptionName::InvalidDocFormat, QString());
}

// The type comparison is exact: a pointer to a base or derived class is refused too. Callers use
// the result without a null check, so this relies on wrongType not returning.
template <class T> std::shared_ptr<T> objectOfType(const QVariant& value, ArchiveDecoder& coder, const QString& key)
{
    if (value.metaType() != QMetaType::fromType<std::shared_ptr<T>>()) coder.wrongType(key);
    std::shared_ptr<T> object = value.value<std::shared_ptr<T>>();
    if (!object) coder.wrongType(key);
    return object;
}

template <class T> std::vector<std::shared_ptr<T>> listOfType(ArchiveDecoder& coder, const QString& key)
{
    std::vector<std::shared_ptr<T>> list;
    // A missing key gives an empty list, but a single element of the wrong type fails the whole
    // read.
    for (const QVariant& v : coder.decodeList(key).value_or(QVariantList())) list.push_back(objectOfType<T>(v, coder, key));
    return list;
}

// Everything a file holds, read in full before any of it reaches the document.
struct FileContents {
    int version = 2;
    QVDocument::StrategyList strategies;
    QVDocument::StockListList stockLists;
    sim::TradingSpecs tradingSpecs;
    // Left empty when the file has no such date; loadKeyedQVDocumentData then supplies the
    // default.
    std::optional<CalendarDate> startDate;
    std::optional<CalendarDate> finishingDate;
    float initialInvestment = 0.0f;
    ChartsWindowControllerPtr charts;
};

FileContents readContents(const QByteArray& data)
{
    KeyedUnarchiver unarchiver(data);
    QVDocument::registerArchiveClasses(unarchiver);
    ArchiveDecoder& top = unarchiver.topLevel();
    // Only the presence of the key is tested, so a version of 0 or 3 passes and is read by the
    // else branch below.
    if (!top.containsValueForKey(DocumentVersion)) invalidFormat();

    FileContents c;
    const qint64 version = top.decodeInt(DocumentVersion);
    // The archive's integer has 64 bits. Plain narrowing could turn 4294967297 into 1; clamping
    // stores 2147483647 instead, and the branch below tests the unclamped value.
    c.version = int(std::clamp<qint64>(version, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    if (version == 1) {
        const QVariantMap byName = top.decodeMap(StrategiesDictKey).value_or(QVariantMap());
        // The list of names gives the order, since a QVariantMap is sorted by key: names B, A load
        // as B, then A. A name listed twice yields the same object twice, which
        // replaceRepeatedObjects resolves below. Entries that no name mentions are ignored.
        for (const QVariant& name : top.decodeList(StrategiesNamesKey).value_or(QVariantList())) {
            if (name.metaType().id() != QMetaType::QString) top.wrongType(StrategiesNamesKey);
            const auto it = byName.find(name.toString());
            if (it == byName.end())
                raise(ExceptionName::InvalidUnarchiveOperation,
                      QStringLiteral("The strategy named \"%1\" is missing from the file.").arg(name.toString()));
            c.strategies.push_back(objectOfType<sim::TradeStrategyDescriptor>(it.value(), top, StrategiesDictKey));
        }
    } else {
        c.strategies = listOfType<sim::TradeStrategyDescriptor>(top, StrategyDescriptorsKey);
    }
    // One object in two rows would be edited, observed and removed as one; each row gets its own.
    replaceRepeatedObjects(c.strategies, [](const sim::TradeStrategyDescriptor& s) { return s.copy(); });
    c.stockLists = listOfType<ObservableStockList>(top, StockListsKey);
    replaceRepeatedObjects(c.stockLists, [](const ObservableStockList& s) {
        return std::make_shared<ObservableStockList>(s.stockList());
    });
    const QVariant specs = top.decodeObject(TradingSpecsKey);
    // Without stored specifications the default-constructed ones in FileContents stay.
    if (specs.isValid()) c.tradingSpecs = *objectOfType<sim::TradingSpecs>(specs, top, TradingSpecsKey);
    c.startDate = top.decodeDate(StartDateKey);
    c.finishingDate = top.decodeDate(FinishingDateKey);
    c.initialInvestment = top.decodeFloat(InitialInvestmentKey);
    const QVariant charts = top.decodeObject(ChartsWindowControllerKey);
    // A missing controller is replaced by a new one because summaryText, encoding and saving all
    // dereference the document's controller unchecked.
    c.charts = charts.isValid() ? objectOfType<ChartsWindowController>(charts, top, ChartsWindowControllerKey)
                                : std::make_shared<ChartsWindowController>();
    return c;
}
}  // namespace

void QVDocument::registerArchiveClasses(KeyedUnarchiver& unarchiver)
{
    registerDocumentArchiveClasses(unarchiver);
}

QString QVDocument::summaryText() const
{
    QString text;
    // The space after each piece keeps words of neighbouring fields apart, also before the charts
    // text that follows. Empty fields add their space as well: "Trend", "" and "weekly" give
    // "Trend", two spaces, "weekly" and a space.
    auto piece = [&text](const QString& s) {
        text += s;
        text += u' ';
    };
    for (const auto& strategy : strategyDescriptors_) {
        piece(strategy->name());
        piece(strategy->descriptionForUser());
        piece(strategy->notes());
        for (const auto& rule : strategy->signalRuleDescriptors()) {
            piece(rule->expressionString());
            piece(rule->commentString());
            piece(rule->priceExpressionString());
        }
    }
    return text + chartsWindowController_->metadataContentString();
}

QVariantMap QVDocument::metadataDictionary() const
{
    return {{TextContent, summaryText()}};
}

QByteArray QVDocument::dataRepresentationOfType(const QString&) const
{
    KeyedArchiver archiver;
    ArchiveEncoder& top = archiver.topLevel();
    top.encodeInt(DocumentVersion, 2);
    // Built afresh at each save and not read back by readContents, so it cannot disagree with the
    // strategies it summarizes.
    top.encodeObject(MetaDataKey, metadataDictionary());
    // These pointers are borrowed; the document's own list keeps the objects alive until the
    // encoding is finished.
    std::vector<const Archivable*> strategies;
    for (const auto& s : strategyDescriptors_) strategies.push_back(s.get());
    top.encodeObjectArray(StrategyDescriptorsKey, strategies);
    std::vector<const Archivable*> lists;
    for (const auto& l : stockLists_) lists.push_back(l.get());
    top.encodeObjectArray(StockListsKey, lists);
    top.encodeObject(TradingSpecsKey, tradingSpecs_);
    top.encodeObject(StartDateKey, startDate_);
    top.encodeObject(FinishingDateKey, finishingDate_);
    top.encodeFloat(InitialInvestmentKey, initialInvestment_);
    top.encodeObject(ChartsWindowControllerKey, *chartsWindowController_);
    return archiver.finishEncoding();
}

bool QVDocument::loadDataRepresentation(const QByteArray& data, const QString&)
{
    return loadKeyedQVDocumentData(data);
}

bool QVDocument::loadKeyedQVDocumentData(const QByteArray& data)
{
    FileContents c;
    try {
        c = readContents(data);
    } catch (const Exception&) {
        // No setter has run yet, so the document still holds its former contents.
        return false;
    }
    versionRead_ = c.version;
    // The setters replace whole lists and register no undo step, yet they do start observing the
    // new elements, so later edits can be undone.
    setStrategyDescriptors(c.strategies);
    setStockLists(c.stockLists);
    setTradingSpecs(c.tradingSpecs);
    // One reading of the clock serves both defaults, so a file without dates gets a period of
    // exactly one year.
    const CalendarDate now = Clock::now();
    // Stored without validateStartDate, which would compare against the finishing date of the
    // former contents and could cut a later start back to it.
    setStartDate(c.startDate.value_or(now.addYears(-1)));
    setFinishingDate(c.finishingDate.value_or(now));
    setInitialInvestment(c.initialInvestment);
    setChartsWindowController(c.charts);
    // Emitted last, so that a listener finds all the new values in place.
    Q_EMIT documentValuesChanged();
    return true;
}

bool QVDocument::readFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The reader refuses anything larger than an archive may be; reading a little more proves it.
    const QByteArray data = file.read(PlistLimits{}.maximumBytes + 1);
    // A failed read can still return part of the data, so the error state is checked before
    // anything is decoded.
    if (file.error() != QFileDevice::NoError) return false;
    if (!loadDataRepresentation(data, DocumentTypeName)) return false;
    // The old steps refer to rows and objects of the replaced lists. They are dropped only after a
    // successful load, so a failed one keeps the undo history.
    undoManager_->removeAllActions();
    setFilePath(QFileInfo(path).absoluteFilePath());
    updateChangeCount(Change::Cleared);
    return true;
}

bool QVDocument::writeToFile(const QString& path, QString* error)
{
    // Must come before the encoding, which reads the controller and not its views.
    chartsWindowController_->extractDataFromViews();
    QByteArray data;
    try {
        // Encoding completes before the target is opened, so an exception here cannot touch the
        // existing file.
        data = dataRepresentationOfType(DocumentTypeName);
    } catch (const Exception& e) {
        if (error) *error = e.reason();
        Log::write(QStringLiteral("Exception %1 raised: %2").arg(e.name(), e.reason()));
        return false;
    }
    QSaveFile file(path);
    // The tests run in order: after a short write, commit is not reached and QSaveFile discards
    // its temporary file. Only commit replaces the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

}  // namespace qv::app
