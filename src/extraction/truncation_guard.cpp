#include "extraction/truncation_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace orvik {
namespace {

thread_local TruncationGuard* innermost = nullptr;
// Read by the signal handler: initial-exec TLS needs no allocation on first touch.
__attribute__((tls_model("initial-exec"))) thread_local volatile int* innermostFlag = nullptr;

struct sigaction previousAction {};
std::uintptr_t pageSize = 4096;

void passOn(int signal, siginfo_t* info, void* context) {
    if (previousAction.sa_flags & SA_SIGINFO) {
        if (previousAction.sa_sigaction) {
            previousAction.sa_sigaction(signal, info, context);
            return;
        }
    } else if (previousAction.sa_handler != SIG_DFL && previousAction.sa_handler != SIG_IGN) {
        previousAction.sa_handler(signal);
        return;
    }
    // With the default action back in place the fault repeats on return and ends the
    // process, as it would have without us.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(SIGBUS, &fallback, nullptr);
}

// Only what a signal handler may do: read this thread's own variables, one mmap.
void onBusError(int signal, siginfo_t* info, void* context) {
    // BUS_ADRERR: a page of a file mapping that lies past the end of the file.
    if (innermostFlag && info->si_code == BUS_ADRERR && info->si_addr) {
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        void* page = reinterpret_cast<void*>(address & ~(pageSize - 1));
        // Writable, in case a library maps its file that way: a private page of zeros.
        if (mmap(page, pageSize, PROT_READ | PROT_WRITE, MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS,
                 -1, 0) != MAP_FAILED) {
            *innermostFlag = 1;
            return;  // the faulting read is repeated, on the zeros
        }
    }
    passOn(signal, info, context);
}

void installHandler() {
    static const bool installed = [] {
        pageSize = std::uintptr_t(sysconf(_SC_PAGESIZE));
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &previousAction) == 0;
    }();
    (void)installed;
}

}  // namespace

TruncationGuard::TruncationGuard() : outer_(innermost) {
    installHandler();
    innermost = this;
    innermostFlag = &tripped_;
    // In place before any read that follows, as the handler on this thread sees it.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

TruncationGuard::~TruncationGuard() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    innermost = outer_;
    innermostFlag = outer_ ? &outer_->tripped_ : nullptr;
    if (tripped_ && outer_) outer_->tripped_ = 1;
}

bool TruncationGuard::tripped() const { return tripped_ != 0; }

}  // namespace orvik
