#include "workflow/renamer_view_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <memory>
#include <thread>

#include "extraction/ui_language_bundle.h"
#include "fake_name_suggester.h"
#include "platform/defaults.h"
#include "platform/file_system_error.h"
#include "platform/file_tags.h"
#include "platform/settings_keys.h"
#include "rename_test_support.h"
#include "suggestion/name_suggestion_error.h"
#include "suggestion/template_store.h"
#include "test_support.h"
#include "workflow/folder_access.h"
#include "workflow/path_parts.h"
#include "workflow/rename_log.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;
using test::FakeNameSuggester;
using test::processEventsUntil;

const QByteArray kText = "This is the text of a small test letter about the invoice for March.";

class RenamerViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        store_ = std::make_unique<Defaults>(dir_.filePath(QStringLiteral("store.conf")));
        log_ = std::make_unique<RenameLog>(*store_);
        templates_ = std::make_unique<TemplateStore>(*store_);
        suggester_ = std::make_shared<FakeNameSuggester>();
    }
    void TearDown() override {
        // A failing test must not leave a worker waiting forever.
        suggester_->releaseAll();
        vm_.reset();
    }

    RenamerViewModel& makeViewModel(RenamerViewModel::Extractor extractor = {}) {
        vm_ = std::make_unique<RenamerViewModel>(suggester_, *templates_, *log_,
                                                 std::move(extractor));
        return *vm_;
    }

    // Writes text files named `base`N.txt (N from 1) and returns their paths.
    QStringList writeFiles(int count, const QString& base = QStringLiteral("file")) {
        QStringList paths;
        for (int i = 1; i <= count; ++i) {
            paths << dir_.write(QStringLiteral("%1%2.txt").arg(base).arg(i), kText);
        }
        return paths;
    }

    int countOf(Kind kind) const {
        int n = 0;
        for (const FileItem& f : vm_->files()) n += f.status.is(kind) ? 1 : 0;
        return n;
    }

    test::TempDir dir_;
    std::unique_ptr<Defaults> store_;
    std::unique_ptr<RenameLog> log_;
    std::unique_ptr<TemplateStore> templates_;
    std::shared_ptr<FakeNameSuggester> suggester_;
    std::unique_ptr<RenamerViewModel> vm_;
};

// MARK: intake

TEST_F(RenamerViewModelTest, StartsWithTheInitialValues) {
    RenamerViewModel& vm = makeViewModel();
    EXPECT_TRUE(vm.files().isEmpty());
    EXPECT_FALSE(vm.isSuggesting());
    EXPECT_FALSE(vm.lastSuggestSeconds());
    EXPECT_FALSE(vm.dropFeedback());
    EXPECT_EQ(vm.filenameLanguageOption(), FilenameLanguageOption::fixed(FilenameLanguage::auto_));
    EXPECT_FALSE(vm.selectedTemplateID());
    EXPECT_FALSE(vm.selectedTemplate());
    EXPECT_EQ(vm.processedCount(), 0);
    EXPECT_EQ(vm.totalByteSize(), 0);
    EXPECT_FALSE(vm.hasPending());
}

TEST_F(RenamerViewModelTest, FolderAddsSupportedFilesAndSkipsHiddenOnes) {
    RenamerViewModel& vm = makeViewModel();
    vm.add({dir_.filePath(QStringLiteral("missing.txt"))}, true);
    ASSERT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);

    const QString root = dir_.filePath(QStringLiteral("drop"));
    dir_.write(QStringLiteral("drop/a.txt"), kText);
    dir_.write(QStringLiteral("drop/Scan.PDF"), "%PDF-1.4");
    dir_.write(QStringLiteral("drop/sub/c.md"), kText);
    dir_.write(QStringLiteral("drop/notes.xyz"), kText);
    dir_.write(QStringLiteral("drop/README"), kText);
    dir_.write(QStringLiteral("drop/.hidden.txt"), kText);
    dir_.write(QStringLiteral("drop/.secret/d.txt"), kText);
    QDir().mkpath(root + QStringLiteral("/album.jpg"));  // a folder named like a picture
    // A pipe named like a text file would block the worker that reads it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/pipe.txt")).constData(), 0600), 0);

    vm.add({dir_.path() + QStringLiteral("/./drop//")}, true);

    QStringList urls;
    for (const FileItem& f : vm.files()) {
        urls << f.url;
        EXPECT_TRUE(f.status.is(Kind::pending));
        EXPECT_TRUE(f.suggestedName.isEmpty());
        EXPECT_FALSE(f.previousName);
        EXPECT_FALSE(f.id.isNull());
    }
    urls.sort();
    EXPECT_EQ(urls, (QStringList{root + QStringLiteral("/Scan.PDF"), root + "/a.txt",
                                 root + "/album.jpg", root + "/sub/c.md"}));
    EXPECT_FALSE(vm.dropFeedback());
    const auto folderRow = vm.indexOfURL(root + QStringLiteral("/album.jpg"));
    ASSERT_TRUE(folderRow);
    EXPECT_EQ(vm.files()[*folderRow].byteSize, 0);
    EXPECT_EQ(vm.totalByteSize(), 2 * kText.size() + 8);

    vm.add({root + QStringLiteral("/pipe.txt")}, true);
    EXPECT_EQ(vm.fileCount(), 4);
    EXPECT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);
}

TEST_F(RenamerViewModelTest, AlreadyListedFilesAddNothing) {
    RenamerViewModel& vm = makeViewModel();
    const QStringList paths = writeFiles(2);
    vm.add(paths, true);
    ASSERT_EQ(vm.fileCount(), 2);

    // A delivery without feedback leaves the notice as it was.
    vm.add(paths, false);
    EXPECT_FALSE(vm.dropFeedback());
    vm.add(paths + paths, true);
    EXPECT_EQ(vm.fileCount(), 2);
    EXPECT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);
    vm.add(paths, false);
    EXPECT_EQ(vm.dropFeedback(), RenamerViewModel::DropFeedback::nothingRenameable);

    // Duplicates within one drop: the first is taken.
    const QString third = dir_.write(QStringLiteral("third.txt"), kText);
    vm.add({third, third}, true);
    EXPECT_EQ(vm.fileCount(), 3);
    EXPECT_FALSE(vm.dropFeedback());
    EXPECT_FALSE(vm.addFile(third));
    EXPECT_FALSE(vm.addFile(dir_.filePath(QStringLiteral("README"))));
}

TEST_F(RenamerViewModelTest, FilesProducedByAStandingRenameAreAlreadyRenamed) {
    const QString renamed = dir_.write(QStringLiteral("a/Invoice March.txt"), kText);
    const QString sameName = dir_.write(QStringLiteral("b/Invoice March.txt"), kText);
    const QString reverted = dir_.write(QStringLiteral("a/Old.txt"), kText);
    const QString other = dir_.write(QStringLiteral("a/Other.txt"), kText);
    log_->record(dir_.filePath(QStringLiteral("a/x.txt")), renamed);
    log_->record(dir_.filePath(QStringLiteral("a/y.txt")), reverted);
    QList<RenameLog::Entry> entries = log_->entries();
    entries[1].undoneAt = QDateTime::currentDateTimeUtc();
    log_->setEntries(entries);

    RenamerViewModel& vm = makeViewModel();
    // The path given in another spelling still names the renamed file.
    const QString unclean = dir_.filePath(QStringLiteral("a/./Invoice March.txt"));
    vm.add({unclean, sameName, reverted, other}, true);
    ASSERT_EQ(vm.fileCount(), 4);
    EXPECT_TRUE(vm.files()[0].status.is(Kind::alreadyRenamed));  // by path
    EXPECT_TRUE(vm.files()[1].status.is(Kind::alreadyRenamed));  // by name, other folder
    EXPECT_TRUE(vm.files()[2].status.is(Kind::pending));         // its rename was reverted
    EXPECT_TRUE(vm.files()[3].status.is(Kind::pending));

    // The history changing after the first intake is seen by the next one.
    const QString later = dir_.write(QStringLiteral("c/Later.txt"), kText);
    const QString undone = dir_.write(QStringLiteral("c/Invoice March.txt"), kText);
    log_->record(dir_.filePath(QStringLiteral("a/z.txt")), dir_.filePath("a/Later.txt"));
    entries = log_->entries();
    entries[0].undoneAt = QDateTime::currentDateTimeUtc();
    log_->setEntries(entries);
    vm.add({later, undone}, true);
    EXPECT_TRUE(vm.files()[4].status.is(Kind::alreadyRenamed));
    EXPECT_TRUE(vm.files()[5].status.is(Kind::pending));
}

TEST_F(RenamerViewModelTest, CountsFollowEveryStatus) {
    RenamerViewModel& vm = makeViewModel();
    const QStringList paths = writeFiles(8);
    vm.add(paths, true);
    const QList<FileItem::Status> statuses{FileItem::Status::failed(QStringLiteral("x")),
                                           FileItem::Status::pending(),
                                           FileItem::Status::processing(),
                                           FileItem::Status::suggested(),
                                           FileItem::Status::renamed(),
                                           FileItem::Status::alreadyRenamed(),
                                           FileItem::Status::noTextFound(),
                                           FileItem::Status::notSupportedYet()};
    for (int i = 0; i < statuses.size(); ++i) {
        FileItem f = vm.files()[i];
        f.status = statuses[i];
        vm.setFile(i, f);
    }
    EXPECT_EQ(vm.processedCount(), 6);
    EXPECT_TRUE(vm.hasPending());
    EXPECT_EQ(vm.totalByteSize(), 8 * kText.size());

    FileItem f = vm.files()[1];
    f.status = FileItem::Status::suggested();
    vm.setFile(1, f);
    EXPECT_FALSE(vm.hasPending());
    EXPECT_EQ(vm.processedCount(), 7);
}

TEST_F(RenamerViewModelTest, LanguageOrTemplateChangeReturnsSuggestedFilesToPending) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(5), true);
    const QList<FileItem::Status> statuses{
        FileItem::Status::suggested(), FileItem::Status::failed(QStringLiteral("x")),
        FileItem::Status::noTextFound(), FileItem::Status::alreadyRenamed(),
        FileItem::Status::renamed()};
    auto prepare = [&] {
        for (int i = 0; i < statuses.size(); ++i) {
            FileItem f = vm.files()[i];
            f.status = statuses[i];
            f.suggestedName = QStringLiteral("Name");
            f.suggestedTags = {QStringLiteral("tag")};
            vm.setFile(i, f);
        }
    };
    auto expectReset = [&] {
        EXPECT_TRUE(vm.files()[0].status.is(Kind::pending));
        EXPECT_TRUE(vm.files()[0].suggestedName.isEmpty());
        EXPECT_TRUE(vm.files()[0].suggestedTags.isEmpty());
        for (int i = 1; i < statuses.size(); ++i) {
            EXPECT_EQ(vm.files()[i].status, statuses[i]);
            EXPECT_EQ(vm.files()[i].suggestedName, QStringLiteral("Name"));
        }
    };
    QSignalSpy changes(&vm, &RenamerViewModel::fileChanged);

    const std::vector<std::function<void()>> changers{
        [&] { vm.setFilenameLanguageOption(FilenameLanguageOption::system()); },
        [&] {
            vm.setFilenameLanguageOption(FilenameLanguageOption::fixed(FilenameLanguage::dutch));
        },
        [&] { vm.setSelectedTemplateID(QStringLiteral("invoice")); },
        [&] { vm.setSelectedTemplateID(QStringLiteral("receipt")); },
        [&] { vm.setSelectedTemplateID(std::nullopt); },
    };
    for (const auto& change : changers) {
        prepare();
        change();
        expectReset();
        // Choosing the same value again changes nothing.
        prepare();
        changes.clear();
        change();
        EXPECT_EQ(changes.count(), 0);
        EXPECT_TRUE(vm.files()[0].status.is(Kind::suggested));
    }
}

TEST_F(RenamerViewModelTest, SelectedTemplateIsLookedUpInTheStore) {
    RenamerViewModel& vm = makeViewModel();
    const QString id = templates_->add({TemplateField::date, TemplateField::title});
    vm.setSelectedTemplateID(id);
    ASSERT_TRUE(vm.selectedTemplate());
    EXPECT_EQ(vm.selectedTemplate()->fields,
              (QList<TemplateField>{TemplateField::date, TemplateField::title}));
    vm.setSelectedTemplateID(QStringLiteral("no such template"));
    EXPECT_FALSE(vm.selectedTemplate());
}

TEST_F(RenamerViewModelTest, ClearEmptiesTheListAndTheNotices) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(1), true);
    vm.suggestAll();
    ASSERT_TRUE(processEventsUntil([&] { return suggester_->active() == 1; }));
    suggester_->releaseAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    vm.add({dir_.filePath(QStringLiteral("missing.txt"))}, true);
    ASSERT_TRUE(vm.lastSuggestSeconds());
    ASSERT_TRUE(vm.dropFeedback());

    vm.clear();
    EXPECT_TRUE(vm.files().isEmpty());
    EXPECT_FALSE(vm.lastSuggestSeconds());
    EXPECT_FALSE(vm.dropFeedback());
    EXPECT_EQ(vm.totalByteSize(), 0);
    // The same file can be listed again.
    vm.add(writeFiles(1), true);
    EXPECT_EQ(vm.fileCount(), 1);
}

// MARK: suggestion batch

TEST_F(RenamerViewModelTest, TwelveFilesRunFiveAtATimeAndLandOnTheirOwnRows) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(12), true);
    vm.suggestAll();
    EXPECT_TRUE(vm.isSuggesting());
    EXPECT_EQ(countOf(Kind::processing), 5);
    EXPECT_EQ(countOf(Kind::pending), 7);
    ASSERT_TRUE(suggester_->waitForActive(5));

    // Release in an order unlike the start order.
    const QList<int> order{3, 1, 5, 2, 4, 8, 11, 12, 6, 10, 7, 9};
    int done = 0;
    for (int n : order) {
        const QString name = QStringLiteral("file%1").arg(n);
        const int row = n - 1;
        // Only a started file can be released; wait for it to be on a worker.
        ASSERT_TRUE(processEventsUntil([&] { return vm.files()[row].status.is(Kind::processing); }))
            << n;
        suggester_->release(name);
        ASSERT_TRUE(processEventsUntil([&] { return vm.files()[row].status.is(Kind::suggested); }));
        ++done;
        EXPECT_EQ(vm.files()[row].suggestedName, QStringLiteral("Named ") + name);
        EXPECT_LE(countOf(Kind::processing), 5);
        EXPECT_EQ(countOf(Kind::processing), std::min(5, 12 - done));
        EXPECT_EQ(countOf(Kind::pending), std::max(0, 12 - done - 5));
    }
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_EQ(suggester_->maxActive(), 5);
    EXPECT_EQ(int(suggester_->calls().size()), 12);
    EXPECT_TRUE(vm.lastSuggestSeconds());
    EXPECT_EQ(vm.processedCount(), 12);
}

TEST_F(RenamerViewModelTest, ARunWithNothingPendingEndsAtOnce) {
    RenamerViewModel& vm = makeViewModel();
    QSignalSpy suggesting(&vm, &RenamerViewModel::isSuggestingChanged);
    vm.suggestAll();
    EXPECT_EQ(suggesting.count(), 2);
    EXPECT_FALSE(vm.isSuggesting());
    ASSERT_TRUE(vm.lastSuggestSeconds());
    EXPECT_GE(*vm.lastSuggestSeconds(), 0.0);
    EXPECT_TRUE(suggester_->calls().empty());
}

TEST_F(RenamerViewModelTest, FilesAddedDuringARunAreTakenByALaterBatch) {
    RenamerViewModel& vm = makeViewModel();
    QSignalSpy suggesting(&vm, &RenamerViewModel::isSuggestingChanged);
    vm.add(writeFiles(2, QStringLiteral("first")), true);
    vm.suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(2));

    vm.add(writeFiles(2, QStringLiteral("second")), false);
    vm.suggestAll();  // returns at once: the run under way takes them
    EXPECT_EQ(suggesting.count(), 1);
    // The running batch has free slots but its queue was fixed at its start.
    EXPECT_TRUE(vm.files()[2].status.is(Kind::pending));
    EXPECT_TRUE(vm.files()[3].status.is(Kind::pending));

    suggester_->release(QStringLiteral("first1"));
    suggester_->release(QStringLiteral("first2"));
    ASSERT_TRUE(processEventsUntil([&] { return vm.files()[3].status.is(Kind::processing); }));
    EXPECT_TRUE(vm.files()[2].status.is(Kind::processing));
    EXPECT_TRUE(vm.isSuggesting());
    suggester_->releaseAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_EQ(countOf(Kind::suggested), 4);
    EXPECT_EQ(suggesting.count(), 2);
}

TEST_F(RenamerViewModelTest, EveryOutcomeBecomesItsStatus) {
    const QString apiText = QStringLiteral("HTTP 500");
    struct Case {
        QString name;
        Extraction extraction;
        std::function<NameSuggestion()> answer;  // empty: the suggester must not be asked
        FileItem::Status expected;
        QString expectedName;
    };
    const auto content = Extraction::content(FileContent::text(QStringLiteral("words")));
    const std::vector<Case> cases{
        {"named", content,
         [] {
             return NameSuggestion{"Invoice March", {}};
         },
         FileItem::Status::suggested(), "Invoice March"},
        {"nocontent", content,
         []() -> NameSuggestion { throw NameSuggestionError::noReadableContent(); },
         FileItem::Status::noTextFound(), ""},
        {"api", content, [&]() -> NameSuggestion { throw NameSuggestionError::apiError(apiText); },
         FileItem::Status::failed(apiText), ""},
        {"nokey", content, []() -> NameSuggestion { throw NameSuggestionError::missingAPIKey(); },
         FileItem::Status::failed(NameSuggestionError::missingAPIKey().localizedDescription()), ""},
        {"network", content,
         []() -> NameSuggestion { throw Error(QStringLiteral("Could not connect")); },
         FileItem::Status::failed(QStringLiteral("Could not connect")), ""},
        {"unreadable",
         Extraction::unreadable(QStringLiteral("Only in the cloud")),
         {},
         FileItem::Status::failed(QStringLiteral("Only in the cloud")),
         ""},
        {"empty", Extraction::noTextFound(), {}, FileItem::Status::noTextFound(), ""},
        {"unsupported", Extraction::notSupportedYet(), {}, FileItem::Status::notSupportedYet(), ""},
    };
    QHash<QString, const Case*> byName;
    QStringList paths;
    for (const Case& c : cases) {
        byName.insert(c.name, &c);
        paths << dir_.write(c.name + QStringLiteral(".txt"), kText);
    }
    suggester_ = std::make_shared<FakeNameSuggester>(false);
    suggester_->setAnswer(
        [&](const FileContent&, const QString& name) { return byName[name]->answer(); });
    RenamerViewModel& vm = makeViewModel(
        [&](const QString& path) { return byName[PathParts::baseName(path)]->extraction; });
    vm.add(paths, true);
    vm.suggestAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));

    QSet<QString> asked;
    for (const auto& call : suggester_->calls()) asked.insert(call.originalName);
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        EXPECT_EQ(vm.files()[i].status, cases[i].expected);
        EXPECT_EQ(vm.files()[i].suggestedName, cases[i].expectedName);
        EXPECT_TRUE(vm.files()[i].suggestedTags.isEmpty());
        EXPECT_EQ(asked.contains(cases[i].name), bool(cases[i].answer));
    }
}

TEST_F(RenamerViewModelTest, ClearingDuringARunDropsTheResultsAndEndsTheRun) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(7), true);
    vm.suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(5));

    vm.clear();
    EXPECT_TRUE(vm.isSuggesting());  // the run goes on until its children are back
    suggester_->releaseAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_TRUE(vm.files().isEmpty());
    EXPECT_TRUE(vm.lastSuggestSeconds());
    EXPECT_EQ(int(suggester_->calls().size()), 5);  // no new child started

    // The next run starts afresh.
    vm.add(writeFiles(1, QStringLiteral("again")), true);
    vm.suggestAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_TRUE(vm.files()[0].status.is(Kind::suggested));
}

TEST_F(RenamerViewModelTest, ResultsFinishingAfterTheViewModelIsGoneAreDropped) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(3), true);
    vm.suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(3));
    // The workers finish while the view model is being destroyed.
    std::thread releaser([&] { suggester_->releaseAll(); });
    vm_.reset();
    releaser.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(int(suggester_->calls().size()), 3);
}

TEST_F(RenamerViewModelTest, BatchSettingsAreFixedWhenTheBatchStarts) {
    RenamerViewModel& vm = makeViewModel();
    vm.setFilenameLanguageOption(FilenameLanguageOption::fixed(FilenameLanguage::dutch));
    vm.setSelectedTemplateID(QStringLiteral("invoice"));
    Defaults::standard().setFlag(SettingsKey::writeFinderTags, false);
    vm.add(writeFiles(2), true);
    vm.suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(2));

    // Changed while the batch runs: the files in flight keep what they started with, and
    // the file added meanwhile goes with the next batch of the same run, which reads the
    // settings anew.
    QSignalSpy suggesting(&vm, &RenamerViewModel::isSuggestingChanged);
    Defaults::standard().setFlag(SettingsKey::writeFinderTags, true);
    vm.setFilenameLanguageOption(FilenameLanguageOption::fixed(FilenameLanguage::english));
    vm.setSelectedTemplateID(QStringLiteral("document"));
    vm.add(writeFiles(1, QStringLiteral("next")), true);
    suggester_->releaseAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_EQ(suggesting.count(), 1);  // one run throughout
    const auto calls = suggester_->calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        SCOPED_TRACE(call.originalName.toStdString());
        const bool first = call.originalName != QStringLiteral("next1");
        EXPECT_EQ(call.language, first ? FilenameLanguage::dutch : FilenameLanguage::english);
        ASSERT_TRUE(call.nameTemplate);
        EXPECT_EQ(call.nameTemplate->id, first ? QStringLiteral("invoice") : "document");
        EXPECT_EQ(call.includeTags, !first);
    }
    for (const FileItem& f : vm.files()) EXPECT_TRUE(f.status.is(Kind::suggested));
    EXPECT_TRUE(vm.files()[0].suggestedTags.isEmpty());
    EXPECT_TRUE(vm.files()[1].suggestedTags.isEmpty());
    EXPECT_EQ(vm.files()[2].suggestedTags, QStringList{QStringLiteral("tag-next1")});
}

TEST_F(RenamerViewModelTest, RealExtractionFeedsTheSuggester) {
    FileContent seen = FileContent::text({});
    suggester_ = std::make_shared<FakeNameSuggester>(false);
    suggester_->setAnswer([&](const FileContent& c, const QString&) {
        seen = c;
        return NameSuggestion{QStringLiteral("Letter"), {}};
    });
    makeViewModel();
    vm_->add({dir_.write(QStringLiteral("Letter draft.txt"), kText),
              dir_.write(QStringLiteral("tiny.txt"), "hi")},
             true);
    vm_->suggestAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm_->isSuggesting(); }));
    ASSERT_TRUE(seen.isText());
    EXPECT_EQ(seen.asText().text, QString::fromUtf8(kText));
    EXPECT_EQ(suggester_->calls().at(0).originalName, QStringLiteral("Letter draft"));
    EXPECT_TRUE(vm_->files()[0].status.is(Kind::suggested));
    EXPECT_TRUE(vm_->files()[1].status.is(Kind::noTextFound));  // too short to be read
}

// MARK: renaming

class RenamerViewModelRenameTest : public RenamerViewModelTest {
protected:
    void SetUp() override {
        RenamerViewModelTest::SetUp();
        FolderAccess::resetForTesting();
        FolderAccess::setFolderChooser({});
        makeViewModel();
    }
    void TearDown() override {
        FolderAccess::setFolderChooser({});
        RenamerViewModelTest::TearDown();
    }

    // Lists the file with a suggested name (and tags) and returns its row.
    int listSuggested(const QString& path, const QString& name, const QStringList& tags = {}) {
        vm_->add({path}, true);
        const int row = *vm_->indexOfURL(path);
        FileItem f = vm_->files()[row];
        f.status = FileItem::Status::suggested();
        f.suggestedName = name;
        f.suggestedTags = tags;
        vm_->setFile(row, f);
        return row;
    }
};

TEST_F(RenamerViewModelRenameTest, DirectRenamesKeepTheExtensionAndNumberTakenNames) {
    struct Case {
        const char* label;
        QStringList present;  // other files already in the folder
        QString file;
        QString proposed;
        QString expectedName;     // empty when it fails
        QString expectedFailure;  // the status message when it fails
    };
    QStringList allTaken{QStringLiteral("Invoice.pdf")};
    for (int n = 2; n <= 99; ++n) allTaken << QStringLiteral("Invoice %1.pdf").arg(n);
    const QString invalid = localized(
        QT_TRANSLATE_NOOP3("Orvik", "Not a valid file name.",
                           "Error when a (possibly user-edited) filename is empty or illegal"));
    const QString tooMany =
        localized(QT_TRANSLATE_NOOP3("Orvik", "Too many files with this name.",
                                     "Error when no free conflict-numbered filename is available"));
    const std::vector<Case> cases{
        {"case only", {}, "invoice.pdf", "Invoice", "Invoice.pdf", ""},
        {"same name", {}, "invoice.pdf", "invoice", "invoice.pdf", ""},
        {"numbered", {"Invoice.pdf", "Invoice 2.pdf"}, "scan.pdf", "Invoice", "Invoice 3.pdf", ""},
        {"dot in name", {}, "memo.pdf", "Minutes 3.2", "Minutes 3.2.pdf", ""},
        {"no extension", {}, "README", "Notes", "Notes", ""},
        {"cleans to nothing", {}, "scan.pdf", "\"//\"", "", invalid},
        {"all taken", allTaken, "scan.pdf", "Invoice", "", tooMany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir folder;
        for (const QString& name : c.present) folder.write(name, name.toUtf8());
        const QString path = folder.write(c.file, "content of " + c.file.toUtf8());
        vm_->clear();
        // A file without extension cannot be listed: put it in the list by hand.
        int row;
        if (PathParts::extension(path).isEmpty()) {
            vm_->add({folder.write(QStringLiteral("stand-in.txt"), "x")}, true);
            row = 0;
            FileItem f = vm_->files()[0];
            f.url = path;
            f.status = FileItem::Status::suggested();
            f.suggestedName = c.proposed;
            vm_->setFile(0, f);
        } else {
            row = listSuggested(path, c.proposed);
        }
        const qsizetype historyBefore = log_->entries().size();

        vm_->rename(vm_->files()[row].id);

        const FileItem& f = vm_->files()[row];
        if (c.expectedName.isEmpty()) {
            EXPECT_EQ(f.status, FileItem::Status::failed(c.expectedFailure));
            EXPECT_EQ(f.url, path);
            EXPECT_FALSE(f.previousName);
            EXPECT_TRUE(QFile::exists(path));
            EXPECT_EQ(log_->entries().size(), historyBefore);
        } else {
            const QString expected = folder.filePath(c.expectedName);
            EXPECT_TRUE(f.status.is(Kind::renamed));
            EXPECT_EQ(f.url, expected);
            EXPECT_EQ(f.previousName, c.file);
            EXPECT_EQ(f.suggestedName, c.proposed);
            QFile moved(expected);
            ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
            EXPECT_EQ(moved.readAll(), "content of " + c.file.toUtf8());
            ASSERT_EQ(log_->entries().size(), historyBefore + 1);
            EXPECT_EQ(log_->entries().last().fromPath, path);
            EXPECT_EQ(log_->entries().last().toPath, expected);
        }
        for (const QString& name : c.present) {
            QFile other(folder.filePath(name));
            ASSERT_TRUE(other.open(QIODevice::ReadOnly)) << name.toStdString();
            EXPECT_EQ(other.readAll(), name.toUtf8());
        }
    }
}

TEST_F(RenamerViewModelRenameTest, OnlyRenamableFilesAreRenamed) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
    vm_->add({path}, true);
    FileItem f = vm_->files()[0];
    f.suggestedName = QStringLiteral("Invoice");  // still pending
    vm_->setFile(0, f);
    vm_->rename(f.id);
    vm_->rename(QUuid::createUuid());
    EXPECT_TRUE(vm_->files()[0].status.is(Kind::pending));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(log_->entries().isEmpty());
}

TEST_F(RenamerViewModelRenameTest, AVanishedFileFailsWithTheSystemsMessage) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
    const int row = listSuggested(path, QStringLiteral("Invoice"));
    QFile::remove(path);
    vm_->rename(vm_->files()[row].id);
    EXPECT_EQ(vm_->files()[row].status,
              FileItem::Status::failed(FileSystemError(ENOENT).localizedDescription()));
    EXPECT_TRUE(log_->entries().isEmpty());
}

TEST_F(RenamerViewModelRenameTest, SuggestedTagsAreAddedToTheFilesTags) {
    const QString path = dir_.write(QStringLiteral("scan.pdf"), "%PDF");
    const bool taggable = FileTags::write(path, {QStringLiteral("tax")});
    const int row = listSuggested(path, QStringLiteral("Invoice"),
                                  {QStringLiteral("invoice"), QStringLiteral("tax")});
    vm_->rename(vm_->files()[row].id);
    ASSERT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    // Where the file system keeps no tags the rename still succeeds.
    if (taggable) {
        EXPECT_EQ(FileTags::read(vm_->files()[row].url),
                  (QStringList{QStringLiteral("tax"), QStringLiteral("invoice")}));
    }
}

TEST_F(RenamerViewModelRenameTest, TheFinderWayFallsBackOnlyWhenFinderMayNotBeControlled) {
    test::FakeScriptRunner runner;
    // A rename never prompts for the permission: it is only looked up.
    QList<bool> asked;
    vm_->setFinderWay(
        [&](bool askUserIfNeeded) {
            asked << askUserIfNeeded;
            return FinderPermission::granted;
        },
        &runner);

    // Control refused: the same action renames directly.
    const QString first = dir_.write(QStringLiteral("first.pdf"), "%PDF");
    int row = listSuggested(first, QStringLiteral("Invoice"));
    runner.outcome = ScriptOutcome{true, std::nullopt, QVariant(-1743), std::nullopt};
    vm_->rename(vm_->files()[row].id);
    EXPECT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[row].url, dir_.filePath(QStringLiteral("Invoice.pdf")));
    EXPECT_EQ(runner.scripts.size(), 1);

    // Finder's own error is shown as it is, and nothing is renamed.
    const QString second = dir_.write(QStringLiteral("second.pdf"), "%PDF");
    row = listSuggested(second, QStringLiteral("Receipt"));
    runner.outcome = ScriptOutcome{true, std::nullopt, QVariant(-10000),
                                   QVariant(QStringLiteral("Finder is busy"))};
    vm_->rename(vm_->files()[row].id);
    EXPECT_EQ(vm_->files()[row].status, FileItem::Status::failed(QStringLiteral("Finder is busy")));
    EXPECT_TRUE(QFile::exists(second));

    // Success: the path Finder answers with is the file's new place.
    const QString finderPath = dir_.filePath(QStringLiteral("Receipt.pdf"));
    runner.outcome = ScriptOutcome{false, finderPath, std::nullopt, std::nullopt};
    vm_->rename(vm_->files()[row].id);
    EXPECT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[row].url, finderPath);
    EXPECT_EQ(vm_->files()[row].previousName, QStringLiteral("second.pdf"));
    EXPECT_EQ(log_->entries().last().toPath, finderPath);
    EXPECT_EQ(asked, (QList<bool>{false, false, false}));
}

TEST_F(RenamerViewModelRenameTest, ARefusedFolderIsAskedForOncePerRowAction) {
    test::OpenTempDir open;
    const QString folder = open.filePath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/scan.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();
    test::AsOrdinaryUser::own(folder);
    test::setWritable(folder, false);

    int asked = 0;
    bool grant = false;
    FolderAccess::setFolderChooser([&](const FolderAccess::FolderRequest& request) {
        ++asked;
        EXPECT_EQ(request.directory, folder);
        if (!grant) return std::optional<QString>();
        test::setWritable(folder, true);  // the user's grant makes the folder reachable
        return std::optional<QString>(folder);
    });
    const int row = listSuggested(folder + QStringLiteral("/scan.pdf"), QStringLiteral("Invoice"));
    const QString refused =
        localized(QT_TRANSLATE_NOOP3("Orvik", "No permission to rename in this folder.",
                                     "Error when the user declined folder access for renaming"));
    {
        test::AsOrdinaryUser user;
        vm_->rename(vm_->files()[row].id);
        EXPECT_EQ(vm_->files()[row].status, FileItem::Status::failed(refused));
        EXPECT_EQ(asked, 1);

        // A new row action asks again; this time the user grants the folder.
        grant = true;
        vm_->rename(vm_->files()[row].id);
        EXPECT_EQ(asked, 2);
    }
    EXPECT_TRUE(vm_->files()[row].status.is(Kind::renamed));
    EXPECT_EQ(vm_->files()[row].url, folder + QStringLiteral("/Invoice.pdf"));
    test::setWritable(folder, true);
}

}  // namespace
}  // namespace orvik
