#pragma once

#include <functional>

namespace orvik {

// Whether the application may send Apple events to Finder. There is no Finder here, so
// the answer is always `denied` and every rename goes the direct way.
class FinderPermission {
public:
    enum Status { granted, denied, notDetermined };

    enum class Prompt { never, ifNeeded };

    // Synchronous; with Prompt::never it never prompts.
    static Status determine(Prompt prompt);

    // Asks with the prompt allowed, off the main thread, and calls `completion` on the
    // main thread with the answer.
    static void request(std::function<void(Status)> completion);

    // The answer for an automation-permission status code: 0 allowed, -1744 consent
    // needed, anything else refused.
    static Status fromOSStatus(int status);
};

}  // namespace orvik
