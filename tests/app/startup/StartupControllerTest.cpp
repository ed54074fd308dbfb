/*
 * Runs a StartupController through launch, the update check and the web and mail commands, and
 * looks at the documents, notices, addresses and requests that result. The suite shares one local
 * server, whose address becomes the version list setting after initializeClass() has run; SetUp()
 * then resets its answer and request log for each test. The controller is handed only its
 * documents: notices and opened addresses are read from the fixture's alerts and urls. The
 * application version and the defaults are process-wide, so a test that changes them midway puts
 * them back.
 */
#include "app/DocumentOpening.h"
#include "app/NSWindowExtensions.h"
#include "app/StartupController.h"
#include "foundation/CalendarDate.h"
#include "foundation/UserDefaults.h"
#include "tests/app/common/RecordingAlertPresenter.h"
#include "tests/app/servicesupport/LocalHttpServer.h"
#include "tests/app/servicesupport/ServicesTestSupport.h"
#include "tests/common/TestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

// The path is recorded before the answer is given, so a refused open leaves a trace too. The case
// with gone.qvdoc depends on that: it expects both an entry in opened and a request for an
// untitled document.
struct FakeDocuments : DocumentOpening {
    QStringList recent;
    bool opens = true;
    QStringList opened;
    QStringList recentDocumentPaths() const override { return recent; }
    bool openDocumentAndDisplay(const QString& path) override
    {
        opened << path;
        return opens;
    }
};

// Decoded from XML the version reads "1.4 <b>%2". The %2 would be swallowed or replaced if the
// notice text went through a further round of QString::arg, and the tag shows whether the text is
// passed on unaltered.
const QByteArray NewerRelease =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>Quorvane</key><string>1.4 &lt;b&gt;%2</string>"
    "<key>QuorvaneDownload</key><string>https://downloads.example/1.4</string>"
    "<key>QuorvaneInfo</key><string>https://www.example/1.4</string></dict></plist>\n";

// Every test talks to a web server of its own on 127.0.0.1, never to the product's.
class Startup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new test::LocalHttpServer;
        StartupController::initializeClass();
        // The controller appends "versionlist.xml" directly to this setting, so the address has to
        // end with a slash.
        UserDefaults::standardUserDefaults().setObject(server->address(), StartupController::VersionListServerKey);
        // Any list whose version text differs from 1.3 now counts as news, which is what makes
        // NewerRelease produce a notice.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.3"));
    }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override
    {
        // With a 404 as the starting answer, a test that launches the controller gets no list and
        // so no notice, unless it sets up a reply itself.
        server->status = "404 Not Found";
        server->body.clear();
        server->requests.clear();
    }

    static inline test::LocalHttpServer* server = nullptr;
    FakeDocuments documents;
    test::RecordingAlertPresenter alerts;
    test::RecordingUrlOpener urls;
};

}  // namespace

TEST_F(Startup, OpensTheMostRecentDocumentOrAnUntitledOne)
{
    // The field untitled is the expected return value, where true asks for an untitled document.
    // With two recent paths only the first is tried: if it opens the answer is false, and if it
    // fails the answer is true and /docs/a.qvdoc is still left alone.
    struct Case {
        QStringList recent;
        bool opens;
        bool finishedLaunching;
        bool untitled;
        QStringList opened;
    };
    const Case cases[] = {
        {{}, true, false, true, {}},
        {{"/docs/b.qvdoc", "/docs/a.qvdoc"}, true, false, false, {"/docs/b.qvdoc"}},
        {{"/docs/gone.qvdoc", "/docs/a.qvdoc"}, false, false, true, {"/docs/gone.qvdoc"}},
        {{"/docs/b.qvdoc"}, true, true, false, {}},  // asked again after launch: nothing opens
        {{}, true, true, false, {}},
    };
    for (const Case& c : cases) {
        // Each case needs its own documents and controller, because both the opened list and the
        // finished-launching state would otherwise carry over to the next case.
        FakeDocuments docs;
        docs.recent = c.recent;
        docs.opens = c.opens;
        StartupController controller(docs);
        if (c.finishedLaunching) controller.applicationDidFinishLaunching();
        EXPECT_EQ(controller.applicationShouldOpenUntitledFile(), c.untitled) << c.recent.join(u',').toStdString();
        EXPECT_EQ(docs.opened, c.opened);
    }
}

TEST_F(Startup, LaunchShowsTheSplashPanelAndFadesItOut)
{
    // This has to come before applicationWillFinishLaunching(), after which the shared pointer is
    // expected to hold this very controller.
    EXPECT_EQ(StartupController::sharedStartupController(), nullptr);
    StartupController controller(documents);
    controller.applicationWillFinishLaunching();
    EXPECT_EQ(StartupController::sharedStartupController(), &controller);
    EXPECT_FALSE(controller.appIsFinishedLaunching());

    // QPointer becomes null when the widget is destroyed. That lets the end of the test
    // distinguish a deleted panel from one the controller has merely let go of.
    QPointer<QWidget> panel = controller.splashWindow();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->size(), QSize(477, 460));
    EXPECT_TRUE(panel->windowFlags().testFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel->windowType(), Qt::SplashScreen);
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(panel->geometry().center(), QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_TRUE(controller.splashTimer().isActive());
    EXPECT_TRUE(controller.splashTimer().isSingleShot());
    EXPECT_EQ(controller.splashTimer().interval(), 3000);

    controller.applicationDidFinishLaunching();
    EXPECT_TRUE(controller.appIsFinishedLaunching());

    // The timer's action: the fade takes the panel, which goes when the fade is over.
    const QDateTime start = Clock::now();
    // Calling the action directly spares the test the timer's three seconds. Afterwards the
    // controller no longer holds the panel, but the panel must still exist, since it is what is
    // being faded.
    controller.closeSplashWindow();
    EXPECT_EQ(controller.splashWindow(), nullptr);
    EXPECT_FALSE(controller.splashTimer().isActive());
    ASSERT_TRUE(panel);
    // The fade is found as a child object of the panel, so its lifetime is tied to the window it
    // fades.
    WindowFade* fade = panel->findChild<WindowFade*>();
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->userInfo().fromAlpha, 1.0f);
    EXPECT_EQ(fade->userInfo().toAlpha, 0.0f);
    // The fade out lasts two seconds, so a clock at 2100 ms leaves no time remaining and a single
    // update ends it. The start time was read just before the fade began; the extra 100 ms covers
    // that gap.
    const Clock::Source previous = Clock::setSource([start] { return start.addMSecs(2100); });
    fade->updateFadeAlphaValue();
    // The earlier clock goes back at once, so that nothing later in the test or the process runs
    // on the frozen time.
    Clock::setSource(previous);
    // A deleteLater() request is a posted event that normally waits for the event loop. No loop is
    // running here, so the event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);

    // The version check went to the version list, never from a cache.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->requests.isEmpty(); }, 5000));
    EXPECT_TRUE(server->requests.first().startsWith("GET /versionlist.xml HTTP/1.1\r\n"));
    EXPECT_TRUE(server->requests.first().contains("Cache-Control: no-cache"));
    // The arrival of the request says nothing yet about the reply. This wait lets the 404 come
    // back and be handled, so that the absence of a notice means something.
    QTest::qWait(50);
    EXPECT_TRUE(alerts.alerts.isEmpty());  // the server had no list
}

TEST_F(Startup, ANewerVersionIsOfferedAndItsPagesOpen)
{
    EXPECT_EQ(StartupController::versionListURL(), QUrl(server->address() + "versionlist.xml"));
    // The button is an index into the notice's list of Download, Cancel and More Info. Answer 0
    // therefore opens the download address, 1 opens nothing and 2 opens the information page.
    struct Case {
        int button;
        QList<QUrl> opened;
    };
    const Case cases[] = {{0, {QUrl("https://downloads.example/1.4")}}, {1, {}}, {2, {QUrl("https://www.example/1.4")}}};
    for (const Case& c : cases) {
        StartupController controller(documents);
        alerts.alerts.clear();
        alerts.modalAnswer = c.button;
        urls.opened.clear();
        // The bytes go straight into the completion handler, so this test needs no network
        // traffic. The address must equal versionListURL(), as the handler ignores data from
        // elsewhere.
        controller.URLResourceDidFinishLoading(StartupController::versionListURL(), NewerRelease);
        ASSERT_EQ(alerts.alerts.size(), 1);
        const test::RecordingAlertPresenter::Alert& notice = alerts.alerts.first();
        EXPECT_EQ(notice.kind, test::RecordingAlertPresenter::Alert::Modal);
        EXPECT_EQ(notice.title, QStringLiteral("A new version of Quorvane is now available."));
        // The listed version stands as it is, once, in the text.
        EXPECT_EQ(notice.message, QStringLiteral("The latest version of Quorvane is 1.4 <b>%2.  Choose 'More Info' to "
                                                 "open a web page from which you can download or get information "
                                                 "about this new version."));
        EXPECT_EQ(notice.buttons, QStringList({"Download", "Cancel", "More Info"}));
        EXPECT_EQ(urls.opened, c.opened);
    }

    // Another address's data, the program's own version, or no list: no notice.
    StartupController controller(documents);
    alerts.alerts.clear();
    controller.URLResourceDidFinishLoading(QUrl("https://elsewhere.example/versionlist.xml"), NewerRelease);
    // The program's version has to match the decoded list entry character for character, tag and
    // %2 included, for the list to count as no news.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4 <b>%2"));
    controller.URLResourceDidFinishLoading(StartupController::versionListURL(), NewerRelease);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.3"));
    controller.URLResourceDidFinishLoading(StartupController::versionListURL(), "not a list");
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(Startup, TheVersionListComesFromTheServer)
{
    server->status = "200 OK";
    server->body = NewerRelease;
    StartupController controller(documents);
    controller.checkForApplicationUpdate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.alerts.isEmpty(); }, 5000));
    EXPECT_EQ(alerts.alerts.first().title, QStringLiteral("A new version of Quorvane is now available."));

    // A reply too large for a version list is dropped.
    alerts.alerts.clear();
    // Trailing white space is legal in XML, so the list itself remains valid. Only the size,
    // 71,680 bytes more than the reply accepted above, can be the reason for dropping it.
    server->body = NewerRelease + QByteArray(70 * 1024, ' ');
    controller.checkForApplicationUpdate();
    // The first check already left one request in the log, so the second reply is on its way only
    // when the count reaches two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->requests.size() == 2; }, 5000));
    // A dropped reply gives no signal to wait for; the pause gives a wrongly accepted one time to
    // raise its notice.
    QTest::qWait(200);
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(Startup, WebAndMailCommandsOpenTheirAddresses)
{
    StartupController controller(documents);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    controller.openWebSite();
    controller.openUserMailingListWebPage();
    controller.mailToSupport();
    controller.mailBugReport();
    // The expected addresses are read from the same defaults the controller uses, so the test
    // fixes which setting each command opens, not its text. Support mail and bug reports share one
    // address, hence the two equal entries at the end.
    const QUrl support(defaults.stringForKey(StartupController::SupportMailAddressKey));
    EXPECT_EQ(support.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(urls.opened, QList<QUrl>({QUrl(defaults.stringForKey(StartupController::ProductWebSiteAddressKey)),
                                        QUrl(defaults.stringForKey(StartupController::UserMailingListAddressKey)),
                                        support, support}));

    // The addresses are settings.
    urls.opened.clear();
    defaults.setObject(QStringLiteral("https://www.example/quorvane/"), StartupController::ProductWebSiteAddressKey);
    controller.openWebSite();
    EXPECT_EQ(urls.opened, QList<QUrl>({QUrl("https://www.example/quorvane/")}));
    // Without this the changed address would stay in the process-wide defaults for the tests that
    // follow.
    defaults.removeObjectForKey(StartupController::ProductWebSiteAddressKey);
}

TEST_F(Startup, ClassSetUpWritesThePriceDatabaseSchemaVersion)
{
    // A missing value also converts to 0, so this check alone proves nothing; the validity check
    // after it shows that the number was really written.
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey("PriceDatabaseSchemaVersionKey").toInt(), 0);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().objectForKey("PriceDatabaseSchemaVersionKey").isValid());
}
