#pragma once

#include <QStringList>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTableView;

namespace qv::app {

class SignalsTableModel;

// The signals window: the table of next-day signals and a busy indicator that runs while prices
// are fetched. It shows what its controller holds and reports its closing.
class SignalsWindow : public QWidget {
    Q_OBJECT
public:
    explicit SignalsWindow(SignalsTableModel* model, QWidget* parent = nullptr);

    QTableView* signalsTableView() const { return signalsTableView_; }
    QProgressBar* progressIndicator() const { return progressIndicator_; }
    // The column identifiers in the order the table shows them (the user may move columns).
    QStringList visibleColumnIdentifiers() const;
    // Runs (and shows) the busy indicator, or stops and hides it.
    void setProgressIndicatorAnimating(bool animating);

Q_SIGNALS:
    void windowWillClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QTableView* signalsTableView_ = nullptr;
    QProgressBar* progressIndicator_ = nullptr;
    QLabel* progressText_ = nullptr;
};

}  // namespace qv::app
