/*
 * Tests how plug-ins are found in their folders, which one wins when two offer the same thing, and
 * what reaches the expression factory and the data source registry. Prebuilt plug-ins are copied
 * into folders under chosen names, then loaded, and the outcome is read from the manager's two
 * tables and from the captured log. The test that goes through StartupController uses the shared
 * manager, factory and registry, so what it registers stays for the rest of the process.
 */
#include "app/PluginManager.h"
#include "app/QuorvanePluginProtocol.h"
#include "app/StartupController.h"
#include "expressions/ExpressionFactory.h"
#include "expressions/Expression.h"
#include "expressions/ExpressionKind.h"
#include "expressions/Table.h"
#include "foundation/Folders.h"
#include "foundation/NotificationCenter.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/DataSourceClass.h"
#include "marketdata/RandomWalkDataSetFactory.h"
#include "tests/app/servicesupport/ServicesTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

// File names inside TEST_PLUGIN_FOLDER, which has to be a string literal because install() joins
// it with "/" at compile time.
const QString Conforming = QStringLiteral("ConformingTestPlugin.plugin");
const QString NonConforming = QStringLiteral("NonConformingTestPlugin.plugin");

// Puts a copy of a built test plug-in into a folder under a name of its own; answers its path.
QString install(const QString& builtPlugin, const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name;
    // QFile::copy() does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(path);
    EXPECT_TRUE(QFile::copy(QStringLiteral(TEST_PLUGIN_FOLDER "/") + builtPlugin, path)) << path.toStdString();
    return path;
}

// What the plug-in at a path offers, through a loader of its own (the same loaded library).
const QuorvanePluginProtocol& pluginAt(const QString& path)
{
    // Destroying a QPluginLoader does not unload its library, so the root object stays valid after
    // this function returns. Asking again for the same path gives the same object, which makes
    // comparing addresses meaningful.
    QPluginLoader loader(path);
    auto* plugin = qobject_cast<QuorvanePluginProtocol*>(loader.instance());
    // Null covers both a library that does not load and a root object that lacks the protocol.
    if (!plugin) throw std::runtime_error("not a plug-in: " + path.toStdString());
    return *plugin;
}

QStringList keywordsOf(const PluginManager::KeywordTable& table)
{
    // Keeps the table's order, so the tests check the order of keywords as well as their presence.
    QStringList keywords;
    for (const auto& entry : table) keywords << entry.first;
    return keywords;
}

}  // namespace

TEST(PluginManager, TheFirstPluginKeepsAKeywordAndTheLastADisplayName)
{
    QTemporaryDir root;
    // "missing" is never created, so the run also covers a folder that does not exist. The folders
    // are searched in the order given below, which makes the copy in "user" the first.
    const QString builtIn = root.filePath("missing"), user = root.filePath("user"), system = root.filePath("system");
    const QString first = install(Conforming, user, "Doubling.plugin");
    install(Conforming, user, "Doubling.so");  // not named as a plug-in
    const QString second = install(Conforming, system, "Doubling.plugin");
    install(NonConforming, system, "Other.plugin");
    // A text file with a plug-in's name. Neither it nor Other.plugin may add a line to the log
    // lines compared below or stop the others from loading.
    QFile broken(system + "/Broken.plugin");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    broken.close();

    // Has to exist before loadPlugins(), or the messages are missed.
    test::LogCapture log;
    PluginManager manager({builtIn, user, system});
    manager.loadPlugins();

    // value(0) gives null for an empty list. Should both plug-ins offer nothing, the two nulls are
    // equal and the ASSERT_NE stops the test.
    const expr::ExpressionKind* firstKind = pluginAt(first).branchExpressionClasses().value(0);
    const QList<const marketdata::DataSourceClass*> secondSources = pluginAt(second).dataSetFactoryClasses();
    ASSERT_NE(firstKind, pluginAt(second).branchExpressionClasses().value(0));  // two copies, two classes

    // Keywords compared as written, so "Foo" and "foo" are two.
    EXPECT_EQ(keywordsOf(manager.branchExpressionClassesDictionary()), QStringList({"Twice", "Foo", "foo", "Close"}));
    for (const auto& [keyword, kind] : manager.branchExpressionClassesDictionary()) EXPECT_EQ(kind, firstKind);
    // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the path cannot be
    // taken for a placeholder. All four messages name the second path, one for each keyword.
    const QString taken = QStringLiteral("The plugin %1 includes the branch expression keyword '%2', which is already "
                                         "taken. The original keyword will be honored, and the new one ignored.");
    EXPECT_EQ(log.linesStartingWith("The plugin "),
              QStringList({taken.arg(second, "Twice"), taken.arg(second, "Foo"), taken.arg(second, "foo"),
                           taken.arg(second, "Close")}));

    // Four sources are offered under two names, so two entries remain. Both hold the second
    // plug-in's descriptors, the reverse of the rule for keywords. The size is asserted because
    // the entries are indexed next.
    ASSERT_EQ(manager.dataSetFactoryClassesDictionary().size(), 2u);
    EXPECT_EQ(manager.dataSetFactoryClassesDictionary()[0],
              std::make_pair(QStringLiteral("Test plug-in prices"), secondSources.value(0)));
    EXPECT_EQ(manager.dataSetFactoryClassesDictionary()[1],
              std::make_pair(QStringLiteral("Random (fictional data)"), secondSources.value(1)));

    // Nothing in the folders: empty tables replace the old ones.
    PluginManager empty({builtIn});
    // Filled beforehand, so that an empty table afterwards proves that loading replaced it.
    empty.setBranchExpressionClassesDictionary(manager.branchExpressionClassesDictionary());
    empty.loadPlugins();
    EXPECT_TRUE(empty.branchExpressionClassesDictionary().empty());
    EXPECT_TRUE(empty.dataSetFactoryClassesDictionary().empty());
}

TEST(PluginManager, SkipsPluginsOtherUsersCanChange)
{
    QTemporaryDir root;
    const QString open = install(Conforming, root.filePath("user"), "Open.plugin");
    // First case: the file itself is writable by others, while its folder keeps its usual
    // permissions.
    QFile::setPermissions(open, QFile::permissions(open) | QFile::WriteOther | QFile::WriteGroup);
    const QString shared = root.filePath("shared");
    const QString inside = install(Conforming, shared, "Inside.plugin");
    // Second case: only the folder is opened up, since whoever can write there can replace the
    // file.
    QFile::setPermissions(shared, QFile::permissions(shared) | QFile::WriteOther);

    test::LogCapture log;
    PluginManager manager({root.filePath("user"), shared});
    manager.loadPlugins();
    EXPECT_TRUE(manager.branchExpressionClassesDictionary().empty());
    const QString refused = QStringLiteral("The plugin %1 was not loaded, because other users can change it or its folder.");
    // Exactly one message for each plug-in, in the order of the folders.
    EXPECT_EQ(log.linesStartingWith("The plugin "), QStringList({refused.arg(open), refused.arg(inside)}));
}

TEST(PluginManager, TheDelegateRegistersKeywordsAndDataSources)
{
    // The application support folder, not a temporary one, because
    // StartupController::loadPlugins() is given no folders and uses the manager's own list.
    const QString folder = Folders::applicationSupportFolder() + "/PlugIns";
    EXPECT_TRUE(PluginManager::pluginFolders().contains(folder));
    install(Conforming, folder, "Doubling.plugin");

    int sourceChanges = 0;
    // Removed straight after loading, since the lambda refers to a local counter.
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        marketdata::DataSetFactory::AvailableDataSourcesDidChangeNotification, nullptr,
        [&](const Notification&) { ++sourceChanges; });
    test::LogCapture log;
    StartupController::loadPlugins();
    NotificationCenter::defaultCenter().removeObserver(observer);

    // Keywords: the factory refuses one differing only in case and one of a built-in kind.
    EXPECT_EQ(log.linesStartingWith("Attempt to use expression keyword"),
              QStringList({"Attempt to use expression keyword 'foo' from plugin failed.",
                           "Attempt to use expression keyword 'Close' from plugin failed."}));
    // The factory's keys are in lower case. Of the four keywords, "Twice" becomes "twice" and
    // "Foo" becomes "foo"; the later "foo" finds its key taken, and "close" stays with ClosePrice.
    const expr::ExpressionFactory& factory = expr::ExpressionFactory::sharedExpressionFactory();
    const auto& keywords = factory._classForKeywordDictionary();
    const expr::ExpressionKind* twice = keywords.value("twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->className(), QStringLiteral("TwiceFunction"));
    EXPECT_EQ(keywords.value("foo"), twice);
    EXPECT_EQ(keywords.value("close")->className(), QStringLiteral("ClosePrice"));
    expr::Table failures = expr::Table::failureTable();
    // Written as FOO to show that lookup ignores case. The outer call decides the kind of the
    // parsed expression.
    const expr::ExpressionPtr parsed = factory.createExpressionFromString("FOO(Twice(Close(0)))", failures);
    ASSERT_TRUE(parsed) << failures.concatenatedFailureReasons().toStdString();
    EXPECT_EQ(&parsed->kind(), twice);

    // Data sources: a built-in display name stays the built-in source's.
    EXPECT_EQ(marketdata::DataSetFactory::availableDataSourceNames().last(), QStringLiteral("Test plug-in prices"));
    // True comes from the override in ConstantSourceClass, so the registered class is the
    // plug-in's own.
    EXPECT_TRUE(marketdata::DataSetFactory::registeredClassForDataSourceName("Test plug-in prices")->canAdjustForSplits());
    EXPECT_EQ(marketdata::DataSetFactory::registeredClassForDataSourceName("Random (fictional data)"),
              &marketdata::RandomWalkDataSetFactory::dataSourceClass());
    EXPECT_EQ(log.linesStartingWith("Attempt to add data source"),
              QStringList({"Attempt to add data source with name Random (fictional data), which already exists."}));
    // Two sources are offered and one is refused, which leaves one change to announce.
    EXPECT_EQ(sourceChanges, 1);

    // The plug-ins are loaded once.
    install(Conforming, folder, "Later.plugin");
    // Still the four keywords of the manager's table, which includes the two the factory refused.
    // Had Later.plugin been loaded, its keywords would have clashed and logged lines starting with
    // "The plugin ".
    EXPECT_EQ(PluginManager::sharedInstance().branchExpressionClassesDictionary().size(), 4u);
    EXPECT_TRUE(log.linesStartingWith("The plugin ").isEmpty());
}

TEST(PluginManager, LooksInTheProgramsTheUsersAndTheSystemsFolders)
{
    const QByteArray previous = qgetenv("XDG_DATA_DIRS");
    // The middle entry is relative and must not appear in the result.
    qputenv("XDG_DATA_DIRS", "/opt/quorvane-test/share:relative/share:/usr/share");
    const QStringList folders = PluginManager::pluginFolders();
    // Restored before the check, because the variable belongs to the whole process.
    qputenv("XDG_DATA_DIRS", previous);
    // The program's folder comes first, then the user's, then the absolute system entries in the
    // order of the variable, each extended by /Quorvane/PlugIns.
    EXPECT_EQ(folders, QStringList({QCoreApplication::applicationDirPath() + "/plugins",
                                    Folders::applicationSupportFolder() + "/PlugIns",
                                    "/opt/quorvane-test/share/Quorvane/PlugIns", "/usr/share/Quorvane/PlugIns"}));
}
