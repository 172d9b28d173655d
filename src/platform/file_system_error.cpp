#include "platform/file_system_error.h"

#include <cerrno>
#include <cstring>

namespace orvik {
namespace {

QString describe(int code) {
    char buffer[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(code, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text ? text : buffer);
}

}  // namespace

FileSystemError::FileSystemError(int code) : Error(describe(code)), code_(code) {}

bool FileSystemError::isNoPermission() const { return code_ == EACCES || code_ == EPERM; }

}  // namespace orvik
