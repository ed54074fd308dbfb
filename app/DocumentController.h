#pragma once

#include "DocumentOpening.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QWidget;

namespace qv::app {

class QVDocument;
class DocumentWindow;

// Where the document controller asks the user for a file.
class DocumentPanels {
public:
    virtual ~DocumentPanels() = default;
    // A document to open, or the empty text when the user cancels.
    virtual QString chooseFileToOpen(QWidget* parent) = 0;
    // Where to save, or the empty text when the user cancels.
    virtual QString chooseFileToSave(QWidget* parent, const QString& suggestedName) = 0;
};

// The file dialogs of the desktop, for Quorvane documents.
class FileDialogPanels : public DocumentPanels {
public:
    QString chooseFileToOpen(QWidget* parent) override;
    QString chooseFileToSave(QWidget* parent, const QString& suggestedName) override;
    static QString nameFilter();
};

// The application's open documents and their files: new, open, save, save as, revert, the
// recent documents, and a confirmation before an edited document closes. Every document it
// opens gets its window.
class DocumentController : public QObject, public DocumentOpening {
    Q_OBJECT
public:
    static DocumentController& shared();
    explicit DocumentController(QObject* parent = nullptr);
    ~DocumentController() override;

    // Tests give panels that answer without a dialog; nullptr restores the file dialogs.
    void setPanels(DocumentPanels* panels);
    DocumentPanels& panels() const;

    // An untitled document ("Untitled", "Untitled 2", ...) with its window shown.
    QVDocument* newDocument();
    // Opens the file (or shows the window of the document already open from it); nothing, after
    // telling the user, when the file is not a document.
    QVDocument* openDocument(const QString& path);
    // For the launch: opens and shows the document; false when it cannot be opened.
    bool openDocumentAndDisplay(const QString& path) override;
    // Asks for a file and opens it.
    void openDocumentWithPanel(QWidget* parent);

    bool saveDocument(QVDocument& document);
    bool saveDocumentAs(QVDocument& document);
    // Reads the saved file again, after asking; the unsaved changes are given up.
    void revertDocumentToSaved(QVDocument& document);
    // Closes the document and its windows, asking first whether to save an edited one; false
    // when the user keeps it open.
    bool closeDocument(QVDocument& document);
    bool closeAllDocuments();
    // Whether a command of the File menu can run for the document.
    bool validateMenuItem(const QString& title, const QVDocument* document) const;

    const std::vector<QVDocument*>& documents() const { return documentList_; }
    DocumentWindow* windowForDocument(const QVDocument& document) const;

    // Most recent first, at most ten, only files that still exist.
    QStringList recentDocumentPaths() const override;
    void noteNewRecentDocumentPath(const QString& path);
    void clearRecentDocuments();
    static inline const QString RecentDocumentsKey = QStringLiteral("RecentDocuments");
    static constexpr int MaximumRecentDocuments = 10;

Q_SIGNALS:
    void recentDocumentsChanged();
    void documentsChanged();

private:
    QVDocument* adopt(std::unique_ptr<QVDocument> document);
    void forget(QVDocument* document);
    bool writeDocument(QVDocument& document, const QString& path);
    QString nextUntitledName();

    struct Entry {
        std::unique_ptr<QVDocument> document;
        QPointer<DocumentWindow> window;
    };
    std::vector<Entry> entries_;
    std::vector<QVDocument*> documentList_;
    std::unique_ptr<FileDialogPanels> fileDialogs_;
    DocumentPanels* panels_ = nullptr;
    int untitledCount_ = 0;
};

}  // namespace qv::app
