/*
 * Builds the chart window in code and ties its widgets to a controller that holds the state. User
 * input runs through small handlers that pass values on, with a check first for names, colours and
 * dates; the controller answers with signals, and the window copies its state back into the
 * widgets. While it does so, showing_ is set, and the handlers that look at it ignore the changes
 * the window makes itself. Construction follows an order: widgets, then the controller's callbacks
 * and signals, then awakeFromNib to fill everything in.
 */
#include "ChartsWindow.h"

#include "ChartsWindowController.h"
#include "DailyChart.h"
#include "plotting/NRTAttributes.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv::app {

namespace {

// The chart's height: the plot area lies at y 32-332 and the title at y 348 of its attributes.
constexpr int ChartHeight = 372;

CalendarDate dateOf(const QDateEdit* field)
{
    return midnight(field->date());
}

// The splitter keeps 100 points on either side of its first divider.
class ChartsSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    // The limits are applied after the base class has laid out the panes, because constrain()
    // starts from the sizes it finds.
    void resizeEvent(QResizeEvent* event) override
    {
        QSplitter::resizeEvent(event);
        constrain();
    }
    void showEvent(QShowEvent* event) override
    {
        QSplitter::showEvent(event);
        constrain();
    }

private:
    void constrain()
    {
        if (count() < 2) return;
        const double total = orientation() == Qt::Vertical ? height() : width();
        const double minimum = ChartsWindowController::splitViewConstrainMinCoordinate(0.0, 0);
        const double maximum = ChartsWindowController::splitViewConstrainMaxCoordinate(total, 0);
        QList<int> s = sizes();
        // In a small window the maximum can fall below the minimum, and clamp needs ordered
        // bounds; std::max lets the minimum win. Limits of 100 and 50 would put the divider at
        // 100.
        const double divider = std::clamp<double>(s[0], minimum, std::max(minimum, maximum));
        if (int(divider) == s[0]) return;
        // The second pane takes up the difference, so the sum is kept: with a minimum of 100,
        // sizes of 60 and 340 become 100 and 300.
        s[1] += s[0] - int(divider);
        s[0] = int(divider);
        setSizes(s);
    }
};

}  // namespace

ChartsWindow::ChartsWindow(ChartsWindowController& controller, QWidget* parent)
    : QMainWindow(parent), controller_(controller)
{
    setObjectName(QStringLiteral("ChartsWindow"));
    // Closing hides the window and leaves it alive, so it can be shown again; whoever holds it has
    // to delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // The chart keeps its own width, which grows with the number of days; the scroll area shows
    // a part of it.
    dailyChart_ = new DailyChart(QRectF(0, 0, 600, ChartHeight));
    dailyChart_->setObjectName(QStringLiteral("dailyChart"));
    chartScrollView_ = new QScrollArea;
    chartScrollView_->setObjectName(QStringLiteral("chartScrollView"));
    // A resizable widget would be fitted to the visible area, and the chart would lose its own
    // width.
    chartScrollView_->setWidgetResizable(false);
    chartScrollView_->setWidget(dailyChart_);
    chartScrollView_->setBackgroundRole(QPalette::Base);

    splitView_ = new ChartsSplitter(Qt::Vertical);
    splitView_->setObjectName(QStringLiteral("splitView"));
    splitView_->setChildrenCollapsible(false);
    splitView_->addWidget(chartScrollView_);
    splitView_->addWidget(buildControls());
    // Extra height goes to the chart, while the controls keep theirs.
    splitView_->setStretchFactor(0, 1);
    splitView_->setStretchFactor(1, 0);
    setCentralWidget(splitView_);
    buildMenus();

    // The controller fetches the colour and the expression through this callback, so the handlers
    // for both report a change without passing the value.
    controller_.setViewExtractor([this] {
        return ChartsWindowController::ViewValues{shownColor_, plotExpressionTextView_->toPlainText()};
    });
    // The panel opens without blocking, so the result comes later through done, and the panel
    // deletes itself on closing.
    controller_.setSavePanelRunner([this](const QString& directory, std::function<void(bool, const QString&)> done) {
        auto* panel = new QFileDialog(this, QStringLiteral("Export Chart Data"), directory);
        panel->setAcceptMode(QFileDialog::AcceptSave);
        panel->setNameFilter(QStringLiteral("CSV (*.csv)"));
        panel->setDefaultSuffix(QStringLiteral("csv"));
        panel->setWindowModality(Qt::WindowModal);
        panel->setAttribute(Qt::WA_DeleteOnClose);
        // done is called on cancelling too, so only its flag tells whether a file was chosen.
        connect(panel, &QFileDialog::finished, this, [panel, done](int result) {
            const QStringList files = panel->selectedFiles();
            done(result == QDialog::Accepted, files.isEmpty() ? QString() : files.first());
        });
        panel->open();
    });

    // The signals differ in reach: viewsUpdated refills the fields and the control states,
    // viewStateChanged sets the control states and the Hide box, and chartChanged rebuilds the
    // plots and dates.
    connect(&controller_, &ChartsWindowController::viewsUpdated, this, &ChartsWindow::updateViews);
    connect(&controller_, &ChartsWindowController::viewStateChanged, this, &ChartsWindow::showViewState);
    connect(&controller_, &ChartsWindowController::chartChanged, this, &ChartsWindow::showChart);
    connect(&controller_, &ChartsWindowController::windowTitleChanged, this, &ChartsWindow::updateTitle);
    connect(&controller_, &ChartsWindowController::nameFieldSelectionRequested, this, [this] {
        plotNameTextField_->setFocus();
        plotNameTextField_->selectAll();
    });

    resize(760, 640);
    splitView_->setSizes({ChartHeight + 24, 220});
    awakeFromNib();
}

ChartsWindow::~ChartsWindow()
{
    // The fields lose their focus while they go; nothing of theirs may reach the controller then.
    showing_ = true;
    // Both callbacks capture this window, so they are withdrawn before a controller that lives
    // longer could call them.
    controller_.setViewExtractor(nullptr);
    controller_.setSavePanelRunner(nullptr);
    // The panel goes here, while this class's members are still in place, and not later as a child
    // in the base destructor.
    if (colorPanel_) delete colorPanel_.data();
}

// Builds the lower pane and connects its widgets. The layouts make the widgets children of the
// returned one, and the splitter takes that over, so nothing here is deleted by hand.
QWidget* ChartsWindow::buildControls()
{
    auto* controls = new QWidget;
    auto* layout = new QVBoxLayout(controls);

    auto* plotRow = new QHBoxLayout;
    plotNamePopUpButton_ = new QComboBox;
    plotNamePopUpButton_->setObjectName(QStringLiteral("plotNamePopUpButton"));
    plotNamePopUpButton_->setMinimumContentsLength(12);
    plotNameTextField_ = new QLineEdit;
    plotNameTextField_->setObjectName(QStringLiteral("plotNameTextField"));
    plotNameTextField_->setPlaceholderText(QStringLiteral("Plot name"));
    addPlotButton_ = new QPushButton(QStringLiteral("+"));
    addPlotButton_->setObjectName(QStringLiteral("addPlotButton"));
    addPlotButton_->setToolTip(QStringLiteral("Add a plot"));
    removePlotButton_ = new QPushButton(QStringLiteral("\u2212"));
    removePlotButton_->setObjectName(QStringLiteral("removePlotButton"));
    removePlotButton_->setToolTip(QStringLiteral("Remove the plot"));
    for (QPushButton* b : {addPlotButton_, removePlotButton_}) b->setFixedWidth(32);
    plotColorWell_ = new QToolButton;
    plotColorWell_->setObjectName(QStringLiteral("plotColorWell"));
    plotColorWell_->setToolTip(QStringLiteral("The plot's colour"));
    plotColorWell_->setIconSize(QSize(36, 16));
    hideCheckBox_ = new QCheckBox(QStringLiteral("Hide"));
    hideCheckBox_->setObjectName(QStringLiteral("hideCheckBox"));
    hideAllButton_ = new QPushButton(QStringLiteral("Hide All"));
    hideAllButton_->setObjectName(QStringLiteral("hideAllButton"));
    plotRow->addWidget(new QLabel(QStringLiteral("Plot:")));
    plotRow->addWidget(plotNamePopUpButton_);
    plotRow->addWidget(addPlotButton_);
    plotRow->addWidget(removePlotButton_);
    plotRow->addSpacing(12);
    plotRow->addWidget(new QLabel(QStringLiteral("Name:")));
    plotRow->addWidget(plotNameTextField_, 1);
    plotRow->addWidget(plotColorWell_);
    plotRow->addWidget(hideCheckBox_);
    plotRow->addWidget(hideAllButton_);
    layout->addLayout(plotRow);

    plotExpressionTextView_ = new QPlainTextEdit;
    plotExpressionTextView_->setObjectName(QStringLiteral("plotExpressionTextView"));
    plotExpressionTextView_->setPlaceholderText(QStringLiteral("Expression"));
    plotExpressionTextView_->setMinimumHeight(48);
    layout->addWidget(plotExpressionTextView_, 1);

    auto* dataRow = new QHBoxLayout;
    stockTextField_ = new QLineEdit;
    stockTextField_->setObjectName(QStringLiteral("stockTextField"));
    stockTextField_->setMaximumWidth(140);
    const auto dateField = [](const char* name) {
        auto* field = new QDateEdit;
        field->setObjectName(QString::fromLatin1(name));
        field->setCalendarPopup(true);
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return field;
    };
    beginDateTextField_ = dateField("beginDateTextField");
    endDateTextField_ = dateField("endDateTextField");
    plotProgressIndicator_ = new QProgressBar;
    plotProgressIndicator_->setObjectName(QStringLiteral("plotProgressIndicator"));
    plotButton_ = new QPushButton(QStringLiteral("Plot"));
    plotButton_->setObjectName(QStringLiteral("plotButton"));
    // The checked state stands for a running plot. A click flips it before the controller has
    // decided, which plot() corrects at its end.
    plotButton_->setCheckable(true);
    plotButton_->setDefault(true);
    dataRow->addWidget(new QLabel(QStringLiteral("Stock:")));
    dataRow->addWidget(stockTextField_);
    dataRow->addSpacing(12);
    dataRow->addWidget(new QLabel(QStringLiteral("From:")));
    dataRow->addWidget(beginDateTextField_);
    dataRow->addWidget(new QLabel(QStringLiteral("To:")));
    dataRow->addWidget(endDateTextField_);
    dataRow->addStretch(1);
    dataRow->addWidget(plotProgressIndicator_);
    dataRow->addWidget(plotButton_);
    layout->addLayout(dataRow);

    connect(addPlotButton_, &QPushButton::clicked, this, [this] { controller_.addPlot(); });
    connect(removePlotButton_, &QPushButton::clicked, this, [this] { controller_.removePlot(); });
    // activated is sent for the user's choices only, unlike currentIndexChanged, so refilling the
    // list does not look like a choice.
    connect(plotNamePopUpButton_, &QComboBox::activated, this, [this](int index) {
        if (!showing_) controller_.changeSelectedPlot(index);
    });
    connect(plotNameTextField_, &QLineEdit::editingFinished, this, &ChartsWindow::takeName);
    connect(plotColorWell_, &QToolButton::clicked, this, &ChartsWindow::openColorPanel);
    // textChanged is also sent when setPlainText replaces the text; without the guard, showing
    // another plot would be reported as typing.
    connect(plotExpressionTextView_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) controller_.textDidChange();
    });
    // clicked is not sent by setChecked, so showing a plot's flag does not report it back as a
    // change.
    connect(hideCheckBox_, &QCheckBox::clicked, this, [this](bool on) { controller_.changeHidePlotStatus(on); });
    connect(hideAllButton_, &QPushButton::clicked, this, [this] { controller_.hideAllPlots(); });
    connect(stockTextField_, &QLineEdit::editingFinished, this, &ChartsWindow::takeStock);
    connect(beginDateTextField_, &QDateEdit::editingFinished, this, &ChartsWindow::takeStartDate);
    connect(endDateTextField_, &QDateEdit::editingFinished, this, &ChartsWindow::takeEndDate);
    connect(plotButton_, &QPushButton::clicked, this, &ChartsWindow::plot);
    return controls;
}

void ChartsWindow::buildMenus()
{
    const auto item = [this](QMenu* menu, const QString& title, void (ChartsWindow::*action)(),
                             const QKeySequence& shortcut) {
        QAction* a = menu->addAction(title);
        a->setShortcut(shortcut);
        // The shortcut works only while this window is the active one.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, action);
        // The title is the key under which the action is found, so renaming an item changes its
        // lookup too.
        menuItems_.insert(title, a);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("File"));
    item(file, QStringLiteral("Export Chart Data..."), &ChartsWindow::exportChartData,
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("Edit"));
    item(edit, QStringLiteral("Copy"), &ChartsWindow::copy, QKeySequence::Copy);
    QMenu* chart = menuBar()->addMenu(QStringLiteral("Chart"));
    item(chart, QStringLiteral("Plot"), &ChartsWindow::plot, QKeySequence(Qt::CTRL | Qt::Key_Return));
}

// Brings the newly built window in line with the controller; it needs all widgets and runs once,
// at the end of construction.
void ChartsWindow::awakeFromNib()
{
    plotProgressIndicator_->setRange(0, 0);  // spinning while shown
    plotProgressIndicator_->setTextVisible(false);
    plotProgressIndicator_->setMaximumWidth(80);
    plotProgressIndicator_->setVisible(false);
    dailyChart_->setDelegate(&controller_);
    dailyChart_->setAttribute(QString(QLatin1String("")), plotting::NRTTitleCA);
    // The signals tell of later changes only, so the present chart, title and values are fetched
    // here by hand.
    showChart();
    updateTitle();
    updateViews();
}

// Copies the controller's values into the fields, all under showing_, since clearing and refilling
// them sends the same signals as user input.
void ChartsWindow::updateViews()
{
    showing_ = true;
    plotNamePopUpButton_->clear();
    plotNamePopUpButton_->addItems(controller_.plotNames());
    // A negative index means that no plot is selected: the list of names must not be indexed then,
    // and the plot's fields are blanked.
    if (controller_.selectedPlotIndex() < 0) {
        showColor(Qt::black);
        plotExpressionTextView_->setPlainText(QString());
        plotNameTextField_->clear();
        hideCheckBox_->setChecked(false);
    } else {
        const QString name = controller_.plotNames()[controller_.selectedPlotIndex()];
        showColor(controller_.plotColor(name));
        // setPlainText moves the cursor to the start and drops the undo history, so an equal text
        // is left alone; otherwise an update during typing would disturb the editor.
        if (plotExpressionTextView_->toPlainText() != controller_.plotExpression(name))
            plotExpressionTextView_->setPlainText(controller_.plotExpression(name));
        plotNamePopUpButton_->setCurrentIndex(controller_.selectedPlotIndex());
        plotNameTextField_->setText(name);
        hideCheckBox_->setChecked(controller_.plotIsHidden(name));
    }
    beginDateTextField_->setDate(controller_.startDate().date());
    endDateTextField_->setDate(controller_.endDate().date());
    stockTextField_->setText(controller_.stockString());
    stockTextField_->setModified(false);
    showing_ = false;
    // showViewState can end with the flag cleared, so it comes after the refill and not inside it.
    showViewState();
}

void ChartsWindow::showViewState()
{
    const ChartsViewState& state = controller_.viewState();
    const bool controls = state.plotControlsEnabled;
    plotNameTextField_->setEnabled(controls);
    removePlotButton_->setEnabled(controls);
    plotColorWell_->setEnabled(controls);
    // Read-only rather than disabled, so the text can still be selected and copied.
    plotExpressionTextView_->setReadOnly(!controls);
    plotNamePopUpButton_->setEnabled(controls);
    hideCheckBox_->setEnabled(controls);
    hideAllButton_->setEnabled(controls);
    addPlotButton_->setEnabled(state.addButtonEnabled);
    plotButton_->setEnabled(state.plotButtonEnabled);
    plotButton_->setChecked(state.plotButtonOn);
    plotButton_->setText(state.plotButtonOn ? QStringLiteral("Stop") : QStringLiteral("Plot"));
    plotProgressIndicator_->setVisible(state.progressAnimating);
    // The check box shows the selected plot's flag, also after Hide All.
    if (controller_.selectedPlotIndex() >= 0) {
        showing_ = true;
        hideCheckBox_->setChecked(controller_.plotIsHidden(controller_.plotNames()[controller_.selectedPlotIndex()]));
        showing_ = false;
    }
}

// Rebuilds the chart from scratch: all plots are dropped and added again in the controller's
// order, so no comparison with the old ones is needed.
void ChartsWindow::showChart()
{
    dailyChart_->removeAllPlots();
    for (const auto& plot : controller_.chartPlots()) dailyChart_->addPlot(plot);
    dailyChart_->changeCalendarDates(controller_.chartCalendarDates());
    dailyChart_->setNeedsLayout();
    dailyChart_->setNeedsDisplay();
}

void ChartsWindow::updateTitle()
{
    // Qt replaces "[*]" with its mark for unsaved changes when the window is modified, and removes
    // it otherwise. The title is set first because setWindowModified warns when the placeholder is
    // missing.
    setWindowTitle(controller_.windowTitle() + QStringLiteral("[*]"));
    setWindowModified(controller_.windowIsEdited());
}

// Keeps the colour for the view extractor, paints it on the button and brings an existing colour
// panel along. It tells the controller nothing, so it can be used to show a stored colour.
void ChartsWindow::showColor(const QColor& color)
{
    shownColor_ = color;
    QPixmap swatch(plotColorWell_->iconSize());
    swatch.fill(color);
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 35 by 15
    // keeps the border inside the 36 by 16 swatch.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    plotColorWell_->setIcon(QIcon(swatch));
    if (colorPanel_ && colorPanel_->currentColor() != color) {
        // Setting the panel's colour sends currentColorChanged, which chooseColor would take for
        // the user's choice.
        const QSignalBlocker quiet(colorPanel_.data());
        colorPanel_->setCurrentColor(color);
    }
}

void ChartsWindow::chooseColor(const QColor& color)
{
    // The panel can stay open while no plot is selected, and a colour picked then belongs to none.
    if (!color.isValid() || controller_.selectedPlotIndex() < 0) return;
    // This has to come before changePlotColor, which takes no argument: the controller gets the
    // colour through the extractor, and that answers shownColor_.
    showColor(color);
    controller_.changePlotColor();
}

void ChartsWindow::openColorPanel()
{
    // The panel is made on first use and kept, so it is connected only once.
    if (!colorPanel_) {
        colorPanel_ = new QColorDialog(shownColor_, this);
        colorPanel_->setWindowTitle(QStringLiteral("Colors"));
        // With no OK or Cancel, a choice takes effect at once through currentColorChanged.
        colorPanel_->setOption(QColorDialog::NoButtons);
        connect(colorPanel_.data(), &QColorDialog::currentColorChanged, this, &ChartsWindow::chooseColor);
    }
    colorPanel_->setCurrentColor(shownColor_);
    colorPanel_->show();
    colorPanel_->raise();
}

// commitEditing also calls this for an untouched field, so an unchanged name can arrive and goes
// through the same check.
void ChartsWindow::takeName()
{
    if (showing_ || controller_.selectedPlotIndex() < 0) return;
    const QString proposed = plotNameTextField_->text();
    // A refused name is not taken: the field shows the plot's name again.
    if (!controller_.isValidPlotName(proposed)) {
        plotNameTextField_->setText(controller_.plotNames()[controller_.selectedPlotIndex()]);
        return;
    }
    controller_.changePlotName(proposed);
}

void ChartsWindow::takeStock()
{
    // commitEditing calls this whether or not the field was touched. Typing sets the modified flag
    // and setText clears it, so only a text the user has edited is passed on.
    if (showing_ || !stockTextField_->isModified()) return;
    // Cleared before the controller is called, so that a focus change during that call cannot
    // report the same text again.
    stockTextField_->setModified(false);
    controller_.changeStock(stockTextField_->text());
}

void ChartsWindow::takeStartDate()
{
    if (showing_) return;
    const CalendarDate date = dateOf(beginDateTextField_);
    // A refused date is replaced by the stored one, so the field does not keep a value the
    // controller has turned down.
    if (!controller_.isValidStartDate(date)) {
        // setDate does not send editingFinished, so putting the old date back does not lead here
        // again.
        beginDateTextField_->setDate(controller_.startDate().date());
        return;
    }
    controller_.changeStartDate(date);
}

// Works as takeStartDate does, with the controller's own check for the end date.
void ChartsWindow::takeEndDate()
{
    if (showing_) return;
    const CalendarDate date = dateOf(endDateTextField_);
    if (!controller_.isValidEndDate(date)) {
        endDateTextField_->setDate(controller_.endDate().date());
        return;
    }
    controller_.changeEndDate(date);
}

// Stores what still stands in the fields, as if each had lost the focus. The end date is checked
// after a new start date has been handed over.
void ChartsWindow::commitEditing()
{
    takeName();
    takeStock();
    takeStartDate();
    takeEndDate();
}

// Serves both the button and the menu item. The window has no separate call for stopping: a click
// on "Stop" sends the same request, and the controller decides.
void ChartsWindow::plot()
{
    // As the window taking the focus would end the editing: every field's edit is stored first.
    commitEditing();
    controller_.plot();
    // The click has already flipped the button, so the controller's state is shown again even if
    // no signal came.
    showViewState();
}

void ChartsWindow::copy()
{
    controller_.copy();
}

void ChartsWindow::exportChartData()
{
    controller_.exportChartData();
}

void ChartsWindow::closeEvent(QCloseEvent* event)
{
    controller_.windowWillClose();
    // The panel is a window of its own, so it is hidden separately; it is kept for the next time
    // the window is shown.
    if (colorPanel_) colorPanel_->hide();
    event->accept();
}

}  // namespace qv::app
