#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class QPluginLoader;

namespace qv::expr {
class ExpressionKind;
}
namespace qv::marketdata {
class DataSourceClass;
}

namespace qv::app {

// Finds the plug-ins, loads them once and collects what they offer in two tables: keyword to
// expression class, and data-source display name to data-source class. It registers nothing
// itself (StartupController hands the tables on). Tables keep the order in which the plug-ins
// were scanned. Main thread only.
class PluginManager {
public:
    using KeywordTable = std::vector<std::pair<QString, const expr::ExpressionKind*>>;
    using DataSourceTable = std::vector<std::pair<QString, const marketdata::DataSourceClass*>>;

    // The one manager of the program; the first call loads every plug-in.
    static PluginManager& sharedInstance();

    // A manager that scans the given folders (tests); the shared one scans pluginFolders().
    explicit PluginManager(QStringList folders);
    ~PluginManager();
    PluginManager(const PluginManager&) = delete;
    PluginManager& operator=(const PluginManager&) = delete;

    // In this order: the program's own plug-ins folder, the user's, then the system-wide ones.
    static QStringList pluginFolders();
    static QString builtInPlugInsFolder();

    // Scans the folders, each listed by name, and replaces both tables. Only files named
    // "*.plugin" are opened; a plug-in that other users could change is skipped with a log line.
    // The first plug-in to offer a keyword keeps it (compared as written; a later one is logged);
    // a display name given again takes the later class. Loaded plug-ins stay loaded.
    void loadPlugins();

    const KeywordTable& branchExpressionClassesDictionary() const { return branchExpressionClasses_; }
    void setBranchExpressionClassesDictionary(KeywordTable table) { branchExpressionClasses_ = std::move(table); }
    const DataSourceTable& dataSetFactoryClassesDictionary() const { return dataSetFactoryClasses_; }
    void setDataSetFactoryClassesDictionary(DataSourceTable table) { dataSetFactoryClasses_ = std::move(table); }

private:
    QStringList folders_;
    KeywordTable branchExpressionClasses_;
    DataSourceTable dataSetFactoryClasses_;
    std::vector<std::unique_ptr<QPluginLoader>> loaders_;
};

}  // namespace qv::app
