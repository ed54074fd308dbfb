// The program: the libraries started, the classes set up, the delegate launching with the
// document controller, the event loop, and the libraries shut down again.
#include "ApplicationImages.h"
#include "ChartsWindowController.h"
#include "DocumentController.h"
#include "PreferencesController.h"
#include "ProgramEntry.h"
#include "StartupController.h"

#include <QApplication>
#include <QFileInfo>
#include <clocale>

using namespace qv::app;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setWindowIcon(ApplicationImages::named(QStringLiteral("showchartwindow")));
    // Numbers in files and texts are read and written with a decimal point, whatever the locale.
    std::setlocale(LC_NUMERIC, "C");

    return runProgramEntry([] {
        StartupController::initializeClass();
        PreferencesController::initializeClass();
        ChartsWindowController::initializeClass();

        DocumentController& documents = DocumentController::shared();
        StartupController startup(documents);
        startup.applicationWillFinishLaunching();
        // The documents the command line names (the desktop's "open with"); without one, the
        // most recent document or an untitled one.
        bool opened = false;
        for (const QString& argument : QApplication::arguments().mid(1))
            if (QFileInfo(argument).isFile()) opened = documents.openDocumentAndDisplay(argument) || opened;
        if (!opened && startup.applicationShouldOpenUntitledFile()) documents.newDocument();
        startup.applicationDidFinishLaunching();
        return QApplication::exec();
    });
}
