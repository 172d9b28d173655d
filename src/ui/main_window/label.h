#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace orvik {

// A one-line text of the main window in the design's font and colour.
inline QLabel* makeLabel(const QFont& font, const QColor& color, QWidget* parent = nullptr) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setTextFormat(Qt::PlainText);
    label->setContentsMargins(0, 0, 0, 0);
    return label;
}

}  // namespace orvik
