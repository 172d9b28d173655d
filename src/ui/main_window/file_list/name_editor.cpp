/*
 * Keys and focus changes reach the field as events, and Return, Escape and a focus loss that
 * counts all go through one function that emits the ending signal. A flag there is never reset, so
 * a field serves for a single edit. The other keys, and drags that carry no URLs, keep the
 * behaviour of QLineEdit.
 */
#include "ui/main_window/file_list/name_editor.h"

#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"

namespace orvik {

NameEditor::NameEditor(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setFont(Fonts::system(13, QFont::Medium));
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = palette();
    // A palette holds separate colours for each group: set for one alone, the field would change
    // its look when the window goes inactive.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, Qt::transparent);
        p.setColor(group, QPalette::Text, Palette::textPrimary);
        p.setColor(group, QPalette::PlaceholderText, Palette::textTertiary);
    }
    setPalette(p);
    setAutoFillBackground(false);
}

qreal NameEditor::textWidth() const {
    const QFontMetricsF metrics(font());
    const QString shown = text().isEmpty() ? placeholderText() : text();
    return metrics.horizontalAdvance(shown) + 1;
}

bool NameEditor::focusLossEnds(Qt::FocusReason reason) {
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void NameEditor::end(bool cancel) {
    if (ended_) return;
    // Set before the emit: a receiver that hides the field takes its focus away, which leads back
    // here while the signal is still being delivered.
    ended_ = true;
    if (cancel) {
        emit cancelled();
    } else {
        emit finished();
    }
}

void NameEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            end(false);
            return;
        case Qt::Key_Escape:
            event->accept();
            end(true);
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

void NameEditor::focusOutEvent(QFocusEvent* event) {
    // The base class goes first, so its own focus handling is done before a receiver of the signal
    // acts on the field.
    QLineEdit::focusOutEvent(event);
    if (focusLossEnds(event->reason())) end(false);
}

// Ignored, the drag goes on to the widgets under the field; the move and the drop follow
// whichever takes it.
void NameEditor::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

}  // namespace orvik
