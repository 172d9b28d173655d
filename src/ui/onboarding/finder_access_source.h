#pragma once

#include <functional>

#include "workflow/finder_permission.h"

namespace orvik {

// What the onboarding asks about the permission to control Finder: the silent check and
// the request that may prompt. The system's answers come from FinderPermission; tests
// give their own.
class FinderAccessSource {
public:
    virtual ~FinderAccessSource() = default;

    // Never prompts; answers at once.
    virtual FinderPermission::Status check() = 0;
    // May prompt; `done` runs on the main thread with the answer.
    virtual void request(std::function<void(FinderPermission::Status)> done) = 0;

    // FinderPermission's answers.
    static FinderAccessSource& system();
};

}  // namespace orvik
