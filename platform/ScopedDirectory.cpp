#include "platform/ScopedDirectory.h"

#include <cerrno>

namespace platform {

ScopedDirectory::ScopedDirectory(const std::string& path) : dir(::opendir(path.c_str())) {}

ScopedDirectory::~ScopedDirectory()
{
    if (dir != nullptr)
        ::closedir(dir);
}

const struct dirent* ScopedDirectory::Next()
{
    if (dir == nullptr)
        return nullptr;
    errno = 0;
    return ::readdir(dir);
}

}  // namespace platform
