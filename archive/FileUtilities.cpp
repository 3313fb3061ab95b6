#include "archive/FileUtilities.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/ByteFile.h"
#include "platform/DosPath.h"
#include "platform/FileSearch.h"
#include "platform/Files.h"

namespace archive {

namespace {

constexpr std::size_t CopyBufferSize = 64000;

std::string_view UpToFirstBlank(std::string_view text)
{
    return text.substr(0, text.find(' '));
}

std::optional<std::filesystem::file_time_type> ModificationTimeOf(std::string_view dosPath)
{
    const std::optional<std::string> host = platform::ToHostPath(dosPath);
    if (!host)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(*host, error);
    if (error)
        return std::nullopt;
    return time;
}

void SetModificationTime(std::string_view dosPath, std::filesystem::file_time_type time)
{
    // A copy whose time could not be set is still a whole copy.
    if (const std::optional<std::string> host = platform::ToHostPath(dosPath)) {
        std::error_code ignored;
        std::filesystem::last_write_time(*host, time, ignored);
    }
}

// Creating the target would truncate the source when both name one file.
bool NameSameFile(std::string_view source, std::string_view target)
{
    const std::optional<std::string> from = platform::ToHostPath(source);
    const std::optional<std::string> to = platform::ToHostPath(target);
    std::error_code error;
    return from && to && std::filesystem::equivalent(*from, *to, error);
}

bool CopyContents(platform::ByteFile& from, platform::ByteFile& to)
{
    std::vector<std::uint8_t> buffer(CopyBufferSize);
    for (;;) {
        const std::size_t got = from.Read(buffer.data(), buffer.size());
        if (from.Failed())
            return false;
        if (got == 0)
            return true;
        if (!to.Write(buffer.data(), got))
            return false;
    }
}

}  // namespace

bool FileExists(std::string_view dosPath)
{
    platform::FileSearch search;
    return search.First(dosPath, platform::attr::Archive);
}

bool EraseListedFile(std::string_view text)
{
    const std::string_view path = UpToFirstBlank(text);
    const std::size_t separator = path.find_last_of("\\/");
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    return platform::IsPlainFileName(name) && platform::EraseFile(path);
}

bool EraseListedFile(std::string_view directory, std::string_view lineText)
{
    const std::string_view name = UpToFirstBlank(lineText);
    return platform::IsPlainFileName(name) && platform::EraseFile(std::string(directory) + std::string(name));
}

MoveResult MoveFileByCopy(std::string_view source, std::string_view target)
{
    const std::string sourceText(source), targetText(target);
    std::optional<platform::ByteFile> from = platform::ByteFile::Open(source, platform::ByteFile::Mode::ReadWrite);
    if (!from)
        return {false, {"Error opening " + sourceText + " for input"}};
    if (NameSameFile(source, target))
        return {false, {"Error opening " + targetText + " for output"}};
    std::optional<platform::ByteFile> to = platform::ByteFile::Open(target, platform::ByteFile::Mode::Create);
    if (!to)
        return {false, {"Error opening " + targetText + " for output"}};

    const std::optional<std::filesystem::file_time_type> time = ModificationTimeOf(source);
    const bool copied = CopyContents(*from, *to);
    const bool targetClosed = to->Close();
    from->Close();
    if (!copied || !targetClosed) {
        platform::EraseFile(target);
        return {false, {"Error copying " + sourceText + " to " + targetText}};
    }
    if (time)
        SetModificationTime(target, *time);

    MoveResult result{true, {}};
    if (!platform::EraseFile(source))
        result.Warnings.push_back("Error erasing " + sourceText);
    return result;
}

}  // namespace archive
