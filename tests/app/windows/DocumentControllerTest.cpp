#include "app/DocumentController.h"
#include "app/DocumentWindow.h"
#include "app/QVDocument.h"
#include "tests/app/common/RecordingAlertPresenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {
// Answers the file panels with preset paths, where an empty path acts as a cancelled panel. The
// recorded suggestions also tell how many times a save location was asked for.
class FakePanels : public DocumentPanels {
public:
    QString chooseFileToOpen(QWidget*) override { return openAnswer; }
    QString chooseFileToSave(QWidget*, const QString& suggested) override
    {
        suggestions.append(suggested);
        return saveAnswer;
    }
    QString openAnswer, saveAnswer;
    QStringList suggestions;
};

// Members are destroyed in reverse order, so the panels and the alert recorder outlive the
// controller that uses them.
struct ControllerFixture {
    test::RecordingAlertPresenter alerts;
    FakePanels panels;
    DocumentController controller;
    QTemporaryDir dir;
    ControllerFixture()
    {
        controller.setPanels(&panels);
        // Starts each test from an empty recent list, so that exact comparisons of it hold.
        controller.clearRecentDocuments();
    }
    ~ControllerFixture()
    {
        // A test may leave the answer at Cancel, which would keep edited documents open during the
        // cleanup.
        alerts.modalAnswer = 1;  // don't save
        controller.closeAllDocuments();
        // Deferred deletions normally wait for an event loop, which these tests do not run here,
        // so they are carried out while the controller still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};
}  // namespace

TEST(DocumentController, NewDocumentsAreUntitledInTurn)
{
    ControllerFixture f;
    QVDocument* a = f.controller.newDocument();
    QVDocument* b = f.controller.newDocument();
    EXPECT_EQ(a->displayName(), QStringLiteral("Untitled"));
    // The first document carries no number, so counting becomes visible at 2.
    EXPECT_EQ(b->displayName(), QStringLiteral("Untitled 2"));
    ASSERT_TRUE(f.controller.windowForDocument(*b));
    EXPECT_TRUE(f.controller.windowForDocument(*b)->isVisible());
    EXPECT_EQ(f.controller.documents().size(), 2u);
}

TEST(DocumentController, SavingAsWritesTheFileAndNotesItAsRecent)
{
    ControllerFixture f;
    QVDocument* doc = f.controller.newDocument();
    doc->addStockList();
    EXPECT_TRUE(doc->isDocumentEdited());
    f.panels.saveAnswer = f.path(QStringLiteral("Mine"));  // the extension is added
    ASSERT_TRUE(f.controller.saveDocument(*doc));
    EXPECT_EQ(f.panels.suggestions.size(), 1);
    EXPECT_TRUE(QFile::exists(f.path(QStringLiteral("Mine.qvdoc"))));
    EXPECT_EQ(doc->displayName(), QStringLiteral("Mine.qvdoc"));
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(f.controller.windowForDocument(*doc)->isWindowModified());
    EXPECT_EQ(f.controller.recentDocumentPaths(), QStringList{f.path(QStringLiteral("Mine.qvdoc"))});

    // A second save goes to the same file without asking.
    doc->addStockList();
    ASSERT_TRUE(f.controller.saveDocument(*doc));
    // The count is still 1, so no second panel was shown.
    EXPECT_EQ(f.panels.suggestions.size(), 1);

    // Opening the same file again shows the open document.
    EXPECT_EQ(f.controller.openDocument(f.path(QStringLiteral("Mine.qvdoc"))), doc);
    EXPECT_EQ(f.controller.documents().size(), 1u);
}

TEST(DocumentController, AFileThatIsNotADocumentDoesNotOpen)
{
    ControllerFixture f;
    // The extension is right and only the contents are wrong, so the failure has to come from
    // reading the file.
    QFile text(f.path(QStringLiteral("notes.qvdoc")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a document");
    text.close();
    EXPECT_EQ(f.controller.openDocument(text.fileName()), nullptr);
    ASSERT_EQ(f.alerts.alerts.size(), 1);
    EXPECT_EQ(f.alerts.alerts[0].title, QStringLiteral("The document \u201cnotes.qvdoc\u201d could not be opened."));
    EXPECT_TRUE(f.controller.documents().empty());
    EXPECT_TRUE(f.controller.recentDocumentPaths().isEmpty());
    // A failed open must leave the file's bytes as they were.
    QFile again(text.fileName());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("not a document"));
    EXPECT_FALSE(f.controller.openDocumentAndDisplay(f.path(QStringLiteral("missing.qvdoc"))));
}

TEST(DocumentController, ClosingAnEditedDocumentAsksFirst)
{
    ControllerFixture f;
    QVDocument* doc = f.controller.newDocument();
    doc->addStrategy();
    // Answers are positions in the button list checked below: 0 Save, 1 Don't Save, 2 Cancel.
    f.alerts.modalAnswer = 2;  // Cancel
    EXPECT_FALSE(f.controller.closeDocument(*doc));
    ASSERT_FALSE(f.alerts.alerts.isEmpty());
    // Refers into the recorded list, which a further alert may reallocate, so it is read before
    // the next close.
    const auto& prompt = f.alerts.alerts.last();
    EXPECT_EQ(prompt.title, QStringLiteral("Do you want to save the changes made to the document \u201cUntitled\u201d?"));
    EXPECT_EQ(prompt.buttons, (QStringList{"Save", "Don't Save", "Cancel"}));
    EXPECT_EQ(f.controller.documents().size(), 1u);

    // Closing the window asks the same; saving to a chosen file then closes it.
    f.alerts.modalAnswer = 0;  // Save
    f.panels.saveAnswer = f.path(QStringLiteral("Kept.qvdoc"));
    // The document leaves the controller here, so its pointer is not used again and the saved file
    // is read into a new document instead.
    f.controller.windowForDocument(*doc)->close();
    EXPECT_TRUE(f.controller.documents().empty());
    QVDocument reread;
    ASSERT_TRUE(reread.readFromFile(f.path(QStringLiteral("Kept.qvdoc"))));
    EXPECT_EQ(reread.countOfStrategyDescriptors(), 1);

    // A save that is cancelled keeps the document open.
    QVDocument* other = f.controller.newDocument();
    other->addStockList();
    // The prompt is still answered with Save, so it is the cancelled panel that stops the close.
    f.panels.saveAnswer.clear();
    EXPECT_FALSE(f.controller.closeDocument(*other));
    EXPECT_EQ(f.controller.documents().size(), 1u);
}

TEST(DocumentController, RevertReadsTheSavedFileAgain)
{
    ControllerFixture f;
    QVDocument* doc = f.controller.newDocument();
    f.panels.saveAnswer = f.path(QStringLiteral("R.qvdoc"));
    doc->addStockList();
    ASSERT_TRUE(f.controller.saveDocument(*doc));
    // Right after saving there is nothing to go back to, so the item is off.
    EXPECT_FALSE(f.controller.validateMenuItem(QStringLiteral("Revert to Saved"), doc));
    doc->addStockList();
    doc->addStockList();
    EXPECT_TRUE(f.controller.validateMenuItem(QStringLiteral("Revert to Saved"), doc));
    f.alerts.modalAnswer = 0;  // Revert
    f.controller.revertDocumentToSaved(*doc);
    // One list was saved and two were added later, so reverting takes three back to one.
    EXPECT_EQ(doc->countOfStockLists(), 1);
    EXPECT_FALSE(doc->isDocumentEdited());
    // The old undo steps belong to contents that were just replaced.
    EXPECT_FALSE(doc->undoManager().canUndo());
}

TEST(DocumentController, RecentDocumentsAreMostRecentFirstAndExisting)
{
    ControllerFixture f;
    QStringList written;
    for (int i = 0; i < 12; ++i) {
        const QString p = f.path(QStringLiteral("d%1.qvdoc").arg(i));
        QVDocument d;
        ASSERT_TRUE(d.writeToFile(p));
        f.controller.noteNewRecentDocumentPath(p);
        written.prepend(p);
    }
    // Twelve files were noted but only ten are kept, from d11 down to d2.
    EXPECT_EQ(f.controller.recentDocumentPaths(), written.mid(0, 10));
    QFile::remove(written[0]);
    // The newest file, d11, no longer exists, so it drops out and d10 comes first.
    EXPECT_EQ(f.controller.recentDocumentPaths().first(), written[1]);
    // This is d6, already in the list; noting it again moves it to the front.
    f.controller.noteNewRecentDocumentPath(written[5]);
    EXPECT_EQ(f.controller.recentDocumentPaths().first(), written[5]);
}
