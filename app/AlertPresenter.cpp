/*
 * Shows alerts as modal Qt message boxes, behind a replaceable presenter for the whole process.
 * Callers go through shared(), which hands out the installed presenter or a default built on first
 * use.
 */
#include "AlertPresenter.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace qv::app {

namespace {
// Not owned: whoever installs a presenter keeps it alive until it is replaced or taken away with
// nullptr.
AlertPresenter* current = nullptr;

// Both labels show their texts as they stand: a message box reads its informative text as markup
// unless told otherwise, whatever the format of its main text.
void setPlainTexts(QMessageBox& box, const QString& message)
{
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(message);
    // Qt makes this label only for a non-empty informative text, so the lookup follows
    // setInformativeText and may find nothing.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}
}  // namespace

AlertPresenter& AlertPresenter::shared()
{
    static MessageBoxAlertPresenter messageBoxes;
    return current ? *current : messageBoxes;
}

void AlertPresenter::setShared(AlertPresenter* presenter)
{
    current = presenter;
}

void MessageBoxAlertPresenter::beep()
{
    QApplication::beep();
}

void MessageBoxAlertPresenter::showSheet(QWidget* window, const QString& title, const QString& message)
{
    beep();
    QMessageBox box(QMessageBox::Warning, title, title, QMessageBox::NoButton, window);
    setPlainTexts(box, message);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (window) box.setWindowModality(Qt::WindowModal);
    box.exec();
}

int MessageBoxAlertPresenter::runModal(const QString& title, const QString& message, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Information, title, title);
    setPlainTexts(box, message);
    QList<QAbstractButton*> made;
    for (const QString& text : buttons) made.append(box.addButton(text, QMessageBox::ActionRole));
    if (!made.isEmpty()) box.setDefaultButton(static_cast<QPushButton*>(made.first()));
    box.exec();
    // Answers -1 when none of the given buttons was clicked. That includes an empty list, for
    // which Qt adds its own OK button.
    return int(made.indexOf(box.clickedButton()));
}

}  // namespace qv::app
