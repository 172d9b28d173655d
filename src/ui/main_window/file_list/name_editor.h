#pragma once

#include <QLineEdit>

namespace orvik {

// The field in which a row's suggested base name is edited in place: plain (no frame or
// fill of its own, the row draws the field behind it), one line, as wide as its text.
//
// It ends itself: Return emits `finished`, Escape `cancelled`, and losing the keyboard
// focus emits `finished` as well, except to its own context menu or when the whole
// window goes inactive (the field keeps its focus within the window then). Each signal
// is emitted once. Files dragged over it are left to the window, which adds them, rather
// than written into the name as their paths.
class NameEditor final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameEditor)

public:
    // QLineEdit keeps this much room between its edge and its text.
    static constexpr int kTextMargin = 2;

    explicit NameEditor(QWidget* parent = nullptr);

    // The width of the text (or of the placeholder while empty) plus the cursor.
    qreal textWidth() const;

    // Whether losing focus for `reason` ends the edit.
    static bool focusLossEnds(Qt::FocusReason reason);

signals:
    void finished();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    void end(bool cancel);

    bool ended_ = false;
};

}  // namespace orvik
