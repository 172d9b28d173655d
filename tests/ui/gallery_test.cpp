// Renders every shared component in each of its states to PNG files under the build
// folder (gallery/ beside this program), at 1× and 2× pixel ratio, for looking at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "test_support.h"
#include "ui/shared/chrome_icon_button.h"
#include "ui/shared/compatible_popover.h"
#include "ui/shared/fonts.h"
#include "ui/shared/option_picker.h"
#include "ui/shared/orvik_icon.h"
#include "ui/shared/orvik_lockup.h"
#include "ui/shared/palette.h"
#include "ui/shared/popover_picker_row.h"
#include "ui/shared/styled_button.h"
#include "ui/shared/symbol_image.h"
#include "ui/shared/symbol_view.h"

namespace orvik {
namespace {

// Asks for the program's folder, so the application object must exist first. mkpath succeeds when
// the folder is already there; if it cannot be made, the save that follows fails the test.
QString galleryDir() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/gallery");
    QDir().mkpath(dir);
    return dir;
}

QWidget* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(Fonts::system(10));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Palette::textSecondary);
    label->setPalette(palette);
    return label;
}

// A sheet on the window background that lays out rows of (caption, widgets).
class Sheet : public QWidget {
public:
    explicit Sheet(QColor background = Palette::windowBackground) {
        setAutoFillBackground(true);
        // The new variable already hides QWidget::palette() in its own initializer, so the call
        // needs this->.
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, background);
        setPalette(palette);
        grid_ = new QGridLayout(this);
        grid_->setContentsMargins(16, 16, 16, 16);
        grid_->setHorizontalSpacing(16);
        grid_->setVerticalSpacing(12);
    }
    // Takes ownership: a widget added to a layout becomes a child of the layout's widget, so the
    // widgets belong to box and box to the sheet. Callers pass fresh, parentless widgets, and a
    // Sheet on the stack deletes them with itself.
    void addRow(const QString& name, QList<QWidget*> widgets) {
        // Read once, since adding the caption raises rowCount() and the box must land in the same
        // row. An empty QGridLayout already counts one row, so the first call fills row 1.
        const int row = grid_->rowCount();
        grid_->addWidget(caption(name), row, 0, Qt::AlignVCenter | Qt::AlignLeft);
        auto* box = new QWidget;
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        for (QWidget* w : widgets) layout->addWidget(w, 0, Qt::AlignVCenter);
        // The stretch takes up the spare width, so the widgets keep to the left at their own
        // sizes.
        layout->addStretch(1);
        grid_->addWidget(box, row, 1);
    }

private:
    QGridLayout* grid_;
};

// Draws the widget, shown or not, into an image of dpr times its size. The ratio is set before
// drawing so that the painter scales: a widget of 300 by 100 at 2 gives 600 by 200 pixels of real
// detail, not an enlarged copy. The fill is needed because a new QImage holds undefined pixels.
QImage render(QWidget* widget, qreal dpr) {
    QImage image(widget->size() * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

void save(QWidget* widget, const QString& name) {
    widget->adjustSize();
    for (qreal dpr : {1.0, 2.0}) {
        const QString path = galleryDir() + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
        ASSERT_TRUE(render(widget, dpr).save(path)) << path.toStdString();
    }
}

// setDown sets the pressed state without a mouse event, so nothing is clicked. The style is taken
// by value, which lets a caller use one style for several buttons.
StyledButton* button(ButtonStyle style, const QString& text, bool pressed, bool enabled) {
    auto* b = new StyledButton(std::move(style), text);
    b->setDown(pressed);
    b->setEnabled(enabled);
    return b;
}

// Compares no pixels: the test fails when an image cannot be written, and the pictures are judged
// by eye.
TEST(Gallery, Buttons) {
    Sheet sheet;
    struct Kind {
        QString name;
        ButtonStyle style;
    };
    const QList<Kind> kinds = {{QStringLiteral("Primary"), PrimaryButtonStyle()},
                               {QStringLiteral("Primary pill"), PrimaryPillButtonStyle()},
                               {QStringLiteral("Secondary"), SecondaryButtonStyle()},
                               {QStringLiteral("Plain"), PlainButtonStyle()}};
    for (const Kind& kind : kinds) {
        sheet.addRow(kind.name,
                     {button(kind.style, QStringLiteral("Enabled"), false, true),
                      button(kind.style, QStringLiteral("Pressed"), true, true),
                      button(kind.style, QStringLiteral("Disabled"), false, false),
                      button(kind.style, QStringLiteral("Disabled, pressed"), true, false)});
    }
    auto* suggest = new StyledButton(PrimaryButtonStyle());
    suggest->setLabel({LabelItem::makeSymbol(QStringLiteral("sparkles"), 11),
                       LabelItem::makeText(QStringLiteral("Suggest Names"))},
                      7);
    auto* renameAll = new StyledButton(PrimaryPillButtonStyle());
    renameAll->setLabel({LabelItem::makeSymbol(QStringLiteral("play.fill"), 10),
                         LabelItem::makeText(QStringLiteral("Rename All"))},
                        7);
    auto* addFiles = new StyledButton(PlainButtonStyle());
    addFiles->setLabel(
        {LabelItem::makeSymbol(QStringLiteral("plus"), 11, QFont::DemiBold, Palette::accent),
         LabelItem::makeText(QStringLiteral("Add Files…"), Fonts::system(13, QFont::Medium),
                             Palette::accent)},
        5);
    sheet.addRow(QStringLiteral("With symbols"), {suggest, renameAll, addFiles});

    auto* plain =
        new ChromeIconButton(QStringLiteral("clock.arrow.circlepath"), QStringLiteral("History"));
    auto* hovered = new ChromeIconButton(QStringLiteral("gearshape"), QStringLiteral("Settings"));
    // No real pointer is involved, so hovering is brought about by handing the button an enter
    // event. sendEvent delivers at once and does not take the event over, so one event on the
    // stack serves both buttons.
    QEnterEvent enter(QPointF(14, 14), QPointF(14, 14), QPointF(14, 14));
    QCoreApplication::sendEvent(hovered, &enter);
    auto* hoveredToo =
        new ChromeIconButton(QStringLiteral("clock.arrow.circlepath"), QStringLiteral("History"));
    QCoreApplication::sendEvent(hoveredToo, &enter);
    sheet.addRow(
        QStringLiteral("Chrome icon button: normal, hovered"),
        {plain, new ChromeIconButton(QStringLiteral("gearshape"), QStringLiteral("Settings")),
         hoveredToo, hovered});
    save(&sheet, QStringLiteral("buttons"));
}

TEST(Gallery, PickerRows) {
    // On the popover's white, where the rows live.
    Sheet sheet(Palette::popoverBackground);
    using Selection = PopoverPickerRow::Selection;
    using Mark = PopoverPickerRow::Mark;
    // The fixed width makes rows with short and long texts equally wide; the row layout would
    // otherwise give each its own preferred width.
    auto row = [](Selection selection, const QString& name, std::optional<QString> detail,
                  Mark mark) {
        auto* r = new PopoverPickerRow(selection, name, std::move(detail), mark);
        r->setFixedWidth(260);
        return r;
    };
    sheet.addRow(
        QStringLiteral("Radio rows"),
        {row(Selection::unselected, QStringLiteral("English"), std::nullopt, Mark::radio),
         row(Selection::selected, QStringLiteral("Nederlands"), std::nullopt, Mark::radio)});
    sheet.addRow(QStringLiteral("With detail"),
                 {row(Selection::unselected, QStringLiteral("Invoice"),
                      QStringLiteral("Date · Vendor · Amount"), Mark::radio),
                  row(Selection::selected, QStringLiteral("Invoice"),
                      QStringLiteral("Date · Vendor · Amount"), Mark::radio)});
    sheet.addRow(QStringLiteral("No radio"),
                 {row(Selection::unselected, QStringLiteral("Date"), std::nullopt, Mark::none),
                  row(Selection::selected, QStringLiteral("Vendor"), QStringLiteral("Who sent it"),
                      Mark::none)});
    save(&sheet, QStringLiteral("picker_rows"));
}

QList<OptionPicker<QString>::Option> languages() {
    return {{QStringLiteral("auto"), QStringLiteral("Auto")},
            {QStringLiteral("system"), QStringLiteral("System")},
            {QStringLiteral("en"), QStringLiteral("English")},
            {QStringLiteral("es"), QStringLiteral("Español")},
            {QStringLiteral("nl"), QStringLiteral("Nederlands")}};
}

// The picker reads and writes the caller's string through two lambdas that hold the bare pointer,
// so the string must outlive the picker. Pickers given the same pointer share one value.
OptionPicker<QString>* picker(std::optional<QString> label, QString* value, PickerBorder border) {
    return new OptionPicker<QString>(
        std::move(label), languages(),
        {[value] { return *value; }, [value](const QString& v) { *value = v; }}, border);
}

TEST(Gallery, Pickers) {
    // Static, so they outlive the pickers that point at them. nl and system are values in
    // languages(); fr is not, which produces the case with no matching option.
    static QString nl = QStringLiteral("nl"), none = QStringLiteral("fr"),
                   sys = QStringLiteral("system");
    Sheet sheet;
    sheet.addRow(QStringLiteral("Unbordered, caption"),
                 {picker(QStringLiteral("Filename language:"), &nl, PickerBorder::none)});
    sheet.addRow(QStringLiteral("Unbordered, no caption"),
                 {picker(std::nullopt, &sys, PickerBorder::none)});
    sheet.addRow(QStringLiteral("Bordered"),
                 {picker(std::nullopt, &nl, PickerBorder::bordered),
                  picker(QStringLiteral("Language:"), &sys, PickerBorder::bordered)});
    sheet.addRow(QStringLiteral("No matching option"),
                 {picker(QStringLiteral("Filename language:"), &none, PickerBorder::none),
                  picker(std::nullopt, &none, PickerBorder::bordered)});
    auto* disabled = picker(QStringLiteral("Filename language:"), &nl, PickerBorder::none);
    disabled->setEnabled(false);
    sheet.addRow(QStringLiteral("Disabled"), {disabled});
    save(&sheet, QStringLiteral("pickers"));
}

// The picker with its popover open, composed from the two windows.
TEST(Gallery, PickerOpen) {
    static QString value = QStringLiteral("es");
    for (PickerBorder border : {PickerBorder::none, PickerBorder::bordered}) {
        Sheet sheet;
        auto* p = picker(QStringLiteral("Filename language:"), &value, border);
        sheet.addRow(QStringLiteral("Open"), {p});
        sheet.adjustSize();
        sheet.move(100, 100);
        // Unlike the other tests, this one shows its sheet, since the popover opens over a live
        // window. The first processEvents lets the sheet settle before the popover opens, and the
        // second lets the popover settle before it is drawn.
        sheet.show();
        QCoreApplication::processEvents();
        p->togglePopover();
        QCoreApplication::processEvents();
        PopoverCard* window = p->popover()->card();
        ASSERT_NE(window, nullptr);
        // The card is drawn inside the window it belongs to.
        const QRect sheetRect(QPoint(0, 0), sheet.size());
        // bounds equals sheetRect, so the drawing offset below is (0, 0) and the canvas is exactly
        // the size of the sheet.
        const QRect bounds = sheetRect;
        for (qreal dpr : {1.0, 2.0}) {
            QImage canvas(bounds.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            canvas.setDevicePixelRatio(dpr);
            canvas.fill(Palette::windowBackground);
            QPainter painter(&canvas);
            // render() returns an image that carries its own ratio, so drawImage places it at
            // logical size and its pixels match the canvas one to one.
            painter.drawImage(sheetRect.topLeft() - bounds.topLeft(), render(&sheet, dpr));
            painter.end();
            // Two borders at two ratios make four files. Without the border in the name, the
            // second round would overwrite the first.
            const QString name = border == PickerBorder::bordered
                                     ? QStringLiteral("picker_open_bordered")
                                     : QStringLiteral("picker_open");
            ASSERT_TRUE(
                canvas.save(galleryDir() + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr))));
        }
        // Closes the popover while its picker and sheet still exist; both go when the sheet leaves
        // scope at the end of the round.
        p->setPresented(false);
        sheet.hide();
    }
}

TEST(Gallery, BrandMarks) {
    Sheet sheet;
    sheet.addRow(QStringLiteral("OrvikIcon 20, 44, 100"),
                 {new OrvikIcon(20), new OrvikIcon(44), new OrvikIcon(100)});
    sheet.addRow(QStringLiteral("OrvikLockup 20, 44, 100"),
                 {new OrvikLockup(20), new OrvikLockup(44), new OrvikLockup(100)});
    save(&sheet, QStringLiteral("brand"));
}

// A square of one colour with a faint outline, black at 60 of 255 opacity, so that a colour close
// to the sheet's background still shows its extent.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor color) : color_(color) { setFixedSize(28, 28); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), color_);
        p.setPen(QColor(0, 0, 0, 60));
        // A one-pixel pen reaches one pixel past the rectangle's right and bottom, so the 28 by 28
        // area is outlined with a rectangle of 27 by 27, which covers pixels 0 to 27.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QColor color_;
};

TEST(Gallery, PaletteAndSymbols) {
    Sheet sheet;
    QList<QWidget*> swatches;
    const auto colours = Palette::all();
    for (int i = 0; i < colours.size(); ++i) {
        auto* cell = new QWidget;
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(new Swatch(colours[i].color), 0, Qt::AlignHCenter);
        v->addWidget(caption(colours[i].name));
        swatches << cell;
        // Flushes a row when it holds seven swatches or the colours run out, so a short last row
        // is not lost: 16 colours would give rows of 7, 7 and 2. The first flush comes with i at 6
        // or less, which is how that row alone gets the heading. The list is then cleared, as the
        // sheet owns those cells.
        if (swatches.size() == 7 || i == colours.size() - 1) {
            sheet.addRow(i < 7 ? QStringLiteral("Palette") : QString(), swatches);
            swatches.clear();
        }
    }
    QList<QWidget*> icons;
    const QStringList names = SymbolImage::knownSymbols();
    for (int i = 0; i < names.size(); ++i) {
        auto* cell = new QLabel;
        cell->setPixmap(
            SymbolImage::pixmap(names[i], 18, Palette::textPrimary, QFont::Normal, 2.0));
        cell->setToolTip(names[i]);
        auto* box = new QWidget;
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(cell, 0, Qt::AlignHCenter);
        // Cuts the name to 14 characters to keep the columns narrow: square.and.arrow.up becomes
        // square.and.arr. The full name is in the tooltip, which the picture does not show.
        v->addWidget(caption(names[i].left(14)), 0, Qt::AlignHCenter);
        icons << box;
        // The same scheme as for the palette with eight to a row, so the first flush has i at 7 or
        // less.
        if (icons.size() == 8 || i == names.size() - 1) {
            sheet.addRow(i < 8 ? QStringLiteral("Symbols") : QString(), icons);
            icons.clear();
        }
    }
    // One symbol at one size in one colour, so that weight is the only thing that varies.
    QList<QWidget*> weights;
    for (QFont::Weight w :
         {QFont::Light, QFont::Normal, QFont::Medium, QFont::DemiBold, QFont::Bold}) {
        auto* cell = new QLabel;
        cell->setPixmap(
            SymbolImage::pixmap(QStringLiteral("checkmark"), 13, Palette::accent, w, 2.0));
        weights << cell;
    }
    sheet.addRow(QStringLiteral("Weights light … bold"), weights);
    sheet.addRow(
        QStringLiteral("SymbolView 12, 15, 25, 28 pt"),
        {new SymbolView(QStringLiteral("folder"), 12, Palette::textSecondary),
         new SymbolView(QStringLiteral("doc.text"), 15, Palette::iconForeground),
         new SymbolView(QStringLiteral("square.and.arrow.up"), 25, Palette::iconForeground),
         new SymbolView(QStringLiteral("checkmark.circle.fill"), 28, Palette::success),
         new SymbolView(QStringLiteral("questionmark.folder"), 12, Palette::warningText)});
    save(&sheet, QStringLiteral("palette_symbols"));
}

}  // namespace
}  // namespace orvik
