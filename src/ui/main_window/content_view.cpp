/*
 * Builds the main window's sections around one view model and one folder watcher and shows or
 * hides them as the state changes. Files come in by drop, through the shared open panel or from
 * the watched folder, and these paths meet in viewModel_->add(), whose signals lead to
 * updateSections(). Sheets follow flags: a button raises a flag, its change signal runs
 * syncSheets(), and a dismissed sheet lowers its flag again. Watching and sheets both wait for the
 * first show event, which sets appeared_.
 */
#include "ui/main_window/content_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

#include "extraction/content_extractor.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "suggestion/mode_routing_name_suggester.h"
#include "suggestion/template_store.h"
#include "ui/formats/supported_formats_sheet.h"
#include "ui/history/history_view.h"
#include "ui/logging.h"
#include "ui/main_window/drop_feedback_notice.h"
#include "ui/main_window/empty_state.h"
#include "ui/main_window/file_list/bottom_bar.h"
#include "ui/main_window/file_list/file_list_view.h"
#include "ui/main_window/file_list/list_header.h"
#include "ui/main_window/folder_access_panel.h"
#include "ui/main_window/open_panel.h"
#include "ui/main_window/save_failure_notice.h"
#include "ui/main_window/section_reveal.h"
#include "ui/main_window/top_bar.h"
#include "ui/main_window/watch_strip.h"
#include "ui/settings/settings_view.h"
#include "ui/shared/announcer.h"
#include "ui/shared/app_ui_state.h"
#include "ui/shared/palette.h"
#include "ui/shared/sheet_host.h"
#include "ui/shared/ui_language.h"
#include "workflow/content_view_actions.h"
#include "workflow/folder_access.h"
#include "workflow/folder_watcher.h"
#include "workflow/path_parts.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

// The space between the sections of the window.
constexpr int kSectionGap = 8;

// A sheet around `content`, closed by the content's own close button.
template <typename Content>
Sheet* sheetAround(Content* content) {
    // Works for any content type that has a dismissRequested signal, so the contents need no
    // common base class.
    auto* sheet = new Sheet(content);
    QObject::connect(content, &Content::dismissRequested, sheet, &Sheet::dismiss);
    return sheet;
}

// The three sheets' contents, each made anew whenever its sheet opens.
Sheet* makeHistorySheetContent() { return sheetAround(new HistoryView(RenameLog::shared())); }
Sheet* makeSettingsSheetContent() { return sheetAround(new SettingsView); }
Sheet* makeFormatsSheetContent() { return sheetAround(new SupportedFormatsSheet); }

// A section of the window with the gap above it.
QWidget* spaced(QWidget* section, QWidget* parent) {
    // The gap belongs to the holder, so a section has to be shown or hidden through its
    // parentWidget(), as updateSections() does; hiding the section alone would leave the 8 pixels
    // behind.
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, kSectionGap, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(section);
    return holder;
}

QStringList localPaths(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls)
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

bool carriesFiles(const QMimeData* mime) {
    // One local file is enough for a mixed drag to count; a drag of web links alone is refused.
    return mime && mime->hasUrls() && !localPaths(mime->urls()).isEmpty();
}

// The files are only read, never moved: whatever the source proposes, the drop is a copy,
// so that no file manager takes it for a finished move and removes the originals.
template <typename Event>
void acceptAsCopy(Event* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

}  // namespace

ContentView::ContentView(QWidget* parent) : ContentView(makeRoutingNameSuggester(), {}, parent) {}

ContentView::ContentView(std::shared_ptr<NameSuggestionService> suggester,
                         RenamerViewModel::Extractor extractor, QWidget* parent)
    : QWidget(parent) {
    AppUIState& uiState = AppUIState::shared();
    // The view model and the watcher must exist before build(), which hands references to them to
    // the sections.
    viewModel_ = std::make_unique<RenamerViewModel>(std::move(suggester), TemplateStore::shared(),
                                                    RenameLog::shared(), std::move(extractor));
    watcher_ = std::make_unique<FolderWatcher>();
    defaults_ = &Defaults::standard();
    // Read before build(), because its updateSections() call already decides from these values
    // whether the watch strip shows.
    readWatchSettings();
    connect(defaults_, &Defaults::changed, this, &ContentView::watchSettingChanged);
    // The names this window gives in the watched folder are no arrivals: after a Clear
    // they would come back as rows.
    connect(viewModel_.get(), &RenamerViewModel::fileChanged, this, [this](int index) {
        const FileItem& file = viewModel_->files().at(index);
        if (file.status.is(FileItem::Status::Kind::renamed)) watcher_->markSeen(file.url);
    });

    setObjectName(QStringLiteral("ContentView"));
    setWindowTitle(QStringLiteral("Orvik"));
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    setAcceptDrops(true);
    build();

    // A flag raised before the window appears has no effect here, since syncSheets() returns
    // early; showEvent() catches up on it.
    connect(&uiState, &AppUIState::showingHistoryChanged, this, &ContentView::syncSheets);
    connect(&uiState, &AppUIState::showingSettingsChanged, this, &ContentView::syncSheets);
    connect(this, &ContentView::showingFormatsChanged, this, &ContentView::syncSheets);

    // A rename that may not write a folder asks for it through this window's panel.
    FolderAccess::setFolderChooser(
        [self = QPointer<ContentView>(this)](const FolderAccess::FolderRequest& request) {
            // The chooser stays installed after this view is destroyed, hence the QPointer: once
            // it is null, the panel opens over whichever window is active.
            return FolderAccessPanel::choose(request,
                                             self ? self.data() : QApplication::activeWindow());
        });
}

// C++ destroys the members before the QWidget base, and that base would delete the child widgets
// only then, when viewModel_ and watcher_ are already gone. That is why the children are deleted
// by hand here.
ContentView::~ContentView() {
    // The sections read the view model: they go first.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
    // Cleared before stop(), so that a delivery during the stop finds no callback to run.
    watcher_->setOnNewFiles({});
    watcher_->stop();
}

void ContentView::build() {
    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);

    topBar_ = new TopBar(*viewModel_, this);
    connect(topBar_, &TopBar::historyRequested, this, &ContentView::showHistory);
    connect(topBar_, &TopBar::settingsRequested, this, &ContentView::showSettings);
    body_->addWidget(topBar_);

    // Created without a parent; the layout in spaced() gives it to its holder, which belongs to
    // this view.
    watchStrip_ = new WatchStrip(*watcher_);
    connect(watchStrip_, &WatchStrip::pauseToggled, this, &ContentView::toggleWatcherPause);
    body_->addWidget(spaced(watchStrip_, this));

    notice_ = new DropFeedbackNotice;
    connect(notice_, &DropFeedbackNotice::dismissRequested, this,
            &ContentView::dismissUnsupportedNotice);
    // SectionReveal is given the gap itself, so the notice is not wrapped with spaced() as the
    // other sections are.
    noticeReveal_ = new SectionReveal(notice_, kSectionGap, this);
    body_->addWidget(noticeReveal_);

    saveNotice_ = new SaveFailureNotice(*defaults_);
    saveNoticeReveal_ = new SectionReveal(saveNotice_, kSectionGap, this);
    body_->addWidget(saveNoticeReveal_);
    connect(defaults_, &Defaults::writeFailureChanged, this,
            [this] { saveNoticeReveal_->setRevealed(defaults_->writeFailed()); });
    // The signal reports only later changes, so the present state is applied once by hand, without
    // a transition.
    saveNoticeReveal_->setRevealed(defaults_->writeFailed(), SectionReveal::Transition::immediate);

    emptyState_ = new EmptyState;
    connect(emptyState_, &EmptyState::addFilesRequested, this, &ContentView::chooseFiles);
    connect(emptyState_, &EmptyState::selectFolderRequested, this, &ContentView::chooseFolder);
    connect(emptyState_, &EmptyState::viewAllRequested, this, &ContentView::showFormats);

    // Has to come before the spaced() calls below, which take the pointers it sets.
    buildListSections();
    body_->addWidget(spaced(listHeader_, this));
    // The empty state and the file list both have stretch 1, but updateSections() shows just one
    // of them at a time, and that one gets the spare height.
    body_->addWidget(spaced(emptyState_, this), 1);
    body_->addWidget(spaced(fileListArea_, this), 1);
    body_->addWidget(spaced(bottomBar_, this));

    connect(viewModel_.get(), &RenamerViewModel::filesInserted, this, &ContentView::updateSections);
    connect(viewModel_.get(), &RenamerViewModel::filesCleared, this, &ContentView::updateSections);
    connect(viewModel_.get(), &RenamerViewModel::dropFeedbackChanged, this,
            [this] { noticeReveal_->setRevealed(viewModel_->dropFeedback().has_value()); });
    // Needs every section built, as it reaches each of them through its holder.
    updateSections();
    noticeReveal_->setRevealed(viewModel_->dropFeedback().has_value(),
                               SectionReveal::Transition::immediate);
}

// Sections 4 and 5b, shown while the list is not empty: the list header, the file list
// (scrolling by itself) and the bottom bar.
void ContentView::buildListSections() {
    // The member is a plain QWidget pointer, so the signal is connected through this typed local
    // first.
    auto* header = new ListHeader(*viewModel_);
    connect(header, &ListHeader::addFilesRequested, this, &ContentView::chooseFiles);
    listHeader_ = header;
    auto* list = new FileListView(*viewModel_);
    // Both members point to the same widget: fileList_ takes the keyboard focus, fileListArea_ is
    // what the layout shows and hides.
    fileList_ = list;
    fileListArea_ = list;
    bottomBar_ = new BottomBar(*viewModel_);
}

QWidget* ContentView::topBar() const { return topBar_; }

void ContentView::updateSections() {
    // Enabled with an empty path does not count as watching. configureFolderWatcher() uses the
    // same condition; the two must agree, or the strip would show for a stopped watcher.
    const bool watching = watchEnabled_ && !watchPath_.isEmpty();
    watchStrip_->setPath(watchPath_);
    watchStrip_->parentWidget()->setVisible(watching);

    const bool empty = viewModel_->files().isEmpty();
    emptyState_->parentWidget()->setVisible(empty);
    listHeader_->parentWidget()->setVisible(!empty);
    fileListArea_->parentWidget()->setVisible(!empty);
    bottomBar_->parentWidget()->setVisible(!empty);
}

int ContentView::supportedTypeCount() {
    // Integer division drops the remainder: 47 extensions give 47 / 5 * 5 = 45, and fewer than 5
    // give 0. Computed once, on the first call.
    static const int count = int(ContentExtractor::supportedExtensions().size()) / 5 * 5;
    return count;
}

// MARK: settings and watcher

void ContentView::readWatchSettings() {
    // The constructor sets defaults_ before the first read; the fallback serves for the case that
    // the store has since been destroyed and the QPointer is null.
    Defaults& store = defaults_ ? *defaults_ : Defaults::standard();
    watchEnabled_ = store.flag(SettingsKey::watchFolderEnabled);
    watchPath_ = store.string(SettingsKey::watchFolderPath);
    watchIncludeExisting_ = store.flag(SettingsKey::watchFolderIncludeExisting);
}

void ContentView::watchSettingChanged(const QString& key) {
    // The signal fires for other settings too, and those must not touch the watcher.
    if (key != SettingsKey::watchFolderEnabled.key && key != SettingsKey::watchFolderPath.key &&
        key != SettingsKey::watchFolderIncludeExisting.key)
        return;
    // The old values are kept for comparison, so that writing a setting with the value it already
    // had does not start the watcher again.
    const bool enabled = watchEnabled_;
    const QString path = watchPath_;
    const bool includeExisting = watchIncludeExisting_;
    readWatchSettings();
    if (enabled == watchEnabled_ && path == watchPath_ && includeExisting == watchIncludeExisting_)
        return;
    updateSections();
    // Before the window appears its appearing does this.
    if (appeared_) configureFolderWatcher();
}

void ContentView::configureFolderWatcher() {
    // Installed before start(), so that the first delivery already has a receiver. This method
    // runs on each settings change and each show, and the callback is simply set again.
    watcher_->setOnNewFiles([self = QPointer<ContentView>(this)](const QStringList& paths) {
        if (self) self->handleWatchedFile(paths);
    });
    if (watchEnabled_ && !watchPath_.isEmpty()) {
        // Regains access through a stored grant; watching is tried either way.
        FolderAccess::startAccessing(watchPath_);
        watcher_->start(watchPath_, watchIncludeExisting_);
    } else {
        // Also reached when watching is enabled but no folder has been chosen.
        watcher_->stop();
    }
}

void ContentView::toggleWatcherPause() {
    // The watcher's setter schedules the rescan when it resumes with a source.
    watcher_->setPaused(!watcher_->isPaused());
}

void ContentView::handleWatchedFile(const QStringList& paths) {
    // Leaves only paths that are not in the list yet; when none remain, no suggestion run is
    // started.
    const QStringList fresh = ContentViewActions::newFileURLs(*viewModel_, paths);
    if (fresh.isEmpty()) return;
    // Nobody added these files by hand, so no drop notice is raised for them.
    viewModel_->add(fresh, RenamerViewModel::Feedback::none);
    // A run already going takes the new files up before it ends.
    viewModel_->suggestAll();
}

void ContentView::applyRevertedRename(const QString& renamed, const QString& restored) {
    // The old name turns up in the folder again and would look like a new arrival. The
    // constructor's fileChanged handler does not cover this, as it marks renamed rows only and
    // this row goes back to pending. Done before the lookup, so it also holds for files no longer
    // listed.
    watcher_->markSeen(restored);
    // From the history or Undo: heard either way, listed or not.
    Announcer::announce(
        this, formatLocalized(UILanguage::text(QT_TRANSLATE_NOOP3(
                                  "Orvik", "Reverted to %@",
                                  "Read out after a rename was undone; %@ is the file's name "
                                  "again")),
                              {PathParts::lastComponent(restored)}));
    // The list knows the file by its current path, so the search uses the renamed one. With a.pdf
    // renamed to b.pdf, the row is found under b.pdf and then set back to a.pdf.
    const std::optional<int> index = viewModel_->indexOfURL(renamed);
    if (!index) return;
    // A copy is changed and stored in one step, so the view model never holds a half-reset row.
    FileItem item = viewModel_->files().at(*index);
    item.url = restored;
    item.status = FileItem::Status::pending();
    item.suggestedName.clear();
    item.previousName.reset();
    viewModel_->setFile(*index, item);
}

// MARK: appearing

void ContentView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; the setup is not repeated for them.
    if (event->spontaneous()) return;
    // Must be set before syncSheets(), which does nothing while it is false.
    appeared_ = true;
    onAppearSetup();
    syncSheets();
}

void ContentView::onAppearSetup() {
    OpenPanel::shared();
    configureFolderWatcher();
    // The log is shared and can outlive this view, so the callback checks a QPointer before using
    // it.
    viewModel_->renameLog().setOnRevert(
        [self = QPointer<ContentView>(this)](const QString& renamed, const QString& restored) {
            if (self) self->applyRevertedRename(renamed, restored);
        });
}

// MARK: open panel

void ContentView::chooseFiles() {
    // The panel is shared and was perhaps last used for folders only, so each caller sets the mode
    // before opening it.
    OpenPanel::shared().setChoosing(OpenPanel::Choosing::filesAndFolders);
    beginOpenPanel();
}

void ContentView::chooseFolder() {
    OpenPanel::shared().setChoosing(OpenPanel::Choosing::foldersOnly);
    beginOpenPanel();
}

void ContentView::beginOpenPanel() {
    OpenPanel& panel = OpenPanel::shared();
    // Drops a connection left from an earlier opening, so that one result is not handled twice. On
    // the first call the handle is empty and this does nothing.
    disconnect(panelCompletion_);
    panelCompletion_ = connect(&panel, &QDialog::finished, this, [this](int response) {
        disconnect(panelCompletion_);
        // Comes before the focus check, because adding files can hide the empty state and with it
        // the button that had the focus.
        handleOpenPanelResult(response);
        // The keyboard goes on where it was; when that went with the empty state (the
        // files are listed now), in the list. Otherwise the window comes back with no
        // focus at all and Tab reaches nothing.
        QWidget* focus = window()->focusWidget();
        // After a cancel with an empty list the file list is hidden, so the focus is left alone.
        if ((!focus || !focus->isVisibleTo(window())) && fileList_->isVisibleTo(window()))
            fileList_->setFocus(Qt::OtherFocusReason);
    });
    panel.begin(this);
}

void ContentView::handleOpenPanelResult(int response) {
    if (response != QDialog::Accepted) return;
    viewModel_->add(OpenPanel::shared().chosenPaths(), RenamerViewModel::Feedback::show);
}

// MARK: drops

void ContentView::setDropTargeted(bool targeted) {
    // Repeated calls with the same value end here, so the signal marks real changes only.
    if (isDropTargeted_ == targeted) return;
    isDropTargeted_ = targeted;
    emptyState_->setOutlined(targeted);
    emit isDropTargetedChanged(targeted);
}

void ContentView::dragEnterEvent(QDragEnterEvent* event) {
    if (!carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    acceptAsCopy(event);
    setDropTargeted(true);
}

void ContentView::dragMoveEvent(QDragMoveEvent* event) {
    if (!carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    // The outline is left as it is; dragEnterEvent() has already switched it on.
    acceptAsCopy(event);
}

void ContentView::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropTargeted(false);
    event->accept();
}

void ContentView::dropEvent(QDropEvent* event) {
    // Qt sends no leave event after a drop, so the outline is switched off here, ahead of the
    // check so that a refused drop clears it too.
    setDropTargeted(false);
    if (!carriesFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    handleDroppedURLs(event->mimeData()->urls());
    acceptAsCopy(event);
}

bool ContentView::handleDroppedURLs(const QList<QUrl>& urls) {
    // Counts all URLs, including those localPaths() leaves out.
    qCDebug(uiLog) << "a drop of" << urls.size() << "items";
    viewModel_->add(localPaths(urls), RenamerViewModel::Feedback::show);
    return true;
}

// MARK: sheets

void ContentView::showHistory() { AppUIState::shared().setShowingHistory(true); }
// These actions only raise a flag; the sheet itself is opened by syncSheets(). The history and
// settings flags live in the shared state, so other code can raise them too, while the formats
// flag belongs to this view.
void ContentView::showSettings() { AppUIState::shared().setShowingSettings(true); }
void ContentView::showFormats() { setShowingFormats(true); }

void ContentView::setShowingFormats(bool showing) {
    // Also ends the round trip of a dismissal: the sheet lowers the flag, the signal runs
    // syncSheets(), and a further call with false stops here.
    if (showingFormats_ == showing) return;
    showingFormats_ = showing;
    emit showingFormatsChanged(showing);
}

// Clearing the feedback is enough: the dropFeedbackChanged connection made in build() then hides
// the notice.
void ContentView::dismissUnsupportedNotice() { viewModel_->setDropFeedback(std::nullopt); }

void ContentView::syncSheets() {
    // Sheets need the window they are shown over.
    if (!appeared_) return;
    syncSheet(historySheet_, AppUIState::shared().showingHistory(), &makeHistorySheetContent,
              [] { AppUIState::shared().setShowingHistory(false); });
    syncSheet(settingsSheet_, AppUIState::shared().showingSettings(), &makeSettingsSheetContent,
              [] { AppUIState::shared().setShowingSettings(false); });
    syncSheet(formatsSheet_, showingFormats_, &makeFormatsSheetContent,
              [this] { setShowingFormats(false); });
}

// Brings one sheet in line with its flag. If the two already agree, neither branch runs, so it can
// be called at any time. `presented` is captured by reference below and must therefore be a member
// of this view, not a local.
void ContentView::syncSheet(QPointer<Sheet>& presented, bool wanted, Sheet* (*make)(),
                            const std::function<void()>& lower) {
    if (wanted && !presented) {
        Sheet* sheet = make();
        // Stored before present(), so that a nested syncSheets() call finds the sheet and does not
        // make a second one.
        presented = sheet;
        connect(sheet, &Sheet::dismissed, this, [&presented, lower] {
            // Cleared before lower(), because lowering the flag runs syncSheets() again. That
            // nested call then sees no sheet and no wish for one and does nothing; with the
            // pointer still set it would dismiss the same sheet a second time.
            presented = nullptr;
            lower();
        });
        SheetHost::of(this)->present(sheet);
    } else if (!wanted && presented) {
        // Taken when the flag was lowered while the sheet is open. The pointer is not reset here;
        // the dismissed handler does that.
        presented->dismiss();
    }
}

void ContentView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Palette::windowBackground);
}

}  // namespace orvik
