/*
 * Lays out the signals table above a status line with a busy bar and its label. The table reads
 * its contents through the model, while the controller switches the busy indicator on and off.
 * Closing the window is announced by a signal, so the controller can end a running request.
 */
#include "SignalsWindow.h"

#include "SignalsTableModel.h"
#include "StripedTableView.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QVBoxLayout>

namespace qv::app {

SignalsWindow::SignalsWindow(SignalsTableModel* model, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Signals"));
    setObjectName(QStringLiteral("SignalsWindow"));

    auto* table = new StripedTableView;
    signalsTableView_ = table;
    signalsTableView_->setObjectName(QStringLiteral("signalsTableView"));
    // The model comes before the header settings, because the header has no sections to resize
    // until it knows the columns.
    signalsTableView_->setModel(model);
    // setModel does not take ownership; as a child of the table, the model is deleted along with
    // it.
    model->setParent(signalsTableView_);
    signalsTableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    signalsTableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    signalsTableView_->setWordWrap(false);
    signalsTableView_->verticalHeader()->setVisible(false);
    // One point between cells; the cells draw no background of their own over the table's bands.
    table->setIntercellSpacing(QSize(1, 1));
    table->setRowHeight(signalsTableView_->fontMetrics().height() + 6);
    QHeaderView* header = signalsTableView_->horizontalHeader();
    header->setSectionsMovable(true);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
    const int widths[] = {90, 170, 120};
    // The fourth column gets no width of its own, since the last section stretches over the
    // remaining space.
    for (int c = 0; c < 3; ++c) header->resizeSection(c, widths[c]);

    progressIndicator_ = new QProgressBar;
    progressIndicator_->setRange(0, 0);  // busy: no percentage
    progressIndicator_->setTextVisible(false);
    progressIndicator_->setFixedWidth(120);
    progressIndicator_->setMaximumHeight(14);
    progressText_ = new QLabel(QStringLiteral("Retrieving data..."));

    // Hidden while stopped; the space stays, so the table does not jump.
    for (QWidget* w : {static_cast<QWidget*>(progressIndicator_), static_cast<QWidget*>(progressText_)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
    }

    auto* status = new QHBoxLayout;
    status->addStretch(1);
    status->addWidget(progressText_);
    status->addWidget(progressIndicator_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(signalsTableView_, 1);
    layout->addLayout(status);
    // Hidden explicitly, so that showing the window later does not reveal the indicator.
    setProgressIndicatorAnimating(false);
    resize(680, 380);
}

QStringList SignalsWindow::visibleColumnIdentifiers() const
{
    const QHeaderView* header = signalsTableView_->horizontalHeader();
    QStringList identifiers;
    for (int visual = 0; visual < header->count(); ++visual) {
        // Moving a column changes its visual position but not its logical index. After the signal
        // column is dragged to the front, visual 0 maps to logical 3 and the list begins with
        // "signal".
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        identifiers.append(signalsTableView_->model()->headerData(logical, Qt::Horizontal, Qt::UserRole).toString());
    }
    return identifiers;
}

void SignalsWindow::setProgressIndicatorAnimating(bool animating)
{
    progressIndicator_->setVisible(animating);
    progressText_->setVisible(animating);
}

void SignalsWindow::closeEvent(QCloseEvent* event)
{
    // Emitted before the base class handles the event, so listeners run while the window is still
    // open.
    Q_EMIT windowWillClose();
    QWidget::closeEvent(event);
}

}  // namespace qv::app
