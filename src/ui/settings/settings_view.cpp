/*
 * Ties the sidebar, the pane area and the stored tab id together in one loop: a row being checked
 * or an arrow key writes the id through selectTab, Defaults reports the change, and showTab reads
 * the id back, checks the matching row and swaps the pane. Rows never swap the pane directly, so a
 * write from elsewhere takes the same path. Ids, symbols, titles and rows are matched by index and
 * must keep one order. Tab and arrow keys are handled here too, across sidebar, pane and close
 * button.
 */
#include "ui/settings/settings_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "platform/updater_model.h"
#include "suggestion/api_key_store.h"
#include "suggestion/template_store.h"
#include "ui/settings/about_pane.h"
#include "ui/settings/folders_pane.h"
#include "ui/settings/language_pane.h"
#include "ui/settings/settings_links.h"
#include "ui/settings/settings_sidebar_row.h"
#include "ui/settings/tags_pane.h"
#include "ui/settings/templates_pane.h"
#include "ui/settings/watch_pane.h"
#include "ui/shared/keyboard_focus.h"
#include "ui/shared/palette.h"
#include "ui/shared/sheet_close_button.h"
#include "ui/shared/ui_language.h"

namespace orvik {
namespace {

constexpr int kClosePadding = 10;

// One symbol for each entry of tabIDs, at the same index; the constructor's loop runs over the
// ids, so a new id needs its symbol here.
const char* const kSymbols[] = {
    "globe", "rectangle.and.pencil.and.ellipsis", "folder", "tag", "eye", "info.circle"};

// Gives a plain widget a solid background. The palette colour alone would not show: a child widget
// paints its Window colour only with autoFillBackground on. Returns the same widget so the call
// can wrap a new one.
QWidget* filled(QWidget* widget, const QColor& color) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, color);
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
    return widget;
}

}  // namespace

const QStringList& SettingsView::tabIDs() {
    static const QStringList ids{QStringLiteral("language"), QStringLiteral("templates"),
                                 QStringLiteral("folders"),  QStringLiteral("tags"),
                                 QStringLiteral("watch"),    QStringLiteral("about")};
    return ids;
}

SettingsView::SettingsView(QWidget* parent)
    : SettingsView(TemplateStore::shared(), APIKeyStore::shared(), parent) {}

SettingsView::SettingsView(TemplateStore& templates, APIKeyStore& keys, QWidget* parent)
    : QWidget(parent), templates_(templates), keys_(keys) {
    // Its own size, or less where the window and screen leave less (the content scrolls).
    setMaximumSize(kWidth, kHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget* sidebar = filled(new QWidget, Palette::surfaceHover);
    sidebar->setFixedWidth(kSidebarWidth);
    auto* sidebarLayout = new QVBoxLayout(sidebar);
    sidebarLayout->setContentsMargins(10, 10, 10, 10);
    sidebarLayout->setSpacing(2);
    for (qsizetype i = 0; i < tabIDs().size(); ++i) {
        auto* row = new SettingsSidebarRow(SettingsSidebarRow::Kind::tab,
                                           QString::fromLatin1(kSymbols[i]), sidebar);
        const QString id = tabIDs()[i];
        // Toggled rather than clicked: an assistive tool's toggle action checks the row
        // without a click. Showing the stored tab checks its row too, and changes nothing.
        connect(row, &QAbstractButton::toggled, this, [this, id](bool on) {
            // The row that loses the check toggles as well, with on false, and must not store its
            // id.
            if (on && selectedTab() != id) selectTab(id);
        });
        sidebarLayout->addWidget(row);
        // Key presses go to the focused row, not to this view; the filter lets the view see Up and
        // Down before the button handles them.
        row->installEventFilter(this);
        tabRows_.append(row);
    }
    sidebarLayout->addStretch(1);
    documentation_ = new SettingsSidebarRow(SettingsSidebarRow::Kind::link,
                                            QStringLiteral("arrow.up.right"), sidebar);
    connect(documentation_, &QAbstractButton::clicked, this, &SettingsView::openDocumentation);
    sidebarLayout->addWidget(documentation_);
    layout->addWidget(sidebar);

    QWidget* divider = filled(new QWidget, Palette::border);
    divider->setFixedWidth(1);
    layout->addWidget(divider);

    detailArea_ = filled(new QWidget, Palette::surface);
    auto* detailLayout = new QVBoxLayout(detailArea_);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(detailArea_, 1);

    // Belongs to no layout: it floats over the pane's corner, is placed by resizeEvent and has to
    // be raised to stay above the pane area.
    close_ = new SheetCloseButton(this);
    connect(close_, &QAbstractButton::clicked, this, &SettingsView::dismissRequested);

    connect(&Defaults::standard(), &Defaults::changed, this, [this](const QString& key) {
        if (key == SettingsKey::settingsSelectedTab.key) showTab();
    });
    // Set up only now, because retranslate uses the rows, documentation_ and close_ without
    // checking that they exist.
    UILanguage::retranslate(this, [this] { retranslate(); });
    showTab();
}

QString SettingsView::selectedTab() const {
    return Defaults::standard().string(SettingsKey::settingsSelectedTab);
}

void SettingsView::selectTab(const QString& id) {
    Defaults::standard().setString(SettingsKey::settingsSelectedTab, id);
}

void SettingsView::openDocumentation() {
    // StrictMode makes a malformed address invalid instead of letting QUrl mend it, so it stops at
    // the check below.
    const QUrl url(SettingsLinks::documentationURL(), QUrl::StrictMode);
    // Nothing is reported when the desktop cannot open it.
    if (url.isValid()) QDesktopServices::openUrl(url);
}

void SettingsView::retranslate() {
    // Drawn nowhere; it names the sheet for assistive tools.
    setWindowTitle(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Settings", "Tooltip of the button opening the settings")));
    const QString titles[] = {
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Language", "Settings tab")),
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Templates", "Settings tab")),
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Folders", "Settings tab")),
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Tags", "Settings tab")),
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Watch Folder", "Settings tab")),
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "About", "Settings tab")),
    };
    for (qsizetype i = 0; i < tabRows_.size(); ++i) tabRows_[i]->setText(titles[i]);
    documentation_->setText(UILanguage::text(
        QT_TRANSLATE_NOOP3("Orvik", "Documentation", "Settings sidebar link to the web")));
    close_->setHelp(
        UILanguage::text(QT_TRANSLATE_NOOP3("Orvik", "Done", "Help of the settings close button")));
}

// Brings the rows, the Tab stop and the pane in line with the stored id. With "tags" stored, row 3
// alone is checked and takes Tab. An id outside tabIDs clears every row, gives the Tab stop to row
// 0 and makes makePane fall back to the Language pane.
void SettingsView::showTab() {
    const QString id = selectedTab();
    bool anyShown = false;
    for (qsizetype i = 0; i < tabRows_.size(); ++i) {
        const bool shown = tabIDs()[i] == id;
        tabRows_[i]->setSelected(shown);
        anyShown = anyShown || shown;
    }
    // Tab enters the sidebar on the tab shown (the first when none is); the arrows reach
    // the others.
    for (qsizetype i = 0; i < tabRows_.size(); ++i) {
        const bool stop = anyShown ? tabIDs()[i] == id : i == 0;
        // focusNextPrevChild finds its sidebar stop by this policy. The other rows still take the
        // focus from a click.
        tabRows_[i]->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // Storing the shown id again keeps the pane and whatever state its controls have. On the first
    // call detail_ is null, so a pane is built whatever id is stored.
    if (detail_ && id == shownTab_) return;
    shownTab_ = id;
    if (detail_) {
        detail_->hide();
        // Deletion waits for the event loop, so code of the old pane that is still on the call
        // stack can finish. Hiding it first takes it off the screen and out of the layout's space
        // until then.
        detail_->deleteLater();
    }
    detail_ = makePane(id);
    detailArea_->layout()->addWidget(detail_);
    detail_->show();
    close_->raise();
}

// The pane is created without a parent; adding it to the layout in showTab hands it to
// detailArea_. "language" has no branch of its own because it is also the fallback for unknown
// ids.
SettingsPane* SettingsView::makePane(const QString& id) {
    if (id == u"templates") return new TemplatesPane(templates_);
    if (id == u"folders") return new FoldersPane;
    if (id == u"tags") return new TagsPane;
    if (id == u"watch") return new WatchPane;
    if (id == u"about") return new AboutPane(keys_, UpdaterModel::shared(), AppVersion::current());
    return new LanguagePane;
}

// Builds the Tab order anew at each step, since the pane may have been swapped and controls may
// have been hidden or disabled meanwhile. On the Tags tab it is the Tags row, the pane's controls,
// Documentation, then the close button.
bool SettingsView::focusNextPrevChild(bool next) {
    QList<QWidget*> order;
    for (SettingsSidebarRow* row : tabRows_)
        if (row->focusPolicy() & Qt::TabFocus) order.append(row);
    if (detail_) order += KeyboardFocus::controlsInReadingOrder(detail_);
    order << documentation_ << close_;
    order.removeIf([](QWidget* w) { return !w->isVisible() || !w->isEnabled(); });
    // When stepFocus returns false, the move is left to Qt's own focus order.
    if (!KeyboardFocus::stepFocus(order, next)) return QWidget::focusNextPrevChild(next);
    return true;
}

bool SettingsView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The cast pointer is only compared with the rows, never followed, so another watched
        // object simply gives -1.
        const qsizetype index = tabRows_.indexOf(static_cast<SettingsSidebarRow*>(watched));
        const int step = key->key() == Qt::Key_Down ? 1 : key->key() == Qt::Key_Up ? -1 : 0;
        if (index >= 0 && step != 0 && key->modifiers() == Qt::NoModifier) {
            // Down on row 2 (folders) stores "tags" and focuses row 3. There is no wrapping: Up on
            // row 0 gives -1 and changes nothing.
            const qsizetype target = index + step;
            if (target >= 0 && target < tabRows_.size()) {
                selectTab(tabIDs()[target]);
                tabRows_[target]->setFocus(Qt::TabFocusReason);
            }
            // Consumed even at the ends of the list, because QAbstractButton has its own arrow key
            // handling that would move the focus.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the button 10 from the top and right edges at every width; setting its position here
    // is what stands in for a layout.
    close_->move(width() - kClosePadding - SheetCloseButton::kDiameter, kClosePadding);
    close_->raise();
}

}  // namespace orvik
