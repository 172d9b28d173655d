/*
 * Shows a header with a close button above a scrolling list of format groups. The constructor
 * makes the lasting widgets once and hands UILanguage::retranslate a callback that sets their
 * texts and calls rebuildGroups(). That method discards the sections and builds new ones from
 * groups(), each a heading over a grid of painted chips. Closing is left to whoever listens to
 * dismissRequested().
 */
#include "ui/formats/supported_formats_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtMath>

#include "extraction/content_extractor.h"
#include "ui/formats/adaptive_grid_layout.h"
#include "ui/shared/fonts.h"
#include "ui/shared/palette.h"
#include "ui/shared/rounded_shapes.h"
#include "ui/shared/sheet_close_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

// Painter opacity, so it multiplies with whatever alpha the fill colour has.
constexpr qreal kComingSoonFillOpacity = 0.45;

// The extension sets are hashed and list their values in no fixed order; sorting keeps the chips
// in the same places each time.
QStringList sorted(QStringList list) {
    list.sort(Qt::CaseSensitive);
    return list;
}

// Changes a copy of the widget's own palette and only the role a QLabel draws its text with, so
// its other colours stay as they were.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

QFont groupTitleFont() {
    QFont font = Fonts::system(11, QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    // Affects drawing only: text() still returns the title as translated.
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

// The "Coming soon" capsule.
class ComingSoonBadge final : public QLabel {
public:
    explicit ComingSoonBadge(const QString& text) : QLabel(text) {
        setFont(Fonts::system(10, QFont::Medium));
        setTextColor(this, Palette::neutralText);
        setContentsMargins(7, 2, 7, 2);
        // Fixed both ways, so the capsule hugs its text instead of stretching along the heading.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends this painter before QLabel::paintEvent starts its own; a widget
            // may have only one active painter at a time. The label's text then lands on top of
            // the fill.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.fillPath(capsule(rect()), Palette::neutralFill);
        }
        QLabel::paintEvent(event);
    }
};

// One extension: ".pdf" on a rounded chip filling its grid cell.
class FormatChip final : public QLabel {
public:
    FormatChip(const QString& extension, bool comingSoon)
        : QLabel(QStringLiteral(".") + extension), comingSoon_(comingSoon) {
        setFont(Fonts::monospaced(11, QFont::Medium));
        setTextColor(this, comingSoon ? Palette::textTertiary : Palette::textSecondary);
        setContentsMargins(8, 4, 8, 4);
        setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        // Takes whatever width the cell has, while the height stays at the label's hint.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // Ended by the block before the base class paints, as in the badge; this also keeps
            // the opacity set here away from the text.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            // Only the fill fades in a coming-soon group, not the text.
            painter.setOpacity(comingSoon_ ? kComingSoonFillOpacity : 1.0);
            painter.fillPath(continuousRoundedRect(rect(), 6), Palette::surfaceHover);
        }
        QLabel::paintEvent(event);
    }

private:
    bool comingSoon_;
};

// Returns a widget without a parent: the caller must put it in a layout, which then gives it an
// owner. Everything made in here ends up below the section and is deleted with it.
QWidget* groupSection(const SupportedFormatsSheet::FormatGroup& group, const QString& badgeText) {
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* title = new QLabel(group.title);
    title->setFont(groupTitleFont());
    setTextColor(title, Palette::textTertiary);
    heading->addWidget(title, 0, Qt::AlignVCenter);
    if (group.comingSoon) heading->addWidget(new ComingSoonBadge(badgeText), 0, Qt::AlignVCenter);
    heading->addStretch(1);
    layout->addLayout(heading);

    auto* chips = new QWidget;
    // At the sheet's full width, with no scroll bar taking room, the grid has 460 - 2 * 24 = 412
    // pixels. Six columns need 6 * 62 + 5 * 6 = 402 and fit; seven would need 470.
    auto* grid = new AdaptiveGridLayout(62, 6, 6, chips);
    for (const QString& extension : group.extensions)
        grid->addWidget(new FormatChip(extension, group.comingSoon));
    chips->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(chips);
    return section;
}

}  // namespace

// Titles are looked up on each call, so the result is in the language in force at that moment and
// must be fetched again after a change.
QList<SupportedFormatsSheet::FormatGroup> SupportedFormatsSheet::groups() {
    using namespace ContentExtractor;
    // A set union, so an extension found in both sets is listed once.
    const QSet<QString> documents = pdfExtensions() + officeExtensions();
    return {
        {UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Documents",
                                             "Supported formats: group of document formats")),
         sorted(documents.values()), false},
        {UILanguage::text(
             QT_TRANSLATE_NOOP3("Orvik", "Images", "Supported formats: group of image formats")),
         sorted(imageExtensions().values()), false},
        {UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Text & data",
                                             "Supported formats: group of text and data formats")),
         sorted(textExtensions().values()), false},
        // Announced only: no extension set reads these, so the intake refuses them.
        {UILanguage::text(
             QT_TRANSLATE_NOOP3("Orvik", "Video", "Supported formats: group of video formats")),
         {QStringLiteral("avi"), QStringLiteral("m4v"), QStringLiteral("mkv"),
          QStringLiteral("mov"), QStringLiteral("mp4"), QStringLiteral("webm")},
         true},
        {UILanguage::text(
             QT_TRANSLATE_NOOP3("Orvik", "Audio", "Supported formats: group of audio formats")),
         {QStringLiteral("aac"), QStringLiteral("flac"), QStringLiteral("m4a"),
          QStringLiteral("mp3"), QStringLiteral("ogg"), QStringLiteral("wav")},
         true},
    };
}

SupportedFormatsSheet::SupportedFormatsSheet(QWidget* parent) : QWidget(parent) {
    // Its own size, or less where the window and screen leave less (the content scrolls).
    setMaximumSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel;
    title->setFont(Fonts::system(18, QFont::DemiBold));
    setTextColor(title, Palette::textPrimary);
    auto* close = new SheetCloseButton;
    closeButton_ = close;
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(close, 0, Qt::AlignVCenter);
    layout->addLayout(header);
    connect(close, &QAbstractButton::clicked, this, &SupportedFormatsSheet::dismissRequested);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the holder follow the viewport's width, from which the chip grids work out their
    // columns. With the horizontal bar off, anything wider would be out of reach.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    groupsHolder_ = new QWidget;
    groupsLayout_ = new QVBoxLayout(groupsHolder_);
    groupsLayout_->setContentsMargins(0, 0, 0, 4);
    groupsLayout_->setSpacing(18);
    scroll->setWidget(groupsHolder_);
    // The sheet's surface shows through (setWidget turns the fill on).
    groupsHolder_->setAutoFillBackground(false);
    // The stretch gives the list all the height the header leaves, so it is the list that shrinks
    // when the sheet is made smaller.
    layout->addWidget(scroll, 1);

    // The captured pointers are descendants of the sheet, so they stay valid as long as it does.
    UILanguage::retranslate(this, [this, title, close, scroll] {
        title->setText(UILanguage::text(QT_TRANSLATE_NOOP3(
            "Orvik", "Supported formats", "Title of the supported formats sheet")));
        // Read back from the label, so the title has to be set first.
        setWindowTitle(title->text());
        // The list takes the focus (to scroll with the keys): it is heard by what it holds.
        scroll->setAccessibleName(title->text());
        close->setHelp(UILanguage::text(
            QT_TRANSLATE_NOOP3("Orvik", "Done", "Tooltip of the button that closes a sheet")));
        // The section labels hold finished strings and are not kept in members, so new texts mean
        // new sections.
        rebuildGroups();
    });
}

void SupportedFormatsSheet::rebuildGroups() {
    // takeAt() hands the item over without deleting it or its widget. The widget is fetched
    // through the item and so goes first; for the closing stretch it is null, and deleting null
    // does nothing.
    while (QLayoutItem* item = groupsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QString badge = UILanguage::text(QT_TRANSLATE_NOOP3(
        "Orvik", "Coming soon", "Badge of a group of formats that cannot be read yet"));
    for (const FormatGroup& group : groups()) groupsLayout_->addWidget(groupSection(group, badge));
    // Keeps the sections at the top when the viewport is taller than they are. The loop above
    // removes the old stretch, so stretches do not pile up.
    groupsLayout_->addStretch(1);
}

// The same as the maximum size, so the sheet asks for all it may have.
QSize SupportedFormatsSheet::sizeHint() const { return {kWidth, kHeight}; }

void SupportedFormatsSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The one background of the sheet; the viewport and the holder leave theirs unfilled so that
    // it shows behind the list.
    painter.fillRect(rect(), Palette::surface);
}

}  // namespace orvik
