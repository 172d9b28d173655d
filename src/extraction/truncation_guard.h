#pragma once

namespace orvik {

// While one lives on a thread, a page of a mapped file that is gone because the file
// was cut short (SIGBUS, which would end the process) reads as zeros on that thread
// instead, and the guard is tripped: whatever was read is then not the file. This
// covers our own maps and those the decoding libraries make. Guards nest; an inner
// one that trips trips the outer ones too.
class TruncationGuard {
public:
    TruncationGuard();
    ~TruncationGuard();
    TruncationGuard(const TruncationGuard&) = delete;
    TruncationGuard& operator=(const TruncationGuard&) = delete;

    bool tripped() const;

private:
    TruncationGuard* outer_;
    volatile int tripped_ = 0;  // written by the signal handler
};

}  // namespace orvik
