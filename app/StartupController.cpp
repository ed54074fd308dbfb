/*
 * Runs the launch sequence and the few application-wide commands. applicationWillFinishLaunching()
 * shows the splash panel, starts its timer, asks for the version list and registers plug-ins; the
 * timer later leads to closeSplashWindow(), and the loaded list to URLResourceDidFinishLoading(),
 * both through the event loop. The launch flag stays false until applicationDidFinishLaunching()
 * and decides whether a recent document may still be opened. Addresses come from UserDefaults, so
 * initializeClass() must have registered their defaults before they are read.
 */
#include "StartupController.h"

#include "AlertPresenter.h"
#include "DocumentOpening.h"
#include "NSWindowExtensions.h"
#include "PluginManager.h"
#include "SplashView.h"
#include "UrlOpener.h"
#include "VersionList.h"
#include "expressions/ExpressionFactory.h"
#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "marketdata/DataSetFactory.h"
#include "marketdata/PriceDatabase.h"

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#ifndef QUORVANE_VERSION
// Used when the build defines no version, and then shown only if the application object has none
// either.
#define QUORVANE_VERSION "0.1"
#endif

namespace qv::app {

namespace {
// Set when launching begins and cleared by the destructor of the same controller, so it does not
// dangle after that controller is gone.
StartupController* sharedDelegate = nullptr;
constexpr int SplashWidth = 477;
constexpr int SplashHeight = 460;
constexpr int SplashSeconds = 3;

// The panel has no parent, so the caller must delete it; its view, effect and layout are owned
// through the panel and go with it.
QWidget* makeSplashPanel()
{
    // Borderless, floating above other windows, see-through where the card does not paint.
    auto* panel = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setAttribute(Qt::WA_NoSystemBackground);
    panel->setFixedSize(SplashWidth, SplashHeight);
    auto* content = new SplashView(panel);
    auto* shadow = new QGraphicsDropShadowEffect(content);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 120));
    content->setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    // Centres on the part of the screen that panels and docks leave free. With no primary screen
    // the position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(0, 0, SplashWidth, SplashHeight);
        frame.moveCenter(screen->availableGeometry().center());
        panel->move(frame.topLeft());
    }
    return panel;
}
}  // namespace

StartupController::StartupController(DocumentOpening& documents, QObject* parent)
    : QObject(parent), documents_(documents)
{
    // One shot of 3 * 1000 = 3000 ms; the panel is closed once and the timer does not fire again.
    splashTimer_.setSingleShot(true);
    splashTimer_.setInterval(SplashSeconds * 1000);
    connect(&splashTimer_, &QTimer::timeout, this, &StartupController::closeSplashWindow);
}

StartupController::~StartupController()
{
    if (sharedDelegate == this) sharedDelegate = nullptr;
    // The panel may already be gone after its fade; the QPointer is then null and the delete does
    // nothing.
    delete splashWindow_.data();
}

void StartupController::initializeClass()
{
    marketdata::PriceDatabase::initialize();
    UserDefaults::standardUserDefaults().registerDefaults({
        {VersionListServerKey, QStringLiteral("https://www.quorvane.example/")},
        {ProductWebSiteAddressKey, QStringLiteral("https://www.quorvane.example/")},
        {UserMailingListAddressKey, QStringLiteral("https://www.quorvane.example/lists/users/")},
        {SupportMailAddressKey, QStringLiteral("mailto:") + marketdata::DataSetFactory::supportEmailAddress()},
    });
}

StartupController* StartupController::sharedStartupController()
{
    return sharedDelegate;
}

QString StartupController::bundleVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(QUORVANE_VERSION) : version;
}

// The address is worked out at the first call and kept, so a later change of the setting has no
// effect until the next launch. URLResourceDidFinishLoading() relies on this when it compares
// addresses.
QUrl StartupController::versionListURL()
{
    static const QUrl url = [] {
        QString server = UserDefaults::standardUserDefaults().stringForKey(VersionListServerKey);
        // Resolving a relative name replaces whatever follows the last slash of the base: a server
        // path of "/a" would give "/versionlist.xml", while "/a/" gives "/a/versionlist.xml".
        if (!server.endsWith(u'/')) server += u'/';
        return QUrl(server).resolved(QUrl(QStringLiteral("versionlist.xml")));
    }();
    return url;
}

void StartupController::applicationWillFinishLaunching()
{
    sharedDelegate = this;
    // A panel left from an earlier call is removed first; deleting it also empties the QPointer.
    delete splashWindow_.data();
    splashWindow_ = makeSplashPanel();
    splashWindow_->show();
    splashWindow_->raise();
    splashWindow_->activateWindow();
    splashTimer_.start();
    checkForApplicationUpdate();
    loadPlugins();
    appIsFinishedLaunching_ = false;
}

void StartupController::applicationDidFinishLaunching()
{
    appIsFinishedLaunching_ = true;
}

// Returning false can mean two things: launching is over, or the most recent document was opened
// and no untitled one is wanted. Only the first recent path is tried; if it fails to open, the
// answer is true.
bool StartupController::applicationShouldOpenUntitledFile()
{
    if (appIsFinishedLaunching_) return false;
    const QStringList recent = documents_.recentDocumentPaths();
    if (recent.isEmpty()) return true;
    return !documents_.openDocumentAndDisplay(recent.first());
}

void StartupController::closeSplashWindow()
{
    splashTimer_.stop();
    QWidget* panel = splashWindow_.data();
    // The member is emptied before the fade starts, so a second call finds no panel and cannot
    // start another fade on it.
    splashWindow_ = nullptr;
    if (!panel) return;
    // The fade has the panel now; it goes when the fade ends.
    if (WindowFade* fade = NSWindowExtensions::fadeOut(panel))
        connect(fade, &WindowFade::finished, panel, &QObject::deleteLater);
    else panel->deleteLater();
}

// The loader is created and connected once and then reused; connecting at each call would deliver
// one finished load several times.
void StartupController::checkForApplicationUpdate()
{
    if (!versionLoader_) {
        versionLoader_ = new VersionListLoader(this);
        connect(versionLoader_, &VersionListLoader::finishedLoading, this,
                &StartupController::URLResourceDidFinishLoading);
    }
    versionLoader_->load(versionListURL());
}

void StartupController::URLResourceDidFinishLoading(const QUrl& url, const QByteArray& data)
{
    // Data that came from another address is ignored.
    if (url != versionListURL()) return;
    const std::optional<VersionOffer> offer = evaluateVersionList(bundleVersion(), data);
    if (!offer) return;
    const QString title = QCoreApplication::translate("StartupController", qPrintable(NewVersionTitle));
    // The listed version is put in once; the finished text is never read as a template again.
    const QString message =
        QCoreApplication::translate("StartupController", qPrintable(NewVersionMessage)).arg(offer->version);
    const int choice = AlertPresenter::shared().runModal(
        title, message, {QStringLiteral("Download"), QStringLiteral("Cancel"), QStringLiteral("More Info")});
    // The choice is the button's index: 0 is Download, 2 is More Info. Cancel (1) or another value
    // gives an empty address, and nothing is opened.
    const QUrl address = choice == 0 ? offer->downloadAddress : choice == 2 ? offer->infoAddress : QUrl();
    if (!address.isEmpty()) UrlOpener::shared().openUrl(address);
}

// The web and mail commands all come through here. A setting that is missing, empty or not a valid
// URL opens nothing and reports nothing.
void StartupController::openAddressSetting(const QString& key)
{
    const QUrl address(UserDefaults::standardUserDefaults().stringForKey(key));
    if (address.isValid() && !address.isEmpty()) UrlOpener::shared().openUrl(address);
}

void StartupController::openWebSite()
{
    openAddressSetting(ProductWebSiteAddressKey);
}

void StartupController::openUserMailingListWebPage()
{
    openAddressSetting(UserMailingListAddressKey);
}

void StartupController::mailToSupport()
{
    openAddressSetting(SupportMailAddressKey);
}

void StartupController::mailBugReport()
{
    openAddressSetting(SupportMailAddressKey);
}

// A refused keyword is logged and the loop goes on, so one clash does not keep the other plug-in
// expressions or the data sources from being registered.
void StartupController::loadPlugins()
{
    PluginManager& plugins = PluginManager::sharedInstance();
    expr::ExpressionFactory& factory = expr::ExpressionFactory::sharedExpressionFactory();
    for (const auto& [keyword, kind] : plugins.branchExpressionClassesDictionary()) {
        if (!factory.addKeyword(keyword, *kind))
            Log::write(QStringLiteral("Attempt to use expression keyword '%1' from plugin failed.").arg(keyword));
    }
    for (const auto& [name, source] : plugins.dataSetFactoryClassesDictionary())
        marketdata::DataSetFactory::registerDataSourceName(name, *source);
}

}  // namespace qv::app
