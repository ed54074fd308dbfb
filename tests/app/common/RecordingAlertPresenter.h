#pragma once

#include "app/AlertPresenter.h"

#include <QList>

namespace qv::test {

// Records every alert instead of showing it, answers modal alerts with a chosen button, and
// installs itself as the shared presenter for its lifetime.
class RecordingAlertPresenter : public app::AlertPresenter {
public:
    struct Alert {
        enum Kind { Beep, Sheet, Modal } kind;
        QWidget* window = nullptr;
        QString title, message;
        QStringList buttons;
    };

    RecordingAlertPresenter() { app::AlertPresenter::setShared(this); }
    ~RecordingAlertPresenter() override { app::AlertPresenter::setShared(nullptr); }

    void beep() override { alerts.append(Alert{Alert::Beep, nullptr, {}, {}, {}}); }
    void showSheet(QWidget* window, const QString& title, const QString& message) override
    {
        alerts.append(Alert{Alert::Sheet, window, title, message, {QStringLiteral("OK")}});
    }
    int runModal(const QString& title, const QString& message, const QStringList& buttons) override
    {
        alerts.append(Alert{Alert::Modal, nullptr, title, message, buttons});
        return modalAnswer;
    }

    QList<Alert> alerts;
    int modalAnswer = 0;
};

}  // namespace qv::test
