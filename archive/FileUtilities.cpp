/*
 * Erases and moves files given by DOS paths or list lines, after ListedFileProblem has found
 * nothing against them. Both erase functions and the move use its stricter form, which also
 * refuses read-only files. A move copies to the target, flushes the copy to disk and only then
 * erases the source, so a copy that fails leaves the source in place.
 */
#include "archive/FileUtilities.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/ByteFile.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/FileSearch.h"
#include "platform/Files.h"

namespace archive {

namespace {

constexpr std::size_t CopyBufferSize = 64000;

std::string_view UpToFirstBlank(std::string_view text)
{
    return text.substr(0, text.find(' '));
}

// Creating the target would truncate the source when both name one file.
bool NameSameFile(std::string_view source, std::string_view target)
{
    const std::optional<std::string> from = platform::ToHostPath(source);
    const std::optional<std::string> to = platform::ToHostPath(target);
    std::error_code error;
    // This compares the files themselves, not the spelling of the paths, so a link to the source
    // counts as the same file. A target that does not exist yet gives false instead of an
    // exception.
    return from && to && std::filesystem::equivalent(*from, *to, error);
}

bool CopyContents(platform::ByteFile& from, platform::ByteFile& to)
{
    std::vector<std::uint8_t> buffer(CopyBufferSize);
    for (;;) {
        const std::size_t got = from.Read(buffer.data(), buffer.size());
        // Failed is tested before the zero count, or a read fault could pass for the end of the
        // file and a cut copy for a complete one.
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

std::string ListedFileProblem(std::string_view dosPath, bool erasingOrMoving)
{
    const platform::FileStatus status = platform::StatusOf(dosPath);
    const std::string reason = platform::NotPlainFileReason(status);
    if (!reason.empty())
        return reason;
    if (erasingOrMoving && status.Kind == platform::FileKind::Regular && status.ReadOnly)
        return "is read-only";
    return {};
}

bool EraseListedFile(std::string_view text)
{
    const std::string_view path = UpToFirstBlank(text);
    // Either separator ends the directory part: "C:\UP/A.ZIP 1234" gives the path "C:\UP/A.ZIP"
    // and the name "A.ZIP". Only the name gets the plain-name test; the later calls take the whole
    // path.
    const std::size_t separator = path.find_last_of("\\/");
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    return platform::IsPlainFileName(name) && ListedFileProblem(path, true).empty() && platform::EraseFile(path);
}

bool EraseListedFile(std::string_view directory, std::string_view lineText)
{
    const std::string_view name = UpToFirstBlank(lineText);
    // The name is tested before it is joined to the directory, while it can still be told apart
    // from the directory's own components.
    if (!platform::IsPlainFileName(name))
        return false;
    const std::string path = std::string(directory) + std::string(name);
    return ListedFileProblem(path, true).empty() && platform::EraseFile(path);
}

MoveResult MoveFileByCopy(std::string_view source, std::string_view target)
{
    const std::string sourceText(source), targetText(target);
    // Only a regular file moves, and a read-only one stays where DOS keeps it.
    if (const std::string problem = ListedFileProblem(source, true); !problem.empty())
        return {false, {sourceText + " " + problem + ". It is not moved."}};
    std::optional<platform::ByteFile> from = platform::ByteFile::Open(source, platform::ByteFile::Mode::ReadWrite);
    if (!from)
        return {false, {"Error opening " + sourceText + " for input"}};
    if (NameSameFile(source, target))
        return {false, {"Error opening " + targetText + " for output"}};
    std::optional<platform::ByteFile> to = platform::ByteFile::Open(target, platform::ByteFile::Mode::Create);
    if (!to)
        return {false, {"Error opening " + targetText + " for output"}};

    // The copy is on the disk, with the source's mode and times, before the
    // source may go.
    bool copied = CopyContents(*from, *to) && platform::TakeModeAndTimes(target, source) && to->Sync();
    // The error text is fetched before the files are closed, since a later call could replace it.
    // It stays empty if the copy went well, and a fault in closing or in the directory sync is
    // then looked up below, before the target is erased.
    const std::string reason = copied ? std::string{} : std::string(platform::LastErrorText());
    const bool targetClosed = to->Close();
    from->Close();
    // Both files have been closed by now whatever the outcome, but the directory is synced only
    // after a good copy and a good close.
    copied = copied && targetClosed && platform::SyncDirectoryOf(target);
    if (!copied) {
        const std::string why = reason.empty() ? std::string(platform::LastErrorText()) : reason;
        platform::EraseFile(target);
        return {false, {"Error copying " + sourceText + " to " + targetText + " (" + why + ")"}};
    }

    MoveResult result{true, {}};
    // The target is complete by now, so a failure here adds a warning and leaves Moved true, with
    // the file in both places.
    if (!platform::EraseFile(source))
        result.Warnings.push_back("Error erasing " + sourceText);
    return result;
}

}  // namespace archive
