#include "AlertPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace qv::app {

namespace {
AlertPresenter* current = nullptr;
}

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
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(message);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    if (window) box.setWindowModality(Qt::WindowModal);
    box.exec();
}

int MessageBoxAlertPresenter::runModal(const QString& title, const QString& message, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Information, title, title);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(message);
    QList<QAbstractButton*> made;
    for (const QString& text : buttons) made.append(box.addButton(text, QMessageBox::ActionRole));
    if (!made.isEmpty()) box.setDefaultButton(static_cast<QPushButton*>(made.first()));
    box.exec();
    return int(made.indexOf(box.clickedButton()));
}

}  // namespace qv::app
