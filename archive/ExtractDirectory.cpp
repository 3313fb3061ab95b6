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
    if (directory.back() != '\\' && directory.back() != '/')
        directory += '\\';
    return directory;
}

std::string ShownDirectory(std::string_view dosDirectory)
{
    const std::optional<std::string> host = platform::ToHostPath(dosDirectory);
    if (!host)
        return std::string(dosDirectory);
    std::error_code ignored;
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
