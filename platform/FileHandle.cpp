#include "platform/FileHandle.h"

#include <unistd.h>

#include <utility>

namespace platform {

FileHandle::~FileHandle()
{
    if (fd >= 0)
        ::close(fd);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

bool FileHandle::Close()
{
    if (fd < 0)
        return true;
    // The descriptor is gone even when close reports an error; never retry.
    return ::close(std::exchange(fd, -1)) == 0;
}

}  // namespace platform
