/*
 * Drives an update check from the window's menu command to the card that reports it, against a
 * local HTTPS server whose reply each test picks. The fixture's updater believes it is version
 * 1.4.0, so the version in the served JSON decides between the up-to-date and the newer-version
 * card. checkWith() runs one check and hands back the card, and sheetClosed() waits for it to go.
 * A second check in the same test needs the first card closed before it starts. Two further tests
 * build the card straight from an outcome, with no window or server.
 */
#include "app/update_outcome_view.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTest>

#include "app/main_window.h"
#include "app/root_view.h"
#include "app/update_outcome_presenter.h"
#include "app/window_commands.h"
#include "app_test_support.h"
#include "fixtures/http_fixtures.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/shared/sheet_host.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

using test::waitFor;

// Takes the addresses QDesktopServices would hand to the browser.
class OpenedURLs final : public QObject {
    Q_OBJECT

public:
    // Qt calls the handler by its slot name, so open() has to stay a slot with this exact name.
    // Only https addresses come here; other schemes keep their usual route.
    OpenedURLs() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The registration is global to the process and points at this object, so it must end with it.
    ~OpenedURLs() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class UpdateOutcomeViewTest : public ::testing::Test {
protected:
    // The defaults are made fresh first and the onboarding flag set after that, before the window
    // is built. The expectation at the end is not an ASSERT because gtest's fatal checks return
    // from the function, which a constructor does not allow.
    UpdateOutcomeViewTest() {
        test::freshDefaults();
        Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, true);
        test::useAppLook();
        // The feed is served over https, so the client has to know the authority behind the test
        // server's certificate before the first check.
        http.setCertificateAuthorityFile(test::HttpsTestServer::certificateAuthorityFile());
        updater = std::make_unique<UpdaterModel>(server.url(QStringLiteral("/feed.json")),
                                                 QStringLiteral("1.4.0"), http);
        window = std::make_unique<MainWindow>(test::makeRoot(finder), *updater);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Serves `body` with `status`, checks through the window's command and returns the
    // card it shows.
    UpdateOutcomeView* checkWith(int status, const QByteArray& body) {
        // Status and body are captured by value: the handler stays installed after checkWith() has
        // returned and its parameters are gone.
        server.setHandler([=](const test::RecordedRequest&) {
            return test::CannedReply{status, body};
        });
        QAction* command = window->commands().checkForUpdatesAction();
        // A trigger on a disabled action does nothing, so the command must be enabled before it is
        // used.
        EXPECT_TRUE(waitFor([&] { return command->isEnabled(); }));
        command->trigger();
        SheetHost* sheets = SheetHost::of(window.get());
        EXPECT_TRUE(waitFor([&] { return sheets->sheets().size() == 1; }));
        // A fatal check cannot be used in a function that returns a value, so a missing card comes
        // back as nullptr. The cast also gives nullptr for a sheet with other content; callers
        // assert on the result before using it.
        if (sheets->sheets().size() != 1) return nullptr;
        return qobject_cast<UpdateOutcomeView*>(sheets->topSheet()->content());
    }

    bool sheetClosed() {
        return waitFor([&] { return SheetHost::of(window.get())->sheets().isEmpty(); });
    }

    // Members are destroyed from the last to the first: the window goes before the updater and
    // finder it was built with, and the server goes last.
    test::HttpsTestServer server;
    HttpClient http;
    test::FakeFinderAccess finder;
    std::unique_ptr<UpdaterModel> updater;
    std::unique_ptr<MainWindow> window;
};

TEST_F(UpdateOutcomeViewTest, UpToDateSaysSoAndOKCloses) {
    UpdateOutcomeView* card =
        checkWith(200, R"({"version": "1.4.0", "url": "https://orvik.app/releases/1.4.0"})");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title()->text(), QStringLiteral("You’re up to date"));
    EXPECT_EQ(card->message()->text(), QStringLiteral("Orvik 1.4.0 is the newest version."));
    EXPECT_EQ(card->defaultButton()->text(), QStringLiteral("OK"));
    // With nothing to choose there is a single button, and laterButton() is null instead of
    // hidden.
    EXPECT_EQ(card->laterButton(), nullptr);
    EXPECT_EQ(card->width(), UpdateOutcomeView::kWidth);
    test::saveScreenshots(*window, QStringLiteral("update_up_to_date"));
    test::saveScreenshots(*card, QStringLiteral("update_up_to_date_card"));
    QTest::mouseClick(card->defaultButton(), Qt::LeftButton);
    EXPECT_TRUE(sheetClosed());
}

TEST_F(UpdateOutcomeViewTest, ANewerVersionOffersItsPageWhichOpensInTheBrowser) {
    // Installed before the click, so the page lands in this list and no real browser starts.
    OpenedURLs opened;
    UpdateOutcomeView* card =
        checkWith(200, R"({"version": "1.5.2", "url": "https://orvik.app/releases/1.5.2"})");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title()->text(), QStringLiteral("A new version of Orvik is available"));
    EXPECT_EQ(card->message()->text(), QStringLiteral("Orvik 1.5.2 is out; you have 1.4.0."));
    EXPECT_EQ(card->defaultButton()->text(), QStringLiteral("Show Release Page"));
    ASSERT_NE(card->laterButton(), nullptr);
    EXPECT_EQ(card->laterButton()->text(), QStringLiteral("Not Now"));
    test::saveScreenshots(*window, QStringLiteral("update_available"));
    test::saveScreenshots(*card, QStringLiteral("update_available_card"));

    QTest::mouseClick(card->defaultButton(), Qt::LeftButton);
    // Checked without waiting, so the address must be handed over during the click itself. The
    // ASSERT keeps first() from being called on an empty list.
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl(QStringLiteral("https://orvik.app/releases/1.5.2")));
    EXPECT_TRUE(sheetClosed());
    // Only the feed was fetched: nothing was downloaded.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UpdateOutcomeViewTest, NotNowClosesWithoutOpeningAnything) {
    OpenedURLs opened;
    UpdateOutcomeView* card =
        checkWith(200, R"({"version": "2.0", "url": "https://orvik.app/releases/2.0"})");
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->laterButton(), Qt::LeftButton);
    EXPECT_TRUE(sheetClosed());
    // Looked at only after the sheet has closed, so an address opened while closing would be
    // caught too.
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(UpdateOutcomeViewTest, EachFailureSaysWhy) {
    // The message is built from the status; the body "busy" does not appear in it.
    UpdateOutcomeView* card = checkWith(503, "busy");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title()->text(), QStringLiteral("Orvik could not check for updates"));
    EXPECT_EQ(card->message()->text(),
              QStringLiteral("The update server answered with status 503."));
    EXPECT_EQ(card->defaultButton()->text(), QStringLiteral("OK"));
    test::saveScreenshots(*card, QStringLiteral("update_failed_status_card"));
    QTest::keyClick(card, Qt::Key_Escape);
    // Fatal on purpose: checkWith() waits for exactly one sheet, and a card still open would
    // satisfy that at once and be taken for the next answer.
    ASSERT_TRUE(sheetClosed());

    // 9.0 is newer than 1.4.0, so the version alone would offer a download page. The file: address
    // makes the whole answer count as unreadable.
    card = checkWith(200, R"({"version": "9.0", "url": "file:///etc/passwd"})");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->message()->text(),
              QStringLiteral("The update server’s answer could not be read."));
    QTest::mouseClick(card->defaultButton(), Qt::LeftButton);
    ASSERT_TRUE(sheetClosed());
}

TEST(UpdateOutcomeCardTest, AnUnreachableServerShowsTheNetworkMessage) {
    UpdateOutcomeView card(
        UpdateCheckOutcome::unreachable(QStringLiteral("Could not resolve host: orvik.app")));
    EXPECT_EQ(card.message()->text(),
              QStringLiteral(
                  "The update server could not be reached: Could not resolve host: orvik.app"));
    // The card is never shown here, so it is given its preferred size by hand before the picture
    // is taken.
    card.resize(card.sizeHint());
    EXPECT_GE(card.sizeHint().height(), card.minimumSizeHint().height());
    test::saveScreenshots(card, QStringLiteral("update_failed_unreachable_card"));
}

TEST(UpdateOutcomeCardTest, TheCardsTextsFollowTheInterfaceLanguage) {
    test::freshDefaults();
    UpdateOutcomeView card(
        UpdateCheckOutcome::upToDate(QStringLiteral("1.4"), QStringLiteral("1.4")));
    // The language changes while the card exists, so its texts have to be renewed in place.
    Defaults::standard().setString(QStringLiteral("uiLanguage"), QStringLiteral("nl"));
    // A text can read the same in two languages, so a change in either the button or the title is
    // enough.
    EXPECT_TRUE(waitFor([&] {
        return card.defaultButton()->text() != QStringLiteral("OK") ||
               card.title()->text() != QStringLiteral("You’re up to date");
    }));
    // The defaults are shared by the whole process; English is put back for the tests that follow.
    Defaults::standard().setString(QStringLiteral("uiLanguage"), QStringLiteral("en"));
}

}  // namespace
}  // namespace orvik

#include "update_outcome_view_test.moc"
