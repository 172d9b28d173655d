#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/shared/sheet_host.h"
#include "workflow/renamer_view_model.h"

class QVBoxLayout;

namespace orvik {

class Defaults;
class DropFeedbackNotice;
class EmptyState;
class FolderWatcher;
class NameSuggestionService;
class SaveFailureNotice;
class SectionReveal;
class TopBar;
class WatchStrip;

// The main window's root widget: the one screen on which the user adds files, follows
// their analysis, edits and applies the suggested names, and reaches the history, the
// settings and the supported formats. It owns the window's view model and folder
// watcher for its whole life, follows the three watch-folder settings, takes file drops
// anywhere on it and presents the sheets over its window from their flags.
class ContentView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentView)
    Q_PROPERTY(bool isDropTargeted READ isDropTargeted NOTIFY isDropTargetedChanged)
    Q_PROPERTY(bool showingFormats READ showingFormats WRITE setShowingFormats NOTIFY
                   showingFormatsChanged)

public:
    static constexpr int kMinimumWidth = 760;
    static constexpr int kMinimumHeight = 520;

    // The window's own composition: the routing suggester (the user's key, else the
    // relay), the shared template store and the shared history.
    explicit ContentView(QWidget* parent = nullptr);
    // Tests: another suggester and file reader; the stores are the shared ones.
    explicit ContentView(std::shared_ptr<NameSuggestionService> suggester,
                         RenamerViewModel::Extractor extractor = {}, QWidget* parent = nullptr);
    ~ContentView() override;

    RenamerViewModel& viewModel() const { return *viewModel_; }
    FolderWatcher& watcher() const { return *watcher_; }

    // The sections, top to bottom. The top bar's empty space lets mouse presses through
    // to the window (which moves the window with them).
    QWidget* topBar() const;
    WatchStrip* watchStrip() const { return watchStrip_; }
    DropFeedbackNotice* dropFeedbackNotice() const { return notice_; }
    // Shown while the settings store cannot write.
    SaveFailureNotice* saveFailureNotice() const { return saveNotice_; }
    QWidget* listHeader() const { return listHeader_; }
    EmptyState* emptyState() const { return emptyState_; }
    // The file list inside its scroll area.
    QWidget* fileList() const { return fileList_; }
    QWidget* bottomBar() const { return bottomBar_; }

    // The sheets while they are presented, else null.
    Sheet* historySheet() const { return historySheet_; }
    Sheet* settingsSheet() const { return settingsSheet_; }
    Sheet* formatsSheet() const { return formatsSheet_; }

    // True while a drag with file URLs hovers over the window.
    bool isDropTargeted() const { return isDropTargeted_; }

    bool showingFormats() const { return showingFormats_; }
    void setShowingFormats(bool showing);

    // The watch-folder settings as last read.
    bool watchEnabled() const { return watchEnabled_; }
    QString watchPath() const { return watchPath_; }
    bool watchIncludeExisting() const { return watchIncludeExisting_; }

    // Actions of the buttons.
    void chooseFiles();
    void chooseFolder();
    void showHistory();
    void showSettings();
    void showFormats();
    void dismissUnsupportedNotice();
    void toggleWatcherPause();

    // The open panel's completion: on OK (1) adds what was chosen, with feedback.
    void handleOpenPanelResult(int response);
    // Adds the dropped files with feedback; the drop is always accepted.
    bool handleDroppedURLs(const QList<QUrl>& urls);

    // Starts, restarts or stops the watcher from the three settings.
    void configureFolderWatcher();
    // A delivery of the watched folder: adds the files not listed yet, without feedback,
    // and starts a suggestion run for them.
    void handleWatchedFile(const QStringList& paths);
    // The history's revert callback: the file at `renamed` is listed again as pending at
    // `restored`.
    void applyRevertedRename(const QString& renamed, const QString& restored);

    // The number of supported extensions rounded down to a multiple of 5.
    static int supportedTypeCount();

signals:
    void isDropTargetedChanged(bool targeted);
    void showingFormatsChanged(bool showing);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void build();
    void buildListSections();
    void onAppearSetup();
    void setDropTargeted(bool targeted);
    void readWatchSettings();
    void watchSettingChanged(const QString& key);
    void updateSections();
    void syncSheets();
    void syncSheet(QPointer<Sheet>& presented, bool wanted, Sheet* (*make)(),
                   const std::function<void()>& lower);
    void beginOpenPanel();

    std::unique_ptr<RenamerViewModel> viewModel_;
    std::unique_ptr<FolderWatcher> watcher_;
    QPointer<Defaults> defaults_;

    bool isDropTargeted_ = false;
    bool showingFormats_ = false;
    bool watchEnabled_ = false;
    QString watchPath_;
    bool watchIncludeExisting_ = false;
    bool appeared_ = false;

    QVBoxLayout* body_ = nullptr;
    TopBar* topBar_ = nullptr;
    WatchStrip* watchStrip_ = nullptr;
    SectionReveal* noticeReveal_ = nullptr;
    DropFeedbackNotice* notice_ = nullptr;
    SectionReveal* saveNoticeReveal_ = nullptr;
    SaveFailureNotice* saveNotice_ = nullptr;
    QWidget* listHeader_ = nullptr;
    EmptyState* emptyState_ = nullptr;
    QWidget* fileList_ = nullptr;
    QWidget* fileListArea_ = nullptr;
    QWidget* bottomBar_ = nullptr;

    QPointer<Sheet> historySheet_;
    QPointer<Sheet> settingsSheet_;
    QPointer<Sheet> formatsSheet_;
    QMetaObject::Connection panelCompletion_;
};

}  // namespace orvik
