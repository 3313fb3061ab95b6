#pragma once

// The real floors the list benchmarks compare against: what no program can
// avoid for the job, done with plain POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace karvotest {

// One readdir of a directory, reading each name and no stat. Returns the
// number of entries other than "." and "..".
inline int PlainReaddir(const std::string& directory)
{
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr)
        throw std::runtime_error("cannot read " + directory);
    int count = 0;
    std::size_t bytes = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            ++count;
            bytes += name.size();
        }
    }
    ::closedir(dir);
    return bytes > 0 ? count : 0;
}

// One read of a whole file.
inline std::size_t PlainRead(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    char buffer[65536];
    std::size_t total = 0;
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        total += static_cast<std::size_t>(got);
    ::close(fd);
    return total;
}

// One save as the file system alone can do it: the text written to a new
// file and flushed, the old file linked to the backup name (the old backup
// erased first), the new file renamed over the old one and the directory
// flushed. Returns false when a step fails.
inline bool PlainSave(const std::string& directory, const std::string& text)
{
    const std::string temp = directory + "/~PLAIN.TMP", list = directory + "/FILES.BBS";
    const std::string backup = directory + "/FILES.bak";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    ::unlink(backup.c_str());
    if (!written || ::link(list.c_str(), backup.c_str()) != 0 || ::rename(temp.c_str(), list.c_str()) != 0)
        return false;
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool flushed = dir >= 0 && ::fsync(dir) == 0;
    if (dir >= 0)
        ::close(dir);
    return flushed;
}

// Creates `count` empty files named by `name(i)` in `directory`.
template <typename Name>
void CreateEmptyFiles(const std::string& directory, int count, Name name)
{
    for (int i = 0; i < count; ++i) {
        const int fd = ::open((directory + "/" + name(i)).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::runtime_error("cannot create a file in " + directory);
        ::close(fd);
    }
}

inline std::string Numbered(const char* format, int i)
{
    char text[32];
    std::snprintf(text, sizeof text, format, i);
    return text;
}

}  // namespace karvotest
