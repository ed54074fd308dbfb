#pragma once

#include <QColor>
#include <QTextEdit>

namespace qv::app {

// A text view whose text keeps its colours: a colour chosen in a colour or font panel is not
// applied to it.
class ColorlessTextView : public QTextEdit {
    Q_OBJECT
public:
    using QTextEdit::QTextEdit;

public Q_SLOTS:
    // Connected where a colour panel would colour the text; does nothing.
    void changeColor(const QColor&) {}
};

}  // namespace qv::app
