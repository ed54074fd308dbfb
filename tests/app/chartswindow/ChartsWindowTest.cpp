// The charts window's controls over its controller: what they show, the edits they forward and
// refuse, the plot button, and the model through the document's file.
#include "ChartsTestSupport.h"
#include "tests/common/TestSupport.h"
#include "app/ChartsWindow.h"
#include "app/DailyChart.h"
#include "app/QVDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::app;

namespace {

// Selecting the whole text first makes the typed keys replace it instead of adding to it.
// QLineEdit sends editingFinished on Return or when it loses focus, and neither happens here, so
// the signal is sent by hand to make the window take the text.
void type(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    Q_EMIT field->editingFinished();
}

// setDate goes past the keyboard and announces only a changed date. The window judges the date
// when editing is finished, so that signal follows by hand. On return the field may show another
// date than the one given, if the edit was refused.
void typeDate(QDateEdit* field, const QDate& date)
{
    field->setDate(date);
    Q_EMIT field->editingFinished();
}

// Types at the end of the expression, as a person who clicks after the text would.
void typeExpression(QPlainTextEdit* view, const QString& text)
{
    // Moving the cursor to the end keeps the text already there, so a second call adds to the
    // expression. No signal is sent by hand here, since the view reports its changes while the
    // keys arrive.
    view->setFocus();
    view->moveCursor(QTextCursor::End);
    QTest::keyClicks(view, text);
}

// Gives the entries in their order in the box, so a comparison with a list checks the order of the
// plots as well as their names.
QStringList items(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    return texts;
}

// Owns a document whose charts window is already open. The factory has to be set before
// showChartWindow, because that call needs it to make the window. window() dereferences the result
// of a cast that is null for another kind of widget, so it relies on this factory making a
// ChartsWindow.
struct DocumentWithCharts {
    std::unique_ptr<QVDocument> doc = std::make_unique<QVDocument>();
    ChartsWindowController& charts() { return *doc->chartsWindowController(); }
    ChartsWindow& window() { return *qobject_cast<ChartsWindow*>(charts().window()); }

    DocumentWithCharts()
    {
        doc->setChartsWindowFactory([](ChartsWindowController& c) -> QWidget* { return new ChartsWindow(c); });
        doc->showChartWindow();
    }
};

}  // namespace

TEST(ChartsWindow, TheControlsShowTheSelectedPlotAndForwardTheEdits)
{
    DocumentWithCharts d;
    ChartsWindow& w = d.window();
    // "[*]" is Qt's placeholder for the mark of a modified window. windowTitle() returns it
    // unreplaced, so the expected text contains it too.
    EXPECT_EQ(w.windowTitle(), d.doc->displayName() + QStringLiteral(" Charts[*]"));
    EXPECT_EQ(items(w.plotNamePopUpButton()), QStringList{"Plot"});
    EXPECT_EQ(w.plotNameTextField()->text(), QStringLiteral("Plot"));
    EXPECT_EQ(w.stockTextField()->text(), QStringLiteral("AAPL"));
    EXPECT_EQ(w.beginDateTextField()->date(), d.charts().startDate().date());
    EXPECT_EQ(w.endDateTextField()->date(), d.charts().endDate().date());
    EXPECT_FALSE(w.plotProgressIndicator()->isVisible());
    // A resizable widget would be stretched to the scroll view's size. The chart has to keep its
    // own width so that a long range of days can be scrolled.
    EXPECT_FALSE(w.chartScrollView()->widgetResizable());
    EXPECT_EQ(w.dailyChart()->attributeForKey(plotting::NRTTitleCA).toString(), QString());
    EXPECT_EQ(w.dailyChart()->delegate(), &d.charts());

    // Typing in the expression marks the document at once; the text reaches the model when
    // the controls are read, so adding a plot stores it into the plot selected before.
    QSignalSpy edited(&d.charts(), &ChartsWindowController::documentEdited);
    typeExpression(w.plotExpressionTextView(), QStringLiteral("Close(0)"));
    // The keys arrive one by one and may each report an edit, so the test asks for at least one
    // signal and leaves the exact number open.
    EXPECT_GE(edited.count(), 1);
    EXPECT_TRUE(d.doc->isDocumentEdited());
    // The view already shows the text, but the model's expression is still empty. Code that reads
    // the model directly at this point sees the old value.
    EXPECT_EQ(d.charts().plotExpression(QStringLiteral("Plot")), QString());
    // A colour takes the other path: it is in the model as soon as it is chosen, with no later
    // command needed to store it.
    w.chooseColor(QColor(Qt::blue));
    EXPECT_EQ(d.charts().plotColor(QStringLiteral("Plot")), QColor(Qt::blue));
    QTest::mouseClick(w.addPlotButton(), Qt::LeftButton);
    EXPECT_EQ(d.charts().plotExpression(QStringLiteral("Plot")), QStringLiteral("Close(0)"));
    // The first added plot is numbered 0, so "Plot" is followed by "Plot 0". It also becomes the
    // selected one, and the controls below show its fresh values instead of those of the plot just
    // left.
    EXPECT_EQ(items(w.plotNamePopUpButton()), (QStringList{"Plot", "Plot 0"}));
    EXPECT_EQ(w.plotNamePopUpButton()->currentText(), QStringLiteral("Plot 0"));
    EXPECT_EQ(w.plotNameTextField()->text(), QStringLiteral("Plot 0"));
    EXPECT_EQ(w.plotExpressionTextView()->toPlainText(), QString());
    EXPECT_EQ(w.shownColor(), QColor(Qt::black));

    // The pop-up selects; the controls show that plot.
    w.plotNamePopUpButton()->setCurrentIndex(0);
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so
    // the test sends it to stand for the click in the list.
    Q_EMIT w.plotNamePopUpButton()->activated(0);
    EXPECT_EQ(d.charts().selectedPlotIndex(), 0);
    EXPECT_EQ(w.plotExpressionTextView()->toPlainText(), QStringLiteral("Close(0)"));
    EXPECT_EQ(w.shownColor(), QColor(Qt::blue));

    // Names: another plot's name and the empty text are refused, the field shows the name again.
    type(w.plotNameTextField(), QStringLiteral("Plot 0"));
    EXPECT_EQ(d.charts().plotNames(), (QStringList{"Plot", "Plot 0"}));
    EXPECT_EQ(w.plotNameTextField()->text(), QStringLiteral("Plot"));
    type(w.plotNameTextField(), QString());
    EXPECT_EQ(w.plotNameTextField()->text(), QStringLiteral("Plot"));
    type(w.plotNameTextField(), QStringLiteral("Price"));
    // Renaming keeps the plot's place in the list: "Price" stands where "Plot" stood, before "Plot
    // 0".
    EXPECT_EQ(d.charts().plotNames(), (QStringList{"Price", "Plot 0"}));
    EXPECT_EQ(items(w.plotNamePopUpButton()), (QStringList{"Price", "Plot 0"}));

    // Dates: a start after the end (or an end before the start) is refused; equal dates are fine.
    const QDate end = d.charts().endDate().date();
    typeDate(w.beginDateTextField(), end.addDays(1));
    // The refused date must also leave the field, or the window would show a start that the
    // controller does not have.
    EXPECT_EQ(w.beginDateTextField()->date(), d.charts().startDate().date());
    EXPECT_NE(d.charts().startDate().date(), end.addDays(1));
    typeDate(w.beginDateTextField(), end);
    // The controller keeps dates as midnight of the day, so the stored value is compared with
    // midnight(end) and not just by its day.
    EXPECT_EQ(d.charts().startDate(), midnight(end));
    // The start now equals the end, so going back by a single day already puts the end before the
    // start and is refused.
    typeDate(w.endDateTextField(), end.addDays(-1));
    EXPECT_EQ(d.charts().endDate(), midnight(end));
    typeDate(w.endDateTextField(), end.addDays(3));
    EXPECT_EQ(d.charts().endDate(), midnight(end.addDays(3)));

    // Hide and Hide All.
    QTest::mouseClick(w.hideCheckBox(), Qt::LeftButton);
    // The check box acts on the selected plot alone, which is "Price" at index 0. "Plot 0" stays
    // visible.
    EXPECT_TRUE(d.charts().plotIsHidden(QStringLiteral("Price")));
    EXPECT_FALSE(d.charts().plotIsHidden(QStringLiteral("Plot 0")));
    // This second click shows "Price" again, so Hide All starts with both plots visible and has to
    // hide each of them itself.
    QTest::mouseClick(w.hideCheckBox(), Qt::LeftButton);
    QTest::mouseClick(w.hideAllButton(), Qt::LeftButton);
    EXPECT_TRUE(d.charts().plotIsHidden(QStringLiteral("Price")));
    EXPECT_TRUE(d.charts().plotIsHidden(QStringLiteral("Plot 0")));
    EXPECT_TRUE(w.hideCheckBox()->isChecked());

    // Removing every plot leaves only the add button among the plot's controls.
    QTest::mouseClick(w.removePlotButton(), Qt::LeftButton);
    QTest::mouseClick(w.removePlotButton(), Qt::LeftButton);
    // With no plot left the selected index is -1. Code that uses the index to look up a plot has
    // to allow for that.
    EXPECT_EQ(d.charts().selectedPlotIndex(), -1);
    EXPECT_TRUE(w.addPlotButton()->isEnabled());
    for (QWidget* control : std::initializer_list<QWidget*>{w.removePlotButton(), w.plotNameTextField(), w.plotColorWell(),
                                                            w.plotNamePopUpButton(), w.hideCheckBox(), w.hideAllButton(),
                                                            w.plotButton()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The expression view is made read-only, unlike the controls above, which are disabled. The
    // stock field stays enabled because the stock belongs to the whole chart and not to one plot.
    EXPECT_TRUE(w.plotExpressionTextView()->isReadOnly());
    EXPECT_TRUE(w.stockTextField()->isEnabled());
    EXPECT_EQ(w.plotNameTextField()->text(), QString());
    // Adding a plot to the empty list brings the plot's controls back, so the state without plots
    // is not a dead end.
    QTest::mouseClick(w.addPlotButton(), Qt::LeftButton);
    EXPECT_TRUE(w.plotButton()->isEnabled());
    EXPECT_FALSE(w.plotExpressionTextView()->isReadOnly());
    d.doc->close();
}

TEST(ChartsWindow, ThePlotButtonTakesTheFieldBeingEditedAndChartsTheResult)
{
    DocumentWithCharts d;
    test::RecordingAlertPresenter alerts;
    auto source = std::make_shared<test::ChartPrices>(QStringLiteral("AAA"), 40);
    // The lambda holds its own shared pointer to the prices, so they stay alive for as long as the
    // controller keeps the provider.
    d.charts().setDataSetFactoryProvider([source] { return source; });
    ChartsWindow& w = d.window();
    typeExpression(w.plotExpressionTextView(), QStringLiteral("SMA(Close(0), 5, 0)"));
    // The stock field is still being edited when the button is pressed.
    w.stockTextField()->setFocus();
    w.stockTextField()->selectAll();
    // Unlike type(), this leaves editingFinished unsent. The button therefore has to fetch "AAA"
    // from the field itself, or the chart would be made for the former stock.
    QTest::keyClicks(w.stockTextField(), QStringLiteral("AAA"));
    QTest::mouseClick(w.plotButton(), Qt::LeftButton);
    EXPECT_EQ(d.charts().stockString(), QStringLiteral("AAA"));
    // The button stays down while the plotting runs. These checks come straight after the click,
    // before the wait below lets the event loop run and the plotting end. Meanwhile the plot's
    // name is locked but the stock can still be typed.
    EXPECT_TRUE(w.plotButton()->isChecked());
    EXPECT_FALSE(w.plotNameTextField()->isEnabled());
    EXPECT_TRUE(w.stockTextField()->isEnabled());
    // The plotting finishes in the background, so the test runs the event loop for up to 20
    // seconds. Failing here stops the test before it looks at a chart that is not there yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d.charts().isPlotting(); }, 20000));
    ASSERT_TRUE(test::drainWorkers());
    EXPECT_TRUE(alerts.alerts.isEmpty());
    EXPECT_FALSE(w.plotButton()->isChecked());
    EXPECT_TRUE(w.plotNameTextField()->isEnabled());
    // The count is asserted before first() is called, since taking the first element of an empty
    // list is not allowed.
    ASSERT_EQ(w.dailyChart()->plots().size(), 1);
    EXPECT_EQ(w.dailyChart()->plots().first()->identifier(), QStringLiteral("Plot"));
    // The source was made with 40 days, and the chart has a date for each of them.
    EXPECT_EQ(w.dailyChart()->calendarDates().size(), 40);
    // The chart keeps its own width, which follows the number of days.
    EXPECT_EQ(w.chartScrollView()->widget(), w.dailyChart());
    EXPECT_GE(w.dailyChart()->height(), 360);
    d.doc->close();
}

TEST(ChartsWindow, TheDocumentFileKeepsWhatTheControlsShow)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("charts.qvdoc"));
    {
        DocumentWithCharts d;
        ChartsWindow& w = d.window();
        // This text stays in the view until the add button is clicked below, which stores it under
        // "Plot". The same happens to the text of "Mean" when the pop-up goes back to the first
        // plot.
        typeExpression(w.plotExpressionTextView(), QStringLiteral("Close(0)"));
        w.chooseColor(QColor(10, 20, 30));
        QTest::mouseClick(w.addPlotButton(), Qt::LeftButton);
        type(w.plotNameTextField(), QStringLiteral("Mean"));
        typeExpression(w.plotExpressionTextView(), QStringLiteral("SMA(Close(0), 20, 0)"));
        type(w.stockTextField(), QStringLiteral("MSFT"));
        // The order of the two dates matters. A new window covers the year up to the present day,
        // so an end in 2009 would lie before the start and be refused. Moving the start back to
        // 2008 first leaves room for it.
        typeDate(w.beginDateTextField(), QDate(2008, 3, 3));
        typeDate(w.endDateTextField(), QDate(2009, 4, 30));
        w.plotNamePopUpButton()->setCurrentIndex(0);
        Q_EMIT w.plotNamePopUpButton()->activated(0);
        QTest::mouseClick(w.hideAllButton(), Qt::LeftButton);
        // Typed since the last command: the save takes it from the view.
        typeExpression(w.plotExpressionTextView(), QStringLiteral(" "));
        QString error;
        ASSERT_TRUE(d.doc->writeToFile(path, &error)) << error.toStdString();
        d.doc->close();
    }
    // No factory is set yet, so the values checked next come from the model read from the file and
    // not from a window's controls.
    QVDocument reopened;
    ASSERT_TRUE(reopened.readFromFile(path));
    const ChartsWindowController& c = *reopened.chartsWindowController();
    EXPECT_EQ(c.plotNames(), (QStringList{"Plot", "Mean"}));
    // The blank at the end proves two things: the save fetched the text still waiting in the view,
    // and the expression is stored without trimming.
    EXPECT_EQ(c.plotExpression(QStringLiteral("Plot")), QStringLiteral("Close(0) "));
    EXPECT_EQ(c.plotExpression(QStringLiteral("Mean")), QStringLiteral("SMA(Close(0), 20, 0)"));
    EXPECT_EQ(c.plotColor(QStringLiteral("Plot")), QColor(10, 20, 30));
    // "Mean" was never given a colour, so it keeps the black of a new plot instead of taking over
    // the colour of "Plot".
    EXPECT_EQ(c.plotColor(QStringLiteral("Mean")), QColor(Qt::black));
    EXPECT_TRUE(c.plotIsHidden(QStringLiteral("Plot")));
    EXPECT_TRUE(c.plotIsHidden(QStringLiteral("Mean")));
    EXPECT_EQ(c.selectedPlotIndex(), 0);
    EXPECT_EQ(c.stockString(), QStringLiteral("MSFT"));
    EXPECT_EQ(c.startDate(), midnight(2008, 3, 3));
    EXPECT_EQ(c.endDate(), midnight(2009, 4, 30));

    // The window of the controller read replaces the former one.
    reopened.setChartsWindowFactory([](ChartsWindowController& c) -> QWidget* { return new ChartsWindow(c); });
    reopened.showChartWindow();
    auto* w = qobject_cast<ChartsWindow*>(reopened.chartsWindowController()->window());
    ASSERT_TRUE(w);
    // The new window fills its controls from the model that was read, here with the plot at the
    // selected index 0.
    EXPECT_EQ(w->plotExpressionTextView()->toPlainText(), QStringLiteral("Close(0) "));
    EXPECT_EQ(w->stockTextField()->text(), QStringLiteral("MSFT"));
    reopened.close();
}

TEST(ChartsWindow, TheSplitViewKeepsAHundredPointsOnEitherSideOfItsFirstDivider)
{
    // For divider 0 the proposed minimum of 20 is raised to 100, and the maximum of 500 is lowered
    // by 100 to 400. Divider 1 gets both proposals back unchanged.
    EXPECT_EQ(ChartsWindowController::splitViewConstrainMinCoordinate(20.0, 0), 100.0);
    EXPECT_EQ(ChartsWindowController::splitViewConstrainMaxCoordinate(500.0, 0), 400.0);
    EXPECT_EQ(ChartsWindowController::splitViewConstrainMinCoordinate(20.0, 1), 20.0);
    EXPECT_EQ(ChartsWindowController::splitViewConstrainMaxCoordinate(500.0, 1), 500.0);
}
