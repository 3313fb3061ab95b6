#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace karvo::test {

// A fresh directory under the system's temporary directory ($TMPDIR or
// /tmp), removed with everything in it when the object goes. Its paths are
// host paths, which serve as DOS paths too: "/" separates, and there is no
// drive letter.
class TempDir {
public:
    // The directory's name is `prefix` and six random characters; it lies
    // in `base` when one is given.
    explicit TempDir(std::string_view prefix = "karvo-", const std::filesystem::path& base = {})
    {
        const std::filesystem::path parent = base.empty() ? std::filesystem::temp_directory_path() : base;
        std::string pattern = (parent / prefix).string() + "XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary directory");
        Root = pattern;
    }
    ~TempDir()
    {
        // A test may have taken the write permission away to provoke a
        // failure; give it back so that the directory can go.
        std::error_code ignored;
        std::filesystem::permissions(Root, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(Root, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return Root; }
    // The path of `name` inside the directory, as a string.
    std::string File(std::string_view name) const { return (Root / name).string(); }
    std::string operator/(std::string_view name) const { return File(name); }
    // The directory as an area's file path, ending in a backslash.
    std::string FileDirectory() const { return Root.string() + "\\"; }

    // Writes `bytes` to `name` (created or truncated, with any missing
    // directories on the way) and returns its path.
    std::string Write(std::string_view name, std::string_view bytes) const
    {
        const std::filesystem::path file = Root / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
        return file.string();
    }
    std::string Read(std::string_view name) const
    {
        std::ifstream in(Root / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Whether `name` is there; a symbolic link counts even when it dangles.
    bool Exists(std::string_view name) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(Root / name, ignored));
    }
    std::string MakeDirectory(std::string_view name) const
    {
        const std::filesystem::path dir = Root / name;
        std::filesystem::create_directories(dir);
        return dir.string();
    }

private:
    std::filesystem::path Root;
};

// Sets an environment variable (or removes it, given a null value) for the
// life of the object, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value) : Name(std::move(name))
    {
        if (const char* old = std::getenv(this->Name.c_str()))
            Previous = old;
        if (value != nullptr)
            ::setenv(this->Name.c_str(), value, 1);
        else
            ::unsetenv(this->Name.c_str());
    }
    ScopedEnv(std::string name, const std::string& value) : ScopedEnv(std::move(name), value.c_str()) {}
    ~ScopedEnv()
    {
        if (Previous)
            ::setenv(Name.c_str(), Previous->c_str(), 1);
        else
            ::unsetenv(Name.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string Name;
    std::optional<std::string> Previous;
};

// Makes `directory` the current one for the object's lifetime.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const std::filesystem::path& directory) : Previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(directory);
    }
    ~CurrentDirectoryScope()
    {
        std::error_code ignored;
        std::filesystem::current_path(Previous, ignored);
    }
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

private:
    std::filesystem::path Previous;
};

}  // namespace karvo::test
