/*
 * Draws the empty drop zone and reports its three buttons as signals, leaving the work itself to
 * the receiver. The constructor lays everything out in one centred column and sets all wording in
 * a single retranslation callback. Painting is separate: paintEvent() draws the card behind the
 * child widgets, and setOutlined() changes the one piece of state it depends on. kPadding ties the
 * two halves together, as both the layout margins and cardRect() use it.
 */
#include "ui/main_window/empty_state.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/main_window/content_view.h"
#include "ui/main_window/label.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/soft_shadow.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/symbol_image.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

// The alpha works out at 255 × 0.05 = 12.75, rounded to 13.
const SoftShadow kCardShadow{QColor(0, 0, 0, qRound(255 * 0.05)), 4, QPointF(0, 1)};

// The drop symbol on its soft accent tile.
class DropTile final : public QWidget {
public:
    explicit DropTile(QWidget* parent) : QWidget(parent) {
        setFixedSize(72, 72);
        // Mouse events pass through to the widget beneath, so the tile doesn't become a dead spot
        // in the drop zone.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(QRectF(rect()), 18), Palette::accentSoft);
        // The square to paint in is derived from the symbol's size, then centred: with an edge of
        // e it starts at (72 - e) / 2 on both axes.
        const qreal edge = SymbolImage::edgeFor(25);
        SymbolImage::paint(painter, QRectF((width() - edge) / 2, (height() - edge) / 2, edge, edge),
                           QStringLiteral("square.and.arrow.up"), Palette::iconForeground);
    }
};

}  // namespace

// Static, so that the drop notice can use the same wording without having an EmptyState.
QString EmptyState::supportedTypesText(int count) {
    return formatLocalized(
        UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Orvik supports %lld+ file types",
            "Footnote under the drop zone and line of the drop notice; %lld is a count")),
        {count});
}

EmptyState::EmptyState(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("EmptyState"));
    auto* column = new QVBoxLayout(this);
    // Equal to the inset in cardRect(), which keeps the content within the painted card. Change
    // both together.
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(12);
    // This stretch and the equal one at the end share the spare height, which keeps the content
    // vertically centred.
    column->addStretch(1);

    column->addWidget(new DropTile(this), 0, Qt::AlignHCenter);
    // Added on top of the column's own spacing, so the gap here is 12 + 6 = 18. Above the
    // explanation it is 12 + 2 = 14.
    column->addSpacing(6);

    title_ = makeLabel(Fonts::serif(26, QFont::Medium, true), Palette::textPrimary, this);
    column->addWidget(title_, 0, Qt::AlignHCenter);

    column->addSpacing(2);
    explanation_ = makeLabel(Fonts::system(13), Palette::textSecondary, this);
    explanation_->setAlignment(Qt::AlignHCenter);
    column->addWidget(explanation_, 0, Qt::AlignHCenter);

    column->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    addFiles_ = new StyledButton(PrimaryButtonStyle(), QString(), this);
    selectFolder_ = new StyledButton(SecondaryButtonStyle(), QString(), this);
    buttons->addWidget(addFiles_);
    buttons->addWidget(selectFolder_);
    column->addLayout(buttons);
    // addLayout() takes no alignment, so it is set afterwards. The row must already be in the
    // column, because setAlignment() looks it up there.
    column->setAlignment(buttons, Qt::AlignHCenter);
    connect(addFiles_, &QAbstractButton::clicked, this, &EmptyState::addFilesRequested);
    connect(selectFolder_, &QAbstractButton::clicked, this, &EmptyState::selectFolderRequested);

    column->addSpacing(6);
    auto* footnote = new QHBoxLayout;
    footnote->setSpacing(6);
    footnote_ = makeLabel(Fonts::system(12), Palette::textMuted, this);
    auto* dot = makeLabel(Fonts::system(12), Palette::textTertiary, this);
    dot->setText(QStringLiteral("·"));
    viewAll_ = new StyledButton(PlainButtonStyle(), QString(), this);
    footnote->addWidget(footnote_, 0, Qt::AlignVCenter);
    footnote->addWidget(dot, 0, Qt::AlignVCenter);
    footnote->addWidget(viewAll_, 0, Qt::AlignVCenter);
    column->addLayout(footnote);
    column->setAlignment(footnote, Qt::AlignHCenter);
    connect(viewAll_, &QAbstractButton::clicked, this, &EmptyState::viewAllRequested);

    column->addStretch(1);

    // Registered last, since the callback uses every label and button made above. New text belongs
    // in here too, or it would keep its old language after a switch.
    UILanguage::retranslate(this, [this] {
        title_->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Drop your files here", "Title of the empty drop zone")));
        explanation_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Orvik reads your files and suggests a new name based on their contents",
            "Explanation under the drop zone's title")));
        addFiles_->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Add Files…", "Button opening the open panel for files")));
        selectFolder_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Select Folder…", "Button opening the open panel for folders only")));
        footnote_->setText(supportedTypesText(ContentView::supportedTypeCount()));
        LabelItem viewAll = LabelItem::makeText(
            UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "View all",
                                                "Link opening the list of supported formats")),
            Fonts::system(12), Palette::textSecondary);
        // Plain text with an underline makes the button look like a link, while it keeps a
        // button's keyboard and click behaviour.
        viewAll.underline = true;
        viewAll_->setLabel({viewAll});
    });
}

void EmptyState::setOutlined(bool outlined) {
    // Repeated calls with the same value, as during a drag, cause no repaint.
    if (outlined_ == outlined) return;
    outlined_ = outlined;
    update();
}

QRect EmptyState::cardRect() const {
    return rect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
}

void EmptyState::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    // The order matters: the shadow goes under the card's fill, and the outline comes last so that
    // the fill doesn't cover it.
    kCardShadow.paint(painter, card, kCornerRadius);
    painter.fillPath(continuousRoundedRect(card, kCornerRadius), Palette::surface);
    if (outlined_) {
        // Drawn inside the card's edge.
        const qreal inset = kOutlineWidth / 2;
        painter.setPen(QPen(Palette::accent, kOutlineWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(card.adjusted(inset, inset, -inset, -inset),
                                               kCornerRadius - inset));
    }
}

}  // namespace orvik
