#include "platform/ListedFiles.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/ByteFile.h"
#include "platform/DosPath.h"
#include "platform/ExtendedError.h"
#include "platform/FileSearch.h"
#include "platform/Files.h"

namespace platform {

namespace {

constexpr std::size_t CopyBufferSize = 64000;

std::string_view UpToFirstBlank(std::string_view text)
{
    return text.substr(0, text.find(' '));
}

// Creating the target would truncate the source when both name one file.
bool NameSameFile(std::string_view source, std::string_view target)
{
    const std::optional<std::string> from = ToHostPath(source);
    const std::optional<std::string> to = ToHostPath(target);
    std::error_code error;
    return from && to && std::filesystem::equivalent(*from, *to, error);
}

bool CopyContents(ByteFile& from, ByteFile& to)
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

// Why a file of this status may not be acted on at all, as NotPlainFileReason
// says it in words.
FileRefusal RefusalOfKind(const FileStatus& status)
{
    switch (status.Kind) {
        case FileKind::Missing: return FileRefusal::None;
        case FileKind::Regular: return status.Hidden ? FileRefusal::HiddenFile : FileRefusal::None;
        case FileKind::Directory: return FileRefusal::Directory;
        case FileKind::Device: return FileRefusal::Device;
        case FileKind::Fifo: return FileRefusal::Fifo;
        case FileKind::Socket: return FileRefusal::Socket;
        case FileKind::Other: break;
    }
    return FileRefusal::NotRegular;
}

}  // namespace

bool FileExists(std::string_view dosPath)
{
    FileSearch search;
    return search.First(dosPath, attr::Archive);
}

std::string RefusalWords(FileRefusal refusal)
{
    switch (refusal) {
        case FileRefusal::None: return "";
        case FileRefusal::Directory: return "is a directory";
        case FileRefusal::HiddenFile: return "is a hidden file";
        case FileRefusal::Device: return "is a device";
        case FileRefusal::Fifo: return "is a FIFO";
        case FileRefusal::Socket: return "is a socket";
        case FileRefusal::NotRegular: return "is not a regular file";
        case FileRefusal::ReadOnly: return "is read-only";
    }
    return "";
}

FileCheck CheckListedFile(std::string_view dosPath, FileUse use)
{
    const FileStatus status = StatusOf(dosPath);
    FileCheck check;
    // A directory search finds a regular file that is not hidden; a name
    // that is a pattern is searched as one.
    check.Exists = dosPath.find_first_of("*?") == std::string_view::npos
                       ? status.Kind == FileKind::Regular && !status.Hidden
                       : FileExists(dosPath);
    check.Refusal = RefusalOfKind(status);
    if (check.Refusal == FileRefusal::None && use == FileUse::EraseOrMove && status.Kind == FileKind::Regular &&
        status.ReadOnly)
        check.Refusal = FileRefusal::ReadOnly;
    return check;
}

bool EraseListedFile(std::string_view text)
{
    const std::string_view path = UpToFirstBlank(text);
    const std::size_t separator = path.find_last_of("\\/");
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    return IsPlainFileName(name) && CheckListedFile(path, FileUse::EraseOrMove).Refusal == FileRefusal::None &&
           EraseFile(path);
}

bool EraseListedFile(std::string_view directory, std::string_view lineText)
{
    const std::string_view name = UpToFirstBlank(lineText);
    if (!IsPlainFileName(name))
        return false;
    const std::string path = std::string(directory) + std::string(name);
    return CheckListedFile(path, FileUse::EraseOrMove).Refusal == FileRefusal::None && EraseFile(path);
}

MoveResult MoveFileByCopy(std::string_view source, std::string_view target)
{
    return MoveFileByCopy(source, target, CheckListedFile(source, FileUse::EraseOrMove));
}

MoveResult MoveFileByCopy(std::string_view source, std::string_view target, const FileCheck& sourceCheck)
{
    const std::string sourceText(source), targetText(target);
    // Only a regular file moves, and a read-only one stays where DOS keeps it.
    if (sourceCheck.Refusal != FileRefusal::None)
        return {false, {sourceText + " " + RefusalWords(sourceCheck.Refusal) + ". It is not moved."}};
    std::optional<ByteFile> from = ByteFile::Open(source, ByteFile::Mode::ReadWrite);
    if (!from)
        return {false, {"Error opening " + sourceText + " for input"}};
    if (NameSameFile(source, target))
        return {false, {"Error opening " + targetText + " for output"}};
    std::optional<ByteFile> to = ByteFile::Open(target, ByteFile::Mode::Create);
    if (!to)
        return {false, {"Error opening " + targetText + " for output"}};

    // The copy is on the disk, with the source's mode and times, before the
    // source may go.
    bool copied = CopyContents(*from, *to) && TakeModeAndTimes(target, source) && to->Sync();
    const std::string reason = copied ? std::string{} : std::string(LastErrorText());
    const bool targetClosed = to->Close();
    from->Close();
    copied = copied && targetClosed && SyncDirectoryOf(target);
    if (!copied) {
        const std::string why = reason.empty() ? std::string(LastErrorText()) : reason;
        EraseFile(target);
        return {false, {"Error copying " + sourceText + " to " + targetText + " (" + why + ")"}};
    }

    MoveResult result{true, {}};
    if (!EraseFile(source))
        result.Warnings.push_back("Error erasing " + sourceText);
    return result;
}

}  // namespace platform
