/*
 * Makes the process undumpable, then sets its core size limits to zero, ignoring failures.
 */
#include "platform/process_protection.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace orvik {

void protectProcessMemory() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

}  // namespace orvik
