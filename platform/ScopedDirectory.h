#pragma once

#include <dirent.h>

#include <string>

namespace platform {

// Owns an open directory stream and closes it; used by the directory scans.
class ScopedDirectory {
public:
    explicit ScopedDirectory(const std::string& path);
    ~ScopedDirectory();
    ScopedDirectory(const ScopedDirectory&) = delete;
    ScopedDirectory& operator=(const ScopedDirectory&) = delete;

    bool IsOpen() const { return Dir != nullptr; }
    // The next entry, or nullptr at the end (errno tells an error from the end).
    const struct dirent* Next();

private:
    DIR* Dir;
};

}  // namespace platform
