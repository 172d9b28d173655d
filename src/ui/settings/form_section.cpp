/*
 * Builds one group of a settings form: an optional header, a card with the rows, and an optional
 * footer. Each row is wrapped in a padded frame that remembers it in a property, and it is the
 * frames that sit in the card's layout. The section filters the rows' events so that a frame shows
 * and hides with its row, and the card draws its dividers from the frames visible when it paints.
 * Rows therefore have to come and go through insertRow and removeRow, which keep frame, filter and
 * card in step.
 */
#include "ui/settings/form_section.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/settings/form_style.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"

namespace orvik {

// The white card behind the rows; it draws the dividers between the visible ones.
class FormCard final : public QWidget {
public:
    explicit FormCard(QWidget* parent) : QWidget(parent) {
        layout_ = new QVBoxLayout(this);
        layout_->setContentsMargins(0, 0, 0, 0);
        layout_->setSpacing(0);
    }

    QVBoxLayout* rowLayout() const { return layout_; }

    // The padded frames of the rows, in order.
    QList<QWidget*> frames() const {
        QList<QWidget*> out;
        for (int i = 0; i < layout_->count(); ++i)
            if (QWidget* w = layout_->itemAt(i)->widget()) out.append(w);
        return out;
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen 1 wide is centred on its path, so the half-pixel inset keeps the border inside: on
        // a card 200 wide it covers 0 to 1 and 199 to 200.
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.fillPath(continuousRoundedRect(bounds, FormStyle::kCardRadius),
                         FormStyle::cardFill());
        painter.setPen(QPen(Palette::border, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(bounds, FormStyle::kCardRadius));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Palette::divider, 1.0));
        // A divider belongs to the top of each visible frame but the first. With three rows and
        // the middle one hidden, only the third draws a line.
        bool first = true;
        for (QWidget* frame : frames()) {
            if (!frame->isVisible()) continue;
            if (!first) {
                const int y = frame->geometry().top();
                painter.drawLine(FormStyle::kRowPaddingH, y, width() - FormStyle::kRowPaddingH, y);
            }
            first = false;
        }
    }

private:
    QVBoxLayout* layout_;
};

namespace {

constexpr const char* kRowProperty = "orvikFormRow";

// A widget that was never shown also counts as hidden in Qt; the attribute tells it from a row on
// which hide() was called.
bool explicitlyHidden(const QWidget* row) {
    return row->isHidden() && row->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

QWidget* frameFor(QWidget* row, QWidget* card) {
    auto* frame = new QWidget(card);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(FormStyle::kRowPaddingH, FormStyle::kRowPaddingV,
                               FormStyle::kRowPaddingH, FormStyle::kRowPaddingV);
    layout->setSpacing(0);
    // The layout makes the frame the row's parent, so deleting the frame deletes the row with it.
    layout->addWidget(row);
    frame->setMinimumHeight(FormStyle::kRowMinimumHeight);
    frame->setProperty(kRowProperty, QVariant::fromValue(static_cast<QObject*>(row)));
    return frame;
}

QWidget* rowOf(QWidget* frame) {
    return qobject_cast<QWidget*>(frame->property(kRowProperty).value<QObject*>());
}

}  // namespace

FormSection::FormSection(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(6);

    header_ = FormStyle::makeLabel(FormStyle::headerFont(), Palette::textPrimary);
    header_->setContentsMargins(FormStyle::kRowPaddingH - 2, 0, 0, 0);
    header_->hide();
    card_ = new FormCard(this);
    footer_ = FormStyle::makeLabel(FormStyle::footerFont(), FormStyle::secondaryText);
    footer_->setWordWrap(true);
    footer_->setContentsMargins(FormStyle::kRowPaddingH - 2, 0, FormStyle::kRowPaddingH - 2, 0);
    footer_->hide();

    layout_->addWidget(header_);
    layout_->addWidget(card_);
    layout_->addWidget(footer_);
}

void FormSection::setHeader(const QString& text) {
    header_->setText(text);
    // A header widget takes precedence: the text is stored but stays out of sight while one is
    // set.
    header_->setVisible(!text.isEmpty() && !headerWidget_);
}

void FormSection::setHeaderWidget(QWidget* header) {
    // The section owns its header widget and deletes the previous one here, so pointers to it end
    // with this call.
    delete headerWidget_;
    headerWidget_ = header;
    header_->hide();
    if (header) {
        header->setContentsMargins(FormStyle::kRowPaddingH - 2, 0, 0, 0);
        layout_->insertWidget(0, header);
    }
}

void FormSection::setFooter(const QString& text) {
    footer_->setText(text);
    footer_->setVisible(!text.isEmpty());
}

// A negative index makes the box layout append.
void FormSection::addRow(QWidget* row) { insertRow(-1, row); }

// Hidden rows keep their frames in the layout and so count towards the index.
void FormSection::insertRow(int index, QWidget* row) {
    QWidget* frame = frameFor(row, card_);
    row->installEventFilter(this);
    card_->rowLayout()->insertWidget(index, frame);
    // Into a section on screen: shown now rather than on the next turn of the event loop.
    if (explicitlyHidden(row))
        frame->hide();
    else if (card_->isVisible())
        frame->show();
    card_->update();
}

// Ends in the row's deletion along with its frame, so callers must let go of their pointer. A row
// that is not in this section is ignored.
void FormSection::removeRow(QWidget* row) {
    for (QWidget* frame : card_->frames()) {
        if (rowOf(frame) != row) continue;
        // From here on, showing the row can no longer bring back a frame that has left the layout.
        row->removeEventFilter(this);
        // Later: the row may be the one whose button asked for its removal.
        card_->rowLayout()->removeWidget(frame);
        frame->hide();
        frame->deleteLater();
        card_->update();
        return;
    }
}

QList<QWidget*> FormSection::rows() const {
    QList<QWidget*> out;
    for (QWidget* frame : card_->frames())
        if (QWidget* row = rowOf(frame)) out.append(row);
    return out;
}

bool FormSection::eventFilter(QObject* watched, QEvent* event) {
    // These two events come when the row itself is shown or hidden, not when a parent is. Closing
    // the window or changing the tab thus leaves the frames alone, and a row hidden off screen
    // still takes its frame along.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        if (auto* row = qobject_cast<QWidget*>(watched))
            if (QWidget* frame = row->parentWidget())
                frame->setVisible(event->type() == QEvent::ShowToParent);
        card_->update();
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orvik
