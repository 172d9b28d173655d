/*
 * Checks how FolderAccess decides whether a path may be used: first from the folders opened in
 * this run, then from stored bookmarks, and in ensureAccess by asking the user. A stored bookmark
 * is resolved, renewed if stale, and counts once access to its folder has started. FolderAccess
 * keeps static state, so the fixture resets it around each test and plugs in fake bookmarks and a
 * fake folder chooser. The last test uses the platform's own bookmarks on a real folder.
 */
#include "workflow/folder_access.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>

#include "platform/defaults.h"
#include "platform/folder_bookmarks.h"
#include "test_support.h"

namespace orvik {
namespace {

const QString kKey = QStringLiteral("folderBookmarks");

// Bookmarks whose resolving, staleness and refusals a test chooses.
class FakeBookmarks : public FolderBookmarks {
public:
    QSet<QString> stale;    // folders whose bookmark resolves as stale
    QSet<QString> refused;  // folders whose access is refused
    QStringList resolved;   // every folder resolved, in order
    QStringList started;
    QStringList stopped;

    // Paths with "no-bookmark" in them play a folder for which no lasting grant can be made. The
    // "fresh:" prefix tells a bookmark made here from the "bm:" ones a test has stored.
    std::optional<QByteArray> make(const QString& folder) override {
        if (folder.contains(QStringLiteral("no-bookmark"))) return std::nullopt;
        return "fresh:" + folder.toUtf8();
    }
    std::optional<Resolved> resolve(const QByteArray& data) override {
        // Anything without a known prefix, such as "garbage", cannot be resolved and is not
        // recorded either.
        if (!data.startsWith("bm:") && !data.startsWith("fresh:")) return std::nullopt;
        // The folder is what follows the first colon: in "bm:/a" the colon is at 2, so the text
        // from 3 on, "/a", is taken.
        const QString folder = QString::fromUtf8(data.mid(data.indexOf(':') + 1));
        resolved.append(folder);
        return Resolved{folder, stale.contains(folder)};
    }
    bool startAccessing(const QString& folder) override {
        // Recorded before the refusal is decided, so the list also holds failed attempts.
        started.append(folder);
        return !refused.contains(folder);
    }
    void stopAccessing(const QString& folder) override { stopped.append(folder); }
};

class FolderAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::freshDefaults();
        // The fake is passed as a pointer and stays owned by the fixture.
        FolderAccess::resetForTesting(&bookmarks);
        // Each request for a folder is kept, and the answer is whatever the test has put in
        // choice; left empty, it acts as a cancel.
        FolderAccess::setFolderChooser([this](const FolderAccess::FolderRequest& request) {
            requests.append(request);
            return choice;
        });
    }
    // The chooser captures this fixture and FolderAccess points at its bookmarks, so both are
    // taken out before the fixture is destroyed.
    void TearDown() override {
        FolderAccess::setFolderChooser({});
        FolderAccess::resetForTesting();
    }
    // Writes past FolderAccess, so the grants look like those left by an earlier run: stored but
    // not yet opened.
    void storeGrants(const Defaults::DataDictionary& grants) {
        Defaults::standard().setDataDictionary(kKey, grants);
    }

    FakeBookmarks bookmarks;
    QList<FolderAccess::FolderRequest> requests;
    std::optional<QString> choice;
};

TEST(FolderAccessIsInside, CoversTheFolderAndWhatLiesBelowIt) {
    struct Case {
        const char* path;
        QStringList folders;
        bool inside;
    };
    // Coverage goes by whole path components: "/a/b" covers "/a/b/c/d.pdf" but not "/a/bc",
    // although the text matches. A slash at the end of a folder changes nothing, the root covers
    // everything, and a parent is not covered by its child.
    const Case cases[] = {
        {"/a/b", {"/a/b"}, true},   {"/a/b/c/d.pdf", {"/a/b"}, true},
        {"/a/bc", {"/a/b"}, false}, {"/a/bc/x", {"/a/b", "/a/bc"}, true},
        {"/a", {"/a/b"}, false},    {"/a/b/x", {"/a/b/"}, true},
        {"/x", {"/"}, true},        {"/a/b", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FolderAccess::isInside(QString::fromUtf8(c.path), c.folders), c.inside) << c.path;
}

TEST_F(FolderAccessTest, AGrantCoversFilesInSubFolders) {
    storeGrants({{"/home/u/Docs", "bm:/home/u/Docs"}});
    // The "." component must be dropped before the comparison with the stored folder.
    EXPECT_TRUE(FolderAccess::startAccessing(QStringLiteral("/home/u/Docs/2024/./tax/scan.pdf")));
    EXPECT_EQ(FolderAccess::activeFolders().keys(), QStringList{QStringLiteral("/home/u/Docs")});
    EXPECT_EQ(FolderAccess::storedBookmarks().keys(), QStringList{QStringLiteral("/home/u/Docs")});
    // Answered from this run's folders: nothing is resolved again.
    EXPECT_TRUE(FolderAccess::startAccessing(QStringLiteral("/home/u/Docs/other")));
    // The list still has one entry after two calls, so the second was answered without the
    // bookmark.
    EXPECT_EQ(bookmarks.resolved, QStringList{QStringLiteral("/home/u/Docs")});
    EXPECT_FALSE(FolderAccess::startAccessing(QStringLiteral("/home/u/Music/a.mp3")));
}

TEST_F(FolderAccessTest, ASiblingWithALongerNameIsNotCovered) {
    storeGrants({{"/a/b", "bm:/a/b"}, {"/a/bc", "bm:/a/bc"}});
    EXPECT_TRUE(FolderAccess::startAccessing(QStringLiteral("/a/bc/file.pdf")));
    // "/a/b" is the start of the text "/a/bc/file.pdf" but not a parent of it, so its bookmark
    // must not even be resolved.
    EXPECT_EQ(bookmarks.resolved, QStringList{QStringLiteral("/a/bc")});
    EXPECT_EQ(FolderAccess::activeFolders().keys(), QStringList{QStringLiteral("/a/bc")});
}

TEST_F(FolderAccessTest, AStaleGrantIsRenewedOnFirstUse) {
    bookmarks.stale.insert(QStringLiteral("/a"));
    storeGrants({{"/a", "bm:/a"}, {"/z", "bm:/z"}});
    EXPECT_TRUE(FolderAccess::startAccessing(QStringLiteral("/a/f.pdf")));
    // A stale bookmark still gives access, and a newly made one replaces it in the store; the
    // other grant keeps its bytes.
    EXPECT_EQ(FolderAccess::storedBookmarks().value(QStringLiteral("/a")), QByteArray("fresh:/a"));
    EXPECT_EQ(FolderAccess::storedBookmarks().value(QStringLiteral("/z")), QByteArray("bm:/z"));
    EXPECT_TRUE(FolderAccess::startAccessing(QStringLiteral("/a/g.pdf")));
    // The second file found the folder already open, so the renewed bookmark was not resolved.
    EXPECT_EQ(bookmarks.resolved.size(), 1);
}

TEST_F(FolderAccessTest, AGrantThatFailsGivesWayToTheNextCoveringOne) {
    bookmarks.refused.insert(QStringLiteral("/a/b"));
    // "/a" cannot be resolved at all, "/a/b" is refused, "/a/b/c" works.
    storeGrants({{"/a", "garbage"}, {"/a/b", "bm:/a/b"}, {"/a/b/c", "bm:/a/b/c"}});
    // All three grants cover this path. The first fails while resolving and the second when access
    // starts, and neither may end the search or be left among the active folders.
    EXPECT_TRUE(FolderAccess::startAccessing(QStringLiteral("/a/b/c/d.pdf")));
    EXPECT_EQ(FolderAccess::activeFolders().keys(), QStringList{QStringLiteral("/a/b/c")});
    // Forgets the folders opened in this run but not the stored grants. Otherwise "/a/b/c" would
    // still be active in the check that follows.
    FolderAccess::resetForTesting(&bookmarks);
    // The grant that works, "/a/b/c", lies below this folder and does not cover the file, so only
    // the two failing ones are left to try.
    EXPECT_FALSE(FolderAccess::startAccessing(QStringLiteral("/a/b/x.pdf")));
    EXPECT_TRUE(FolderAccess::activeFolders().isEmpty());
}

TEST_F(FolderAccessTest, ANonDataValueMakesEveryStoredGrantUnreachable) {
    Defaults::standard().setDataDictionary(kKey, {{"/a", "bm:/a"}});
    // Shows that the key is readable before the odd value goes in, so the empty result further on
    // comes from that value.
    EXPECT_EQ(FolderAccess::storedBookmarks().size(), 1);
    // The store writes a dictionary of data only, so make the odd value by hand.
    QVariantMap map;
    map.insert(QStringLiteral("/a"), QByteArray("bm:/a"));
    map.insert(QStringLiteral("/b"), QStringLiteral("text"));
    const QString file = Defaults::standard().filePath();
    // The standard store is moved to another file while this one is edited by hand, so that it
    // does not hold older values in memory or write them back. Moving it back makes it read the
    // file anew.
    Defaults::resetStandard(file + QStringLiteral(".other"));
    {
        // The block ends the life of this object, and its destructor writes the map to disk before
        // the store opens the file again.
        QSettings raw(file, QSettings::IniFormat);
        raw.setValue(kKey, map);
    }
    Defaults::resetStandard(file);
    // One text value among the data is enough to make the whole dictionary count as unreadable,
    // "/a" included.
    EXPECT_TRUE(FolderAccess::storedBookmarks().isEmpty());
    EXPECT_FALSE(FolderAccess::startAccessing(QStringLiteral("/a/f.pdf")));
    // Adding a grant keeps the readable one.
    FolderAccess::addFolder(QStringLiteral("/c"));
    const auto kept = Defaults::standard().dataDictionary(kKey);
    ASSERT_TRUE(kept.has_value());
    // Adding goes entry by entry: "/a" is kept, "/b" with its text is dropped and "/c" is new, so
    // the dictionary is all data again.
    EXPECT_EQ(kept->keys(), (QStringList{QStringLiteral("/a"), QStringLiteral("/c")}));
}

TEST_F(FolderAccessTest, AddAndRemoveAFolder) {
    FolderAccess::addFolder(QStringLiteral("/data/scans/"));
    // Access is started with the path as it was given, slash included, while the key in the store
    // has the slash removed.
    EXPECT_EQ(bookmarks.started, QStringList{QStringLiteral("/data/scans/")});
    EXPECT_EQ(FolderAccess::storedBookmarks().keys(), QStringList{QStringLiteral("/data/scans")});
    EXPECT_TRUE(FolderAccess::startAccessing(QStringLiteral("/data/scans/a.pdf")));

    FolderAccess::addFolder(QStringLiteral("/data/no-bookmark"));
    // Without a bookmark the folder still works for the rest of this run, but nothing is stored
    // and the next run would have to ask again.
    EXPECT_TRUE(FolderAccess::startAccessing(QStringLiteral("/data/no-bookmark/a.pdf")));
    EXPECT_EQ(FolderAccess::storedBookmarks().keys(), QStringList{QStringLiteral("/data/scans")});

    FolderAccess::removeFolder(QStringLiteral("/data/scans"));
    // Stopping uses the very spelling that access was started with, although the folder was
    // removed without the slash.
    EXPECT_EQ(bookmarks.stopped, QStringList{QStringLiteral("/data/scans/")});
    EXPECT_TRUE(FolderAccess::storedBookmarks().isEmpty());
    // The folder is gone from the active ones as well as from the store, so neither can answer.
    EXPECT_FALSE(FolderAccess::startAccessing(QStringLiteral("/data/scans/a.pdf")));
}

TEST_F(FolderAccessTest, RemovingAnUnknownPathStillWritesTheGrants) {
    storeGrants({{"/a", "bm:/a"}});
    int writes = 0;
    QObject::connect(&Defaults::standard(), &Defaults::changed,
                     [&](const QString& key) { writes += key == kKey; });
    FolderAccess::removeFolder(QStringLiteral("/nowhere"));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(FolderAccess::storedBookmarks().keys(), QStringList{QStringLiteral("/a")});
}

TEST_F(FolderAccessTest, EnsureAccessAsksOnceAndRemembersACancel) {
    const QString folder = QStringLiteral("/srv/inbox");
    // No grant is stored and the chooser's answer is empty, so the panel is shown once and the
    // cancel is remembered.
    EXPECT_FALSE(FolderAccess::ensureAccess(folder));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].directory, folder);
    EXPECT_EQ(requests[0].message,
              QStringLiteral("To rename files here, allow access to this folder."));
    EXPECT_EQ(requests[0].confirmLabel, QStringLiteral("Allow"));
    EXPECT_TRUE(FolderAccess::declinedFolders().contains(folder));

    // Same action: no second panel.
    EXPECT_FALSE(FolderAccess::ensureAccess(folder + u'/'));
    // The slash at the end makes no new folder of it: the path is tidied before it is looked up
    // among the declined ones.
    EXPECT_EQ(requests.size(), 1);

    // The next action empties the set and asks again; choosing the parent grants it.
    FolderAccess::declinedFolders().clear();
    choice = QStringLiteral("/srv");
    // The answer is yes because the chosen folder covers the one asked for; it need not be the
    // same folder.
    EXPECT_TRUE(FolderAccess::ensureAccess(folder));
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(FolderAccess::storedBookmarks().keys(), QStringList{QStringLiteral("/srv")});
    // Covered from now on without a panel.
    EXPECT_TRUE(FolderAccess::ensureAccess(QStringLiteral("/srv/other")));
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(FolderAccessTest, AnUnrelatedChoiceIsGrantedButAnswersFalseAndAsksAgain) {
    choice = QStringLiteral("/elsewhere");
    EXPECT_FALSE(FolderAccess::ensureAccess(QStringLiteral("/srv/inbox")));
    // The user did grant this folder, so it is stored even though it does not help with the one
    // asked for.
    EXPECT_EQ(FolderAccess::storedBookmarks().keys(), QStringList{QStringLiteral("/elsewhere")});
    // Picking another folder is not a refusal. The folder stays out of the declined set, which is
    // why the next call shows a second panel.
    EXPECT_FALSE(FolderAccess::declinedFolders().contains(QStringLiteral("/srv/inbox")));
    EXPECT_FALSE(FolderAccess::ensureAccess(QStringLiteral("/srv/inbox")));
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(FolderAccessTest, AChoiceWhoseAccessIsRefusedCountsAsDeclined) {
    choice = QStringLiteral("/srv");
    bookmarks.refused.insert(QStringLiteral("/srv"));
    EXPECT_FALSE(FolderAccess::ensureAccess(QStringLiteral("/srv/inbox")));
    EXPECT_TRUE(FolderAccess::declinedFolders().contains(QStringLiteral("/srv/inbox")));
    // A choice that cannot be opened leaves no grant behind, unlike a folder that opens but lies
    // elsewhere.
    EXPECT_TRUE(FolderAccess::storedBookmarks().isEmpty());
}

TEST_F(FolderAccessTest, WithoutAPanelEveryRequestIsCancelled) {
    FolderAccess::setFolderChooser({});
    EXPECT_FALSE(FolderAccess::ensureAccess(QStringLiteral("/srv/inbox")));
    // A missing chooser is treated like a cancel, so the folder ends up among the declined ones.
    EXPECT_TRUE(FolderAccess::declinedFolders().contains(QStringLiteral("/srv/inbox")));
}

// Runs without the fixture and its fakes, so the reset without an argument leaves the platform's
// own bookmarks in use.
TEST(FolderAccessPlatform, BookmarksArePathsOfExistingFolders) {
    FolderAccess::resetForTesting();
    test::freshDefaults();
    test::TempDir dir;
    const QString folder = dir.path() + QStringLiteral("/granted");
    QDir().mkpath(folder);
    FolderAccess::addFolder(folder);
    // Here a bookmark is simply the path in UTF-8, with nothing more to resolve than whether the
    // folder exists.
    EXPECT_EQ(FolderAccess::storedBookmarks().value(folder), folder.toUtf8());
    FolderAccess::resetForTesting();  // a new run
    EXPECT_TRUE(FolderAccess::startAccessing(folder + QStringLiteral("/a.pdf")));
    // Without this second reset the folder would still be active and the answer would come from
    // memory, whether or not it is on disk.
    FolderAccess::resetForTesting();
    QDir(folder).removeRecursively();
    EXPECT_FALSE(FolderAccess::startAccessing(folder + QStringLiteral("/a.pdf")));
}

}  // namespace
}  // namespace orvik
