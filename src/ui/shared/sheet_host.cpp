/*
 * Shows modal cards inside a window, above a backdrop that covers it. SheetHost::present() stacks
 * a sheet, grows the window if needed, places the cards, moves the focus and disables what lies
 * beneath; sheetClosed() undoes this when a sheet is dismissed or destroyed. The list of entries
 * is the shared state: the last open one is the top sheet, and it alone stays enabled and holds
 * the focus. Window resizes and focus changes come back to the host through an event filter and a
 * signal connection. ConfirmationSheet is a ready-made sheet with two buttons.
 */
#include "ui/shared/sheet_host.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/shared/button_style.h"
#include "ui/shared/compatible_popover.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/ui_locale_root.h"

namespace orvik {
namespace {

// Set on what a sheet disabled, until it is enabled again.
constexpr const char* kShutOutBySheet = "shutOutBySheet";

// Assistive tools see each sheet as a dialog of the window.
QAccessibleInterface* sheetAccessible(const QString&, QObject* object) {
    if (auto* sheet = qobject_cast<Sheet*>(object))
        return new QAccessibleWidget(sheet, QAccessible::Dialog);
    return nullptr;
}

// The static makes the installation happen once, however many hosts and sheets call this.
void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(sheetAccessible);
        return true;
    }();
    (void)installed;
}

// Visibility is asked relative to the container, so the answer is right even while the container
// itself is not on screen.
bool takesTabFocus(const QWidget* widget, const QWidget* within) {
    return widget != within && within->isAncestorOf(widget) && widget->isVisibleTo(within) &&
           widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
}

// The widgets of `within` that Tab visits, in focus-chain order.
QList<QWidget*> tabChain(QWidget* within) {
    QList<QWidget*> chain;
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // its start.
    for (QWidget* w = within->nextInFocusChain(); w && w != within; w = w->nextInFocusChain())
        if (takesTabFocus(w, within) && !chain.contains(w)) chain.append(w);
    return chain;
}

// Draws the card's edge over its content, hiding the steps of the rounded mask.
class SheetFrame final : public QWidget {
public:
    explicit SheetFrame(QWidget* parent) : QWidget(parent) {
        // The frame covers the whole card; without this it would take the clicks meant for the
        // content.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0, 40), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(continuousRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                                               Sheet::kCornerRadius - 0.5));
    }
};

}  // namespace

// Walks up to the nearest widget that a sheet disabled. The result is true if that is the widget
// itself, or if nothing between the two is disabled for another reason. A button in a shut-out
// panel gives true; the same button disabled by its own code gives false.
bool disabledOnlyBySheet(const QWidget* widget) {
    if (!widget || widget->isEnabled()) return false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kShutOutBySheet).toBool()) return w == widget || widget->isEnabledTo(w);
    return false;
}

// Gives one host per window, created on first use as a direct child, so the window owns it.
SheetHost* SheetHost::of(QWidget* widget) {
    QWidget* window = widget->window();
    if (auto* host = window->findChild<SheetHost*>(QString(), Qt::FindDirectChildrenOnly))
        return host;
    return new SheetHost(window);
}

SheetHost::SheetHost(QWidget* window) : QWidget(window), window_(window) {
    installAccessibleFactory();
    setObjectName(QStringLiteral("SheetHost"));
    setFocusPolicy(Qt::NoFocus);
    hide();
    window->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { keepFocusInside(now); });
}

SheetHost::~SheetHost() {
    // Deleting the sheets below moves the focus; this host is no longer there to keep it.
    disconnect(qApp, nullptr, this, nullptr);
}

// The sheet becomes a child of the host. The focused widget is noted before anything moves, so
// that closing can give the focus back.
void SheetHost::present(Sheet* sheet) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() != window_) focus = nullptr;
    entries_.append({sheet, focus});
    sheet->setParent(this);
    // Has to be set before updateReach(), because topSheet() skips sheets that are not open.
    sheet->open_ = true;
    setGeometry(window_->rect());
    show();
    raise();
    sheet->show();
    sheet->raise();
    // The window grows first, since the cards are placed by the size the host has afterwards.
    fitWindow();
    placeSheets();
    const QList<QWidget*> chain = tabChain(sheet);
    QWidget* first =
        sheet->focusProxy() ? sheet->focusProxy() : (chain.isEmpty() ? nullptr : chain.first());
    (first ? first : static_cast<QWidget*>(sheet))->setFocus(Qt::OtherFocusReason);
    // Comes after the focus has moved: disabling the widget that holds it would make Qt pick
    // another one.
    updateReach();
    emit sheetsChanged();
}

QList<Sheet*> SheetHost::sheets() const {
    QList<Sheet*> list;
    for (const Entry& entry : entries_)
        if (entry.sheet) list.append(entry.sheet);
    return list;
}

// Searched from the end, so the sheet presented last wins.
Sheet* SheetHost::topSheet() const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->sheet && it->sheet->isOpen()) return it->sheet;
    return nullptr;
}

// Reached from dismiss() and from the sheet's destructor, both of which clear the open flag first.
// The entry goes before the reach is updated, so that the sheet below, or the window, becomes
// usable again.
void SheetHost::sheetClosed(Sheet* sheet) {
    QPointer<QWidget> focusBack;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_[i].sheet != sheet) continue;
        focusBack = entries_[i].focusBefore;
        entries_.removeAt(i);
        break;
    }
    entries_.removeIf([](const Entry& entry) { return !entry.sheet; });
    sheet->hide();
    updateReach();
    if (entries_.isEmpty()) {
        hide();
        restoreWindow();
    } else {
        placeSheets();
    }
    // Focus returns to its earlier holder only if that is visible, enabled and, when another sheet
    // is still open, inside that sheet. This relies on updateReach() having run, since a widget
    // still disabled would be passed over.
    Sheet* top = topSheet();
    if (focusBack && focusBack->isVisible() && focusBack->isEnabled() &&
        (!top || top->isAncestorOf(focusBack)))
        focusBack->setFocus(Qt::OtherFocusReason);
    else if (top)
        keepFocusInside(QApplication::focusWidget());
    emit sheetsChanged();
}

void SheetHost::setKeepClear(const QRect& area) {
    keepClear_ = area;
    if (!entries_.isEmpty()) placeSheets();
}

namespace {

// The top a card must keep to stay clear of `keepClear`, in a window of that width.
int clearTop(const QSize& window, int cardWidth, const QRect& keepClear) {
    const int margin = SheetHost::kWindowMargin;
    if (keepClear.isEmpty()) return margin;
    const int left = (window.width() - cardWidth) / 2;
    const int right = left + cardWidth;
    // A card beside the area needs half a margin between them. With a margin of 20, a 400-wide
    // card in an 800-wide window spans 200 to 600. An area over x 0 to 99 is cleared sideways and
    // the top stays 20; one over x 0 to 249 and y 0 to 49 pushes the top to 49 + 1 + 10 = 60.
    const bool beside =
        left >= keepClear.right() + 1 + margin / 2 || right + margin / 2 <= keepClear.left();
    return beside ? margin : std::max(margin, keepClear.bottom() + 1 + margin / 2);
}

}  // namespace

// With a margin of 20 and nothing to keep clear, a 400 × 300 card in an 800 × 600 window lands at
// (200, 150). A 400 × 700 card is cut to the 560 points of room and starts at 20.
QRect SheetHost::cardGeometry(const QSize& window, const QSize& wanted, const QRect& keepClear) {
    const int margin = kWindowMargin;
    const int width = std::max(0, std::min(wanted.width(), window.width() - 2 * margin));
    const int top = clearTop(window, width, keepClear);
    const int room = std::max(0, window.height() - margin - top);
    const int height = std::min(wanted.height(), room);
    // Centred where that keeps it clear, else as high as it may go.
    const int centredTop = (window.height() - height) / 2;
    return QRect((window.width() - width) / 2, std::max(top, centredTop), width, height);
}

// The inverse of cardGeometry(): the smallest size, not below the current one, in which the card
// gets all it wants. The width is settled first because it decides whether the card fits beside
// the area. With a margin of 20 and no such area, a 400 × 300 card turns a 300 × 200 window into
// 440 × 340.
QSize SheetHost::windowSizeFor(const QSize& window, const QSize& wanted, const QRect& keepClear) {
    const int margin = kWindowMargin;
    const int width = std::max(window.width(), wanted.width() + 2 * margin);
    const int top = clearTop(QSize(width, 0), wanted.width(), keepClear);
    return {width, std::max(window.height(), top + wanted.height() + margin)};
}

// Works out the full set of widgets that should be shut out and moves the current state to it, so
// it can be called after any change. With no open sheet the set is empty and everything is enabled
// again.
void SheetHost::updateReach() {
    QList<QWidget*> beneath;
    if (Sheet* top = topSheet()) {
        if (window_)
            for (QObject* child : window_->children()) {
                auto* widget = qobject_cast<QWidget*>(child);
                if (!widget || widget == this || widget->isWindow() ||
                    qobject_cast<PopoverCard*>(widget) ||
                    widget->property(kStaysReachable).toBool())
                    continue;
                beneath.append(widget);
            }
        for (Sheet* sheet : sheets())
            if (sheet != top) beneath.append(sheet);
    }
    // Enable first what is reachable again, then disable what is newly beneath; a widget
    // that was disabled already is left as its owner set it.
    for (qsizetype i = disabled_.size() - 1; i >= 0; --i) {
        // Walking backwards keeps the remaining indexes valid while entries are removed.
        QWidget* widget = disabled_[i];
        if (widget && beneath.contains(widget)) continue;
        if (widget) {
            // An invalid QVariant removes the dynamic property.
            widget->setProperty(kShutOutBySheet, QVariant());
            widget->setEnabled(true);
        }
        disabled_.removeAt(i);
    }
    for (QWidget* widget : beneath) {
        // WA_ForceDisabled marks a widget disabled in its own right. It is not recorded, so
        // closing the sheet does not enable it by mistake.
        if (disabled_.contains(widget) || widget->testAttribute(Qt::WA_ForceDisabled)) continue;
        // Marked before it is disabled, so code that reacts to the change already gets the right
        // answer from disabledOnlyBySheet().
        widget->setProperty(kShutOutBySheet, true);
        widget->setEnabled(false);
        disabled_.append(widget);
    }
}

void SheetHost::placeSheets() {
    const QSize area = size();
    for (Sheet* sheet : sheets())
        sheet->setGeometry(cardGeometry(area, sheet->sizeHint(), keepClear_));
    update();
}

// Grows the window until the largest sheet fits, within the screen. A maximized or full-screen
// window is left alone, and the cards shrink instead.
void SheetHost::fitWindow() {
    if (!window_ || window_->isMaximized() || window_->isFullScreen()) return;
    QSize wanted;
    for (Sheet* sheet : sheets()) wanted = wanted.expandedTo(sheet->sizeHint());
    const QRect current = window_->geometry();
    QSize target = windowSizeFor(current.size(), wanted, keepClear_);
    QScreen* screen = window_->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // The screen caps the growth but never shrinks the window. On a 1000 × 800 screen a 700 × 500
    // window with a target of 900 × 1200 becomes 900 × 800.
    if (available.isValid())
        target = target.boundedTo(available.size()).expandedTo(current.size().boundedTo(target));
    if (target == current.size()) return;
    // Grows about its centre, then moves back onto the screen where that put it off.
    QRect grown(QPoint(0, 0), target);
    grown.moveCenter(current.center());
    if (available.isValid()) {
        // Left and top are corrected last, so they win if the window is larger than the screen.
        if (grown.right() > available.right()) grown.moveRight(available.right());
        if (grown.bottom() > available.bottom()) grown.moveBottom(available.bottom());
        if (grown.left() < available.left()) grown.moveLeft(available.left());
        if (grown.top() < available.top()) grown.moveTop(available.top());
    }
    // Only the first growth records the geometry; a second sheet must not replace it with an
    // already grown one.
    if (!restoreGeometry_.isValid()) restoreGeometry_ = current;
    grownGeometry_ = grown;
    window_->setGeometry(grown);
    setGeometry(window_->rect());
}

// The record is cleared first, so the next sheet starts afresh even when nothing is restored here.
void SheetHost::restoreWindow() {
    const QRect before = restoreGeometry_;
    restoreGeometry_ = QRect();
    if (!window_ || !before.isValid()) return;
    // The user's own resizing while the sheet was open stays.
    if (window_->isMaximized() || window_->isFullScreen() ||
        window_->size() != grownGeometry_.size())
        return;
    // If the window was moved meanwhile, only its size goes back and it stays where it was put.
    if (window_->geometry().topLeft() == grownGeometry_.topLeft())
        window_->setGeometry(before);
    else
        window_->resize(before.size());
}

// Runs on each focus change in the application. Other windows and a loss of focus are ignored.
// Setting the focus calls this again, but the new holder is then the top sheet or inside it, so
// the second call returns at once.
void SheetHost::keepFocusInside(QWidget* now) {
    Sheet* top = topSheet();
    if (!top || !now || !window_ || now->window() != window_) return;
    if (now == top || top->isAncestorOf(now)) return;
    // A popover opened from the sheet shows above it and takes the focus meanwhile.
    if (PopoverCard::containing(now)) return;
    const QList<QWidget*> chain = tabChain(top);
    (chain.isEmpty() ? static_cast<QWidget*>(top) : chain.first())->setFocus(Qt::OtherFocusReason);
}

// Watches without consuming: the window still gets its resize event.
bool SheetHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::Resize && !entries_.isEmpty()) {
        setGeometry(window_->rect());
        placeSheets();
    }
    return QWidget::eventFilter(watched, event);
}

bool SheetHost::event(QEvent* event) {
    switch (event->type()) {
        // Nothing beneath the backdrop reacts while a sheet is shown.
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
    }
}

// A press on the backdrop goes no further and does not close the sheet.
void SheetHost::mousePressEvent(QMouseEvent* event) { event->accept(); }

void SheetHost::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * kBackdropOpacity)));
    // A soft shadow under each card.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (Sheet* sheet : sheets()) {
        const QRectF card = QRectF(sheet->geometry()).translated(0, 4);
        // Eight faint layers, each a point larger, add up near the card: all eight overlap at its
        // edge, while only one reaches 8 points out. The shift of 4 makes the shadow fall
        // downwards.
        for (int i = 1; i <= 8; ++i) {
            painter.setBrush(QColor(0, 0, 0, 6));
            painter.drawPath(
                continuousRoundedRect(card.adjusted(-i, -i, i, i), Sheet::kCornerRadius + i));
        }
    }
}

Sheet::Sheet() { init(); }

Sheet::Sheet(QWidget* content, QWidget* parent) : QWidget(parent) {
    init();
    setContent(content);
}

// The frame has to exist before setContent() raises it and before the first resize places it.
void Sheet::init() {
    installAccessibleFactory();
    background_ = Palette::surface;
    setFocusPolicy(Qt::NoFocus);
    frame_ = new SheetFrame(this);
    hide();
}

Sheet::~Sheet() {
    // Covers a sheet deleted without dismiss(); the dismissed signal is not sent then. While the
    // host itself is being destroyed the cast gives null, because by that time its parent is only
    // a QWidget.
    if (open_)
        if (auto* host = qobject_cast<SheetHost*>(parentWidget())) {
            open_ = false;
            host->sheetClosed(this);
        }
}

void Sheet::setContent(QWidget* content) {
    // Has to happen before the pointer is replaced, or the old content would go on being watched.
    if (content_) content_->removeEventFilter(this);
    content_ = content;
    if (content_) {
        content_->installEventFilter(this);
        if (!content_->windowTitle().isEmpty()) setAccessibleName(content_->windowTitle());
    }
    delete root_;
    root_ = new UILocaleRoot(content, this, UILocaleRoot::Look::tinted);
    root_->setGeometry(rect());
    // The new root was created above the frame, which has to stay on top to draw the edge.
    frame_->raise();
    updateGeometry();
}

void Sheet::setBackground(const QColor& color) {
    background_ = color;
    update();
}

QSize Sheet::sizeHint() const { return root_ ? root_->sizeHint() : QSize(); }

// A second call does nothing. The host has restored focus and window by the time the signal goes
// out, and the deletion is deferred so that a button of this sheet can finish handling its click.
void Sheet::dismiss() {
    if (!open_) return;
    open_ = false;
    if (auto* host = qobject_cast<SheetHost*>(parentWidget())) host->sheetClosed(this);
    emit dismissed();
    deleteLater();
}

// Escape arrives here when the focused control inside has not used it; with a modifier it is
// passed on.
void Sheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        dismiss();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Sheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(continuousRoundedRect(rect(), kCornerRadius), background_);
}

void Sheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (root_) root_->setGeometry(rect());
    frame_->setGeometry(rect());
    // The mask clips the square content to the card's shape; it has whole-pixel steps, which the
    // frame covers.
    setMask(QRegion(continuousRoundedRect(rect(), kCornerRadius).toFillPolygon().toPolygon()));
}

bool Sheet::eventFilter(QObject* watched, QEvent* event) {
    // The dialog's name follows its title, in whatever language it is shown.
    if (watched == content_ && event->type() == QEvent::WindowTitleChange &&
        !content_->windowTitle().isEmpty())
        setAccessibleName(content_->windowTitle());
    return QWidget::eventFilter(watched, event);
}

bool Sheet::focusNextPrevChild(bool next) {
    // Tab cycles through the sheet's own controls and never reaches the window beneath.
    const QList<QWidget*> chain = tabChain(this);
    // Reporting the key as handled stops Qt from looking for a target outside the sheet.
    if (chain.isEmpty()) return true;
    QWidget* focus = QApplication::focusWidget();
    qsizetype index = chain.indexOf(focus);
    // The focus may sit on a child of a control in the chain; that control then counts as the
    // current one.
    if (index < 0)
        for (qsizetype i = 0; i < chain.size(); ++i)
            if (chain[i]->isAncestorOf(focus)) index = i;
    const qsizetype count = chain.size();
    // Adding count - 1 steps back without going negative: of three controls, back from 0 gives 2
    // and forward from 2 gives 0. With no current control, Tab starts at the first and Shift+Tab
    // at the last.
    const qsizetype target =
        index < 0 ? (next ? 0 : count - 1) : (index + (next ? 1 : count - 1)) % count;
    chain[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

ConfirmationSheet::ConfirmationSheet(const QString& title, const QString& confirmLabel,
                                     const QString& cancelLabel, QWidget* parent) {
    // The base constructor used here takes no parent, so it is set separately.
    setParent(parent);
    auto* content = new QWidget;
    content->setFixedWidth(300);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);

    auto* heading = new QLabel(title);
    heading->setFont(Fonts::system(13, QFont::DemiBold));
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignCenter);
    QPalette text = heading->palette();
    text.setColor(QPalette::WindowText, Palette::textPrimary);
    heading->setPalette(text);
    layout->addWidget(heading);

    SecondaryButtonStyle destructive;
    destructive.textColor = Palette::errorText;
    auto* cancel = new StyledButton(SecondaryButtonStyle(), cancelLabel);
    auto* confirm = new StyledButton(destructive, confirmLabel);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);
    cancel_ = cancel;
    confirm_ = confirm;

    setContent(content);
    // Needed because the content has no window title for setContent() to use.
    setAccessibleName(title);
    // present() focuses the proxy first, so Return does not confirm by accident.
    setFocusProxy(cancel);
    connect(cancel, &QAbstractButton::clicked, this, &Sheet::dismiss);
    // The sheet closes before the confirmation is sent, so a handler can present another sheet at
    // once. Listeners get dismissed first and then confirmed; on cancel only the former. Emitting
    // after dismiss() works because the deletion is deferred.
    connect(confirm, &QAbstractButton::clicked, this, [this] {
        dismiss();
        emit confirmed();
    });
}

}  // namespace orvik
