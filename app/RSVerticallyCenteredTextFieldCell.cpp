/*
 * Paints item text itself so that it can be centred vertically and cut to the cell's height.
 * paint() has the style draw the cell without text, then draws the text in the rectangle that
 * drawingRectForBounds() returns. That rectangle and the editor's both come from textBounds(),
 * neededHeight() and centeredRect(), which keeps the two in line. These helpers read font, text
 * and features from the option, so initStyleOption() has to fill it first.
 */
#include "RSVerticallyCenteredTextFieldCell.h"

#include <QApplication>
#include <QPainter>

namespace qv::app {

namespace {
// Vertical alignment is left out because centeredRect() has already settled the height; measuring
// and painting share these flags so that lines break alike in both.
int textFlags(const QStyleOptionViewItem& option)
{
    const bool wraps = option.features & QStyleOptionViewItem::WrapText;
    return (wraps ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine)) | int(option.displayAlignment & Qt::AlignHorizontal_Mask);
}

// The cell less the style's text margin on either side, at the cell's full height.
QRect textBounds(const QStyleOptionViewItem& option)
{
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    return option.rect.adjusted(margin, 0, -margin, 0);
}
}  // namespace

// The search takes for granted that the whole text does not fit, never testing it, and that a
// prefix of a fitting prefix fits too. With 20 characters of which 13 fit, it tries 10, 15, 12, 13
// and 14, ends with low at 13, and returns nine characters plus the dots. When low is 4 or less,
// just the dots remain.
QString RSVerticallyCenteredTextFieldCell::shortenedTextToFit(const QString& text,
                                                              const std::function<bool(const QString&)>& fits)
{
    qsizetype low = 0, high = text.size();
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (fits(text.left(middle))) low = middle;
        else high = middle;
    }
    QString shortened = text.left(qMax<qsizetype>(0, low - 4));
    if (shortened.endsWith(u' ') || shortened.endsWith(u'\t')) shortened.chop(1);
    return shortened + QStringLiteral("...");
}

QRect RSVerticallyCenteredTextFieldCell::centeredRect(const QRect& rect, int neededHeight)
{
    const int d = rect.height() - neededHeight;
    if (d <= 0) return rect;
    // An odd remainder goes below the text: height 30 with 17 needed moves the top down by 6 and
    // leaves 7 underneath.
    return QRect(rect.x(), rect.y() + d / 2, rect.width(), neededHeight);
}

int RSVerticallyCenteredTextFieldCell::neededHeight(const QStyleOptionViewItem& option, const QRect& bounds,
                                                    const QString& text) const
{
    const QFontMetrics metrics(option.font);
    if (!(option.features & QStyleOptionViewItem::WrapText)) return metrics.height();
    // The very tall rectangle lets the text wrap at the given width without its height limiting
    // the result.
    return metrics.boundingRect(QRect(0, 0, bounds.width(), 1 << 20), textFlags(option), text).height();
}

QRect RSVerticallyCenteredTextFieldCell::drawingRectForBounds(const QStyleOptionViewItem& option, QString* drawnText) const
{
    const QRect bounds = textBounds(option);
    QString text = option.text;
    if (mIsEditingOrSelecting) {
        if (drawnText) *drawnText = text;
        return bounds;
    }
    if (neededHeight(option, bounds, text) > bounds.height()) {
        text = shortenedTextToFit(text, [&](const QString& prefix) {
            return neededHeight(option, bounds, prefix) <= bounds.height();
        });
    }
    if (drawnText) *drawnText = text;
    // Measured again because the shortened text may take fewer lines than the cell could hold.
    return centeredRect(bounds, neededHeight(option, bounds, text));
}

void RSVerticallyCenteredTextFieldCell::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    QString text;
    const QRect rect = drawingRectForBounds(opt, &text);
    QStyleOptionViewItem background = opt;
    // With the text cleared, the style paints background, selection and icon but no text of its
    // own that would show beneath ours.
    background.text.clear();
    const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, opt.widget);

    const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const QPalette::ColorRole role = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, role));
    painter->drawText(rect, textFlags(opt) | Qt::AlignTop, text);
    painter->restore();
}

void RSVerticallyCenteredTextFieldCell::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                             const QModelIndex& index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Centred for the whole text, not the shortened one; the base then works on that rectangle.
    const QRect bounds = textBounds(opt);
    QStyleOptionViewItem placed = option;
    placed.rect = centeredRect(bounds, neededHeight(opt, bounds, opt.text));
    mIsEditingOrSelecting = true;
    QStyledItemDelegate::updateEditorGeometry(editor, placed, index);
    mIsEditingOrSelecting = false;
}

}  // namespace qv::app
