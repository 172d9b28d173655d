/*
 * Builds one row of symbol, stacked texts and a stretch, to which subclasses append their own
 * widgets, and fills the background itself.
 */
#include "ui/main_window/notice_strip.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/main_window/label.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/symbol_view.h"

namespace orvik {

NoticeStrip::NoticeStrip(const QString& symbol, QWidget* parent) : QWidget(parent) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(16, 8, 16, 8);
    row_->setSpacing(8);

    row_->addWidget(new SymbolView(symbol, 12, Palette::warningText, QFont::Normal, this), 0,
                    Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    // Both labels start out empty; their text is set through the accessors.
    title_ = makeLabel(Fonts::system(12, QFont::Medium), Palette::textPrimary, this);
    detail_ = makeLabel(Fonts::system(11), Palette::textSecondary, this);
    texts->addWidget(title_);
    texts->addWidget(detail_);
    row_->addLayout(texts);
    // Takes up the spare width, so widgets added later sit at the far end, in the order they were
    // added.
    row_->addStretch(1);
}

void NoticeStrip::addTrailing(QWidget* widget) { row_->addWidget(widget, 0, Qt::AlignVCenter); }

void NoticeStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::surfaceHover);
}

}  // namespace orvik
