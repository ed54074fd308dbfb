/*
 * Saves documents to keyed-archive bytes, loads them back and compares the results, covering
 * current files, version 1 files, damaged input and files on disk. The round-trip tests start from
 * one richly filled document and pass the original and the reloaded copy to a shared comparison.
 * Where the stored form itself matters, the archive is read as raw XML instead, so that a writer
 * and reader sharing the same mistake cannot hide it. The tests for failed loads fill a document
 * first, then check that its old content survives.
 */
#include "DocumentTestSupport.h"

#include "app/ChartsWindowController.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "tests/common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;
using namespace qv::test;

namespace {

// Goes through KeyedUnarchiver, so it checks the metadata as the application would read it, unlike
// topLevelKeys and topLevelElement, which look at the raw XML.
QString metadataText(const QByteArray& archive)
{
    KeyedUnarchiver u(archive);
    return u.topLevel().decodeMap(QStringLiteral("MetaDataKey")).value().value(QStringLiteral("textContent")).toString();
}

// Gives midnight in New York whatever zone the test machine runs in. Equality of two such dates
// compares moments, so a test that cares about the zone has to compare it as well.
CalendarDate newYork(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0), QTimeZone("America/New_York"));
}

// A document with something in every part of the file.
std::unique_ptr<QVDocument> fullDocument()
{
    auto doc = std::make_unique<QVDocument>();
    // The first rule leaves the price alone and changes signal and order type; the second keeps
    // those two at their defaults and sets a custom price. Between them, both default and changed
    // values pass through the file.
    auto r1 = rule(QStringLiteral("GT( close(0), open(0) )"), QStringLiteral("up day"));
    r1->setSignalType(QStringLiteral("Sell"));
    r1->setOrderType(QStringLiteral("Limit Order"));
    // The tab and the letters outside ASCII show whether the comment passes through the XML
    // unchanged.
    auto r2 = rule(QStringLiteral("true"), QStringLiteral("tab\there, ünïcode"), QStringLiteral("multiply( close(-1), 0.98 )"));
    auto s1 = strategy(QStringLiteral("Alpha"), {r1, r2});
    s1->setDescriptionForUser(QStringLiteral("first strategy"));
    s1->setNotes(QStringLiteral("line one\nline two"));
    // The strategy without rules makes sure that an empty rule list is also written and read
    // inside a filled document.
    doc->setStrategyDescriptors({s1, strategy(QStringLiteral("Empty"))});
    doc->setStockLists({stockList(QStringLiteral("Tech"), QStringLiteral("AAPL, MSFT")),
                        stockList(QStringLiteral("Banks"), QStringLiteral("JPM\nC"))});
    sim::TradingSpecs specs;
    // Neither 9.95 nor 0.1 has an exact binary form, so a writer that kept too few digits would
    // bring back a different float and fail the exact comparison.
    specs.setCommission(9.95f);
    specs.setMaximumSinglePurchase(5000.25f);
    specs.setMinimumSinglePurchase(0.1f);
    // The two limits get opposite values, so swapping them while reading or writing would show up.
    specs.setIsMaxPurchaseLimit(false);
    specs.setIsMinPurchaseLimit(true);
    doc->setTradingSpecs(specs);
    // This date uses another zone and a time other than midnight, so a file that kept only the
    // day, or assumed New York, would not compare equal.
    doc->setStartDate(QDateTime(QDate(2005, 1, 3), QTime(9, 30), QTimeZone("Europe/Berlin")));
    doc->setFinishingDate(newYork(2006, 6, 30));
    doc->setInitialInvestment(12345.67f);
    ChartsWindowController& charts = *doc->chartsWindowController();
    charts.changePlotExpression(QStringLiteral("close"));
    // The half-transparent alpha makes the comparison fail if only red, green and blue are stored.
    charts.changePlotColor(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f));
    // The change calls act on the selected plot, and addPlot selects the plot it adds. The calls
    // above therefore shape the first plot and those below the second, so their order matters.
    charts.addPlot();
    charts.changePlotName(QStringLiteral("Volume"));
    charts.changePlotExpression(QStringLiteral("volume"));
    charts.changeHidePlotStatus(true);
    // Goes back to the first plot, so the saved selection differs from the one addPlot left
    // behind.
    charts.changeSelectedPlot(0);
    charts.changeStock(QStringLiteral("MSFT"));
    charts.setStartDate(newYork(2004, 2, 1));
    charts.setEndDate(newYork(2004, 8, 1));
    return doc;
}

// The ASSERT macros return from this function only, so a caller goes on after a fatal mismatch.
// They guard the sizes before the loops, because the second document is indexed with the first
// one's positions.
void expectSameContent(const QVDocument& a, const QVDocument& b)
{
    ASSERT_EQ(a.strategyDescriptors().size(), b.strategyDescriptors().size());
    for (size_t i = 0; i < a.strategyDescriptors().size(); ++i) {
        const auto& x = *a.strategyDescriptors()[i];
        const auto& y = *b.strategyDescriptors()[i];
        EXPECT_EQ(x.name(), y.name());
        EXPECT_EQ(x.descriptionForUser(), y.descriptionForUser());
        EXPECT_EQ(x.notes(), y.notes());
        ASSERT_EQ(x.countOfSignalRuleDescriptors(), y.countOfSignalRuleDescriptors());
        for (size_t r = 0; r < x.countOfSignalRuleDescriptors(); ++r)
            EXPECT_TRUE(x.signalRuleDescriptors()[r]->sameContent(*y.signalRuleDescriptors()[r]));
    }
    ASSERT_EQ(a.stockLists().size(), b.stockLists().size());
    for (size_t i = 0; i < a.stockLists().size(); ++i) EXPECT_EQ(a.stockLists()[i]->stockList(), b.stockLists()[i]->stockList());
    EXPECT_TRUE(a.tradingSpecs() == b.tradingSpecs());
    EXPECT_EQ(a.startDate(), b.startDate());
    // QDateTime equality compares moments only: 9:30 in Berlin on 3 January 2005 equals 8:30 UTC.
    // A lost zone would pass the line above, hence this separate check.
    EXPECT_EQ(a.startDate().timeZone(), b.startDate().timeZone());
    EXPECT_EQ(a.finishingDate(), b.finishingDate());
    EXPECT_EQ(a.initialInvestment(), b.initialInvestment());
    const ChartsWindowController& c = *a.chartsWindowController();
    const ChartsWindowController& d = *b.chartsWindowController();
    EXPECT_EQ(c.plotNames(), d.plotNames());
    // Plots are looked up by name in both controllers, which is why the name lists are compared
    // first.
    for (const QString& name : c.plotNames()) {
        EXPECT_EQ(c.plotExpression(name), d.plotExpression(name));
        EXPECT_EQ(c.plotColor(name), d.plotColor(name));
        EXPECT_EQ(c.plotIsHidden(name), d.plotIsHidden(name));
    }
    EXPECT_EQ(c.selectedPlotIndex(), d.selectedPlotIndex());
    EXPECT_EQ(c.stockString(), d.stockString());
    EXPECT_EQ(c.startDate(), d.startDate());
    EXPECT_EQ(c.endDate(), d.endDate());
}

}  // namespace

// Fixes the smallest file a document writes. The key list is exact, so adding or dropping a
// top-level entry in the writer has to be matched here.
TEST(DocumentFile, NewEmptyDocumentHoldsOnlyTheChartsSummaryAndNineKeys)
{
    QVDocument doc;
    const QByteArray file = doc.dataRepresentationOfType();
    // The one default plot is called "Plot" and has an empty expression. The name, the separating
    // blank and the empty expression give "Plot " with a blank at the end.
    EXPECT_EQ(metadataText(file), QStringLiteral("Plot "));
    QStringList keys = topLevelKeys(file);
    // Sorting makes the check independent of the order in which the archive lists its keys.
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"ChartsWindowControllerKey", "DocumentVersion", "FinishingDateKey", "InitialInvestmentKey",
                                 "MetaDataKey", "StartDateKey", "StockListsKey", "StrategyDescriptorsKey",
                                 "TradingSpecsKey"}));
    // These look at the XML element type as well as the value: the version must be an integer and
    // the investment a real even when it is zero. An object appears as "dict" because the top
    // level holds only a reference to it.
    EXPECT_EQ(topLevelElement(file, QStringLiteral("DocumentVersion")), QStringLiteral("integer 2"));
    EXPECT_EQ(topLevelElement(file, QStringLiteral("InitialInvestmentKey")), QStringLiteral("real 0.0"));
    EXPECT_EQ(topLevelElement(file, QStringLiteral("StrategyDescriptorsKey")), QStringLiteral("dict"));

    QVDocument reopened;
    ASSERT_TRUE(reopened.loadDataRepresentation(file));
    EXPECT_TRUE(reopened.strategyDescriptors().empty());
    EXPECT_TRUE(reopened.stockLists().empty());
    EXPECT_EQ(reopened.chartsWindowController()->plotNames(), QStringList{QStringLiteral("Plot")});
}

// Fixes the exact text with its blanks, because empty pieces still leave their separator behind.
TEST(DocumentFile, SummaryTextPutsOneBlankAfterEveryPiece)
{
    QVDocument doc;
    // The price text is empty but not null, so the helper chooses the custom price type and the
    // price adds only a blank. A null string would have kept the default price type and its text.
    auto alpha = strategy(QStringLiteral("Alpha"), {rule(QStringLiteral("X"), QString(), QString(QLatin1String("")))});
    alpha->setDescriptionForUser(QString(QLatin1String("")));
    alpha->setNotes(QString(QLatin1String("")));
    doc.setStrategyDescriptors({alpha});
    // Name, description and notes each end in a blank, so "Alpha" is followed by three. The rule
    // does the same with its expression "X", its comment and its price, giving three more before
    // the plot part.
    EXPECT_EQ(doc.summaryText(), QStringLiteral("Alpha   X   Plot "));
    EXPECT_EQ(doc.metadataDictionary(), (QVariantMap{{"textContent", QStringLiteral("Alpha   X   Plot ")}}));

    // A rule with its default price type contributes the price text of that type.
    doc.setStrategyDescriptors({strategy(QStringLiteral("S"), {std::make_shared<sim::SignalRuleDescriptor>()})});
    // Five blanks follow "S": three from the strategy's name, description and notes, then two from
    // the rule's empty expression and comment. The price comes last in a rule.
    EXPECT_EQ(doc.summaryText(), QStringLiteral("S     close(-1) Plot "));

    doc.setStrategyDescriptors({});
    ChartsWindowController& charts = *doc.chartsWindowController();
    charts.changePlotName(QStringLiteral("A"));
    charts.changePlotExpression(QStringLiteral("close"));
    charts.addPlot();
    charts.changePlotName(QStringLiteral("B"));
    charts.changePlotExpression(QStringLiteral("open"));
    // Plot names come first and expressions after them, each group in plot order. With text in
    // both groups no blank is left at the end.
    EXPECT_EQ(doc.summaryText(), QStringLiteral("A B close open"));
    EXPECT_EQ(metadataText(doc.dataRepresentationOfType()), QStringLiteral("A B close open"));
}

// Reads a stored fixture instead of bytes the writer has just produced, so a change made to writer
// and reader alike still fails here.
TEST(DocumentFile, HandWrittenFileInThePlatformsFormIsRead)
{
    QVDocument doc;
    ASSERT_TRUE(doc.loadDataRepresentation(readDocumentFixture(QStringLiteral("doc-minimal-v2.qvdoc"))));
    EXPECT_EQ(doc.versionRead(), 2);
    EXPECT_TRUE(doc.strategyDescriptors().empty());
    ASSERT_EQ(doc.stockLists().size(), 1u);
    EXPECT_EQ(doc.stockLists()[0]->name(), QStringLiteral("Tech"));
    EXPECT_EQ(doc.stockLists()[0]->stocksString(), QStringLiteral("AAPL, MSFT"));
    EXPECT_EQ(doc.stockLists()[0]->stocks().size(), 2);
    // The float suffix matters: the double 9.95 differs from the float nearest to it, and the
    // comparison is exact.
    EXPECT_EQ(doc.tradingSpecs().commission(), 9.95f);
    EXPECT_EQ(doc.tradingSpecs().maximumSinglePurchase(), 5000.0f);
    EXPECT_TRUE(doc.tradingSpecs().isMaxPurchaseLimit());
    EXPECT_FALSE(doc.tradingSpecs().isMinPurchaseLimit());
    EXPECT_EQ(doc.startDate(), newYork(2005, 1, 1));
    // Checked apart from the date, since the same moment in another zone would pass the comparison
    // above.
    EXPECT_EQ(doc.startDate().timeZone().id(), QByteArray("America/New_York"));
    EXPECT_EQ(doc.finishingDate(), newYork(2006, 1, 1));
    EXPECT_EQ(doc.initialInvestment(), 10000.0f);
    const ChartsWindowController& charts = *doc.chartsWindowController();
    EXPECT_EQ(charts.plotNames(), QStringList{QStringLiteral("Plot")});
    EXPECT_EQ(charts.plotExpression(QStringLiteral("Plot")), QStringLiteral("close"));
    EXPECT_EQ(charts.plotColor(QStringLiteral("Plot")), QColor(Qt::black));
    EXPECT_FALSE(charts.plotIsHidden(QStringLiteral("Plot")));
    EXPECT_EQ(charts.selectedPlotIndex(), 0);
    EXPECT_EQ(charts.stockString(), QStringLiteral("AAPL"));
    // The stock list "Tech" is loaded but adds nothing to the summary; only the plot name and its
    // expression appear.
    EXPECT_EQ(doc.summaryText(), QStringLiteral("Plot close"));
}

// Version 1 keeps strategies as a list of names beside a dictionary. Loading has to join the two,
// and saving must write the version 2 form alone.
TEST(DocumentFile, Version1OpensInTheNamesOrderAndIsSavedAsVersion2)
{
    QVDocument doc;
    ASSERT_TRUE(doc.loadDataRepresentation(readDocumentFixture(QStringLiteral("doc-v1.qvdoc"))));
    EXPECT_EQ(doc.versionRead(), 1);
    // The order comes from the list of names; sorted dictionary keys would have given A before B.
    EXPECT_EQ(strategyNames(doc), (QStringList{"B", "A"}));
    const auto& b = *doc.strategyDescriptors()[0];
    ASSERT_EQ(b.countOfSignalRuleDescriptors(), 1u);
    EXPECT_EQ(b.signalRuleDescriptors()[0]->signalType(), QStringLiteral("Buy"));
    EXPECT_EQ(b.signalRuleDescriptors()[0]->orderType(), QStringLiteral("Limit Order"));
    EXPECT_EQ(b.signalRuleDescriptors()[0]->priceExpressionString(), QStringLiteral("multiply( close(-1), 0.980000 )"));
    const auto& a = *doc.strategyDescriptors()[1];
    ASSERT_EQ(a.countOfSignalRuleDescriptors(), 2u);
    EXPECT_EQ(a.signalRuleDescriptors()[0]->orderType(), QStringLiteral("Stop Order"));
    // A null and an empty QString compare equal, so this accepts either for the comment.
    EXPECT_EQ(a.signalRuleDescriptors()[0]->commentString(), QString());
    EXPECT_EQ(a.signalRuleDescriptors()[1]->orderType(), QStringLiteral("Market Close"));
    EXPECT_EQ(doc.tradingSpecs().commission(), 5.0f);
    EXPECT_EQ(doc.tradingSpecs().maximumSinglePurchase(), 2000.0f);
    EXPECT_EQ(doc.initialInvestment(), 2500.0f);

    const QByteArray saved = doc.dataRepresentationOfType();
    const QStringList keys = topLevelKeys(saved);
    EXPECT_TRUE(keys.contains(QStringLiteral("StrategyDescriptorsKey")));
    EXPECT_FALSE(keys.contains(QStringLiteral("StrategiesNamesKey")));
    EXPECT_FALSE(keys.contains(QStringLiteral("StrategiesDictKey")));
    EXPECT_EQ(topLevelElement(saved, QStringLiteral("DocumentVersion")), QStringLiteral("integer 2"));
    // Loading the converted bytes shows that the upgrade kept the content, beyond having the right
    // keys.
    QVDocument again;
    ASSERT_TRUE(again.loadDataRepresentation(saved));
    EXPECT_EQ(again.versionRead(), 2);
    expectSameContent(doc, again);
}

// Only 1 selects the old layout. Other numbers are read as the current one, and versionRead still
// reports the number found in the file.
TEST(DocumentFile, AnyVersionOtherThanOneIsReadAsVersion2)
{
    const QByteArray v2 = fullDocument()->dataRepresentationOfType();
    for (const char* version : {"3", "0", "-5"}) {
        QByteArray other = v2;
        // The search text includes the writer's line break and two tabs. If that layout changes,
        // nothing is replaced and the check below stops the test instead of letting it pass on an
        // unmodified file.
        other.replace("<key>DocumentVersion</key>\n\t\t<integer>2</integer>",
                      QByteArray("<key>DocumentVersion</key>\n\t\t<integer>") + version + "</integer>");
        ASSERT_NE(other, v2) << "the version element was not found";
        QVDocument doc;
        ASSERT_TRUE(doc.loadDataRepresentation(other)) << version;
        EXPECT_EQ(doc.versionRead(), QByteArray(version).toInt());
        EXPECT_EQ(strategyNames(doc), (QStringList{"Alpha", "Empty"}));
    }
}

// Compares content after one round trip, then the bytes of a second save. The byte comparison also
// notices differences that expectSameContent does not look at, such as the order of archived
// objects.
TEST(DocumentFile, EveryNestedFormSurvivesARoundTripAndWritingIsDeterministic)
{
    const auto doc = fullDocument();
    const QByteArray first = doc->dataRepresentationOfType();
    QVDocument read;
    ASSERT_TRUE(read.loadDataRepresentation(first));
    expectSameContent(*doc, read);
    EXPECT_EQ(read.dataRepresentationOfType(), first);
}

// In a German numeric locale 9.95 is formatted as 9,95, so number handling that follows the C
// locale would alter the file or misread it. The reference bytes are made before the locale is
// switched.
TEST(DocumentFile, ANumericLocaleWithADecimalCommaChangesNothing)
{
    const auto doc = fullDocument();
    const QByteArray plain = doc->dataRepresentationOfType();
    ScopedNumericLocale german("de_DE.UTF-8");
    if (!german.active()) {
        // Where the variable is set, a missing locale fails the test instead of skipping it, so
        // the check cannot drop out unnoticed.
        if (qEnvironmentVariableIsSet("QUORVANE_REQUIRE_LOCALES")) FAIL() << "de_DE.UTF-8 is missing";
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    EXPECT_EQ(doc->dataRepresentationOfType(), plain);
    QVDocument read;
    ASSERT_TRUE(read.loadDataRepresentation(plain));
    expectSameContent(*doc, read);
}

// Each case breaks the input at a different depth, from no data at all to one wrong value inside a
// nested object. Loading must report failure and leave the document as it was.
TEST(DocumentFile, WhatIsNotADocumentDoesNotOpenAndChangesNothing)
{
    const QByteArray good = fullDocument()->dataRepresentationOfType();
    QByteArray danglingName = readDocumentFixture(QStringLiteral("doc-v1.qvdoc"));
    // The third "B" is the dictionary's key: the name "B" of the list then has no strategy.
    qsizetype at = -1;
    // Each search starts one character after the previous match, so the third pass ends on the
    // third occurrence.
    for (int i = 0; i < 3; ++i) at = danglingName.indexOf("<string>B</string>", at + 1);
    ASSERT_GE(at, 0);
    // The replaced length of 18 is that of the whole element: 8 for the opening tag, 1 for the
    // letter and 9 for the closing tag.
    danglingName.replace(at, 18, "<string>Z</string>");
    QByteArray nestedFailure = good;
    // Puts a number under NameKey and moves the original text under an extra key. Keys and values
    // stay paired, so the XML remains well formed and only the type is wrong.
    nestedFailure.replace("<key>NameKey</key>", "<key>NameKey</key><integer>7</integer><key>Unused</key>");
    QByteArray badCharts = good;
    // Hits the second plot's name only; its expression "volume" is in lower case and stays intact.
    badCharts.replace("<string>Volume</string>", "<integer>3</integer>");
    QByteArray noVersion = good;
    noVersion.replace("<key>DocumentVersion</key>", "<key>SomethingElse</key>");
    // The binary entry states its length because it contains zero bytes, at which a plain C string
    // would end.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty data", QByteArray()},
        {"not a property list", "this is not XML"},
        {"a property list that is not a keyed archive",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>DocumentVersion</key><integer>2</integer>"
         "</dict></plist>"},
        {"a keyed archive without a document version", noVersion},
        {"a version 1 name without its strategy", danglingName},
        {"a nested object that fails to read", nestedFailure},
        {"a charts window whose plot name is no text", badCharts},
        {"a truncated file", good.left(good.size() / 2)},
        {"a binary property list", QByteArray("bplist00\xd0\x08\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x09", 42)},
    };
    for (const auto& c : cases) {
        QVDocument doc;
        // Values unlike those of a new document or of the damaged files show both kinds of damage:
        // a reset to defaults and a partly applied load.
        doc.setStrategyDescriptors({strategy(QStringLiteral("Kept"))});
        doc.setInitialInvestment(42.0f);
        EXPECT_FALSE(doc.loadDataRepresentation(c.data)) << c.what;
        EXPECT_EQ(strategyNames(doc), QStringList{QStringLiteral("Kept")}) << c.what;
        EXPECT_EQ(doc.initialInvestment(), 42.0f) << c.what;
    }
}

// The archive is valid but holds only its version, so what is checked below comes from defaults.
TEST(DocumentFile, MissingEntriesReadAsAnEmptyDocument)
{
    const QByteArray minimal =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>$archiver</key><string>NSKeyedArchiver</string>"
        "<key>$objects</key><array><string>$null</string></array>"
        "<key>$top</key><dict><key>DocumentVersion</key><integer>2</integer></dict>"
        "<key>$version</key><integer>100000</integer></dict></plist>";
    QVDocument doc;
    ASSERT_TRUE(doc.loadDataRepresentation(minimal));
    EXPECT_TRUE(doc.strategyDescriptors().empty());
    EXPECT_TRUE(doc.stockLists().empty());
    EXPECT_TRUE(doc.tradingSpecs() == sim::TradingSpecs());
    // The default dates are compared only with each other.
    EXPECT_TRUE(doc.startDate() < doc.finishingDate());
    EXPECT_EQ(doc.chartsWindowController()->plotNames(), QStringList{QStringLiteral("Plot")});
    // The lists are real lists: what is added to them is saved.
    doc.insertObjectInStrategyDescriptorsAtIndex(strategy(QStringLiteral("New")), 0);
    QVDocument again;
    ASSERT_TRUE(again.loadDataRepresentation(doc.dataRepresentationOfType()));
    EXPECT_EQ(strategyNames(again), QStringList{QStringLiteral("New")});
}

// Editing one strategy must not change another row, so a shared object in the file has to become
// two objects in memory.
TEST(DocumentFile, AStrategyStoredTwiceBecomesTwoIndependentStrategies)
{
    auto alpha = strategy(QStringLiteral("Alpha"));
    KeyedArchiver archiver;
    // Two references to one object, as another program's archiver may write them.
    archiver.topLevel().encodeInt(QStringLiteral("DocumentVersion"), 2);
    // One pointer is passed twice below, which is what makes the archive hold two references to a
    // single object.
    const ArchivablePtr shared = alpha;
    archiver.topLevel().encodeObject(QStringLiteral("StrategyDescriptorsKey"),
                                     QVariantList{archivableVariant(shared), archivableVariant(shared)});
    QVDocument read;
    ASSERT_TRUE(read.loadDataRepresentation(archiver.finishEncoding()));
    ASSERT_EQ(read.strategyDescriptors().size(), 2u);
    EXPECT_NE(read.strategyDescriptors()[0], read.strategyDescriptors()[1]);
    read.strategyDescriptors()[0]->setName(QStringLiteral("Renamed"));
    // If both rows still shared one object, the new name would appear twice.
    EXPECT_EQ(strategyNames(read), (QStringList{"Renamed", "Alpha"}));
}

// Covers the file on disk and the state that goes with it: path, display name and edited mark.
TEST(DocumentFile, SavingReplacesTheFileWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Saved.qvdoc"));
    const auto doc = fullDocument();
    QString error;
    ASSERT_TRUE(doc->writeToFile(path, &error)) << error.toStdString();
    QVDocument read;
    ASSERT_TRUE(read.readFromFile(path));
    expectSameContent(*doc, read);
    EXPECT_EQ(read.filePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(read.displayName(), QStringLiteral("Saved.qvdoc"));
    EXPECT_FALSE(read.isDocumentEdited());

    // A save that cannot be written leaves the old file as it was.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray before = old.readAll();
    old.close();
    // A folder already stands at the target path, so the save cannot put a file there. The second
    // attempt fails for another reason, a parent folder that does not exist.
    QDir(dir.path()).mkdir(QStringLiteral("Saved.qvdoc.folder"));
    EXPECT_FALSE(doc->writeToFile(dir.filePath(QStringLiteral("Saved.qvdoc.folder")), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(doc->writeToFile(dir.filePath(QStringLiteral("missing-folder/Saved.qvdoc")), &error));
    // Opens the path again, so a file put in place of the old one would be noticed too.
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before);

    // A file that is not a document does not open and leaves the document alone.
    QFile other(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("just text\n");
    other.close();
    EXPECT_FALSE(read.readFromFile(other.fileName()));
    // A failed load must not move the document to the rejected file's path, or the next save could
    // go to the wrong place.
    EXPECT_EQ(read.filePath(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(read.readFromFile(dir.filePath(QStringLiteral("no-such-file.qvdoc"))));
}
