#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qv::app {

// Every alert of the application goes through one presenter, so tests record what a user would
// have seen. Titles and messages are plain text, shown as they stand (never read as a format or
// as markup).
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;

    virtual void beep() = 0;
    // A sheet on the window (or an application-wide alert for nullptr) with the single button "OK".
    virtual void showSheet(QWidget* window, const QString& title, const QString& message) = 0;
    // A modal alert; answers the index of the chosen button in the order given (the first is the
    // default button).
    virtual int runModal(const QString& title, const QString& message, const QStringList& buttons) = 0;

    // The presenter the application uses; a message-box presenter unless one was set.
    static AlertPresenter& shared();
    // Tests set a recording presenter; nullptr restores the message-box presenter.
    static void setShared(AlertPresenter* presenter);
};

// The desktop's message boxes.
class MessageBoxAlertPresenter : public AlertPresenter {
public:
    void beep() override;
    void showSheet(QWidget* window, const QString& title, const QString& message) override;
    int runModal(const QString& title, const QString& message, const QStringList& buttons) override;
};

}  // namespace qv::app
