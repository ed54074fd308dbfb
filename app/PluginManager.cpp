/*
 * Scans an ordered list of folders for plug-ins, opens those that pass an ownership and permission
 * check, and gathers the classes they offer. Folder order decides conflicts, and in opposite ways:
 * the first plug-in keeps a keyword, while the last one to give a data-source name supplies its
 * class. Both tables are built locally and put in place together at the end of the scan, so the
 * accessors show the previous tables until then.
 */
#include "PluginManager.h"

#include "QuorvanePluginProtocol.h"
#include "expressions/ExpressionKind.h"
#include "foundation/Folders.h"
#include "foundation/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStandardPaths>
#include <unistd.h>

namespace qv::app {

namespace {
const QString PlugInsFolderName = QStringLiteral("PlugIns");

// Code that another user could replace must not run as this one.
bool modifiableByOthers(const QFileInfo& info)
{
    const uint owner = info.ownerId();
    // Besides the current user, user 0 (root) is accepted as owner, since files installed
    // system-wide normally belong to it.
    if (owner != ::getuid() && owner != 0) return true;
    // Either write bit is enough to refuse: mode 0664 fails on the group bit, 0644 passes.
    return (info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)) != 0;
}
}  // namespace

PluginManager& PluginManager::sharedInstance()
{
    // Loading is part of the static's initialisation, so code that runs during it must not call
    // sharedInstance() again: entering the same initialisation twice is undefined. The manager is
    // not deleted, which keeps its tables valid until the process ends.
    static PluginManager* manager = [] {
        auto* m = new PluginManager(pluginFolders());
        m->loadPlugins();
        return m;
    }();
    return *manager;
}

PluginManager::PluginManager(QStringList folders) : folders_(std::move(folders)) {}

// The loaders go, the plug-ins stay loaded: classes they gave out are still in use.
PluginManager::~PluginManager() = default;

// The application object must exist first, because applicationDirPath() depends on it. A program
// in /opt/qv/bin gives /opt/qv/lib/quorvane/plugins; one in /src/build gives /src/build/plugins.
QString PluginManager::builtInPlugInsFolder()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // Installed, the program lies in <prefix>/bin; in the build tree its plug-ins lie beside it.
    if (programFolder.dirName() == u"bin")
        return QDir::cleanPath(programFolder.filePath(QStringLiteral("../lib/quorvane/plugins")));
    return programFolder.filePath(QStringLiteral("plugins"));
}

QStringList PluginManager::pluginFolders()
{
    QStringList folders{builtInPlugInsFolder(), Folders::applicationSupportFolder() + u'/' + PlugInsFolderName};
    // standardLocations() also returns the user's writable folder. It is skipped below because the
    // user's plug-ins folder already stands second in the list.
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& location : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        // Never a folder relative to wherever the program was started.
        if (QDir::isRelativePath(location) || QDir::cleanPath(location) == QDir::cleanPath(home)) continue;
        folders << location + QStringLiteral("/Quorvane/") + PlugInsFolderName;
    }
    return folders;
}

void PluginManager::loadPlugins()
{
    KeywordTable keywords;
    DataSourceTable dataSources;
    for (const QString& folder : folders_) {
        const QDir dir(folder);
        // Sorting by name makes the outcome of conflicts within a folder repeatable. A folder that
        // does not exist gives an empty list.
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            // The suffix is what follows the last dot, compared with case: "a.b.plugin" is taken,
            // "a.plugin.so" and "a.Plugin" are not.
            if (entry.suffix() != u"plugin") continue;
            const QString path = entry.absoluteFilePath();
            // This has to come before instance(), because loading a library already runs its
            // initialisers. The folder is checked too, since whoever can write to it can swap the
            // file whatever the file's own permissions are.
            if (modifiableByOthers(entry) || modifiableByOthers(QFileInfo(dir.absolutePath()))) {
                Log::write(QStringLiteral("The plugin %1 was not loaded, because other users can change it or "
                                          "its folder.")
                               .arg(path));
                continue;
            }
            auto loader = std::make_unique<QPluginLoader>(path);
            // instance() returns null when loading fails and qobject_cast passes null through, so
            // the one test below covers both a failed load and a library without this interface.
            QObject* principal = loader->instance();
            const QuorvanePluginProtocol* plugin = qobject_cast<QuorvanePluginProtocol*>(principal);
            if (!plugin) continue;

            for (const expr::ExpressionKind* kind : plugin->branchExpressionClasses()) {
                if (!kind) continue;
                for (const QString& keyword : kind->userDescriptionDictionary().keywords) {
                    // Only a null string is skipped; an empty but non-null one still counts as a
                    // keyword.
                    if (keyword.isNull()) continue;
                    // The table already holds this plug-in's earlier keywords, so a word it offers
                    // twice is also reported as taken.
                    const bool taken = std::any_of(keywords.begin(), keywords.end(),
                                                   [&](const auto& entry) { return entry.first == keyword; });
                    if (taken) {
                        Log::write(QStringLiteral("The plugin %1 includes the branch expression keyword '%2', which is "
                                                  "already taken. The original keyword will be honored, and the new "
                                                  "one ignored.")
                                       .arg(path, keyword));
                        continue;
                    }
                    keywords.emplace_back(keyword, kind);
                }
            }
            for (const marketdata::DataSourceClass* source : plugin->dataSetFactoryClasses()) {
                if (!source) continue;
                const QString name = plugin->nameForDataSetFactoryClass(*source);
                auto it = std::find_if(dataSources.begin(), dataSources.end(),
                                       [&](const auto& entry) { return entry.first == name; });
                // The class is replaced in place, so the name keeps its first position: A, B and
                // then A again leaves the order A, B, with the later class under A.
                if (it != dataSources.end()) it->second = source;
                else dataSources.emplace_back(name, source);
            }
            loaders_.push_back(std::move(loader));
        }
    }
    setBranchExpressionClassesDictionary(std::move(keywords));
    setDataSetFactoryClassesDictionary(std::move(dataSources));
}

}  // namespace qv::app
