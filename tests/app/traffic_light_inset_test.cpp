#include "app/traffic_light_inset.h"

#include <gtest/gtest.h>

#include <QResizeEvent>
#include <QTest>
#include <QWindowStateChangeEvent>

#include "app/window_button.h"

namespace orvik {
namespace {

using Kind = WindowButton::Kind;

// A window with the given buttons at the given first origins.
struct Window {
    QWidget widget;
    explicit Window(std::initializer_list<std::pair<Kind, QPoint>> buttons) {
        widget.resize(800, 600);
        for (const auto& [kind, origin] : buttons) (new WindowButton(kind, &widget))->move(origin);
        // A hidden window gets its resize events only once shown.
        widget.show();
    }
    QPoint at(Kind kind) const { return WindowButton::find(&widget, kind)->pos(); }
    void resizeBy(int dx, int dy) { widget.resize(widget.width() + dx, widget.height() + dy); }
};

TEST(TrafficLightInsetTest, EachButtonMovesFourRightAndFourDownFromWhereItWasFirstSeen) {
    Window window({{Kind::close, {7, 3}}, {Kind::minimize, {27, 3}}, {Kind::zoom, {47, 3}}});
    TrafficLightInset inset;
    inset.setWindow(&window.widget);
    // Widget coordinates count y downward: the flipped case.
    EXPECT_EQ(window.at(Kind::close), QPoint(11, 7));
    EXPECT_EQ(window.at(Kind::minimize), QPoint(31, 7));
    EXPECT_EQ(window.at(Kind::zoom), QPoint(51, 7));
    EXPECT_EQ(inset.defaultOrigin(Kind::close), QPoint(7, 3));
}

TEST(TrafficLightInsetTest, TenResizesLeaveEveryButtonExactlyAtItsInsetPlace) {
    Window window({{Kind::close, {7, 6}}, {Kind::minimize, {27, 6}}, {Kind::zoom, {47, 6}}});
    TrafficLightInset inset;
    inset.setWindow(&window.widget);
    for (int i = 0; i < 10; ++i) {
        // The bar laid out again, as a platform does before it reports the resize.
        WindowButton::find(&window.widget, Kind::zoom)->move(47, 6);
        window.resizeBy(i % 2 ? -13 : 21, 7);
    }
    EXPECT_EQ(window.at(Kind::close), QPoint(11, 10));
    EXPECT_EQ(window.at(Kind::minimize), QPoint(31, 10));
    EXPECT_EQ(window.at(Kind::zoom), QPoint(51, 10));
}

TEST(TrafficLightInsetTest, AMissingButtonIsSkipped) {
    Window window({{Kind::close, {7, 6}}, {Kind::minimize, {27, 6}}});
    TrafficLightInset inset;
    inset.setWindow(&window.widget);
    window.resizeBy(10, 10);
    EXPECT_EQ(window.at(Kind::close), QPoint(11, 10));
    EXPECT_EQ(window.at(Kind::minimize), QPoint(31, 10));
    EXPECT_EQ(WindowButton::find(&window.widget, Kind::zoom), nullptr);
    EXPECT_FALSE(inset.defaultOrigin(Kind::zoom).has_value());

    // A button that goes away later is skipped from then on.
    delete WindowButton::find(&window.widget, Kind::minimize);
    window.resizeBy(10, 10);
    EXPECT_EQ(window.at(Kind::close), QPoint(11, 10));
}

TEST(TrafficLightInsetTest, FullScreenLeavesTheButtonsAloneAndLeavingItPutsThemBack) {
    Window window({{Kind::close, {7, 6}}, {Kind::minimize, {27, 6}}, {Kind::zoom, {47, 6}}});
    TrafficLightInset inset;
    inset.setWindow(&window.widget);

    window.widget.setWindowState(Qt::WindowFullScreen);
    ASSERT_TRUE(window.widget.isFullScreen());
    // In full screen the buttons go where full screen wants them; nothing moves them back.
    WindowButton::find(&window.widget, Kind::close)->move(0, 0);
    // (Resizing by hand would leave full screen: the event stands for the platform's.)
    QResizeEvent resized(window.widget.size() + QSize(40, 40), window.widget.size());
    QCoreApplication::sendEvent(&window.widget, &resized);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window.widget, &activate);
    inset.reposition();
    EXPECT_EQ(window.at(Kind::close), QPoint(0, 0));

    window.widget.setWindowState(Qt::WindowNoState);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.widget.isFullScreen(); }));
    EXPECT_EQ(window.at(Kind::close), QPoint(11, 10));
    EXPECT_EQ(window.at(Kind::zoom), QPoint(51, 10));
}

TEST(TrafficLightInsetTest, BecomingActiveAndLeavingFullScreenEachPlaceTheButtons) {
    Window window({{Kind::close, {7, 6}}});
    TrafficLightInset inset;
    inset.setWindow(&window.widget);
    auto* close = WindowButton::find(&window.widget, Kind::close);

    close->move(3, 3);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window.widget, &activate);
    EXPECT_EQ(close->pos(), QPoint(11, 10));

    close->move(3, 3);
    QWindowStateChangeEvent leftFullScreen(Qt::WindowFullScreen);
    QCoreApplication::sendEvent(&window.widget, &leftFullScreen);
    EXPECT_EQ(close->pos(), QPoint(11, 10));

    // Other state changes (minimising, say) are no reason to move them.
    close->move(3, 3);
    QWindowStateChangeEvent wasNormal(Qt::WindowNoState);
    QCoreApplication::sendEvent(&window.widget, &wasNormal);
    EXPECT_EQ(close->pos(), QPoint(3, 3));
}

TEST(TrafficLightInsetTest, ASecondWindowIsFollowedAloneAndTheFirstOriginsAreKept) {
    Window first({{Kind::close, {7, 6}}});
    Window second({{Kind::close, {100, 50}}, {Kind::zoom, {140, 50}}});
    TrafficLightInset inset;
    inset.setWindow(&first.widget);
    inset.setWindow(&second.widget);
    // The close button's origin was remembered in the first window and stays the base.
    EXPECT_EQ(second.at(Kind::close), QPoint(11, 10));
    EXPECT_EQ(second.at(Kind::zoom), QPoint(144, 54));

    WindowButton::find(&first.widget, Kind::close)->move(0, 0);
    first.resizeBy(10, 10);
    EXPECT_EQ(first.at(Kind::close), QPoint(0, 0));  // no longer followed

    inset.setWindow(nullptr);
    WindowButton::find(&second.widget, Kind::close)->move(0, 0);
    second.resizeBy(10, 10);
    EXPECT_EQ(second.at(Kind::close), QPoint(0, 0));
}

}  // namespace
}  // namespace orvik
