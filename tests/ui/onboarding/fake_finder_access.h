#pragma once

#include <QCoreApplication>
#include <functional>

#include "ui/onboarding/finder_access_source.h"

namespace orvik::test {

// The Finder permission as a test wants it answered. Requests are answered from the
// event loop, like the real one, unless held.
class FakeFinderAccess final : public FinderAccessSource {
public:
    FinderPermission::Status status = FinderPermission::denied;
    FinderPermission::Status answer = FinderPermission::denied;
    int checks = 0;
    int requests = 0;
    bool holdAnswers = false;
    std::function<void(FinderPermission::Status)> held;

    FinderPermission::Status check() override {
        ++checks;
        return status;
    }
    void request(std::function<void(FinderPermission::Status)> done) override {
        ++requests;
        if (holdAnswers) {
            held = std::move(done);
            return;
        }
        QMetaObject::invokeMethod(
            qApp, [done = std::move(done), a = answer] { done(a); }, Qt::QueuedConnection);
    }
};

}  // namespace orvik::test
