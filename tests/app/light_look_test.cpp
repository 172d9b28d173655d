#include "app/light_look.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "app/app_style.h"
#include "app/main_window.h"
#include "app/root_view.h"
#include "app_test_support.h"
#include "platform/defaults.h"
#include "platform/settings_keys.h"
#include "test_support.h"
#include "ui/shared/palette.h"
#include "ui/ui_test_support.h"

namespace orvik {
namespace {

// What a dark desktop theme hands out: a dark application palette and dark palettes of
// its own for the classes it styles.
QPalette darkPalette() {
    QPalette dark;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(30, 30, 30));
        dark.setColor(group, QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(group, QPalette::Base, QColor(20, 20, 20));
        dark.setColor(group, QPalette::Text, QColor(230, 230, 230));
        dark.setColor(group, QPalette::Button, QColor(45, 45, 45));
        dark.setColor(group, QPalette::Highlight, QColor(200, 80, 0));
    }
    return dark;
}

void applyDarkTheme() {
    QApplication::setPalette(darkPalette());
    for (const char* const* name = LightLook::themedClasses(); *name; ++name)
        QApplication::setPalette(darkPalette(), *name);
}

TEST(LightLookTest, EveryWidgetIsLightUnderADarkThemeAlsoAfterTheThemeChanges) {
    test::freshDefaults();
    applyDarkTheme();
    LightLook::install(*qApp);

    // One fixed style: Fusion, under our own proxy.
    auto* style = qobject_cast<AppStyle*>(QApplication::style());
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));

    // Every role of every group is ours, so nothing of a theme can fill in.
    const QPalette app = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            EXPECT_TRUE(app.isBrushSet(QPalette::ColorGroup(group), QPalette::ColorRole(role)))
                << group << " " << role;

    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QList<QWidget*> widgets{new QLineEdit, new QLabel(QStringLiteral("text")), new QComboBox,
                            new QListView, new QMenu};
    for (QWidget* widget : widgets) layout->addWidget(widget);
    window.show();
    auto isLight = [&] {
        for (QWidget* widget : widgets) {
            if (widget->palette().color(QPalette::Window) != Palette::windowBackground)
                return false;
            if (widget->palette().color(QPalette::Text) != Palette::textPrimary) return false;
            if (widget->palette().color(QPalette::Base) != Palette::popoverBackground) return false;
            if (widget->palette().color(QPalette::Highlight) != Palette::accent) return false;
        }
        return true;
    };
    EXPECT_TRUE(isLight());

    // The desktop switches to dark mode while the application runs.
    applyDarkTheme();
    QEvent themeChange(QEvent::ThemeChange);
    QCoreApplication::sendEvent(&window, &themeChange);
    EXPECT_TRUE(test::waitFor(isLight));

    // The main window as drawn: the light window background in the top bar.
    Defaults::standard().setFlag(SettingsKey::hasCompletedOnboarding, true);
    test::FakeFinderAccess finder;
    auto updater = test::idleUpdater();
    MainWindow main(test::makeRoot(finder), *updater);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QImage image = test::grabbed(main);
    EXPECT_EQ(QColor(image.pixel(400, 30)), Palette::windowBackground);
}

TEST(LightLookTest, AFocusedFieldDrawsNoFocusRing) {
    test::useAppLook();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* focused = new QLineEdit;
    auto* plain = new QLineEdit;
    focused->setReadOnly(true);  // no blinking text cursor in the picture
    plain->setReadOnly(true);
    layout->addWidget(focused);
    layout->addWidget(plain);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    focused->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return focused->hasFocus(); }));
    EXPECT_EQ(focused->grab().toImage(), plain->grab().toImage());
}

// A scroll bar has no arrow buttons: a press at either end pages and the handle's length
// follows the share of the content in view.
TEST(LightLookTest, ScrollBarsAreAHandleWithoutArrows) {
    test::useAppLook();
    QScrollBar bar(Qt::Vertical);
    bar.setRange(0, 300);
    bar.setPageStep(100);
    bar.resize(bar.sizeHint().width(), 400);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(bar.width(), 11);

    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 396));
    EXPECT_EVENTUALLY(bar.value() == 100);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(5, 3));
    EXPECT_EVENTUALLY(bar.value() == 0);

    // A quarter of the content in view: a handle a quarter of the bar long, at the top.
    const QImage image = bar.grab().toImage();
    const auto painted = [&](int y) { return image.pixel(5, y) != image.pixel(0, y); };
    EXPECT_TRUE(painted(10));
    EXPECT_TRUE(painted(90));
    EXPECT_FALSE(painted(110));
    EXPECT_FALSE(painted(390));
}

}  // namespace
}  // namespace orvik
