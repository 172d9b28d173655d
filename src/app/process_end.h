#pragma once

#include <chrono>

namespace orvik {

// What main() does once the event loop has returned. The history was written when the
// application was about to quit; here the settings file is synced as well. Tearing down
// then waits for work still in flight (a PDF or picture being read, a model request, an
// update check), which nothing stored depends on: should that take longer than
// kTeardownGrace, the process ends right there with `exitCode`, that work abandoned.
void storeAndBoundTeardown(int exitCode);
inline constexpr std::chrono::milliseconds kTeardownGrace{2000};

}  // namespace orvik
