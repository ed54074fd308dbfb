#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace qv::app {

class PreferencesController;

// The preferences window: the data source, the split and dividend adjustment, the order of the
// price database and the source, storing new prices, the CSV folder, and the tables' font size
// and row height. Every control shows and writes a user default; PreferencesController decides
// which items are enabled. A tool that pictures the windows (qvshot) makes one, shows it (also
// offscreen) and grabs it; it needs nothing else.
class PreferencesWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreferencesWindow(QWidget* parent = nullptr);
    ~PreferencesWindow() override;

    // The application's one preferences window, made on first use and brought to the front.
    static PreferencesWindow& showPreferences();

    PreferencesController& controller() { return *controller_; }
    QComboBox* dataSourcePopUpButton() const { return dataSourcePopUpButton_; }
    QComboBox* dataAdjustmentPopUpButton() const { return dataAdjustmentPopUpButton_; }
    QComboBox* databasePopUpButton() const { return databasePopUpButton_; }
    QCheckBox* addNewDataCheckBox() const { return addNewDataCheckBox_; }
    QLineEdit* csvFolderField() const { return csvFolderField_; }
    QPushButton* chooseCsvFolderButton() const { return chooseCsvFolderButton_; }
    QDoubleSpinBox* fontSizeField() const { return fontSizeField_; }
    QDoubleSpinBox* rowHeightField() const { return rowHeightField_; }

private:
    void rebuildDataSourceItems();
    void updateItemStates();
    void showDefaults();
    void chooseFolder(const QString& start, std::function<void(int, const QString&)> didEnd);

    PreferencesController* controller_;
    QComboBox* dataSourcePopUpButton_;
    QComboBox* dataAdjustmentPopUpButton_;
    QComboBox* databasePopUpButton_;
    QCheckBox* addNewDataCheckBox_;
    QLineEdit* csvFolderField_;
    QPushButton* chooseCsvFolderButton_;
    QDoubleSpinBox* fontSizeField_;
    QDoubleSpinBox* rowHeightField_;
    bool showing_ = false;
};

}  // namespace qv::app
