#pragma once

#include <QMainWindow>
#include <QSize>

class QComboBox;
class QScrollArea;
class QStackedWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace qv::app {

class MergedColumnTableView;
class ResultsWindowController;
class SegmentedControl;

// The results window's views: the summary table, the charts box in its scroll view and the
// detailed table in a tab view, the view switch, the two choosers and the synchronize button,
// which the controller's toolbar shows. The window forwards the controls' actions to the
// controller and shows its models; the controller sets it up.
class ResultsWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit ResultsWindow(ResultsWindowController& controller, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    MergedColumnTableView* intermediatesTableView() const { return intermediatesTableView_; }
    QTableView* finalResultsTableView() const { return finalResultsTableView_; }
    // Holds the charts; its coordinates grow upwards from its bottom edge.
    QWidget* chartsBox() const { return chartsBox_; }
    QScrollArea* chartsScrollView() const { return chartsScrollView_; }
    QComboBox* strategiesPopUp() const { return strategiesPopUp_; }
    QComboBox* stocksPopUp() const { return stocksPopUp_; }
    QToolButton* synchronizeScrollbarsButton() const { return synchronizeScrollbarsButton_; }
    QStackedWidget* tabView() const { return tabView_; }
    SegmentedControl* segmentedControl() const { return segmentedControl_; }
    QToolBar* toolbar() const { return toolbar_; }
    void setToolbar(QToolBar* toolbar);

    // The room between the cells: grid lines as wide as the spacing across (white, so the
    // cells' backgrounds stand apart), and rows taller by the spacing down.
    static void setIntercellSpacing(QTableView& table, const QSize& spacing);
    static QSize intercellSpacing(const QTableView& table);

private:
    MergedColumnTableView* intermediatesTableView_;
    QTableView* finalResultsTableView_;
    QWidget* chartsBox_;
    QScrollArea* chartsScrollView_;
    QComboBox* strategiesPopUp_;
    QComboBox* stocksPopUp_;
    QToolButton* synchronizeScrollbarsButton_;
    QStackedWidget* tabView_;
    SegmentedControl* segmentedControl_;
    QToolBar* toolbar_ = nullptr;
};

}  // namespace qv::app
