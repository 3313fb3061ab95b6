#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::tests {

// A fresh directory under $TMPDIR (or /tmp), removed with all it holds when
// the object goes. Paths it hands out are host paths, which are also valid
// DOS paths without a drive.
class TempDir {
public:
    TempDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/karvo-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        path = pattern;
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    std::string File(std::string_view name) const { return path + "/" + std::string(name); }

    // Writes `bytes` to `name` (created or truncated) and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const
    {
        const std::string file = File(name);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + file);
        return file;
    }
    std::string Read(std::string_view name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool Exists(std::string_view name) const
    {
        struct stat info = {};
        return ::lstat(File(name).c_str(), &info) == 0;
    }
    std::string MakeDirectory(std::string_view name) const
    {
        const std::string dir = File(name);
        std::filesystem::create_directories(dir);
        return dir;
    }

private:
    std::string path;
};

// Sets an environment variable for the life of the object, then puts the
// old value back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value) : name(std::move(name))
    {
        const char* old = std::getenv(this->name.c_str());
        hadOld = old != nullptr;
        if (hadOld)
            oldValue = old;
        if (value != nullptr)
            ::setenv(this->name.c_str(), value, 1);
        else
            ::unsetenv(this->name.c_str());
    }
    ~ScopedEnv()
    {
        if (hadOld)
            ::setenv(name.c_str(), oldValue.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name;
    std::string oldValue;
    bool hadOld = false;
};

}  // namespace platform::tests
