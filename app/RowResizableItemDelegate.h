#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <optional>

namespace qv::app {

// Customises cells just before they are drawn or measured (fonts, colours, texts), as a table
// view's delegate does.
class RowResizableCellDelegate {
public:
    virtual ~RowResizableCellDelegate() = default;
    virtual void willDisplayCell(QStyleOptionViewItem& cell, const QModelIndex& index) = 0;
};

// The item delegate of the row-resizable views: draws and measures cells with the cell
// delegate's changes, edits texts in a wrapping editor and reports every change of the edited
// text, so the row can grow while the user types. Return ends the edit; Shift-Return breaks the
// line.
class RowResizableItemDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using Customizer = std::function<void(QStyleOptionViewItem&, const QModelIndex&)>;
    using RowHeight = std::function<std::optional<int>(const QModelIndex&)>;

    explicit RowResizableItemDelegate(QObject* parent = nullptr);

    void setCustomizer(Customizer customizer) { customizer_ = std::move(customizer); }
    // Where set, a cell's size hint takes its height from here (the outline view's rows).
    void setRowHeight(RowHeight rowHeight) { rowHeight_ = std::move(rowHeight); }

    // The height a cell needs, its text (or the given one) wrapped to the frame's width.
    int heightOfCell(QStyleOptionViewItem option, const QModelIndex& index, const std::optional<QString>& text,
                     const QRect& frame) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

Q_SIGNALS:
    void editingBegan(const QModelIndex& index) const;
    void editedTextChanged(const QModelIndex& index, const QString& text) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    Customizer customizer_;
    RowHeight rowHeight_;
};

}  // namespace qv::app
