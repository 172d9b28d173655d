#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace orvik {

class Sheet;

// A window's sheet layer. While a sheet is shown it lies over the whole window: a dimmed
// backdrop that takes every click meant for the content beneath, and the sheets' cards
// centred on it, the newest on top. Keyboard focus moves into the top sheet, stays there
// and goes back to where it was when that sheet closes. A window too small for a sheet
// grows while it is shown, as far as its screen allows, and takes its own size back when
// the last sheet closes (unless the user resized it meanwhile); where even the screen is
// too small, the card shrinks to what there is. No card covers the area kept clear (the
// window's own buttons). What lies beneath the top sheet (the window's content and the
// sheets below) is disabled meanwhile, so neither the keyboard nor an assistive tool
// reaches it either; children of the window marked with kStaysReachable (its own
// title-bar buttons) and popovers stay usable. One host per window, made on demand.
class SheetHost final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetHost)

public:
    static constexpr qreal kBackdropOpacity = 0.2;
    // Free space kept around a card, and between a card and the area kept clear.
    static constexpr int kWindowMargin = 16;
    // A dynamic property: a child of the window that a sheet leaves reachable.
    static constexpr const char* kStaysReachable = "staysReachableAboveSheets";

    // The host of `widget`'s window, made on first use.
    static SheetHost* of(QWidget* widget);

    ~SheetHost() override;

    // Shows `sheet` above every sheet already shown and takes ownership; it is deleted
    // once it has closed.
    void present(Sheet* sheet);

    // Bottom to top.
    QList<Sheet*> sheets() const;
    Sheet* topSheet() const;

    // A part of the window, in its coordinates, that no card may cover.
    void setKeepClear(const QRect& area);
    QRect keepClear() const { return keepClear_; }

    // Where a card whose content asks for `wanted` lies in a window of `window` size: centred,
    // `kWindowMargin` from every edge, below `keepClear` where it would cover it, and no
    // larger than that leaves.
    static QRect cardGeometry(const QSize& window, const QSize& wanted, const QRect& keepClear);
    // The smallest window size in which such a card gets all of `wanted`, for a window that
    // is `window` now (its width decides whether the card passes beside `keepClear`).
    static QSize windowSizeFor(const QSize& window, const QSize& wanted, const QRect& keepClear);

signals:
    void sheetsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    explicit SheetHost(QWidget* window);

    friend class Sheet;
    void sheetClosed(Sheet* sheet);
    void placeSheets();
    void fitWindow();
    void restoreWindow();
    void keepFocusInside(QWidget* now);
    // Disables what lies beneath the top sheet and enables again what no longer does.
    void updateReach();

    struct Entry {
        QPointer<Sheet> sheet;
        QPointer<QWidget> focusBefore;
    };
    QList<Entry> entries_;
    QPointer<QWidget> window_;
    QRect keepClear_;
    // The window's geometry before it grew for the sheets, and what it grew to.
    QRect restoreGeometry_;
    QRect grownGeometry_;
    QList<QPointer<QWidget>> disabled_;
};

// A sheet: a card with rounded corners holding `content` inside a fresh, accent-tinted
// UILocaleRoot, sized by the content's size hint (give the content a fixed size where the
// sheet has one). It closes through `dismiss`, which its own close, Done and Cancel
// buttons call, and on Escape. Assistive tools see it as a dialog named after its title:
// the content's window title (which it follows), or an accessible name set on the sheet.
class Sheet : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Sheet)

public:
    static constexpr qreal kCornerRadius = 10;

    explicit Sheet(QWidget* content, QWidget* parent = nullptr);
    ~Sheet() override;

    QWidget* content() const { return content_; }

    // What shows through where the content draws nothing (Palette::surface unless set).
    QColor background() const { return background_; }
    void setBackground(const QColor& color);

    bool isOpen() const { return open_; }
    // Closes the sheet: `dismissed` is emitted once, focus goes back, the sheet is
    // deleted later. Does nothing once closed.
    void dismiss();

    QSize sizeHint() const override;

signals:
    void dismissed();

protected:
    // For sheets that build their content after the base is made.
    Sheet();
    void setContent(QWidget* content);

    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SheetHost;
    void init();

    QWidget* root_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* frame_ = nullptr;
    QColor background_;
    bool open_ = false;
};

// Whether `widget` is disabled only because a sheet lies over it: it keeps drawing its
// enabled look beneath the backdrop, as the window's content does not change under a sheet.
bool disabledOnlyBySheet(const QWidget* widget);

// The small confirmation card (clear the history, delete a template): a title and two
// buttons, the confirming one marked destructive. Both buttons close the card; Escape
// and the cancel button only close it. Focus starts on the cancel button.
class ConfirmationSheet final : public Sheet {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfirmationSheet)

public:
    // The texts arrive looked up already.
    ConfirmationSheet(const QString& title, const QString& confirmLabel, const QString& cancelLabel,
                      QWidget* parent = nullptr);

    QAbstractButton* confirmButton() const { return confirm_; }
    QAbstractButton* cancelButton() const { return cancel_; }

signals:
    void confirmed();

private:
    QAbstractButton* confirm_;
    QAbstractButton* cancel_;
};

}  // namespace orvik
