/*
 * Owns the open documents and their windows, from creation or reading through saving to closing.
 * New and opened documents both enter through adopt and leave through forget, which keep the
 * owning entries and the plain pointer list in step. Saving in its different forms ends in
 * writeDocument, and the choices of the user come in through replaceable panels and modal alerts.
 * Success of a read or write also updates the list of recent paths kept in the user defaults.
 */
#include "DocumentController.h"

#include "AlertPresenter.h"
#include "DocumentWindow.h"
#include "QVDocument.h"
#include "foundation/UserDefaults.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace qv::app {

// ---- panels ----

QString FileDialogPanels::nameFilter()
{
    return QVDocument::DocumentTypeName + QStringLiteral(" (*.") + QVDocument::FileExtension + u')';
}

QString FileDialogPanels::chooseFileToOpen(QWidget* parent)
{
    return QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), QString(),
                                        nameFilter() + QStringLiteral(";;All Files (*)"));
}

QString FileDialogPanels::chooseFileToSave(QWidget* parent, const QString& suggestedName)
{
    QFileDialog dialog(parent, QStringLiteral("Save As"), QString(), nameFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds this suffix itself when the user types a name without one.
    dialog.setDefaultSuffix(QVDocument::FileExtension);
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// ---- controller ----

DocumentController& DocumentController::shared()
{
    static DocumentController* controller = new DocumentController;  // lives as long as the program
    return *controller;
}

DocumentController::DocumentController(QObject* parent)
    : QObject(parent), fileDialogs_(std::make_unique<FileDialogPanels>())
{
}

DocumentController::~DocumentController()
{
    // The windows go first, while the documents they refer to still exist; the entries release the
    // documents afterwards.
    for (Entry& e : entries_) delete e.window.data();
}

void DocumentController::setPanels(DocumentPanels* panels)
{
    panels_ = panels;
}

DocumentPanels& DocumentController::panels() const
{
    // Setting the panels to null brings back the built-in file dialogs.
    return panels_ ? *panels_ : *fileDialogs_;
}

QString DocumentController::nextUntitledName()
{
    // The counter only rises, so closing a document does not free its name: the first is
    // "Untitled", the next "Untitled 2".
    ++untitledCount_;
    return untitledCount_ == 1 ? QStringLiteral("Untitled") : QStringLiteral("Untitled %1").arg(untitledCount_);
}

QVDocument* DocumentController::adopt(std::unique_ptr<QVDocument> document)
{
    // The plain pointer is taken before the move empties the unique_ptr.
    QVDocument* d = document.get();
    auto* window = new DocumentWindow(*d, this);
    // The document enters both lists before its window shows and documentsChanged goes out, so
    // whoever reacts to these already finds it.
    entries_.push_back({std::move(document), window});
    documentList_.push_back(d);
    window->show();
    window->raise();
    window->activateWindow();
    Q_EMIT documentsChanged();
    return d;
}

void DocumentController::forget(QVDocument* document)
{
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->document.get() != document) continue;
        // The window and the document may still be on the stack of the event that closes them.
        if (it->window) it->window->deleteLater();
        // release() gives up ownership without deleting, and the deletion waits for the event
        // loop. The window was queued first, so it goes before the document it refers to.
        it->document.release()->deleteLater();
        // Erasing invalidates the iterator, so the loop has to end right after it.
        entries_.erase(it);
        break;
    }
    std::erase(documentList_, document);
    Q_EMIT documentsChanged();
}

DocumentWindow* DocumentController::windowForDocument(const QVDocument& document) const
{
    for (const Entry& e : entries_)
        if (e.document.get() == &document) return e.window;
    return nullptr;
}

QVDocument* DocumentController::newDocument()
{
    auto document = std::make_unique<QVDocument>();
    document->setUntitledName(nextUntitledName());
    return adopt(std::move(document));
}

QVDocument* DocumentController::openDocument(const QString& path)
{
    // Open documents are compared by absolute path, so a relative path finds one already open and
    // brings its window forward instead of reading the file twice. Symbolic links are not
    // resolved: a link counts as another file.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const Entry& e : entries_) {
        if (e.document->filePath() == absolute) {
            if (e.window) {
                e.window->show();
                e.window->raise();
                e.window->activateWindow();
            }
            noteNewRecentDocumentPath(absolute);
            return e.document.get();
        }
    }
    auto document = std::make_unique<QVDocument>();
    // The document is read before it gets a window or a place in the lists. On failure the
    // unique_ptr simply destroys it, and the recent paths stay unchanged.
    if (!document->readFromFile(absolute)) {
        // The file is left as it is; nothing of it is shown.
        AlertPresenter::shared().showSheet(
            nullptr, QStringLiteral("The document \u201c%1\u201d could not be opened.").arg(QFileInfo(path).fileName()),
            QString(QLatin1String("")));
        return nullptr;
    }
    noteNewRecentDocumentPath(absolute);
    return adopt(std::move(document));
}

bool DocumentController::openDocumentAndDisplay(const QString& path)
{
    return openDocument(path) != nullptr;
}

void DocumentController::openDocumentWithPanel(QWidget* parent)
{
    const QString path = panels().chooseFileToOpen(parent);
    // An empty path means the panel was cancelled.
    if (!path.isEmpty()) openDocument(path);
}

bool DocumentController::writeDocument(QVDocument& document, const QString& path)
{
    QString error;
    // The file path and the change count are touched only after the write succeeds, so a failed
    // save leaves the document edited and tied to its former file.
    if (!document.writeToFile(path, &error)) {
        AlertPresenter::shared().showSheet(
            windowForDocument(document),
            QStringLiteral("The document \u201c%1\u201d could not be saved as \u201c%2\u201d.")
                .arg(document.displayName(), QFileInfo(path).fileName()),
            error);
        return false;
    }
    document.setFilePath(QFileInfo(path).absoluteFilePath());
    document.updateChangeCount(QVDocument::Change::Cleared);
    noteNewRecentDocumentPath(document.filePath());
    return true;
}

bool DocumentController::saveDocument(QVDocument& document)
{
    // A document never saved has no path to write to and must ask for one, so false can also mean
    // that the user cancelled.
    if (document.filePath().isEmpty()) return saveDocumentAs(document);
    return writeDocument(document, document.filePath());
}

bool DocumentController::saveDocumentAs(QVDocument& document)
{
    QString suggested = document.filePath();
    if (suggested.isEmpty())
        suggested = QDir::home().filePath(document.displayName() + u'.' + QVDocument::FileExtension);
    QString path = panels().chooseFileToSave(windowForDocument(document), suggested);
    if (path.isEmpty()) return false;
    // Covers panels that return a bare name. Only a missing suffix is filled in: "plan" gets the
    // document extension, while "plan.v2" counts as having one and stays.
    if (QFileInfo(path).suffix().isEmpty()) path += u'.' + QVDocument::FileExtension;
    return writeDocument(document, path);
}

void DocumentController::revertDocumentToSaved(QVDocument& document)
{
    // A document without a file has no saved state to return to.
    if (document.filePath().isEmpty()) return;
    const int answer = AlertPresenter::shared().runModal(
        QStringLiteral("Do you want to revert to the most recently saved version of the document \u201c%1\u201d?")
            .arg(document.displayName()),
        QStringLiteral("Your current changes will be lost."), {QStringLiteral("Revert"), QStringLiteral("Cancel")});
    // Answers are positions in the button list, so 0 is Revert and anything else keeps the
    // changes.
    if (answer != 0) return;
    if (!document.readFromFile(document.filePath()))
        AlertPresenter::shared().showSheet(
            windowForDocument(document),
            QStringLiteral("The document \u201c%1\u201d could not be opened.").arg(document.displayName()),
            QString(QLatin1String("")));
}

bool DocumentController::closeDocument(QVDocument& document)
{
    if (document.isDocumentEdited()) {
        const int answer = AlertPresenter::shared().runModal(
            QStringLiteral("Do you want to save the changes made to the document \u201c%1\u201d?").arg(document.displayName()),
            QStringLiteral("Your changes will be lost if you don't save them."),
            {QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")});
        // Choosing Save closes the document only if the save succeeds; a failed write or a
        // cancelled save panel keeps it open. Answer 1 discards the changes, and any other answer
        // counts as Cancel.
        if (answer == 0 && !saveDocument(document)) return false;
        if (answer != 0 && answer != 1) return false;
    }
    document.close();
    // The document is only queued for deletion here, so the caller's reference stays valid until
    // control returns to the event loop.
    forget(&document);
    return true;
}

bool DocumentController::closeAllDocuments()
{
    // Works on a copy because each close removes its document from documentList_. The first
    // refusal stops the loop, and documents closed before it stay closed.
    const std::vector<QVDocument*> open = documentList_;
    for (QVDocument* d : open)
        if (!closeDocument(*d)) return false;
    return true;
}

bool DocumentController::validateMenuItem(const QString& title, const QVDocument* document) const
{
    // Reverting needs both a saved file and unsaved changes. Titles not named here are enabled
    // even without a document.
    if (title == u"Revert to Saved") return document && !document->filePath().isEmpty() && document->isDocumentEdited();
    if (title == u"Close" || title == u"Save" || title == u"Save As...") return document != nullptr;
    return true;
}

// ---- recent documents ----

QStringList DocumentController::recentDocumentPaths() const
{
    // Missing files are hidden but not removed from the stored list, so they show again once the
    // file is back. Filtering comes before the limit, so hidden entries take no places.
    QStringList paths;
    for (const QString& p : UserDefaults::standardUserDefaults().objectForKey(RecentDocumentsKey).toStringList())
        if (QFileInfo::exists(p) && !paths.contains(p)) paths.append(p);
    return paths.mid(0, MaximumRecentDocuments);
}

void DocumentController::noteNewRecentDocumentPath(const QString& path)
{
    QStringList paths = UserDefaults::standardUserDefaults().objectForKey(RecentDocumentsKey).toStringList();
    // Removing before prepending moves a known path to the front instead of listing it twice: a,
    // b, c with c noted again becomes c, a, b. The limit then drops the oldest from the end.
    paths.removeAll(path);
    paths.prepend(path);
    UserDefaults::standardUserDefaults().setObject(paths.mid(0, MaximumRecentDocuments), RecentDocumentsKey);
    Q_EMIT recentDocumentsChanged();
}

void DocumentController::clearRecentDocuments()
{
    UserDefaults::standardUserDefaults().removeObjectForKey(RecentDocumentsKey);
    Q_EMIT recentDocumentsChanged();
}

}  // namespace qv::app
