#pragma once

namespace orvik {

// Keeps this process's memory, where the API key is while it is used, out of core dumps
// and out of reach of the user's other processes, as password managers do on Linux: the
// process is made not dumpable (no core file, and neither ptrace nor /proc/<pid>/mem for
// anyone without CAP_SYS_PTRACE) and its core size limit is set to nothing. Called first
// thing in main(); failures leave the process as it was.
void protectProcessMemory();

}  // namespace orvik
