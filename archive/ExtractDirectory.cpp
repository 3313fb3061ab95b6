#include "archive/ExtractDirectory.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/DosPath.h"
#include "platform/Environment.h"

namespace archive {

std::string ExtractDirectory()
{
    std::string directory = platform::GetEnv(ExtractDirectoryVariable);
    if (directory.empty())
        return ".\\";
    // The setting is usually a host path ("extract", "/srv/bbs/in"): its
    // members are named "extract/FILE_ID.DIZ", never with a mixed "\\".
    return platform::WithClosingSeparator(std::move(directory), '/');
}

std::string ShownDirectory(std::string_view dosDirectory)
{
    const std::optional<std::string> host = platform::ToHostPath(dosDirectory);
    if (!host)
        return std::string(dosDirectory);
    std::error_code ignored;
    // The path is tidied as text only, so the directory need not exist. When absolute fails it
    // gives an empty path, and the host path is shown as it stands.
    std::string shown = std::filesystem::absolute(*host, ignored).lexically_normal().string();
    if (shown.empty())
        shown = *host;
    if (shown.back() != '/')
        shown += '/';
    return shown;
}

bool IsExistingDirectory(std::string_view dosDirectory)
{
    const std::optional<std::string> host = platform::ToHostPath(dosDirectory);
    std::error_code ignored;
    return host && std::filesystem::is_directory(*host, ignored);
}

}  // namespace archive
