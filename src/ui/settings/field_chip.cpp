/*
 * Paints one template field as a capsule with its label, keeps a remove mark at the right end, and
 * plays both parts in the drag that moves fields about. A left press arms the drag, a move that
 * goes far enough starts it, and the field travels as its raw value in plain text. The chip under
 * the drop turns that text back into a field. No template is changed here: the chip emits
 * removeRequested or fieldDropped and leaves the rest to its listener.
 */
#include "ui/settings/field_chip.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QtMath>

#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/symbol_image.h"

namespace orvik {
namespace {

constexpr qreal kPadH = 8, kPadV = 4, kSpacing = 4, kMarkPoints = 8;

QFont labelFont() { return Fonts::system(11, QFont::Medium); }

ButtonStyle markStyle() {
    ButtonStyle style = PlainButtonStyle();
    style.horizontalPadding = 0;
    style.verticalPadding = 0;
    return style;
}

}  // namespace

std::optional<TemplateField> droppedField(const QMimeData* data) {
    if (!data || !data->hasText()) return std::nullopt;
    return templateFieldFromRawValue(data->text());
}

FieldChip::FieldChip(TemplateField field, const QString& label, QWidget* parent)
    : QWidget(parent), field_(field), label_(label) {
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(label);
    setCursor(Qt::OpenHandCursor);
}

void FieldChip::setTexts(const QString& label, const QString& removeHelp) {
    label_ = label;
    removeHelp_ = removeHelp;
    setAccessibleName(label);
    if (remove_) {
        remove_->setToolTip(removeHelp);
        remove_->setAccessibleName(removeHelp);
        remove_->setAccessibleDescription(label);
    }
    updateGeometry();
    update();
}

// Makes or drops the mark only when the state changes, so repeated calls with the same value keep
// the existing button and its connection.
void FieldChip::setRemovable(bool removable) {
    if (removable == (remove_ != nullptr)) return;
    if (!removable) {
        // Deleted later because the call may come out of the mark's own click. Clearing the
        // pointer at once stops sizeHint and resizeEvent from counting a mark that is on its way
        // out.
        remove_->deleteLater();
        remove_->hide();
        remove_ = nullptr;
    } else {
        remove_ = new StyledButton(markStyle(), {}, this);
        remove_->setLabel({LabelItem::makeSymbol(QStringLiteral("xmark"), kMarkPoints, QFont::Bold,
                                                 Palette::textTertiary)});
        // Without a cursor of its own the mark would inherit the chip's open hand.
        remove_->setCursor(Qt::ArrowCursor);
        connect(remove_, &QAbstractButton::clicked, this, [this] { emit removeRequested(field_); });
        // The new button has no help text yet; setTexts fills it in from the stored texts.
        setTexts(label_, removeHelp_);
        remove_->show();
    }
    updateGeometry();
    // Places the mark at the present width, as the new size hint may not lead to a resize. The
    // handler ignores its argument, so null will do.
    resizeEvent(nullptr);
}

QSizeF FieldChip::labelSize() const {
    const QFontMetricsF metrics(labelFont());
    return {metrics.horizontalAdvance(label_), metrics.height()};
}

QSize FieldChip::sizeHint() const {
    const QSizeF text = labelSize();
    qreal width = text.width();
    qreal height = text.height();
    if (remove_) {
        const QSize mark = remove_->sizeHint();
        width += kSpacing + mark.width();
        height = std::max<qreal>(height, mark.height());
    }
    // A label 40.3 wide with a mark 8 wide gives 40.3 + 4 + 8 + 16 = 68.3, rounded up to 69 so
    // that nothing is cut off.
    return QSize(qCeil(width + 2 * kPadH), qCeil(height + 2 * kPadV));
}

void FieldChip::resizeEvent(QResizeEvent*) {
    if (!remove_) return;
    const QSize mark = remove_->sizeHint();
    remove_->setGeometry(int(width() - kPadH - mark.width()), (height() - mark.height()) / 2,
                         mark.width(), mark.height());
}

void FieldChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillPath(capsule(rect()), Palette::surfaceHover);
    const QSizeF text = labelSize();
    painter.setFont(labelFont());
    painter.setPen(Palette::textPrimary);
    painter.drawText(QRectF(kPadH, (height() - text.height()) / 2, text.width() + 1, text.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label_);
}

void FieldChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    pressPos_ = event->position().toPoint();
    event->accept();
}

void FieldChip::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    // Both axes add up: with a drag distance of 10, a move of 6 across and 4 down starts the drag,
    // 6 and 3 does not.
    if ((event->position().toPoint() - pressPos_).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Disarmed before the drag, which runs its own event loop and may swallow the release that
    // would otherwise do it.
    pressed_ = false;
    startDrag();
}

void FieldChip::mouseReleaseEvent(QMouseEvent* event) {
    pressed_ = false;
    QWidget::mouseReleaseEvent(event);
}

void FieldChip::startDrag() {
    auto* data = new QMimeData;
    data->setText(rawValue(field_));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp: a chip of 60 by 22 at ratio 2 gives 120 by 44.
    QPixmap image(size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    // Leaving out the window background keeps the corners outside the capsule transparent.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    drag->setPixmap(image);
    drag->setHotSpot(pressPos_);
    // The drop rewrites the template; the chips are made anew afterwards, this one included,
    // so nothing here is touched once the drag is over.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
}

void FieldChip::dragEnterEvent(QDragEnterEvent* event) {
    // Any text may come in; whether it names a field is decided on the drop.
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FieldChip::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FieldChip::dropEvent(QDropEvent* event) {
    const std::optional<TemplateField> dragged = droppedField(event->mimeData());
    if (!dragged) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit fieldDropped(*dragged, field_);
}

}  // namespace orvik
