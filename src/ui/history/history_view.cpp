/*
 * Builds the history window and keeps it in step with the model and the log. From top to bottom it
 * holds the title and search field, the list or a note in its place, an error line, and a footer
 * with two pages. Search text and button clicks go to the model; changes come back as signals that
 * all lead to refresh(), which works out anew what is shown. Fixed texts are set in the
 * retranslate callback, which ends with refresh() for the texts that contain numbers.
 */
#include "ui/history/history_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "platform/string_bundle.h"
#include "platform/ui_language_bundle.h"
#include "ui/shared/announcer.h"
#include "ui/shared/button_style.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/sheet_close_button.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/symbol_view.h"
#include "ui/shared/ui_language.h"
#include "workflow/history_list_model.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

// Changes one role in a copy of the widget's palette, so its other colours stay as they were. A
// QLabel draws its text in WindowText.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// Plain text, because a label would otherwise guess the format, and a message with a file name in
// it could be taken for markup. The label has no parent until a layout adopts it.
QLabel* label(const QFont& font, const QColor& color) {
    auto* text = new QLabel;
    text->setFont(font);
    setTextColor(text, color);
    text->setTextFormat(Qt::PlainText);
    return text;
}

// The search field: a magnifying glass and a plain text field on an outlined capsule.
class SearchCapsule final : public QWidget {
public:
    // The layout makes the field a child of this capsule; the view keeps its own pointer to it for
    // the text and the signals.
    explicit SearchCapsule(QLineEdit* field) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(12, 8, 12, 8);
        layout->setSpacing(8);
        layout->addWidget(
            new SymbolView(QStringLiteral("magnifyingglass"), 12, Palette::textTertiary), 0,
            Qt::AlignVCenter);
        layout->addWidget(field, 1, Qt::AlignVCenter);
        // As wide as it may be: the header always has more than 320 to give.
        setFixedWidth(320);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(capsule(rect()), Palette::surface);
        painter.setPen(QPen(Palette::border, 1.0));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel in from the edge, so the 1-wide outline is not cut off by the widget's
        // border.
        painter.drawPath(capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
    }
};

// The footer strip.
class Footer final : public QWidget {
protected:
    // The fill lies behind both footer pages, so it stays the same when refresh() switches between
    // them.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::surfaceHover);
    }
};

}  // namespace

// The order matters: buildHeader() and buildFooter() create the search field and the buttons, so
// both must run before the signals are connected and before the callback sets any text.
HistoryView::HistoryView(RenameLog& log, QWidget* parent) : QWidget(parent) {
    // Its own size, or less where the window and screen leave less (the content scrolls).
    setMaximumSize(kWidth, kHeight);
    model_ = new HistoryListModel(log, this);
    // Made without a parent; adding it to the stacked layout below hands it to the body widget.
    list_ = new HistoryListView(model_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    auto* body = new QWidget;
    body_ = new QStackedLayout(body);
    empty_ = label(Fonts::system(13), Palette::textMuted);
    empty_->setAlignment(Qt::AlignCenter);
    body_->addWidget(empty_);
    body_->addWidget(list_);
    // The body alone stretches, so header, error line and footer keep their heights and the list
    // takes the rest.
    column->addWidget(body, 1);

    error_ = label(Fonts::system(12), Palette::errorText);
    error_->setContentsMargins(16, 0, 16, 6);
    error_->setWordWrap(true);
    // Starts hidden, and refresh() reads that state to tell a new error from one already shown.
    error_->hide();
    column->addWidget(error_);
    column->addWidget(buildFooter());

    // Over the top-trailing corner, 10 in from both edges.
    auto* close = new SheetCloseButton(this);
    // Belongs to no layout: resizeEvent() places it, and raise() keeps it above the header it
    // overlaps.
    close_ = close;
    close->raise();
    connect(close, &QAbstractButton::clicked, this, &HistoryView::dismissRequested);

    // The model filters first and the list scrolls afterwards, so the jump to the top applies to
    // the new rows.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->setSearchText(text);
        // A new search shows its results from the top.
        list_->scrollToTop();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &HistoryView::refresh);
    connect(model_, &HistoryListModel::selectionChanged, this, &HistoryView::refresh);
    connect(model_, &HistoryListModel::lastErrorChanged, this, &HistoryView::refresh);
    // The footer's total is read from the log and not from the model's rows, so the log's own
    // signal is followed as well.
    connect(&log, &RenameLog::entriesChanged, this, &HistoryView::refresh);
    connect(clear_, &QAbstractButton::clicked, this, &HistoryView::confirmClear);
    connect(deselect_, &QAbstractButton::clicked, model_, &HistoryListModel::deselect);
    connect(revertSelected_, &QAbstractButton::clicked, model_, &HistoryListModel::revertSelected);

    UILanguage::retranslate(this, [this, close] {
        // Set first, because the list's accessible name and the window's title are copied from
        // this label below.
        title_->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "History", "Title of the history window")));
        // The list has no text of its own; the window's title names it, and the sheet.
        list_->setAccessibleName(title_->text());
        setWindowTitle(title_->text());
        const QString search = UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Search history", "History: the search field"));
        search_->setPlaceholderText(search);
        search_->setAccessibleName(search);
        close->setHelp(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Done", "Tooltip of the button that closes a sheet")));
        empty_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "No renames yet", "History: shown when no rename is listed")));
        savedLabel_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Renames saved:", "History footer: before the number of recorded renames")));
        deselect_->setText(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Deselect", "History: clears the selection")));
        revertSelected_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Revert Selected", "History: undoes every selected rename")));
        clear_->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Clear History…", "History: asks to remove every recorded rename")));
        // The count of selected entries is formatted in refresh(), so this puts it into the new
        // language too.
        refresh();
    });
}

HistoryView::~HistoryView() = default;

// Creates title_ and search_ without any words in them; the retranslate callback supplies those.
QWidget* HistoryView::buildHeader() {
    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    title_ = label(Fonts::system(15, QFont::DemiBold), Palette::textPrimary);
    layout->addWidget(title_);

    search_ = new QLineEdit;
    // Frame and background are taken away so that the field shows the capsule painted behind it.
    search_->setFrame(false);
    search_->setFont(Fonts::system(13));
    search_->setObjectName(QStringLiteral("HistorySearch"));
    QPalette palette = search_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, Palette::textPrimary);
    palette.setColor(QPalette::PlaceholderText, Palette::textTertiary);
    search_->setPalette(palette);
    // On macOS the system's focus ring would be drawn around the inner field, not around the
    // capsule.
    search_->setAttribute(Qt::WA_MacShowFocusRect, false);
    layout->addWidget(new SearchCapsule(search_), 0, Qt::AlignLeft);
    return header;
}

// Both pages exist from the start and keep their widgets, so the buttons can be connected once,
// whichever page is showing.
QWidget* HistoryView::buildFooter() {
    auto* footer = new Footer;
    footer_ = new QStackedLayout(footer);

    auto* selection = new QWidget;
    auto* selectionRow = new QHBoxLayout(selection);
    selectionRow->setContentsMargins(16, 10, 16, 10);
    selectionRow->setSpacing(8);
    selectionCount_ = label(Fonts::system(12, QFont::Medium), Palette::textPrimary);
    deselect_ = new StyledButton(SecondaryButtonStyle());
    revertSelected_ = new StyledButton(PrimaryButtonStyle());
    selectionRow->addWidget(selectionCount_, 0, Qt::AlignVCenter);
    // The stretch keeps the count at the left and pushes both buttons to the right edge.
    selectionRow->addStretch(1);
    selectionRow->addWidget(deselect_, 0, Qt::AlignVCenter);
    selectionRow->addWidget(revertSelected_, 0, Qt::AlignVCenter);

    auto* summary = new QWidget;
    auto* summaryRow = new QHBoxLayout(summary);
    summaryRow->setContentsMargins(16, 10, 16, 10);
    summaryRow->setSpacing(8);
    // A row of its own, so the label and its number sit 4 apart while the outer row keeps its
    // spacing of 8.
    auto* saved = new QHBoxLayout;
    saved->setSpacing(4);
    savedLabel_ = label(Fonts::system(11), Palette::textTertiary);
    savedCount_ = label(Fonts::system(11), Palette::textTertiary);
    saved->addWidget(savedLabel_, 0, Qt::AlignVCenter);
    saved->addWidget(savedCount_, 0, Qt::AlignVCenter);
    summaryRow->addLayout(saved);
    summaryRow->addStretch(1);
    clear_ = new StyledButton(SecondaryButtonStyle());
    summaryRow->addWidget(clear_, 0, Qt::AlignVCenter);

    // refresh() picks the pages by index, so the selection must stay at 0 and the summary at 1.
    footer_->addWidget(selection);
    footer_->addWidget(summary);
    return footer;
}

QAbstractButton* HistoryView::deselectButton() const { return deselect_; }
QAbstractButton* HistoryView::revertSelectedButton() const { return revertSelected_; }
QAbstractButton* HistoryView::clearButton() const { return clear_; }

void HistoryView::setClock(HistoryListView::Clock clock) { list_->setClock(std::move(clock)); }

// Reads everything from the model and the log on each call, so it may run at any time and
// repeatedly, whichever signal set it off. The one thing it remembers between calls is the error
// label's former state.
void HistoryView::refresh() {
    // The cast gives both branches one type, since a label and a list view pointer have no common
    // type for the compiler to choose.
    body_->setCurrentWidget(model_->rowCount() == 0 ? static_cast<QWidget*>(empty_) : list_);

    // The label still holds the previous error here. If a selection change runs this again with
    // the same message on show, nothing is announced; after the error was cleared the label is
    // hidden, so the same message is announced again. isHidden() asks about the label itself,
    // where isVisible() would also depend on the window.
    const std::optional<QString> error = model_->lastError();
    // Shown as it comes: a message of the log or of the file system, not a key.
    // A failed revert is heard as well as shown, once for each failure.
    if (error && (error_->isHidden() || error_->text() != *error))
        Announcer::announce(this, *error);
    // Must come after the comparison above, which needs the old text.
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());

    // Any selected entry switches the footer to its actions; with none it shows the total and the
    // clear button.
    const qsizetype selected = model_->selectedIDs().size();
    if (selected > 0) {
        // The placeholder %lld takes a 64-bit number, hence the cast; three selected entries read
        // "3 selected".
        selectionCount_->setText(formatLocalized(
            UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "%lld selected",
                                                "History footer: the number of selected renames")),
            {qlonglong(selected)}));
        footer_->setCurrentIndex(0);
    } else {
        // The model can hand back no log, which counts as 0 entries.
        const RenameLog* log = model_->log();
        // Counts the log's entries, not the rows: with 12 saved and a search that finds 2, the
        // footer still says 12, and day headings do not add to it.
        savedCount_->setText(QString::number(log ? log->entries().size() : 0));
        footer_->setCurrentIndex(1);
    }
}

// Deletes nothing itself. The history is cleared only when the sheet emits confirmed, which goes
// straight to the model; the footer then follows through the signals that call refresh().
void HistoryView::confirmClear() {
    // One sheet at a time: while this pointer is set, another click on the button does nothing.
    if (confirmation_) return;
    // Built in code, so looked up through the bundle of the interface language.
    auto* sheet = new ConfirmationSheet(
        localized(QT_TRANSLATE_NOOP3("Orvik", "Clear History…",
                                     "History: asks to remove every recorded rename")),
        localized(QT_TRANSLATE_NOOP3("Orvik", "Clear",
                                     "History confirmation: removes every recorded rename")),
        localized(
            QT_TRANSLATE_NOOP3("Orvik", "Cancel", "History confirmation: keeps the history")));
    confirmation_ = sheet;
    // Connected before the sheet is presented, so an answer cannot come too early to be heard.
    connect(sheet, &ConfirmationSheet::confirmed, model_, &HistoryListModel::clearHistory);
    SheetHost::of(this)->present(sheet);
}

// Moves the close button by hand at each new size: in a view 700 wide, a button 24 wide goes to x
// = 700 - 10 - 24 = 666.
void HistoryView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Narrower than its own width where the screen is small: the button stays in the corner.
    close_->move(width() - 10 - close_->width(), 10);
}

// The header and the body have no fill of their own, so this colour shows behind them.
void HistoryView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground);
}

}  // namespace orvik
