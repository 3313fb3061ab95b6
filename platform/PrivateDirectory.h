#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A directory made for one piece of work (an import's extraction): a fresh
// name that no one else holds, readable and writable by its owner only. When
// the object goes, the directory goes with everything put in it; a symbolic
// link in it is removed as a link, never followed, so nothing outside the
// directory is ever touched.
class PrivateDirectory {
public:
    // Makes the directory inside the host directory `hostParent` under a
    // name that begins with `prefix`; none (the last error set) when it
    // could not be made there.
    static std::optional<PrivateDirectory> MakeIn(std::string_view hostParent, std::string_view prefix);

    PrivateDirectory(PrivateDirectory&& other) noexcept;
    PrivateDirectory& operator=(PrivateDirectory&& other) noexcept;
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    ~PrivateDirectory();

    // The host path, ending with "/".
    const std::string& Path() const { return HostPath; }

private:
    explicit PrivateDirectory(std::string hostPath) : HostPath(std::move(hostPath)) {}
    void Remove() noexcept;

    std::string HostPath;
};

// The system's directory for temporary files: TMPDIR when it names a
// directory, else /tmp.
std::string SystemTemporaryDirectory();

}  // namespace platform
