/*
 * Paints a table with alternating row bands and light column lines. The bands are computed from
 * the row pitch, not from the model, so they also fill the space below the last row. Each paint
 * goes in three layers: bands, the base class's cells, then the lines.
 */
#include "StripedTableView.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

namespace qv::app {

namespace {

// RGB 0.95, 0.95, 1.0 and 0.97, 0.97, 1.0.
const QColor EvenBand(242, 242, 255);
const QColor OddBand(247, 247, 255);

}  // namespace

StripedTableView::StripedTableView(QWidget* parent) : QTableView(parent), rowHeight_(fontMetrics().height() + 4)
{
    setShowGrid(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Otherwise the style's own minimum could override a small row height.
    verticalHeader()->setMinimumSectionSize(1);
    applyRowPitch();
}

void StripedTableView::setRowHeight(int height)
{
    rowHeight_ = std::max(1, height);
    applyRowPitch();
}

void StripedTableView::setIntercellSpacing(const QSize& spacing)
{
    spacing_ = spacing;
    applyRowPitch();
}

void StripedTableView::applyRowPitch()
{
    verticalHeader()->setDefaultSectionSize(rowHeight_ + std::max(0, spacing_.height()));
    viewport()->update();
}

QList<StripedTableView::Band> StripedTableView::bandsInRange(int top, int bottom, int rowHeight, int spacingHeight)
{
    QList<Band> bands;
    const int pitch = rowHeight + std::max(0, spacingHeight);
    if (pitch <= 0) return bands;
    const int bandHeight = pitch - std::max(0, spacingHeight);
    // Rounds down for negative tops too. With a pitch of 20, a top of 50 starts at band 2 (y 40),
    // and a top of -5 at band -1 (y -20).
    const int first = top >= 0 ? top / pitch : -((-top + pitch - 1) / pitch);
    for (int y = first * pitch; y < bottom; y += pitch) {
        const int parity = (y + pitch / 2) / pitch;
        bands.append({y, bandHeight, parity % 2 == 0 ? EvenBand : OddBand});
    }
    return bands;
}

void StripedTableView::paintEvent(QPaintEvent* event)
{
    const QRect clip = event->rect();
    {
        // The block ends this painter before the base class opens its own on the same viewport.
        QPainter painter(viewport());
        const int offset = verticalOffset();
        for (const Band& band : bandsInRange(clip.top() + offset, clip.bottom() + 1 + offset, rowHeight_, spacing_.height())) {
            const QRect rect(clip.left(), band.y - offset, clip.width(), band.height);
            painter.fillRect(rect.intersected(clip), band.color);
        }
    }
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    painter.setPen(QColor(Qt::lightGray));
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical)) continue;
        // The line sits on the column's last pixel, within its width.
        const int x = columnViewportPosition(logical) + columnWidth(logical) - 1;
        if (x < clip.left() || x > clip.right()) continue;
        painter.drawLine(x, clip.top(), x, clip.bottom());
    }
}

}  // namespace qv::app
