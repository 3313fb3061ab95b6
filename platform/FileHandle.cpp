#include "platform/FileHandle.h"

#include <unistd.h>

#include <utility>

namespace platform {

FileHandle::~FileHandle()
{
    if (Fd >= 0)
        ::close(Fd);
}

FileHandle::FileHandle(FileHandle&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        if (Fd >= 0)
            ::close(Fd);
        Fd = std::exchange(other.Fd, -1);
    }
    return *this;
}

bool FileHandle::Close()
{
    if (Fd < 0)
        return true;
    // The descriptor is gone even when close reports an error; never retry.
    return ::close(std::exchange(Fd, -1)) == 0;
}

}  // namespace platform
