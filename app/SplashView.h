#pragma once

#include <QWidget>

namespace qv::app {

// The picture of the splash panel: the program's name and version over a price line, drawn on a
// rounded card; the corners stay clear so the desktop shows through.
class SplashView : public QWidget {
    Q_OBJECT
public:
    explicit SplashView(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {477, 460}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qv::app
