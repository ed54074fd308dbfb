#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QWidget>

namespace qv::app {

class DocumentOpening;
class VersionListLoader;

// The application's delegate: the splash panel and its fade, the check for a newer version, the
// registration of what plug-ins offer, the choice between the most recent document and an
// untitled one at launch, and the web and mail commands. Main thread only.
//
// Launch, in this order: initializeClass() (then PreferencesController::initializeClass()),
// applicationWillFinishLaunching(), the documents the command line names are opened, then
// applicationShouldOpenUntitledFile() (an untitled document when it answers true), then
// applicationDidFinishLaunching().
class StartupController : public QObject {
    Q_OBJECT
public:
    explicit StartupController(DocumentOpening& documents, QObject* parent = nullptr);
    ~StartupController() override;

    // Class set-up, once at launch before any default is read: the price database's own set-up,
    // and the defaults of the four addresses below.
    static void initializeClass();
    // The delegate once launching has begun, nothing before.
    static StartupController* sharedStartupController();

    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    // At launch: true when there is no recent document or the most recent one fails to open
    // (then an untitled document is wanted); false once launching has finished.
    bool applicationShouldOpenUntitledFile();
    void applicationWillTerminate() {}

    // When the splash timer fires: fades the splash panel out and lets it go when the fade ends.
    void closeSplashWindow();
    // Starts loading the version list in the background.
    void checkForApplicationUpdate();
    // The version list arrived: a newer version is offered in a notice whose buttons open its
    // download or information page.
    void URLResourceDidFinishLoading(const QUrl& url, const QByteArray& data);

    void openWebSite();
    void openUserMailingListWebPage();
    void mailToSupport();
    void mailBugReport();

    // Registers the expression keywords and data sources of the plug-ins with the expression
    // factory and the data-source registry; a keyword the factory refuses is logged.
    static void loadPlugins();

    QWidget* splashWindow() const { return splashWindow_; }
    const QTimer& splashTimer() const { return splashTimer_; }
    bool appIsFinishedLaunching() const { return appIsFinishedLaunching_; }

    // The version list on the product's web server, worked out once.
    static QUrl versionListURL();
    // The program's version ("CFBundleVersion"); a "b" in it marks a beta.
    static QString bundleVersion();

    // Settings of the four addresses.
    static inline const QString VersionListServerKey = QStringLiteral("VersionListServerKey");
    static inline const QString ProductWebSiteAddressKey = QStringLiteral("ProductWebSiteAddressKey");
    static inline const QString UserMailingListAddressKey = QStringLiteral("UserMailingListAddressKey");
    static inline const QString SupportMailAddressKey = QStringLiteral("SupportMailAddressKey");

    static inline const QString NewVersionTitle = QStringLiteral("A new version of Quorvane is now available.");
    static inline const QString NewVersionMessage = QStringLiteral(
        "The latest version of Quorvane is %1.  Choose 'More Info' to open a web page from which you can download "
        "or get information about this new version.");

private:
    static void openAddressSetting(const QString& key);

    DocumentOpening& documents_;
    QPointer<QWidget> splashWindow_;
    QTimer splashTimer_;
    bool appIsFinishedLaunching_ = false;
    VersionListLoader* versionLoader_ = nullptr;
};

}  // namespace qv::app
