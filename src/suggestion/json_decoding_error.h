#pragma once

#include "platform/error.h"

namespace orvik {

// A reply body that is not the JSON we expect. Its description is the JSON library's
// own message, shown as it is, like any other error of the platform.
class JsonDecodingError : public Error {
public:
    using Error::Error;
};

}  // namespace orvik
