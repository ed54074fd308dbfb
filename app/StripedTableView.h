#pragma once

#include <QColor>
#include <QList>
#include <QTableView>

namespace qv::app {

// A table drawn on alternating pale bands, one per row pitch, that cover the whole visible area
// (below the last row too), with light grey vertical lines at the columns' right edges and no
// horizontal lines. Rows are rowHeight() tall with intercellSpacing().height() between them.
class StripedTableView : public QTableView {
    Q_OBJECT

public:
    explicit StripedTableView(QWidget* parent = nullptr);

    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);
    QSize intercellSpacing() const { return spacing_; }
    void setIntercellSpacing(const QSize& spacing);

    struct Band {
        int y = 0;
        int height = 0;
        QColor color;
    };
    // The bands that cover the content rows from top to bottom (content coordinates), for rows
    // of the given height and spacing: one every row height + spacing, as tall as a row, shaded
    // 0.95 or 0.97 by the parity of the row they belong to.
    static QList<Band> bandsInRange(int top, int bottom, int rowHeight, int spacingHeight);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyRowPitch();

    int rowHeight_;
    QSize spacing_{0, 0};
};

}  // namespace qv::app
