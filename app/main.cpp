// The program: the technical-analysis library started, the application run with its document
// controller, the library shut down.
#include "ApplicationImages.h"
#include "ChartsWindowController.h"
#include "DocumentController.h"
#include "QVDocument.h"
#include "expressions/indicators/TALibStartup.h"
#include "marketdata/PriceDatabase.h"

#include <QApplication>
#include <QFileInfo>
#include <clocale>

using namespace qv;

int main(int argc, char** argv)
{
    expr::startTALib();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setOrganizationName(QStringLiteral("Quorvane"));
    QApplication::setWindowIcon(app::ApplicationImages::named(QStringLiteral("showchartwindow")));
    // Numbers in files and texts are read and written with a decimal point, whatever the locale.
    std::setlocale(LC_NUMERIC, "C");

    marketdata::PriceDatabase::initialize();
    app::ChartsWindowController::initializeClass();

    app::DocumentController& documents = app::DocumentController::shared();
    // The documents named on the command line (the desktop's "open with"); else the most recent
    // one; else a new one.
    bool opened = false;
    for (const QString& argument : QApplication::arguments().mid(1))
        if (QFileInfo(argument).isFile()) opened = documents.openDocumentAndDisplay(argument) || opened;
    if (!opened) {
        const QStringList recent = documents.recentDocumentPaths();
        if (recent.isEmpty() || !documents.openDocumentAndDisplay(recent.first())) documents.newDocument();
    }

    const int result = QApplication::exec();
    expr::shutdownTALib();
    return result;
}
