#include "app/process_end.h"

#include <unistd.h>

#include <system_error>
#include <thread>

#include "platform/defaults.h"
#include "workflow/rename_log.h"

namespace orvik {

void storeAndBoundTeardown(int exitCode) {
    // Already done on aboutToQuit; again here in case anything was recorded since.
    RenameLog::shared().flush();
    Defaults::standard().sync();
    // Detached, and touching nothing that teardown destroys: if teardown ends first, the
    // process ends with it. Without a thread to spare, teardown runs unbounded, as it did.
    try {
        std::thread([exitCode] {
            std::this_thread::sleep_for(kTeardownGrace);
            // No destructor or exit handler may run now: they would wait for the same work.
            _exit(exitCode);
        }).detach();
    } catch (const std::system_error&) {
    }
}

}  // namespace orvik
