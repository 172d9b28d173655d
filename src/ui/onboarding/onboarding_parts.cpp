/*
 * Small building blocks for the onboarding steps: factory functions that set up plain widgets, and
 * two widgets that paint themselves. The functions return widgets owned by the given parent; with
 * a null parent the caller has to place them in a layout or own them. The painted widgets take
 * their colours from Palette at each repaint.
 */
#include "ui/onboarding/onboarding_parts.h"

#include <QHBoxLayout>
#include <QPainter>

#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/symbol_image.h"
#include "ui/shared/symbol_view.h"

namespace orvik {
namespace OnboardingParts {

QLabel* text(const QFont& font, const QColor& color, Wrap wrap, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    // Plain text shows any markup in the string literally instead of letting QLabel guess the
    // format.
    label->setTextFormat(Qt::PlainText);
    if (wrap == Wrap::centredLines) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    return label;
}

QWidget* space(int height, QWidget* parent) {
    auto* spacer = new QWidget(parent);
    spacer->setFixedHeight(height);
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    return spacer;
}

QWidget* framedSymbol(const QString& symbolName, qreal points, const QColor& color, int frameWidth,
                      QWidget* parent) {
    auto* frame = new QWidget(parent);
    frame->setFixedWidth(frameWidth);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // The symbol is made without a parent; adding it to the frame's layout makes the frame its
    // owner.
    layout->addWidget(new SymbolView(symbolName, points, color), 0, Qt::AlignCenter);
    return frame;
}

}  // namespace OnboardingParts

OnboardingStepIcon::OnboardingStepIcon(const QString& symbolName, QWidget* parent)
    : QWidget(parent), symbolName_(symbolName) {
    setFixedSize(72, 72);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OnboardingStepIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Palette::accentSoft);
    painter.drawEllipse(QRectF(0, 0, 72, 72));
    // The symbol's square is centred on the circle's middle at 36: an edge of 40 would start at 36
    // - 20 = 16 and end at 56.
    const qreal edge = SymbolImage::edgeFor(28);
    SymbolImage::paint(painter, QRectF(36 - edge / 2, 36 - edge / 2, edge, edge), symbolName_,
                       Palette::accent);
}

OnboardingCard::OnboardingCard(qreal cornerRadius, QMargins padding, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius) {
    // The card adds no content itself; its row is reached through layout().
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(12);
}

void OnboardingCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.fillPath(continuousRoundedRect(box, cornerRadius_), Palette::surface);
    painter.setPen(QPen(Palette::border, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-point pen straddles its path, so the path is moved in by half a point to keep the line
    // wholly inside the card. The radius shrinks by the same half, for instance from 12 to 11.5,
    // so that the line follows the filled edge.
    painter.drawPath(
        continuousRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius_ - 0.5));
}

}  // namespace orvik
