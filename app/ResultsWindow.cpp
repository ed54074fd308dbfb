/*
 * Builds the widgets of the results window and ties them to the controller. The constructor takes
 * both table models from the controller, stacks the three views as pages and sends the choosers'
 * and the segments' signals back to it. The toolbar and the cell spacing come later, when the
 * controller sets the window up. The spacing is kept on the table itself as a dynamic property,
 * from which it can be read back.
 */
#include "ResultsWindow.h"

#include "DetailedResultsTableModel.h"
#include "MergedColumnTableView.h"
#include "ResultsWindowController.h"
#include "SegmentedControl.h"
#include "SummaryResultsTableModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace qv::app {

namespace {

// The key that setIntercellSpacing writes and intercellSpacing reads; QTableView has no such
// setting of its own.
const char* const SpacingProperty = "intercellSpacing";

void setUpTable(QTableView& table)
{
    table.verticalHeader()->hide();
    table.setSelectionMode(QAbstractItemView::NoSelection);
    table.setFocusPolicy(Qt::NoFocus);
    table.setWordWrap(false);
    table.horizontalHeader()->setHighlightSections(false);
    // With scrolling per pixel the scroll bars' values are pixels, not columns and rows, and the
    // controller saves and restores them as such.
    table.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

}  // namespace

// The controller has not stored its window pointer while this runs, so nothing here may call its
// window(), which would start a second window. The choosers, the button and the segments get a
// parent when the controller adds them to its toolbar.
ResultsWindow::ResultsWindow(ResultsWindowController& controller, QWidget* parent)
    : QMainWindow(parent),
      intermediatesTableView_(new MergedColumnTableView),
      finalResultsTableView_(new QTableView),
      chartsBox_(new QWidget),
      chartsScrollView_(new QScrollArea),
      strategiesPopUp_(new QComboBox),
      stocksPopUp_(new QComboBox),
      synchronizeScrollbarsButton_(new QToolButton),
      tabView_(new QStackedWidget),
      segmentedControl_(new SegmentedControl)
{
    setWindowTitle(QStringLiteral("Results"));
    setObjectName(QStringLiteral("ResultsWindow"));
    // Tall enough for the three shipped charts one above the other.
    resize(1000, 780);

    setUpTable(*finalResultsTableView_);
    finalResultsTableView_->setModel(&controller.summaryTableModel());
    // The columns exist once the model is set, so their widths come after it.
    finalResultsTableView_->setColumnWidth(0, 240);
    finalResultsTableView_->setColumnWidth(1, 180);
    finalResultsTableView_->horizontalHeader()->setSectionsMovable(true);

    setUpTable(*intermediatesTableView_);
    intermediatesTableView_->setModel(&controller.detailedTableModel());

    chartsBox_->setAutoFillBackground(true);
    QPalette boxPalette = chartsBox_->palette();
    boxPalette.setColor(QPalette::Window, Qt::white);
    chartsBox_->setPalette(boxPalette);
    chartsScrollView_->setWidget(chartsBox_);
    // The box keeps the size that loading the charts gives it and is scrolled, instead of being
    // stretched to the viewport.
    chartsScrollView_->setWidgetResizable(false);
    chartsScrollView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    chartsScrollView_->setBackgroundRole(QPalette::Base);

    // The order of the pages has to match the controller's segment labels, because it uses the
    // segment's number as the page index.
    tabView_->addWidget(finalResultsTableView_);
    tabView_->addWidget(chartsScrollView_);
    tabView_->addWidget(intermediatesTableView_);
    setCentralWidget(tabView_);

    strategiesPopUp_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    strategiesPopUp_->setMinimumContentsLength(18);
    stocksPopUp_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    stocksPopUp_->setMinimumContentsLength(8);
    synchronizeScrollbarsButton_->setCheckable(true);
    synchronizeScrollbarsButton_->setText(QStringLiteral("Keep Position"));
    synchronizeScrollbarsButton_->setToolTip(
        QStringLiteral("Keep the scroll positions of the detailed table and the charts when another pair is shown"));
    synchronizeScrollbarsButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The connections an interface file would make.
    connect(strategiesPopUp_, &QComboBox::activated, &controller, [&controller] { controller.changeSelectedStrategy(); });
    // QComboBox emits activated for a user's choice, not for changes made by code, so refilling
    // the choosers in loadResults starts no load halfway.
    connect(stocksPopUp_, &QComboBox::activated, &controller, [&controller] { controller.changeSelectedStock(); });
    connect(segmentedControl_, &SegmentedControl::activated, &controller, [&controller] { controller.changeSelectedTab(); });
}

ResultsWindow::~ResultsWindow() = default;

// Null leaves the window without a toolbar. The old one is deleted from the event loop, so a
// handler still running on it can return first.
void ResultsWindow::setToolbar(QToolBar* toolbar)
{
    if (toolbar_) {
        removeToolBar(toolbar_);
        toolbar_->deleteLater();
    }
    toolbar_ = toolbar;
    if (toolbar_) addToolBar(Qt::TopToolBarArea, toolbar_);
}

void ResultsWindow::setIntercellSpacing(QTableView& table, const QSize& spacing)
{
    table.setProperty(SpacingProperty, spacing);
    table.setShowGrid(spacing.width() > 0);
    if (spacing.width() > 0) table.setStyleSheet(QStringLiteral("QTableView { gridline-color: white; }"));
    // With a font 16 pixels high, a spacing of 5 down gives rows of 16 + 4 + 5 = 25 pixels.
    const int rowHeight = table.fontMetrics().height() + 4 + spacing.height();
    // The style's own minimum could otherwise hold the rows above the height wanted here.
    table.verticalHeader()->setMinimumSectionSize(1);
    table.verticalHeader()->setDefaultSectionSize(rowHeight);
    table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

QSize ResultsWindow::intercellSpacing(const QTableView& table)
{
    // A table whose spacing was never set answers an invalid size, -1 by -1.
    return table.property(SpacingProperty).toSize();
}

}  // namespace qv::app
