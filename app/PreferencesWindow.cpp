/*
 * Builds the preferences form and ties its controls to the user defaults in both directions. A
 * user's edit is written to the defaults, whose change signal runs showDefaults(), and that
 * reloads the controls from what is stored. The size fields also signal when the program sets
 * them, so showing_ marks a reload and keeps it from being written back. Enabled states come from
 * the controller, which this window owns and asks again on each of its signals.
 */
#include "PreferencesWindow.h"

#include "PreferencesController.h"
#include "foundation/UserDefaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace qv::app {

namespace {
using P = PreferencesController;

// The model is a child of the box and goes with it. setItemEnabled() casts the model without a
// check, so boxes passed to it must be made here.
QComboBox* popUp(const QStringList& titles)
{
    auto* box = new QComboBox;
    box->setModel(new QStandardItemModel(box));  // items enabled one by one
    box->addItems(titles);
    return box;
}

void setItemEnabled(QComboBox* box, int row, bool enabled)
{
    // item() returns null for a row that does not exist, and such a row is skipped.
    if (QStandardItem* item = static_cast<QStandardItemModel*>(box->model())->item(row)) item->setEnabled(enabled);
}

QDoubleSpinBox* sizeField(const QString& suffix)
{
    auto* field = new QDoubleSpinBox;
    // The field rounds to one decimal, so a stored 11.26 is shown as 11.3; the stored value
    // changes only when the user edits the field.
    field->setDecimals(1);
    field->setSingleStep(1.0);
    field->setSuffix(suffix);
    return field;
}
}  // namespace

PreferencesWindow::PreferencesWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), controller_(new PreferencesController(this))
{
    setWindowTitle(QStringLiteral("Preferences"));
    setObjectName(QStringLiteral("PreferencesWindow"));

    // Starts empty; rebuildDataSourceItems() fills it once the controller knows the sources.
    dataSourcePopUpButton_ = popUp({});
    // The row number is what gets stored, so the titles must stay in the order of the
    // AdjustmentItem enum.
    dataAdjustmentPopUpButton_ = popUp({QStringLiteral("No adjustment"), QStringLiteral("Adjust for splits"),
                                        QStringLiteral("Adjust for dividends"),
                                        QStringLiteral("Adjust for splits and dividends")});
    // Here too the row is the stored value: moving a title would change the meaning of settings
    // already saved.
    databasePopUpButton_ = popUp({QStringLiteral("Price database first, then the data source"),
                                  QStringLiteral("Data source first, then the price database"),
                                  QStringLiteral("Data source only"), QStringLiteral("Price database only")});
    addNewDataCheckBox_ = new QCheckBox(QStringLiteral("Keep newly retrieved prices in the price database"));
    csvFolderField_ = new QLineEdit;
    csvFolderField_->setReadOnly(true);
    chooseCsvFolderButton_ = new QPushButton(QStringLiteral("Choose..."));
    fontSizeField_ = sizeField(QStringLiteral(" pt"));
    rowHeightField_ = sizeField(QStringLiteral(" px"));

    auto* sources = new QGroupBox(QStringLiteral("Price data"));
    auto* sourceForm = new QFormLayout(sources);
    sourceForm->addRow(QStringLiteral("Data source:"), dataSourcePopUpButton_);
    sourceForm->addRow(QStringLiteral("Adjustment:"), dataAdjustmentPopUpButton_);
    sourceForm->addRow(QStringLiteral("Retrieval order:"), databasePopUpButton_);
    sourceForm->addRow(QString(), addNewDataCheckBox_);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(csvFolderField_, 1);
    folderRow->addWidget(chooseCsvFolderButton_);
    sourceForm->addRow(QStringLiteral("CSV files folder:"), folderRow);

    auto* tables = new QGroupBox(QStringLiteral("Tables"));
    auto* tableForm = new QFormLayout(tables);
    tableForm->addRow(QStringLiteral("Font size:"), fontSizeField_);
    tableForm->addRow(QStringLiteral("Row height:"), rowHeightField_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sources);
    layout->addWidget(tables);
    layout->addStretch(1);
    resize(560, sizeHint().height());

    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // activated comes only from the user's choice, not from setCurrentIndex(), so no showing_ test
    // is needed. The source's name is stored instead of its row, because rows shift when the list
    // of sources changes.
    connect(dataSourcePopUpButton_, &QComboBox::activated, this, [this, &defaults](int row) {
        defaults.setObject(dataSourcePopUpButton_->itemText(row), P::SelectedStockDataSourceKey);
    });
    connect(dataAdjustmentPopUpButton_, &QComboBox::activated, this,
            [&defaults](int row) { defaults.setInteger(row, P::DataAdjustmentOptionKey); });
    connect(databasePopUpButton_, &QComboBox::activated, this,
            [&defaults](int row) { defaults.setInteger(row, P::DataRetrievalBehaviorKey); });
    // clicked, unlike toggled, is not sent by setChecked(), so a reload does not write the value
    // back.
    connect(addNewDataCheckBox_, &QCheckBox::clicked, this,
            [&defaults](bool on) { defaults.setInteger(on ? 1 : 0, P::AddNewDataToDatabaseKey); });
    // valueChanged is also sent when setRange() or setValue() alters the number in showDefaults().
    // Without the test, a value clamped or rounded for display would overwrite the stored one.
    connect(fontSizeField_, &QDoubleSpinBox::valueChanged, this, [this, &defaults](double value) {
        if (!showing_) defaults.setObject(static_cast<float>(value), P::TableViewFontSize);
    });
    connect(rowHeightField_, &QDoubleSpinBox::valueChanged, this, [this, &defaults](double value) {
        if (!showing_) defaults.setObject(static_cast<float>(value), P::TableViewRowHeight);
    });
    connect(chooseCsvFolderButton_, &QPushButton::clicked, controller_, &PreferencesController::selectDirectoryPath);
    // A change of any key reloads all the controls, so edits made elsewhere in the program show up
    // here as well.
    connect(&defaults, &UserDefaults::valueChanged, this, &PreferencesWindow::showDefaults);
    connect(controller_, &PreferencesController::availableDataSourcesChanged, this,
            &PreferencesWindow::rebuildDataSourceItems);
    connect(controller_, &PreferencesController::itemStatesChanged, this, &PreferencesWindow::updateItemStates);
    controller_->setFolderPanel([this](const QString& start, std::function<void(int, const QString&)> didEnd) {
        chooseFolder(start, std::move(didEnd));
    });

    // The signals and the folder panel must be connected by now, since awakeFromNib() already
    // sends signals. The rebuild that follows is still needed: with no sources the list is
    // unchanged and its signal is not sent.
    controller_->awakeFromNib();
    rebuildDataSourceItems();
    showDefaults();
}

PreferencesWindow::~PreferencesWindow() = default;

PreferencesWindow& PreferencesWindow::showPreferences()
{
    // The pointer turns null when the window is destroyed, and the next call then builds a new
    // one. Closing only hides the window, so normally the same one comes back, with its controls
    // kept up to date in the meantime.
    static QPointer<PreferencesWindow> window;
    if (!window) window = new PreferencesWindow;
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

void PreferencesWindow::rebuildDataSourceItems()
{
    showing_ = true;
    dataSourcePopUpButton_->clear();
    dataSourcePopUpButton_->addItems(controller_->availableDataSources());
    showing_ = false;
    // Refilling the box selects its first row and leaves the new items enabled, so both the states
    // and the selection have to be set again.
    updateItemStates();
    showDefaults();
}

void PreferencesWindow::updateItemStates()
{
    // The controller answers false for a row it has no flag for, so a box longer than the flag
    // list shows the extra rows disabled.
    for (int row = 0; row < dataSourcePopUpButton_->count(); ++row)
        setItemEnabled(dataSourcePopUpButton_, row, controller_->isDataSourceItemEnabled(row));
    for (int row = 0; row < P::NumberOfAdjustmentItems; ++row)
        setItemEnabled(dataAdjustmentPopUpButton_, row, controller_->isAdjustmentItemEnabled(row));
    for (int row = 0; row < P::NumberOfRetrievalItems; ++row)
        setItemEnabled(databasePopUpButton_, row, controller_->isRetrievalItemEnabled(row));
}

void PreferencesWindow::showDefaults()
{
    const UserDefaults& defaults = UserDefaults::standardUserDefaults();
    showing_ = true;
    // findText() gives -1 for a name that is not on offer. The box then shows no selection, while
    // the stored name stays and is selected again once its source is listed.
    dataSourcePopUpButton_->setCurrentIndex(dataSourcePopUpButton_->findText(defaults.stringForKey(P::SelectedStockDataSourceKey)));
    dataAdjustmentPopUpButton_->setCurrentIndex(defaults.integerForKey(P::DataAdjustmentOptionKey));
    databasePopUpButton_->setCurrentIndex(defaults.integerForKey(P::DataRetrievalBehaviorKey));
    addNewDataCheckBox_->setChecked(defaults.integerForKey(P::AddNewDataToDatabaseKey) != 0);
    csvFolderField_->setText(defaults.stringForKey(P::FileDataSetFactoryRootDirectoryKey));
    // With the cursor at the start, a long path shows its beginning instead of its end; the
    // tooltip gives it whole.
    csvFolderField_->setCursorPosition(0);
    csvFolderField_->setToolTip(csvFolderField_->text());
    // The range must be set before the value, because setValue() clamps to the range in force.
    // With limits 6 and 24, a stored 30 is shown as 24, and showing_ keeps that 24 from being
    // stored.
    fontSizeField_->setRange(defaults.floatForKey(P::TableViewFontSizeMinimum), defaults.floatForKey(P::TableViewFontSizeMaximum));
    fontSizeField_->setValue(defaults.floatForKey(P::TableViewFontSize));
    rowHeightField_->setRange(defaults.floatForKey(P::TableViewRowHeightMinimum),
                              defaults.floatForKey(P::TableViewRowHeightMaximum));
    rowHeightField_->setValue(defaults.floatForKey(P::TableViewRowHeight));
    showing_ = false;
}

void PreferencesWindow::chooseFolder(const QString& start, std::function<void(int, const QString&)> didEnd)
{
    // A sheet on this window: folders only, one at a time, new folders allowed.
    auto* panel = new QFileDialog(this, QStringLiteral("Choose the folder of the CSV price files"), start);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // With this window as context, the connection ends when the window goes. That matters because
    // didEnd calls into the controller, which is destroyed with the window.
    connect(panel, &QFileDialog::finished, this, [panel, didEnd = std::move(didEnd)](int result) {
        // value(0) gives an empty string when nothing is selected, and openPanelDidEnd() ignores
        // it. The dialog's result is translated so that the controller sees only its own OKButton
        // code or 0.
        didEnd(result == QDialog::Accepted ? PreferencesController::OKButton : 0, panel->selectedFiles().value(0));
    });
    // open() returns at once, so the answer arrives later through finished; didEnd was moved into
    // the connection to last until then.
    panel->open();
}

}  // namespace qv::app
