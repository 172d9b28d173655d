#pragma once

#include <QApplication>
#include <QTest>
#include <QUrl>
#include <functional>
#include <memory>

#include "app/light_look.h"
#include "app/root_view.h"
#include "eventually.h"
#include "platform/http_client.h"
#include "platform/updater_model.h"
#include "ui/main_window/content_view.h"
#include "ui/onboarding/fake_finder_access.h"
#include "workflow/fake_name_suggester.h"

namespace orvik::test {

// The application's look, as the real entry installs it (once per test program).
inline void useAppLook() {
    static const bool installed = [] {
        LightLook::install(*qApp);
        QCoreApplication::processEvents();
        return true;
    }();
    (void)installed;
}

// An update model whose feed nobody serves: it never allows a check.
inline std::unique_ptr<UpdaterModel> idleUpdater() {
    return std::make_unique<UpdaterModel>(QUrl(QStringLiteral("http://127.0.0.1:9/none")),
                                          QStringLiteral("1.0"), HttpClient::shared());
}

// A root view over a main window whose suggester answers at once, never over the network.
inline RootView* makeRoot(FinderAccessSource& finder) {
    return new RootView(new ContentView(std::make_shared<FakeNameSuggester>(false)), finder);
}

// Waits for `condition` (never a bare sleep); false when it did not come true in time.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    return eventually(condition, std::chrono::milliseconds(milliseconds));
}

}  // namespace orvik::test
