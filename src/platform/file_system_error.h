#pragma once

#include <QString>

#include "platform/error.h"

namespace orvik {

// A refusal of the file system, carrying its errno. The description is the system's own
// text for the code; it is data from the platform and is not looked up.
class FileSystemError : public Error {
public:
    explicit FileSystemError(int code);

    int code() const { return code_; }

    // The two refusals that a folder grant may cure: permission denied and operation
    // not permitted.
    bool isNoPermission() const;

private:
    int code_;
};

}  // namespace orvik
