/*
 * Checks the suggestion runs of the view model: how files are handed out in batches, how each
 * result reaches its own row, and what happens when files or settings change while a run is under
 * way. The fixture supplies a fake suggester that holds its calls on worker threads until a test
 * releases them by name or all at once; made with false, it answers straight away. Results reach
 * the rows only as events are processed, so tests first wait for the workers to be busy, then
 * change or release something, and then pump events until the rows or the run have settled.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <functional>
#include <thread>
#include <vector>

#include "platform/defaults.h"
#include "platform/http_client.h"
#include "platform/settings_keys.h"
#include "renamer_view_model_fixture.h"
#include "suggestion/name_suggestion_error.h"
#include "workflow/path_parts.h"
#include "workflow/renamer_view_model.h"

namespace orvik {
namespace {

using Kind = FileItem::Status::Kind;
using test::FakeNameSuggester;
using test::kText;
using test::processEventsUntil;
using test::RenamerViewModelTest;

TEST_F(RenamerViewModelTest, TwelveFilesRunFiveAtATimeAndLandOnTheirOwnRows) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(12), RenamerViewModel::Feedback::show);
    vm.suggestAll();
    EXPECT_TRUE(vm.isSuggesting());
    // Checked before any event is processed: suggestAll() itself marks the first five and leaves
    // the other seven waiting.
    EXPECT_EQ(countOf(Kind::processing), 5);
    EXPECT_EQ(countOf(Kind::pending), 7);
    // The status says that a file was handed out; this waits until five calls are really inside
    // the suggester.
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
        // The numbers follow from twelve files and five slots. With 1 done, 5 are running and 6
        // wait; with 8 done, 4 are running and none wait, as the last files have all started.
        EXPECT_EQ(countOf(Kind::processing), std::min(5, 12 - done));
        EXPECT_EQ(countOf(Kind::pending), std::max(0, 12 - done - 5));
    }
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    // The highest number seen at once. It shows both that the limit held and that all five slots
    // were used.
    EXPECT_EQ(suggester_->maxActive(), 5);
    EXPECT_EQ(int(suggester_->calls().size()), 12);
    EXPECT_TRUE(vm.lastSuggestSeconds());
    EXPECT_EQ(vm.processedCount(), 12);
}

TEST_F(RenamerViewModelTest, ARunWithNothingPendingEndsAtOnce) {
    RenamerViewModel& vm = makeViewModel();
    QSignalSpy suggesting(&vm, &RenamerViewModel::isSuggestingChanged);
    vm.suggestAll();
    // One signal for the start and one for the end, both sent before suggestAll() returns, since
    // no event is processed here.
    EXPECT_EQ(suggesting.count(), 2);
    EXPECT_FALSE(vm.isSuggesting());
    // Even an empty run leaves a duration behind, as a run with files does.
    ASSERT_TRUE(vm.lastSuggestSeconds());
    EXPECT_GE(*vm.lastSuggestSeconds(), 0.0);
    EXPECT_TRUE(suggester_->calls().empty());
}

TEST_F(RenamerViewModelTest, FilesAddedDuringARunAreTakenByALaterBatch) {
    RenamerViewModel& vm = makeViewModel();
    QSignalSpy suggesting(&vm, &RenamerViewModel::isSuggestingChanged);
    vm.add(writeFiles(2, QStringLiteral("first")), RenamerViewModel::Feedback::show);
    vm.suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(2));

    vm.add(writeFiles(2, QStringLiteral("second")), RenamerViewModel::Feedback::none);
    vm.suggestAll();  // returns at once: the run under way takes them
    // Only the start of the first run has been signalled; a second run would have raised the
    // count.
    EXPECT_EQ(suggesting.count(), 1);
    // The running batch has free slots but its queue was fixed at its start.
    EXPECT_TRUE(vm.files()[2].status.is(Kind::pending));
    EXPECT_TRUE(vm.files()[3].status.is(Kind::pending));

    suggester_->release(QStringLiteral("first1"));
    suggester_->release(QStringLiteral("first2"));
    // The new files start once both files of the first batch are done, and they start together.
    ASSERT_TRUE(processEventsUntil([&] { return vm.files()[3].status.is(Kind::processing); }));
    EXPECT_TRUE(vm.files()[2].status.is(Kind::processing));
    EXPECT_TRUE(vm.isSuggesting());
    suggester_->releaseAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_EQ(countOf(Kind::suggested), 4);
    // One start and one end, although the run took two batches.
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
        // A transport failure shows its short message, never curl's technical text.
        {"timeout", content,
         []() -> NameSuggestion {
             throw TransportError(TransportError::Kind::timedOut,
                                  QStringLiteral("Operation timed out after 60001 milliseconds "
                                                 "with 60 out of 100000 bytes received"));
         },
         FileItem::Status::failed(QStringLiteral("The request timed out.")), ""},
        {"unreadable",
         Extraction::unreadable(QStringLiteral("Only in the cloud")),
         {},
         FileItem::Status::failed(QStringLiteral("Only in the cloud")),
         ""},
        {"empty", Extraction::noTextFound(), {}, FileItem::Status::noTextFound(), ""},
        {"unsupported", Extraction::notSupportedYet(), {}, FileItem::Status::notSupportedYet(), ""},
    };
    // Points into the vector above, which is const and so does not move its elements.
    QHash<QString, const Case*> byName;
    QStringList paths;
    for (const Case& c : cases) {
        byName.insert(c.name, &c);
        paths << dir_.write(c.name + QStringLiteral(".txt"), kText);
    }
    suggester_ = std::make_shared<FakeNameSuggester>(false);
    // The answer either returns a suggestion or throws, and the view model has to turn both into a
    // status. A case without an answer must never get this far.
    suggester_->setAnswer(
        [&](const FileContent&, const QString& name) { return byName[name]->answer(); });
    // Replaces real extraction with the case's own result, found by the file name without its
    // extension, so the text written to disk does not matter.
    RenamerViewModel& vm = makeViewModel(
        [&](const QString& path) { return byName[PathParts::baseName(path)]->extraction; });
    vm.add(paths, RenamerViewModel::Feedback::show);
    vm.suggestAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));

    QSet<QString> asked;
    for (const auto& call : suggester_->calls()) asked.insert(call.originalName);
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        EXPECT_EQ(vm.files()[i].status, cases[i].expected);
        EXPECT_EQ(vm.files()[i].suggestedName, cases[i].expectedName);
        EXPECT_TRUE(vm.files()[i].suggestedTags.isEmpty());
        // The files that reached the suggester must be exactly those with an answer. Unreadable,
        // empty and unsupported ones are settled by extraction alone.
        EXPECT_EQ(asked.contains(cases[i].name), bool(cases[i].answer));
    }
}

TEST_F(RenamerViewModelTest, ANetworkFailureReadsInTheInterfaceLanguage) {
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("es"));
    const QString path = dir_.write(QStringLiteral("scan.txt"), kText);
    suggester_ = std::make_shared<FakeNameSuggester>(false);
    // The technical text with the host name must not show up in the status, which is the localized
    // sentence for this kind of failure.
    suggester_->setAnswer([](const FileContent&, const QString&) -> NameSuggestion {
        throw TransportError(TransportError::Kind::cannotFindHost,
                             QStringLiteral("Could not resolve host: relay.example"));
    });
    RenamerViewModel& vm = makeViewModel();
    vm.add({path}, RenamerViewModel::Feedback::none);
    vm.suggestAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_EQ(vm.files()[0].status,
              FileItem::Status::failed(QStringLiteral(
                  "No se ha encontrado ningún servidor con el nombre de host especificado.")));
    // The language lives in the process-wide settings store, so it is put back for later users of
    // it.
    Defaults::standard().setString(SettingsKey::uiLanguage, QStringLiteral("system"));
}

TEST_F(RenamerViewModelTest, ClearingDuringARunDropsTheResultsAndEndsTheRun) {
    RenamerViewModel& vm = makeViewModel();
    // Seven files against five slots: two are still waiting when the list is cleared, and those
    // must not start.
    vm.add(writeFiles(7), RenamerViewModel::Feedback::show);
    vm.suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(5));

    vm.clear();
    EXPECT_TRUE(vm.isSuggesting());  // the run goes on until its children are back
    suggester_->releaseAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_TRUE(vm.files().isEmpty());
    EXPECT_TRUE(vm.lastSuggestSeconds());
    // Releasing the five would normally free slots for the two waiting files; the count shows that
    // they were dropped with the list.
    EXPECT_EQ(int(suggester_->calls().size()), 5);  // no new child started

    // The next run starts afresh.
    vm.add(writeFiles(1, QStringLiteral("again")), RenamerViewModel::Feedback::show);
    vm.suggestAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    EXPECT_TRUE(vm.files()[0].status.is(Kind::suggested));
}

TEST_F(RenamerViewModelTest, ResultsFinishingAfterTheViewModelIsGoneAreDropped) {
    RenamerViewModel& vm = makeViewModel();
    vm.add(writeFiles(3), RenamerViewModel::Feedback::show);
    vm.suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(3));
    // The workers finish while the view model is being destroyed.
    std::thread releaser([&] { suggester_->releaseAll(); });
    // Races with the releasing thread on purpose, so a result may arrive before, during or after
    // the destruction. The fixture keeps its own hold on the suggester, which therefore outlives
    // the view model.
    vm_.reset();
    releaser.join();
    // Delivers whatever the workers queued, so a result still aimed at the destroyed view model
    // would do its harm here and not unnoticed later.
    QCoreApplication::processEvents();
    EXPECT_EQ(int(suggester_->calls().size()), 3);
}

TEST_F(RenamerViewModelTest, BatchSettingsAreFixedWhenTheBatchStarts) {
    RenamerViewModel& vm = makeViewModel();
    vm.setFilenameLanguageOption(FilenameLanguageOption::fixed(FilenameLanguage::dutch));
    vm.setSelectedTemplateID(QStringLiteral("invoice"));
    // Tags start switched off and are switched on below, so their presence on a row tells which
    // batch it belonged to.
    Defaults::standard().setFlag(SettingsKey::writeFinderTags, false);
    vm.add(writeFiles(2), RenamerViewModel::Feedback::show);
    vm.suggestAll();
    ASSERT_TRUE(suggester_->waitForActive(2));

    // Changed while the batch runs: the files in flight keep what they started with, and
    // the file added meanwhile goes with the next batch of the same run, which reads the
    // settings anew.
    QSignalSpy suggesting(&vm, &RenamerViewModel::isSuggestingChanged);
    Defaults::standard().setFlag(SettingsKey::writeFinderTags, true);
    vm.setFilenameLanguageOption(FilenameLanguageOption::fixed(FilenameLanguage::english));
    vm.setSelectedTemplateID(QStringLiteral("document"));
    vm.add(writeFiles(1, QStringLiteral("next")), RenamerViewModel::Feedback::show);
    suggester_->releaseAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm.isSuggesting(); }));
    // The spy was made while the run was already going, so the one signal it sees is the end.
    EXPECT_EQ(suggesting.count(), 1);  // one run throughout
    const auto calls = suggester_->calls();
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) {
        SCOPED_TRACE(call.originalName.toStdString());
        // The first batch holds file1 and file2, so the name alone tells which settings a call
        // should carry; the order of calls is not relied on.
        const bool first = call.originalName != QStringLiteral("next1");
        EXPECT_EQ(call.language, first ? FilenameLanguage::dutch : FilenameLanguage::english);
        ASSERT_TRUE(call.nameTemplate);
        EXPECT_EQ(call.nameTemplate->id, first ? QStringLiteral("invoice") : "document");
        EXPECT_EQ(call.includeTags, !first);
    }
    for (const FileItem& f : vm.files()) EXPECT_TRUE(f.status.is(Kind::suggested));
    EXPECT_TRUE(vm.files()[0].suggestedTags.isEmpty());
    EXPECT_TRUE(vm.files()[1].suggestedTags.isEmpty());
    // Only the last row has tags, because its batch began after the flag was turned on.
    EXPECT_EQ(vm.files()[2].suggestedTags, QStringList{QStringLiteral("tag-next1")});
}

TEST_F(RenamerViewModelTest, RealExtractionFeedsTheSuggester) {
    // Filled in on a worker thread and read once the run is over, so the two do not overlap.
    FileContent seen = FileContent::text({});
    suggester_ = std::make_shared<FakeNameSuggester>(false);
    suggester_->setAnswer([&](const FileContent& c, const QString&) {
        seen = c;
        return NameSuggestion{QStringLiteral("Letter"), {}};
    });
    // Called without an extraction function, so that the files written below are really read from
    // disk.
    makeViewModel();
    vm_->add({dir_.write(QStringLiteral("Letter draft.txt"), kText),
              dir_.write(QStringLiteral("tiny.txt"), "hi")},
             RenamerViewModel::Feedback::show);
    vm_->suggestAll();
    ASSERT_TRUE(processEventsUntil([&] { return !vm_->isSuggesting(); }));
    ASSERT_TRUE(seen.isText());
    EXPECT_EQ(seen.asText().text, QString::fromUtf8(kText));
    // The suggester is given the name without its extension.
    EXPECT_EQ(suggester_->calls().at(0).originalName, QStringLiteral("Letter draft"));
    EXPECT_TRUE(vm_->files()[0].status.is(Kind::suggested));
    EXPECT_TRUE(vm_->files()[1].status.is(Kind::noTextFound));  // too short to be read
}

}  // namespace
}  // namespace orvik
