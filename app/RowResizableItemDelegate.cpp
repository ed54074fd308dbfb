/*
 * Draws, measures and edits wrapped cells. Measuring runs through the same initStyleOption as
 * painting, so the customizer's fonts and texts count in a cell's height just as they show on
 * screen. An edit begins in createEditor, which announces it and then reports typing through a
 * signal; setModelData stores the text once the edit is committed. Values that are valid but not
 * strings are left to the base class's editors.
 */
#include "RowResizableItemDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPlainTextEdit>

namespace qv::app {

namespace {

// Measured cells are at most this tall, as the wrapped text is laid out in so much room.
constexpr int MeasuringHeight = 1000;

}  // namespace

RowResizableItemDelegate::RowResizableItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void RowResizableItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->features |= QStyleOptionViewItem::WrapText;
    if (customizer_) customizer_(*option, index);
}

// Works on its own copy of the option and uses the frame only for position and width, since the
// frame's height is replaced before the style is asked.
int RowResizableItemDelegate::heightOfCell(QStyleOptionViewItem option, const QModelIndex& index,
                                           const std::optional<QString>& text, const QRect& frame) const
{
    initStyleOption(&option, index);
    // Has to follow initStyleOption, which fills in the model's text and would overwrite this one.
    // The flag matters for a cell without a model value, whose text the style would otherwise
    // leave out of the measurement.
    if (text) {
        option.text = *text;
        option.features |= QStyleOptionViewItem::HasDisplay;
    }
    option.rect = QRect(frame.x(), frame.y(), frame.width(), MeasuringHeight);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    return style->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), widget).height();
}

QSize RowResizableItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (rowHeight_) {
        // Without an answer from the callback, the height measured by the base class stands.
        if (const auto height = rowHeight_(index)) size.setHeight(*height);
    }
    return size;
}

QWidget* RowResizableItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    // An invalid value, as in a cell not yet filled, also gets the wrapping editor.
    if (value.isValid() && value.typeId() != QMetaType::QString)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QPlainTextEdit(parent);
    editor->setFrameShape(QFrame::NoFrame);
    editor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->document()->setDocumentMargin(1);
    editor->installEventFilter(const_cast<RowResizableItemDelegate*>(this));
    // A persistent index follows its row when others are inserted or removed, and turns invalid
    // when its own row goes, which silences the handler.
    const QPersistentModelIndex edited(index);
    connect(editor, &QPlainTextEdit::textChanged, this, [this, editor, edited] {
        if (edited.isValid()) Q_EMIT editedTextChanged(edited, editor->toPlainText());
    });
    Q_EMIT editingBegan(index);
    return editor;
}

void RowResizableItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
        const QString value = index.data(Qt::EditRole).toString();
        // The view can call this again during an edit when the model changes; leaving equal text
        // alone keeps the cursor and selection. Signals are blocked so that filling the editor
        // isn't reported as typing.
        if (text->toPlainText() != value) {
            const QSignalBlocker quiet(text);
            text->setPlainText(value);
            text->selectAll();
        }
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void RowResizableItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* text = qobject_cast<QPlainTextEdit*>(editor)) {
        model->setData(index, text->toPlainText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool RowResizableItemDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QPlainTextEdit*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The commit comes before the close, as the text must be read while the editor still
        // exists. Returning true keeps the key from also inserting a line break.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & Qt::ShiftModifier)) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace qv::app
