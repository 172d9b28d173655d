/*
 * Checks how TemplateStore loads, edits and saves the list of name templates kept as JSON under
 * one settings key. Each test starts on a new settings file, and some put raw bytes under the key
 * before a store is built. They then compare the store's list, the stored bytes and the number of
 * change signals. What a relaunch would see is read back through a second Defaults and a second
 * store on the same file, after the first has been synced.
 */
#include "suggestion/template_store.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSignalSpy>

#include "platform/defaults.h"
#include "test_support.h"

using namespace orvik;
using F = TemplateField;

namespace {

const QString kKey = QStringLiteral("templates");

class TemplateStoreTest : public ::testing::Test {
protected:
    // The path is kept because reloaded() has to open this same file a second time.
    void SetUp() override { path_ = test::freshDefaults(); }

    Defaults& defaults() { return Defaults::standard(); }

    // A second store on the same file, as the next launch would see it.
    QList<NameTemplate> reloaded() {
        // Comes before the second Defaults is made, so that the file holds the latest changes when
        // it is read.
        Defaults::standard().sync();
        Defaults again(path_);
        return TemplateStore(again).templates();
    }

    QString path_;
};

// Keeps list order and repeats, so comparing two results checks position and duplicates as well as
// membership.
QList<QString> ids(const QList<NameTemplate>& templates) {
    QList<QString> out;
    for (const NameTemplate& t : templates) out.append(t.id);
    return out;
}

}  // namespace

TEST_F(TemplateStoreTest, FirstLaunchShowsBuiltInsAndWritesNothing) {
    TemplateStore store(defaults());
    EXPECT_EQ(store.templates(), NameTemplate::builtIns());
    // Reads the list by property name too. A missing property would give an invalid QVariant,
    // whose value is an empty list, and so differ from the four built-ins.
    EXPECT_EQ(store.property("templates").value<QList<NameTemplate>>(), NameTemplate::builtIns());
    EXPECT_FALSE(defaults().contains(kKey));
}

TEST_F(TemplateStoreTest, LoadingStoredData) {
    struct Case {
        const char* label;
        QByteArray stored;
        QList<QString> expectedIDs;
    };
    // An empty array is a valid list and stays empty; it does not bring the built-ins back. In the
    // third case "documentType" is not accepted as a field, and the good entry A is dropped along
    // with B: a list is taken whole or not at all.
    const std::vector<Case> cases{
        {"empty array: no templates at all", "[]", {}},
        {"stored order kept",
         R"([{"id":"contract","fields":[]},{"id":"A","fields":["date"]}])",
         {"contract", "A"}},
        {"one bad field falls back",
         R"([{"id":"A","fields":["date"]},{"id":"B","fields":["documentType"]}])",
         {"invoice", "receipt", "document", "contract"}},
        {"not JSON falls back", "garbage", {"invoice", "receipt", "document", "contract"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Gives each case a file of its own. path_ still names the one from SetUp, so reloaded()
        // would not show what is stored here.
        test::freshDefaults();
        Defaults::standard().setData(kKey, c.stored);
        TemplateStore store(Defaults::standard());
        EXPECT_EQ(ids(store.templates()), c.expectedIDs);
        // Loading never writes.
        EXPECT_EQ(Defaults::standard().data(kKey), c.stored);
    }
}

TEST_F(TemplateStoreTest, AddUpdateDeleteRoundTrip) {
    TemplateStore store(defaults());
    QSignalSpy spy(&store, &TemplateStore::templatesChanged);

    const QString first = store.add({F::vendor, F::date});
    const QString second = store.add({F::title});
    EXPECT_NE(first, second);
    // Ids are upper-case hex in groups of 8-4-4-4-12 without braces, unlike QUuid's default text,
    // which is lower case in braces.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"))
                    .match(first)
                    .hasMatch())
        << first.toStdString();
    // Four built-ins plus two additions. It is an ASSERT because index 4 below would be out of
    // range in a shorter list.
    ASSERT_EQ(store.templates().size(), 6);
    // New templates go to the end, so the first one added has index 4. It has no name of its own
    // and is shown as "Untitled".
    EXPECT_EQ(store.templates()[4], (NameTemplate{first, std::nullopt, {F::vendor, F::date}}));
    EXPECT_EQ(store.templates()[4].displayName(), "Untitled");

    store.update(NameTemplate{first, QStringLiteral("Bills"), {F::amount}});
    EXPECT_EQ(store.templates()[4], (NameTemplate{first, QStringLiteral("Bills"), {F::amount}}));

    store.deleteTemplate(second);
    EXPECT_EQ(ids(store.templates()),
              (QList<QString>{"invoice", "receipt", "document", "contract", first}));
    // Two adds, one update and one delete, each signalling once.
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(reloaded(), store.templates());
}

TEST_F(TemplateStoreTest, RefusedChangesWriteNothing) {
    TemplateStore store(defaults());
    QSignalSpy spy(&store, &TemplateStore::templatesChanged);
    store.deleteTemplate(QStringLiteral("invoice"));
    store.deleteTemplate(QStringLiteral("not-there"));
    store.update(NameTemplate{QStringLiteral("not-there"), QStringLiteral("x"), {}});
    EXPECT_EQ(store.templates(), NameTemplate::builtIns());
    // An absent key shows that a refused change does not even save the unchanged built-ins.
    EXPECT_FALSE(defaults().contains(kKey));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(TemplateStoreTest, DuplicateIDs) {
    defaults().setData(kKey, R"([{"id":"D","name":"one","fields":[]},{"id":"x","fields":[]},)"
                             R"({"id":"D","name":"two","fields":[]}])");
    TemplateStore store(defaults());
    // With ids D, x, D the update reaches the first match alone: index 0 is renamed and index 2
    // stays "two".
    store.update(NameTemplate{QStringLiteral("D"), QStringLiteral("new"), {F::date}});
    EXPECT_EQ(store.templates()[0].name, "new");
    EXPECT_EQ(store.templates()[2].name, "two");
    // Deleting, unlike updating, takes out every entry with the id, which leaves just x.
    store.deleteTemplate(QStringLiteral("D"));
    EXPECT_EQ(ids(store.templates()), QList<QString>{"x"});
    EXPECT_EQ(reloaded(), store.templates());
}

TEST_F(TemplateStoreTest, BuiltInNamedByTheUserIsStillNotDeletable) {
    TemplateStore store(defaults());
    store.update(NameTemplate{QStringLiteral("contract"), QStringLiteral("Deals"), {F::parties}});
    // Deletion is refused by id, so a built-in stays protected after its name and fields have
    // changed.
    store.deleteTemplate(QStringLiteral("contract"));
    EXPECT_EQ(templateWithID(store.templates(), QStringLiteral("contract"))->name, "Deals");
}

TEST_F(TemplateStoreTest, AssigningTheListSavesIt) {
    TemplateStore store(defaults());
    QList<NameTemplate> reordered = store.templates();
    // Swaps the first and last of the four built-ins, so the saved order reads contract, receipt,
    // document, invoice.
    std::swap(reordered[0], reordered[3]);
    store.setTemplates(reordered);
    EXPECT_EQ(reloaded(), reordered);
    EXPECT_EQ(defaults().data(kKey), NameTemplate::encodeList(reordered));
}

TEST_F(TemplateStoreTest, UnreadableDataIsKeptAsideBeforeTheFirstSave) {
    const QByteArray bad = R"([{"id":"mine","name":"Mine","fields":["date","documentType"]}])";
    defaults().setData(kKey, bad);
    {
        TemplateStore store(defaults());
        EXPECT_EQ(store.templates(), NameTemplate::builtIns());
        // Loading falls back in memory and sets nothing aside yet; the copy is made by the first
        // save, which is about to overwrite the key.
        EXPECT_FALSE(defaults().contains(QStringLiteral("templatesUnreadable")));
        store.add({F::date});
        EXPECT_EQ(defaults().data(QStringLiteral("templatesUnreadable")), bad);
        // The add went onto the fallback list: four built-ins and one new template.
        EXPECT_EQ(ids(reloaded()).size(), 5);
        // Later saves leave the kept data alone.
        store.add({F::title});
        EXPECT_EQ(defaults().data(QStringLiteral("templatesUnreadable")), bad);
    }
    // A second unreadable list, on a later launch, does not replace the first one kept.
    const QByteArray worse = "not json";
    // The first store has gone out of scope, so the next one meets these bytes as a new launch
    // would.
    defaults().setData(kKey, worse);
    TemplateStore store(defaults());
    store.deleteTemplate(QStringLiteral("invoice"));  // refused: still nothing written
    EXPECT_EQ(defaults().data(kKey), worse);
    // The name templatesUnreadable is already taken, so this copy goes under the same name with 2
    // added.
    store.add({F::vendor});
    EXPECT_EQ(defaults().data(QStringLiteral("templatesUnreadable")), bad);
    EXPECT_EQ(defaults().data(QStringLiteral("templatesUnreadable2")), worse);
}

TEST_F(TemplateStoreTest, SharedFollowsTheStandardDefaults) {
    TemplateStore& shared = TemplateStore::shared();
    // Compares addresses: the shared store must use the standard defaults object itself, not
    // another one on the same file.
    EXPECT_EQ(shared.defaults(), &Defaults::standard());
    EXPECT_EQ(&TemplateStore::shared(), &shared);
    shared.add({F::date});
    EXPECT_TRUE(Defaults::standard().contains(kKey));
}
