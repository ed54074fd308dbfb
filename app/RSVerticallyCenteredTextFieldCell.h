#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace qv::app {

// Draws a cell's text in the vertical middle of the cell and, when a wrapping text needs more
// lines than the cell has, draws its longest fitting beginning ending in "...". Editing starts
// where the text was drawn, with the whole text.
class RSVerticallyCenteredTextFieldCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The longest prefix that fits, found by halving, less its last four characters and then one
    // trailing blank or tab, with "..." appended.
    static QString shortenedTextToFit(const QString& text, const std::function<bool(const QString&)>& fits);
    // The rectangle at the height the text needs, in the middle of the given one when that is taller.
    static QRect centeredRect(const QRect& rect, int neededHeight);

    // Where the cell's text is drawn, and (unless editing or selecting) the text drawn there.
    QRect drawingRectForBounds(const QStyleOptionViewItem& option, QString* drawnText = nullptr) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int neededHeight(const QStyleOptionViewItem& option, const QRect& bounds, const QString& text) const;

    // Set only while the editor is placed, so the rectangle of the whole text is used.
    mutable bool mIsEditingOrSelecting = false;
};

}  // namespace qv::app
