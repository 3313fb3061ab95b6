/*
 * Ties a directory stream to an object's lifetime and steps through it.
 */
#include "platform/ScopedDirectory.h"

#include <cerrno>

namespace platform {

ScopedDirectory::ScopedDirectory(const std::string& path) : Dir(::opendir(path.c_str())) {}

ScopedDirectory::~ScopedDirectory()
{
    if (Dir != nullptr)
        ::closedir(Dir);
}

const struct dirent* ScopedDirectory::Next()
{
    if (Dir == nullptr)
        return nullptr;
    // readdir leaves errno alone at the end, so an older value would pass for an error.
    errno = 0;
    return ::readdir(Dir);
}

}  // namespace platform
