#include "platform/process_protection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <cerrno>
#include <cstdlib>

namespace orvik {
namespace {

// Drops CAP_SYS_PTRACE from this process's effective set, so that it traces as any
// process of the user does, root or not.
bool dropTracingCapability() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective &= ~(1u << CAP_SYS_PTRACE);
    return syscall(SYS_capset, &header, data) == 0;
}

// A child that protects itself or not, says it is ready, and waits until it is ended.
// Only async-signal-safe calls after the fork.
pid_t waitingChild(bool protect, int* release) {
    int ready[2], wait[2];
    if (pipe(ready) != 0 || pipe(wait) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        close(wait[1]);
        if (protect) protectProcessMemory();
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1) _exit(1);
        char got;
        while (read(wait[0], &got, 1) < 0 && errno == EINTR) {
        }
        _exit(0);
    }
    close(ready[1]);
    close(wait[0]);
    char byte;
    while (read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(ready[0]);
    *release = wait[1];
    return pid;
}

// Ends the child: a later child holds the write end of an earlier one's pipe too.
void finish(pid_t pid, int release) {
    close(release);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Whether this process may attach to `pid` with ptrace, as a debugger or gcore does.
bool canTrace(pid_t pid) {
    if (ptrace(PTRACE_ATTACH, pid, nullptr, nullptr) != 0) return false;
    waitpid(pid, nullptr, 0);
    ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    return true;
}

TEST(ProcessProtectionTest, NoCoreDumpAndTheOwnDescriptorsStillOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            protectProcessMemory();
            rlimit core{};
            getrlimit(RLIMIT_CORE, &core);
            // The readers open files through their own descriptors' names; that must
            // still work in a process that is not dumpable.
            const int named = open("/proc/self/exe", O_PATH | O_CLOEXEC);
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(named);
            const int reopened = open(self.constData(), O_RDONLY | O_CLOEXEC);
            std::exit(prctl(PR_GET_DUMPABLE) == 0 && core.rlim_cur == 0 && core.rlim_max == 0 &&
                              reopened >= 0
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProcessProtectionTest, OtherProcessesOfTheUserCannotTraceIt) {
    {
        int release = -1;
        const pid_t plain = waitingChild(false, &release);
        ASSERT_GT(plain, 0);
        const bool traced = canTrace(plain);
        finish(plain, release);
        if (!traced) GTEST_SKIP() << "no process may trace another here";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Without the capability root has too, as any process of the user: the plain child can
    // be traced, the protected one cannot.
    const auto traceBoth = [] {
        if (!dropTracingCapability()) return 2;
        int releasePlain = -1, releaseProtected = -1;
        const pid_t plain = waitingChild(false, &releasePlain);
        const pid_t protectedChild = waitingChild(true, &releaseProtected);
        if (plain < 0 || protectedChild < 0) return 2;
        const bool plainTraced = canTrace(plain);
        const bool protectedTraced = canTrace(protectedChild);
        finish(plain, releasePlain);
        finish(protectedChild, releaseProtected);
        if (!plainTraced) return 3;
        return protectedTraced ? 1 : 0;
    };
    EXPECT_EXIT(std::exit(traceBoth()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvik
