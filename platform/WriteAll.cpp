/*
 * Repeats write until a whole block is handed over; a count of 0 succeeds without a call.
 */
#include "platform/WriteAll.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool WriteAll(int fd, const void* data, std::size_t count)
{
    const char* next = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t written = ::write(fd, next, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A return of 0 does not set errno, and retrying could loop forever, so callers get a full
        // disk as the reason.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        next += written;
        count -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace platform
