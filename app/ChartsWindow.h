#pragma once

#include "foundation/CalendarDate.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;

namespace qv::app {

class ChartsWindowController;
class DailyChart;

// The charts window: the chart above, in a scroll area that leaves the chart its own width; the
// plot's controls, its expression and the stock and dates below. It shows the controller's state
// and forwards the user's commands to it.
class ChartsWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ChartsWindow(ChartsWindowController& controller, QWidget* parent = nullptr);
    ~ChartsWindow() override;

    ChartsWindowController& controller() const { return controller_; }
    QPushButton* addPlotButton() const { return addPlotButton_; }
    QPushButton* plotButton() const { return plotButton_; }
    DailyChart* dailyChart() const { return dailyChart_; }
    QToolButton* plotColorWell() const { return plotColorWell_; }
    QPlainTextEdit* plotExpressionTextView() const { return plotExpressionTextView_; }
    QComboBox* plotNamePopUpButton() const { return plotNamePopUpButton_; }
    QLineEdit* plotNameTextField() const { return plotNameTextField_; }
    QPushButton* removePlotButton() const { return removePlotButton_; }
    QSplitter* splitView() const { return splitView_; }
    QDateEdit* beginDateTextField() const { return beginDateTextField_; }
    QDateEdit* endDateTextField() const { return endDateTextField_; }
    QLineEdit* stockTextField() const { return stockTextField_; }
    QProgressBar* plotProgressIndicator() const { return plotProgressIndicator_; }
    QCheckBox* hideCheckBox() const { return hideCheckBox_; }
    QPushButton* hideAllButton() const { return hideAllButton_; }
    QScrollArea* chartScrollView() const { return chartScrollView_; }
    QAction* menuItem(const QString& title) const { return menuItems_.value(title); }
    QColor shownColor() const { return shownColor_; }
    // The colour well's choice, as the colour panel makes it.
    void chooseColor(const QColor& color);

    // The plot button's action: edits in progress are taken first, as when the window itself
    // takes the focus.
    void plot();
    // The edits in the stock, date and name fields, each through its own action.
    void commitEditing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildControls();
    void buildMenus();
    void awakeFromNib();
    void updateViews();
    void showViewState();
    void showChart();
    void updateTitle();
    void showColor(const QColor& color);
    void takeName();
    void takeStock();
    void takeStartDate();
    void takeEndDate();
    void openColorPanel();
    void copy();
    void exportChartData();

    ChartsWindowController& controller_;
    QPushButton* addPlotButton_ = nullptr;
    QPushButton* plotButton_ = nullptr;
    DailyChart* dailyChart_ = nullptr;
    QToolButton* plotColorWell_ = nullptr;
    QPlainTextEdit* plotExpressionTextView_ = nullptr;
    QComboBox* plotNamePopUpButton_ = nullptr;
    QLineEdit* plotNameTextField_ = nullptr;
    QPushButton* removePlotButton_ = nullptr;
    QSplitter* splitView_ = nullptr;
    QDateEdit* beginDateTextField_ = nullptr;
    QDateEdit* endDateTextField_ = nullptr;
    QLineEdit* stockTextField_ = nullptr;
    QProgressBar* plotProgressIndicator_ = nullptr;
    QCheckBox* hideCheckBox_ = nullptr;
    QPushButton* hideAllButton_ = nullptr;
    QScrollArea* chartScrollView_ = nullptr;
    QPointer<QColorDialog> colorPanel_;
    QHash<QString, QAction*> menuItems_;
    QColor shownColor_ = Qt::black;
    // While the controls are filled from the model, their signals are not the user's.
    bool showing_ = false;
};

}  // namespace qv::app
