#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>
#include <chrono>
#include <functional>

namespace orvik::test {

// Runs the event loop (deferred deletions included) until `condition` holds, for at most
// `timeout`. Tests wait through this rather than Qt's QTRY_* macros, which return from
// the test without telling GoogleTest that it failed.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    QDeadlineTimer deadline(timeout);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(5);
    }
    return true;
}

}  // namespace orvik::test

#define EXPECT_EVENTUALLY(condition) \
    EXPECT_TRUE(::orvik::test::eventually([&] { return bool(condition); })) << #condition
#define ASSERT_EVENTUALLY(condition) \
    ASSERT_TRUE(::orvik::test::eventually([&] { return bool(condition); })) << #condition
#define EXPECT_EVENTUALLY_EQ(actual, expected)                             \
    do {                                                                   \
        ::orvik::test::eventually([&] { return (actual) == (expected); }); \
        EXPECT_EQ(actual, expected);                                       \
    } while (false)
#define ASSERT_EVENTUALLY_EQ(actual, expected)                             \
    do {                                                                   \
        ::orvik::test::eventually([&] { return (actual) == (expected); }); \
        ASSERT_EQ(actual, expected);                                       \
    } while (false)
