#pragma once

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QUuid>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "extraction/extraction.h"
#include "suggestion/filename_language.h"
#include "suggestion/name_template.h"
#include "workflow/file_item.h"
#include "workflow/finder_permission.h"

namespace orvik {

class NameSuggestionService;
class RenameLog;
class ScriptRunner;
class TemplateStore;

// The store behind the main window: the file list and the suggest-and-rename workflow
// over it. Lives on the main thread; only the suggestion child tasks leave it, and they
// hand their results back through queued calls.
class RenamerViewModel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenamerViewModel)
    Q_PROPERTY(bool isSuggesting READ isSuggesting NOTIFY isSuggestingChanged)
    Q_PROPERTY(int processedCount READ processedCount NOTIFY countsChanged)
    Q_PROPERTY(qint64 totalByteSize READ totalByteSize NOTIFY countsChanged)
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY countsChanged)
    Q_PROPERTY(int fileCount READ fileCount NOTIFY countsChanged)

public:
    enum class DropFeedback { nothingRenameable };
    // Whether an intake that adds nothing says so (a drop, the open panel) or stays
    // silent (the watched folder's deliveries).
    enum class Feedback { show, none };
    // The two ways a file is renamed: asking Finder, or moving it here directly.
    enum class RenameWay { finder, direct };

    // Reads one file; extractContent unless another reader is injected (tests).
    using Extractor = std::function<Extraction(const QString& path)>;

    // What one child task hands back.
    struct SuggestionResult {
        QUuid id;
        FileItem::Status status;
        QString name;
        QStringList tags;
        // The file that was read, when it stayed the one listed from before the read until
        // the answer came; nothing else is renamed under this name.
        std::optional<FileIdentity> identity;

        bool operator==(const SuggestionResult&) const = default;
    };

    // At most this many files are read and sent to the model at the same time.
    static constexpr int kMaxInFlight = 5;

    RenamerViewModel(std::shared_ptr<NameSuggestionService> suggester, TemplateStore& templateStore,
                     RenameLog& renameLog, Extractor extractor = {}, QObject* parent = nullptr);
    // Waits for child tasks still running (at most five); their results are dropped.
    ~RenamerViewModel() override;

    const QList<FileItem>& files() const { return files_; }
    int fileCount() const { return int(files_.size()); }
    bool isSuggesting() const { return isSuggesting_; }
    std::optional<double> lastSuggestSeconds() const { return lastSuggestSeconds_; }

    std::optional<DropFeedback> dropFeedback() const { return dropFeedback_; }
    void setDropFeedback(std::optional<DropFeedback> feedback);

    FilenameLanguageOption filenameLanguageOption() const { return filenameLanguageOption_; }
    // A different option returns every suggested file to pending.
    void setFilenameLanguageOption(FilenameLanguageOption option);

    std::optional<QString> selectedTemplateID() const { return selectedTemplateID_; }
    // A different id (or none against one) returns every suggested file to pending.
    void setSelectedTemplateID(std::optional<QString> id);

    TemplateStore& templateStore() const { return templateStore_; }
    NameSuggestionService& suggester() const { return *suggester_; }
    RenameLog& renameLog() const { return renameLog_; }

    // Intake: files and folders (walked recursively, hidden items skipped).
    void add(const QStringList& urls, Feedback feedback);
    bool addFile(const QString& url);
    void clear();

    // Kept up to date on every change, so reading them costs nothing.
    int processedCount() const { return int(files_.size()) - pendingCount_ - processingCount_; }
    qint64 totalByteSize() const { return totalByteSize_; }
    bool hasPending() const { return pendingCount_ > 0; }
    std::optional<NameTemplate> selectedTemplate() const;
    void resetSuggestions();

    // Hash lookups over the list.
    bool isListed(const QString& url) const { return urlCounts_.contains(url); }
    std::optional<int> indexOfID(const QUuid& id) const;
    // The first file whose url is exactly `url`.
    std::optional<int> indexOfURL(const QString& url) const;

    // Edits of one row (the row's name field, the revert of a rename). The id stays.
    void setSuggestedName(int index, const QString& name);
    void setFile(int index, const FileItem& item);

    // Runs batches while any file is pending; returns at once, and at once too when a run
    // is already going. `isSuggestingChanged` tells when the run ends.
    void suggestAll();

    // Renames the file with that id if it is renamable (one row's Rename).
    void rename(const QUuid& id);
    // Chooses the way, renames and writes the outcome into the status. Never fails.
    void renameItem(int index);
    // One attempt with one renamer; throws the renamer's error and then changes nothing.
    void performRename(int index, RenameWay way);

    // The Finder way: the permission check (asked with prompting off) and the script host.
    // FinderPermission::determine and the platform's runner unless replaced (tests).
    using FinderPermissionCheck = std::function<FinderPermission::Status(FinderPermission::Prompt)>;
    void setFinderWay(FinderPermissionCheck permission, ScriptRunner* runner);

    // The child task's body, off the main thread; never fails.
    // `found` is the identity the file was listed with.
    static SuggestionResult suggestOne(const QString& url, const QUuid& id,
                                       const QString& nameWithoutExtension,
                                       FilenameLanguage language,
                                       const std::optional<NameTemplate>& nameTemplate,
                                       bool includeTags, NameSuggestionService& suggester,
                                       const Extractor& extractor,
                                       const std::optional<FileIdentity>& found = {});

signals:
    void filesAboutToBeInserted(int first, int last);
    void filesInserted(int first, int last);
    void filesAboutToBeCleared();
    void filesCleared();
    // Any field of the file at `index` changed.
    void fileChanged(int index);
    void countsChanged();
    void isSuggestingChanged();
    void lastSuggestSecondsChanged();
    void dropFeedbackChanged();
    void filenameLanguageOptionChanged();
    void selectedTemplateIDChanged();

private:
    struct ResultChannel;
    struct Batch {
        std::deque<QUuid> queue;
        FilenameLanguage language = FilenameLanguage::auto_;
        std::optional<NameTemplate> nameTemplate;
        bool includeTags = false;
        int inFlight = 0;
    };

    void runBatch();
    void enqueueNext();
    void applyResult(const SuggestionResult& result);
    void finishRun();

    // Intake: a new item, or nothing when refused. An accepted item's url is counted in
    // at once (so the same url met again in one intake is refused); the item itself
    // follows through appendItems.
    // `info` is the file's, read already or not yet (it is read only for a supported name).
    std::optional<FileItem> makeItem(const QString& url, const QFileInfo& info);
    // The same for an item met walking a folder: its path is clean, its extension known
    // to be supported, its size read already and its identity taken in the walk.
    std::optional<FileItem> makeWalkedItem(QString path, qint64 byteSize,
                                           std::optional<FileIdentity> identity);
    // A row for a name that no text path gives back (`bytes` are its path's bytes), shown
    // with `message` and never read nor renamed; nothing when listed already.
    std::optional<FileItem> makeRefusedItem(const QString& path, const QByteArray& bytes,
                                            qint64 byteSize, QString message);
    bool claimURL(const QString& url);
    void appendItems(QList<FileItem> items);
    void ensureHistoryIndex();
    bool historyProduced(const QString& url) const;

    // Every change of a listed file goes through here, so the counts and indexes follow.
    void changeFile(int index, const std::function<void(FileItem&)>& change);
    void countIn(const FileItem& item, int sign);
    // The counts and size of countIn, without the url.
    void countFigures(const FileItem& item, int sign);

    std::shared_ptr<NameSuggestionService> suggester_;
    TemplateStore& templateStore_;
    RenameLog& renameLog_;
    Extractor extractor_;

    QList<FileItem> files_;
    QHash<QUuid, int> rowOfID_;
    QHash<QString, int> urlCounts_;
    QSet<QByteArray> refusedPaths_;
    int pendingCount_ = 0;
    int processingCount_ = 0;
    qint64 totalByteSize_ = 0;

    // Targets (standardized paths) and their last components of the renames that stand;
    // rebuilt when the history changes.
    bool historyIndexValid_ = false;
    QSet<QString> historyPaths_;
    QSet<QString> historyNames_;

    bool isSuggesting_ = false;
    std::optional<double> lastSuggestSeconds_;
    std::optional<DropFeedback> dropFeedback_;
    FilenameLanguageOption filenameLanguageOption_ =
        FilenameLanguageOption::fixed(FilenameLanguage::auto_);
    std::optional<QString> selectedTemplateID_;

    QElapsedTimer runClock_;
    std::optional<Batch> batch_;
    std::shared_ptr<ResultChannel> channel_;

    FinderPermissionCheck finderPermission_;
    ScriptRunner* scriptRunner_ = nullptr;
    // Declared last: destroyed first, it waits for the child tasks still running.
    QThreadPool pool_;
};

}  // namespace orvik
